#include "com/node_objects.h"

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "com/fault_injection.h"
#include "com/object_base.h"
#include "qv/platform/system.h"

namespace qv::sim {

std::atomic<LONG>& LiveNodeObjects()
{
    static std::atomic<LONG> count{0};
    return count;
}

std::atomic<std::uint64_t>& OperationCount()
{
    static std::atomic<std::uint64_t> count{0};
    return count;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kKeptBlocks = 0;  // the sanitizer sees every object's memory come and go
#else
constexpr std::size_t kKeptBlocks = 256;
#endif

// The memory of one kind of object, recycled per thread: node and list
// objects are made and dropped for nearly every read of the tree, more often
// than the heap's own per-thread cache absorbs. Up to kKeptBlocks freed blocks
// are kept; the rest, and all of them when the thread ends, go back to the heap.
class BlockRecycler {
public:
    BlockRecycler() = default;
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;
    ~BlockRecycler()
    {
        while (head_) ::operator delete(std::exchange(head_, head_->next));
        closed_ = true;  // objects dropped later in the thread's exit go to the heap
    }

    void* Take(std::size_t size)
    {
        if (!head_) return ::operator new(size);
        --count_;
        return std::exchange(head_, head_->next);
    }
    void Give(void* block, std::size_t size) noexcept
    {
        if (closed_ || count_ >= kKeptBlocks) {
            ::operator delete(block, size);
            return;
        }
        head_ = new (block) FreeBlock{head_};
        ++count_;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* head_ = nullptr;
    std::size_t count_ = 0;
    bool closed_ = false;
};

// The text of a path argument, converted into a buffer the thread reuses: a
// lookup converts its path on every call.
std::string_view PathText(BSTR path)
{
    thread_local std::string buffer;
    const std::size_t length = SysStringLen(path);
    buffer.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        if (path[i] > 0x7f) return buffer = qv::sys::FromBstr(path);
        buffer[i] = static_cast<char>(path[i]);
    }
    return buffer;
}

// What the node and list objects share: the state, the document, the node,
// and their part in the live-reference count.
class NodeHandle {
public:
    NodeHandle(std::shared_ptr<SimulatorState> state, std::shared_ptr<CaseDocument> document, NodeId node)
        : state_(std::move(state)), document_(std::move(document)), node_(node)
    {
        ++LiveNodeObjects();
    }
    ~NodeHandle() { --LiveNodeObjects(); }
    NodeHandle(const NodeHandle&) = delete;
    NodeHandle& operator=(const NodeHandle&) = delete;

    const CaseDocument& doc() const { return *document_; }
    SimulatorState& state() const { return *state_; }
    NodeId node() const { return node_; }

    // Hands out a node object for `node` of the same document; E_INVALIDARG and
    // null when it is kNoNode.
    HRESULT Hand(NodeId node, ISimNode** out) const
    {
        if (!out) return E_POINTER;
        *out = node == kNoNode ? nullptr : NewNodeObject(state_, document_, node);
        return node == kNoNode ? E_INVALIDARG : S_OK;
    }
    HRESULT HandChildren(ISimNodeList** out) const
    {
        if (!out) return E_POINTER;
        *out = document_->ChildCount(node_) == 0 ? nullptr : NewNodeListObject(state_, document_, node_);
        return *out ? S_OK : E_FAIL;
    }

    // A value read: VT_EMPTY, VT_I4, VT_R8, VT_BSTR or (an object) VT_DISPATCH;
    // a value written !error fails.
    HRESULT ToVariant(const Value& v, VARIANT* out) const
    {
        if (!out) return E_POINTER;
        VariantInit(out);
        switch (v.kind) {
            case ValueKind::Empty:
                return S_OK;
            case ValueKind::Integer:
                out->vt = VT_I4;
                out->lVal = v.integer;
                return S_OK;
            case ValueKind::Real:
                out->vt = VT_R8;
                out->dblVal = v.real;
                return S_OK;
            case ValueKind::Text:
                out->bstrVal = qv::sys::ToBstr(std::string(v.text));  // type set after: nothing to free if this throws
                out->vt = VT_BSTR;
                return S_OK;
            case ValueKind::Node:
                out->pdispVal = NewNodeObject(state_, document_, v.node);
                out->vt = VT_DISPATCH;
                return S_OK;
            case ValueKind::Error:
                break;
        }
        return E_FAIL;
    }

    // A value read of `kind`: a fault may make it fail or hand out a value of
    // another type (an object is the root node, an array two doubles).
    template <class Read>
    HRESULT ReadWithFaults(CallKind kind, VARIANT* out, Read read) const
    {
        FaultHit hit;
        if (!FaultyCall(kind, hit)) return read();
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!hit.retype) return E_FAIL;
        switch (hit.type) {
            case VT_BSTR:
                out->bstrVal = qv::sys::ToBstr("fault");
                break;
            case VT_DISPATCH:
                out->pdispVal = NewNodeObject(state_, document_, CaseDocument::Root());
                break;
            case VT_ARRAY | VT_R8: {
                out->parray = SafeArrayCreateVector(VT_R8, 0, 2);
                if (!out->parray) return E_OUTOFMEMORY;
                break;
            }
            case VT_ERROR:
                out->scode = DISP_E_PARAMNOTFOUND;
                break;
            case VT_BOOL:
                out->boolVal = VARIANT_TRUE;
                break;
            case VT_R8:
                out->dblVal = 2.5;
                break;
            default:
                out->llVal = 7;
                break;
        }
        out->vt = hit.type;
        return S_OK;
    }

private:
    std::shared_ptr<SimulatorState> state_;
    std::shared_ptr<CaseDocument> document_;
    NodeId node_;
};

// True when a fault makes this call of `kind` fail (lookups and list calls
// only fail).
bool Fails(CallKind kind)
{
    FaultHit hit;
    return FaultyCall(kind, hit);
}

// A node or list object: the interface over one NodeHandle.
template <class Interface, const IID& kIid>
class HandleObject : public DispatchObject<Interface> {
public:
    template <class... Args>
    explicit HandleObject(Args&&... args) : h_(std::forward<Args>(args)...)
    {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        const InterfaceEntry table[] = {{&kIid, this}, {&IID_IDispatch, this}};
        return QueryFromTable(table, iid, out);
    }

    static void* operator new(std::size_t size) { return Recycler().Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Recycler().Give(block, size); }

protected:
    NodeHandle h_;

private:
    static BlockRecycler& Recycler()
    {
        thread_local BlockRecycler recycler;
        return recycler;
    }
};

class NodeObject final : public HandleObject<ISimNode, IID_ISimNode> {
public:
    using HandleObject::HandleObject;

    HRESULT STDMETHODCALLTYPE GetNodeName(VARIANT, BSTR* name) override
    {
        CountOperation();
        FaultHit hit;
        if (FaultyCall(CallKind::Read, hit)) {
            // A name has no other type: a fault that retypes gives it a name of its own.
            if (hit.retype) return TextResult(name, [] { return std::string("fault"); });
            if (name) *name = nullptr;
            return E_FAIL;
        }
        return TextResult(name, [&] { return h_.doc().Name(h_.node()); });
    }
    HRESULT STDMETHODCALLTYPE GetNodeValue(VARIANT, VARIANT* value) override
    {
        CountOperation();
        return Value(value);
    }
    HRESULT STDMETHODCALLTYPE GetNodeAttribute(int attribute, VARIANT, VARIANT* value) override
    {
        CountOperation();
        return Guarded([&] {
            return h_.ReadWithFaults(CallKind::Attribute, value,
                                     [&] { return h_.ToVariant(h_.doc().Attribute(h_.node(), attribute), value); });
        });
    }
    HRESULT STDMETHODCALLTYPE GetChildren(ISimNodeList** children) override
    {
        CountOperation();
        if (Fails(CallKind::List)) {
            if (children) *children = nullptr;
            return E_FAIL;
        }
        return Guarded([&] { return h_.HandChildren(children); });
    }
    HRESULT STDMETHODCALLTYPE LookupPath(BSTR path, ISimNode** node) override
    {
        CountOperation();
        if (!node) return E_POINTER;
        *node = nullptr;
        if (!path) return E_INVALIDARG;
        if (Fails(CallKind::Lookup)) return E_FAIL;
        return Guarded([&] { return h_.Hand(h_.doc().FindPath(h_.node(), PathText(path)), node); });
    }
    // Numbers are stored in unit 1 of their category; other units are not offered.
    HRESULT STDMETHODCALLTYPE GetValueInUnits(int, int unit, VARIANT* value) override
    {
        CountOperation();
        if (unit != 1) {
            if (value) VariantInit(value);
            return E_INVALIDARG;
        }
        return Value(value);
    }
    HRESULT STDMETHODCALLTYPE HighlightNode() override
    {
        CountOperation();
        return Guarded([&] {
            const std::string path = h_.doc().PathOf(h_.node());
            h_.state().AddHighlight(path);
            h_.state().Record(RecordedCall("HighlightNode").Text("path", path));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE ClearHighlights() override
    {
        CountOperation();
        return Guarded([&] {
            h_.state().ClearHighlights();
            h_.state().Record(RecordedCall("ClearHighlights"));
            return S_OK;
        });
    }

private:
    HRESULT Value(VARIANT* value) const
    {
        return Guarded([&] {
            return h_.ReadWithFaults(CallKind::Read, value,
                                     [&] { return h_.ToVariant(h_.doc().NodeValue(h_.node()), value); });
        });
    }
};

// A locator of ListItem: a name, a zero-based position, or nothing.
struct Locator {
    enum class Kind { None, Name, Index, Bad } kind = Kind::None;
    std::string name;
    std::size_t index = 0;
};

Locator ReadLocator(const VARIANT& v)
{
    Locator loc;
    switch (v.vt) {
        case VT_EMPTY:
            break;
        case VT_BSTR:
            loc.kind = Locator::Kind::Name;
            loc.name = qv::sys::FromBstr(v.bstrVal);
            break;
        case VT_I4:
        case VT_INT:
        case VT_I2:
            loc.kind = v.vt == VT_I2 ? (v.iVal < 0 ? Locator::Kind::Bad : Locator::Kind::Index)
                                     : (v.lVal < 0 ? Locator::Kind::Bad : Locator::Kind::Index);
            loc.index = static_cast<std::size_t>(v.vt == VT_I2 ? v.iVal : v.lVal);
            break;
        default:
            loc.kind = Locator::Kind::Bad;
    }
    return loc;
}

class NodeListObject final : public HandleObject<ISimNodeList, IID_ISimNodeList> {
public:
    using HandleObject::HandleObject;

    HRESULT STDMETHODCALLTYPE ListCount(int* count) override
    {
        CountOperation();
        if (Fails(CallKind::List)) {
            if (count) *count = 0;
            return E_FAIL;
        }
        return Count(count);
    }
    HRESULT STDMETHODCALLTYPE ListDimensionSize(int dimension, int* size) override
    {
        CountOperation();
        if (!size) return E_POINTER;
        *size = 0;
        if (Fails(CallKind::List)) return E_FAIL;
        const CaseDocument& d = h_.doc();
        if (d.IsTwoDimensional(h_.node())) {
            if (dimension != 0 && dimension != 1) return E_INVALIDARG;
            *size = static_cast<int>(d.LabelCount(h_.node(), dimension));
            return S_OK;
        }
        if (dimension != 0) return E_INVALIDARG;
        return Count(size);
    }
    HRESULT STDMETHODCALLTYPE ListItem(VARIANT loc1, VARIANT loc2, VARIANT loc3, VARIANT loc4, VARIANT loc5,
                                       ISimNode** node) override
    {
        CountOperation();
        if (!node) return E_POINTER;
        *node = nullptr;
        if (Fails(CallKind::Lookup)) return E_FAIL;
        return Guarded([&] {
            const Locator locs[] = {ReadLocator(loc1), ReadLocator(loc2), ReadLocator(loc3), ReadLocator(loc4),
                                    ReadLocator(loc5)};
            for (const Locator& l : locs)
                if (l.kind == Locator::Kind::Bad) return DISP_E_TYPEMISMATCH;
            const bool pair = locs[1].kind != Locator::Kind::None;
            if (locs[0].kind == Locator::Kind::None || locs[2].kind != Locator::Kind::None ||
                locs[3].kind != Locator::Kind::None || locs[4].kind != Locator::Kind::None)
                return E_INVALIDARG;
            return h_.Hand(pair ? FindItem(locs[0], locs[1]) : FindChild(locs[0]), node);
        });
    }
    HRESULT STDMETHODCALLTYPE ListLabel(int dimension, int index, VARIANT, BSTR* label) override
    {
        CountOperation();
        if (!label) return E_POINTER;
        *label = nullptr;
        if (Fails(CallKind::List)) return E_FAIL;
        const CaseDocument& d = h_.doc();
        const NodeId n = h_.node();
        if (index < 0) return E_INVALIDARG;
        const auto i = static_cast<std::size_t>(index);
        return Guarded([&] {
            const bool twoDimensional = d.IsTwoDimensional(n);
            if (twoDimensional ? i >= d.LabelCount(n, dimension) : (dimension != 0 || i >= d.ChildCount(n)))
                return E_INVALIDARG;
            *label = qv::sys::ToBstr(twoDimensional ? std::string(d.Label(n, dimension, i)) : d.Name(d.ChildAt(n, i)));
            return S_OK;
        });
    }

private:
    HRESULT Count(int* count) const
    {
        if (!count) return E_POINTER;
        *count = static_cast<int>(h_.doc().ChildCount(h_.node()));
        return S_OK;
    }
    // One locator: a child by name or position (for two-dimensional children
    // the position in file order, or a name written "[A,B]").
    NodeId FindChild(const Locator& loc) const
    {
        const CaseDocument& d = h_.doc();
        if (loc.kind == Locator::Kind::Index) return d.ChildAt(h_.node(), loc.index);
        return d.IsTwoDimensional(h_.node()) ? d.FindPath(h_.node(), loc.name) : d.FindChild(h_.node(), loc.name);
    }
    // Two locators: an item of two-dimensional children by labels or label positions.
    NodeId FindItem(const Locator& a, const Locator& b) const
    {
        const CaseDocument& d = h_.doc();
        const NodeId n = h_.node();
        if (!d.IsTwoDimensional(n)) return kNoNode;
        const auto label = [&](const Locator& l, int dim) {
            return l.kind == Locator::Kind::Name ? std::string(l.name) : std::string(d.Label(n, dim, l.index));
        };
        const bool inRange = (a.kind == Locator::Kind::Name || a.index < d.LabelCount(n, 0)) &&
                             (b.kind == Locator::Kind::Name || b.index < d.LabelCount(n, 1));
        return inRange ? d.FindItem(n, label(a, 0), label(b, 1)) : kNoNode;
    }
};

}  // namespace

ISimNode* NewNodeObject(std::shared_ptr<SimulatorState> state, std::shared_ptr<CaseDocument> document, NodeId node)
{
    return new NodeObject(std::move(state), std::move(document), node);
}

ISimNodeList* NewNodeListObject(std::shared_ptr<SimulatorState> state, std::shared_ptr<CaseDocument> document,
                                NodeId node)
{
    return new NodeListObject(std::move(state), std::move(document), node);
}

}  // namespace qv::sim
