// The input variables that hold a block's property options, by block kind and
// exchanger side, with the warning written when one is missing.
#pragma once

#include <string_view>

namespace qv::options {

enum class OptionItem { OpsetName, HenryId, ChemistryId, FreeWaterId, SoluOption, TrueComp };

struct OptionRow {
    OptionItem item;
    std::string_view ordinary;  // any block but the exchangers below
    std::string_view hot;       // XCHG, TUBEXR, FANXR hot side
    std::string_view cold;      // their cold side
    std::string_view multi;     // XCHGN group node, then a child named by the stream id
    const char* warning;
};

inline constexpr OptionRow kOptionRows[] = {
    {OptionItem::OpsetName, "OPSETNAME", "HOPSET", "COPSET", "SOPSETNAME",
     "Option set for Block %s could not be retrieved.  Using global property options"},
    {OptionItem::HenryId, "HENRY_COMPS", "HHENRY_COMPS", "CHENRY_COMPS", "SHENRY_COMPS",
     "Henry component ID for Block %s could not be retrieved.  Using global property options"},
    {OptionItem::ChemistryId, "CHEMISTRY", "HCHEMISTRY", "CCHEMISTRY", "SCHEMISTRY",
     "Chemistry ID for Block %s could not be retrieved.  Using global property options"},
    {OptionItem::FreeWaterId, "FRWATEROPSET", "HFREE_WATER", "CFREE_WATER", "SFREE_WATER",
     "Free water option set for Block %s could not be retrieved.  Using global property options"},
    {OptionItem::SoluOption, "SOLU_WATER", "HSOLU_WATER", "CSOLU_WATER", "SSOLU_WATER",
     "Water solubility option for Block %s could not be retrieved.  Using global property options"},
    {OptionItem::TrueComp, "TRUE_COMPS", "HTRUE_COMPS", "CTRUE_COMPS", "STRUE_COMPS",
     "Simulation approach for Block %s could not be retrieved.  Using global property options"},
};

// Block types whose options are kept per exchanger side.
inline bool IsTwoSidedExchanger(std::string_view upperType)
{
    return upperType == "XCHG" || upperType == "TUBEXR" || upperType == "FANXR";
}

}  // namespace qv::options
