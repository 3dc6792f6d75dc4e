/*
 * Wraps simulator nodes and lists in objects that add one to a shared counter and then forward the
 * call to the real object. Wrapping spreads on demand: a node or list obtained through a wrapper
 * is itself replaced by a wrapper on the same counter before the caller sees it, so a whole walk
 * is counted from one wrapped root. Reference counting, QueryInterface and the IDispatch methods
 * are answered by the wrapper itself and not counted. The counter is held by reference and raised
 * without locking, so it has to outlive the wrappers and a tree should stay on one thread.
 */
#include "counting_tree.h"

#include <utility>

namespace qv::bench {
namespace {

// Reference counting and the IDispatch methods shared by both wrappers; the
// tree is never driven through IDispatch here.
template <class Interface>
class Counting : public Interface {
public:
    Counting(OperationCount& count) : count_(count) {}
    virtual ~Counting() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // Compares against the id of the wrapped interface, and success returns the wrapper
        // itself, so a query cannot lead the caller past the counting.
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != InterfaceId()) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local because the member is gone once the object has deleted itself.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    // Has no general definition: each interface wrapped needs its own specialisation below.
    static REFIID InterfaceId();
    OperationCount& count_;  // shared by every wrapper of one tree

private:
    // Starts at 1 for the creator, whose reference passes to ComPtr through Adopt or straight to
    // the caller of GetChildren.
    ULONG references_ = 1;
};

template <>
REFIID Counting<ISimNode>::InterfaceId()
{
    return IID_ISimNode;
}
template <>
REFIID Counting<ISimNodeList>::InterfaceId()
{
    return IID_ISimNodeList;
}

// Replaces a node handed out by the simulator with its counting wrapper.
HRESULT WrapNode(HRESULT hr, ISimNode** node, OperationCount& count)
{
    // A failed call or a null result is left as it is. Otherwise the wrapper takes over the
    // reference the simulator handed out, and Detach gives the caller the wrapper's own reference,
    // so the caller still releases exactly once.
    if (SUCCEEDED(hr) && node && *node) *node = CountingNode(ComPtr<ISimNode>::Adopt(*node), count).Detach();
    return hr;
}

class CountingList final : public Counting<ISimNodeList> {
public:
    CountingList(ComPtr<ISimNodeList> list, OperationCount& count) : Counting(count), list_(std::move(list)) {}

    // The comma operator raises the counter first and returns the forwarded result, so calls that
    // fail are counted too.
    HRESULT STDMETHODCALLTYPE ListCount(int* n) override { return ++count_.calls, list_->ListCount(n); }
    HRESULT STDMETHODCALLTYPE ListDimensionSize(int d, int* n) override
    {
        return ++count_.calls, list_->ListDimensionSize(d, n);
    }
    HRESULT STDMETHODCALLTYPE ListItem(VARIANT a, VARIANT b, VARIANT c, VARIANT d, VARIANT e, ISimNode** node) override
    {
        ++count_.calls;
        // The inner call fills *node while the arguments are evaluated; WrapNode reads it only
        // afterwards, through the pointer.
        return WrapNode(list_->ListItem(a, b, c, d, e, node), node, count_);
    }
    HRESULT STDMETHODCALLTYPE ListLabel(int d, int i, VARIANT r, BSTR* label) override
    {
        return ++count_.calls, list_->ListLabel(d, i, r, label);
    }

private:
    ComPtr<ISimNodeList> list_;
};

class CountingNodeImpl final : public Counting<ISimNode> {
public:
    CountingNodeImpl(ComPtr<ISimNode> node, OperationCount& count) : Counting(count), node_(std::move(node)) {}

    HRESULT STDMETHODCALLTYPE GetNodeName(VARIANT r, BSTR* name) override
    {
        return ++count_.calls, node_->GetNodeName(r, name);
    }
    HRESULT STDMETHODCALLTYPE GetNodeValue(VARIANT r, VARIANT* value) override
    {
        return ++count_.calls, node_->GetNodeValue(r, value);
    }
    HRESULT STDMETHODCALLTYPE GetNodeAttribute(int a, VARIANT r, VARIANT* value) override
    {
        return ++count_.calls, node_->GetNodeAttribute(a, r, value);
    }
    HRESULT STDMETHODCALLTYPE GetChildren(ISimNodeList** children) override
    {
        ++count_.calls;
        const HRESULT hr = node_->GetChildren(children);
        // Same exchange as in WrapNode, for a list: the new wrapper is born with one reference,
        // which becomes the caller's.
        if (SUCCEEDED(hr) && children && *children)
            *children = new CountingList(ComPtr<ISimNodeList>::Adopt(*children), count_);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LookupPath(BSTR path, ISimNode** node) override
    {
        ++count_.calls;
        return WrapNode(node_->LookupPath(path, node), node, count_);
    }
    HRESULT STDMETHODCALLTYPE GetValueInUnits(int c, int u, VARIANT* value) override
    {
        return ++count_.calls, node_->GetValueInUnits(c, u, value);
    }
    HRESULT STDMETHODCALLTYPE HighlightNode() override { return ++count_.calls, node_->HighlightNode(); }
    HRESULT STDMETHODCALLTYPE ClearHighlights() override { return ++count_.calls, node_->ClearHighlights(); }

private:
    ComPtr<ISimNode> node_;
};

}  // namespace

ComPtr<ISimNode> CountingNode(ComPtr<ISimNode> node, OperationCount& count)
{
    // Null stays null, so callers can still test the result for a missing node.
    if (!node) return node;
    return ComPtr<ISimNode>::Adopt(new CountingNodeImpl(std::move(node), count));
}

}  // namespace qv::bench
