/*
 * Keeps usage records in the order they were added and looks them up by different keys. The
 * finders differ only in the predicate they pass to FindFirst, a linear scan returning the
 * position and a copy of the record. A search without a hit ends in NoMatch, whose usage is
 * kMissing.
 */
#include "qv/extract/columns/utility_usage.h"

#include "qv/platform/ascii.h"
#include "qv/tree/sim_tree.h"  // kMissing

namespace qv {
namespace {

// Indexed by UsageLocation.
constexpr std::string_view kLocationTexts[] = {"",         "PUMPAROUND", "CONDENSER", "REBOILER", "INTERHTRCLR",
                                               "ICSTREAM", "DECANTER"};

UsageLookup NoMatch()
{
    UsageLookup none;
    none.record.usage = kMissing;
    return none;
}

}  // namespace

std::string_view UsageLocationText(std::int32_t location)
{
    constexpr std::int32_t count = sizeof kLocationTexts / sizeof kLocationTexts[0];
    // Position 0 holds an empty text, so 0, -1 and 7 all give an empty view, while 3 gives
    // REBOILER.
    return location > 0 && location < count ? kLocationTexts[location] : std::string_view{};
}

void CColumnUtilityUsageCollection::Add(CColumnUtilityUsage record)
{
    records_.push_back(std::make_unique<CColumnUtilityUsage>(std::move(record)));
}

template <class Match>
UsageLookup CColumnUtilityUsageCollection::FindFirst(Match&& match) const
{
    // Of several matching records the one added first wins.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (match(*records_[i])) return UsageLookup{static_cast<std::int32_t>(i), *records_[i]};
    return NoMatch();
}

UsageLookup CColumnUtilityUsageCollection::FindByStage(std::int32_t columnNo, std::int32_t stage) const
{
    // Location is ignored here; where a stage has records for several locations, use
    // FindByStageAndLocation to tell them apart.
    return FindFirst([&](const CColumnUtilityUsage& r) { return r.columnNo == columnNo && r.stage == stage; });
}

UsageLookup CColumnUtilityUsageCollection::FindByStageAndLocation(std::int32_t columnNo, std::int32_t stage,
                                                                  UsageLocation location) const
{
    return FindFirst([&](const CColumnUtilityUsage& r) {
        return r.columnNo == columnNo && r.stage == stage && r.location == location;
    });
}

UsageLookup CColumnUtilityUsageCollection::FindByPumparound(std::int32_t columnNo, std::string_view pumparoundId) const
{
    // Without this test an empty id would match the column's first record that has no pumparound
    // id.
    if (pumparoundId.empty()) return NoMatch();
    return FindFirst([&](const CColumnUtilityUsage& r) {
        return r.columnNo == columnNo && EqualsNoCase(r.pumparoundId, pumparoundId);
    });
}

UsageLookup CColumnUtilityUsageCollection::FindByConnectStream(std::int32_t connectIndex) const
{
    // No column number is compared, so the search runs across the records of all columns.
    return FindFirst(
        [&](const CColumnUtilityUsage& r) { return r.connectIndex == connectIndex && r.location == kConnectStream; });
}

}  // namespace qv
