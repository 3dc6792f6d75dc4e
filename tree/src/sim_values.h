// Scoped automation values for the tree helpers: a VARIANT and a BSTR that
// free what they hold, and the reads every helper shares. Internal to qv_tree.
#pragma once

#include <string>

#include "qv/contracts/sim_api.h"
#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/tree/session.h"

namespace qv::tree_detail {

class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&value_); }
    // A text locator holding its own copy of `text`.
    explicit ScopedVariant(const std::string& text) : ScopedVariant()
    {
        value_.vt = VT_BSTR;
        value_.bstrVal = sys::ToBstr(text);
    }
    // A zero-based position locator.
    explicit ScopedVariant(int number) : ScopedVariant()
    {
        value_.vt = VT_I4;
        value_.lVal = number;
    }
    ~ScopedVariant() { VariantClear(&value_); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;

    VARIANT* Receive()
    {
        VariantClear(&value_);
        return &value_;
    }
    // Passed by value to calls that only read it; ownership stays here.
    const VARIANT& Get() const { return value_; }

    bool IsInt() const { return value_.vt == VT_I4; }
    bool IsReal() const { return value_.vt == VT_R8; }
    bool IsText() const { return value_.vt == VT_BSTR; }
    std::int32_t Int() const { return value_.lVal; }
    double Real() const { return value_.dblVal; }
    std::string Text() const { return IsText() ? sys::FromBstr(value_.bstrVal) : std::string(); }

private:
    VARIANT value_;
};

class ScopedBstr {
public:
    ScopedBstr() = default;
    explicit ScopedBstr(const std::string& text) : bstr_(sys::ToBstr(text)) {}
    ~ScopedBstr() { SysFreeString(bstr_); }
    ScopedBstr(const ScopedBstr&) = delete;
    ScopedBstr& operator=(const ScopedBstr&) = delete;

    BSTR* Receive()
    {
        SysFreeString(bstr_);
        bstr_ = nullptr;
        return &bstr_;
    }
    BSTR Get() const { return bstr_; }
    std::string Text() const { return sys::FromBstr(bstr_); }

private:
    BSTR bstr_ = nullptr;
};

// The always-empty VARIANT argument of the node reads.
inline VARIANT NoArgument()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

// GetNodeAttribute into `out`; a negative result is a failed read.
inline bool ReadAttribute(ISimNode* node, int attribute, ScopedVariant& out)
{
    return SUCCEEDED(node->GetNodeAttribute(attribute, NoArgument(), out.Receive()));
}

inline bool ReadValue(ISimNode* node, ScopedVariant& out)
{
    return SUCCEEDED(node->GetNodeValue(NoArgument(), out.Receive()));
}

// A VT_I4 attribute, or `fallback` when the read fails or has another type.
inline std::int32_t IntAttribute(ISimNode* node, int attribute, std::int32_t fallback)
{
    ScopedVariant v;
    return ReadAttribute(node, attribute, v) && v.IsInt() ? v.Int() : fallback;
}

// LookupPath below `from`: false when the call fails (any result but S_OK);
// `node` is then null, and it may be null after a call that succeeded too.
inline bool LookupPath(ISimNode* from, const std::string& path, ComPtr<ISimNode>& node)
{
    const ScopedBstr bstrPath(path);
    const bool called = from->LookupPath(bstrPath.Get(), node.Receive()) == S_OK;
    if (!called) node.Reset();
    return called;
}

// ListItem with one or two locators and the others empty: the child, or null
// when the list is null or has no such child. Logs nothing.
inline ComPtr<ISimNode> ListItemAt(ISimNodeList* list, const VARIANT& loc1, const VARIANT& loc2)
{
    ComPtr<ISimNode> child;
    if (!list) return child;
    const VARIANT none = NoArgument();
    if (FAILED(list->ListItem(loc1, loc2, none, none, none, child.Receive()))) child.Reset();
    return child;
}

// A child by name (text) or zero-based position (int); null, silently, when
// there is none.
template <class Locator>
ComPtr<ISimNode> ChildOf(ISimNodeList* list, const Locator& locator)
{
    return ListItemAt(list, ScopedVariant(locator).Get(), NoArgument());
}
template <class Locator>
ComPtr<ISimNode> ChildOf(ISimNode* node, const Locator& locator)
{
    return ChildOf(CQueryVireo::Children(node).Get(), locator);
}

}  // namespace qv::tree_detail
