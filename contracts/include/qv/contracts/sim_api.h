// The process simulator's automation interfaces, as the system uses them: the
// application object (ISimhost, ISimEngine), tree nodes (ISimNode), child
// lists (ISimNodeList), and the running-session directory with its
// connection-info object. Every call returns an HRESULT; a nonzero result of
// LookupPath, OpenCaseSpec or an export, and a negative result of a read, is a
// failure. The interface identifiers are this project's own.
#pragma once

#include "qv/platform/com.h"

namespace qv {

inline constexpr IID IID_ISimhost = {0x6c1f3a10, 0x4b2e, 0x4d11, {0x9a, 0x01, 0x51, 0x76, 0x78, 0x6e, 0x00, 0x01}};
inline constexpr IID IID_ISimEngine = {0x6c1f3a10, 0x4b2e, 0x4d11, {0x9a, 0x01, 0x51, 0x76, 0x78, 0x6e, 0x00, 0x02}};
inline constexpr IID IID_ISimNode = {0x6c1f3a10, 0x4b2e, 0x4d11, {0x9a, 0x01, 0x51, 0x76, 0x78, 0x6e, 0x00, 0x03}};
inline constexpr IID IID_ISimNodeList = {0x6c1f3a10, 0x4b2e, 0x4d11, {0x9a, 0x01, 0x51, 0x76, 0x78, 0x6e, 0x00, 0x04}};
inline constexpr IID IID_ISimSessionDirectory = {
    0x6c1f3a10, 0x4b2e, 0x4d11, {0x9a, 0x01, 0x51, 0x76, 0x78, 0x6e, 0x00, 0x05}};
inline constexpr IID IID_ISimConnectInfo = {
    0x6c1f3a10, 0x4b2e, 0x4d11, {0x9a, 0x01, 0x51, 0x76, 0x78, 0x6e, 0x00, 0x06}};

// Node attribute numbers read by the system.
enum SimAttribute : int {
    kAttrUnitCategory = 2,   // integer unit category
    kAttrHasUnit = 3,        // integer, nonzero when the value carries a unit
    kAttrAllowedValues = 5,  // object: node listing a variable's allowed values
    kAttrRecordType = 6,     // text record type (block model, MATERIAL, ...)
    kAttrStatus = 12,        // integer completion-status bits
    kAttrFullName = 65,      // text full dotted name
};

// The unit categories (attribute kAttrUnitCategory) the system tells apart.
enum SimUnitCategory : int {
    kNoUnitCategory = -1,  // the category could not be read
    kMassFlowCategory = 10,
    kMoleFlowCategory = 11,
    kEnthalpyFlowCategory = 13,  // W: divided by a mass flow it gives J/kg
    kMolarEnthalpyCategory = 39,
    kMassEnthalpyCategory = 40,
    kPowerCategory = 47,
};

// Problem definition file export kind of ExportCaseFile.
inline constexpr int kExportProblemDefinition = 15;

struct ISimNodeList;

struct ISimNode : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetNodeName(VARIANT reserved, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNodeValue(VARIANT reserved, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNodeAttribute(int attribute, VARIANT reserved, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(ISimNodeList** children) = 0;
    // Backslash-separated path relative to this node; failure or a null result
    // means the node is absent.
    virtual HRESULT STDMETHODCALLTYPE LookupPath(BSTR path, ISimNode** node) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValueInUnits(int category, int unit, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE HighlightNode() = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearHighlights() = 0;
};

struct ISimNodeList : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE ListCount(int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE ListDimensionSize(int dimension, int* size) = 0;
    // Each locator is a name (VT_BSTR) or a zero-based index (VT_I4); unused
    // locators are VT_EMPTY. One locator for one-dimensional children, two for
    // two-dimensional ones.
    virtual HRESULT STDMETHODCALLTYPE ListItem(VARIANT loc1, VARIANT loc2, VARIANT loc3, VARIANT loc4, VARIANT loc5,
                                               ISimNode** node) = 0;
    virtual HRESULT STDMETHODCALLTYPE ListLabel(int dimension, int index, VARIANT reserved, BSTR* label) = 0;
};

struct ISimhost : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE SetVisible(VARIANT_BOOL visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootNode(ISimNode** root) = 0;
    virtual HRESULT STDMETHODCALLTYPE RunCase() = 0;
    virtual HRESULT STDMETHODCALLTYPE CloseCase(VARIANT save) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExportCaseFile(int kind, BSTR path) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenCaseSpec(BSTR xml) = 0;
};

struct ISimEngine : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE ExportProblemFile(BSTR path, int flags) = 0;
};

struct ISimSessionDirectory : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetNamedObject(BSTR name, IUnknown** object) = 0;
};

struct ISimConnectInfo : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetVersion(BSTR* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWorkingFolder(BSTR* folder) = 0;
};

}  // namespace qv
