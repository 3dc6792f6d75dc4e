/*
 * Keeps the tree of a case in a few growing pools and answers lookups by name, path, position or
 * label pair. The Store methods work with interned name numbers and pool ranges; the CaseDocument
 * methods turn caller strings into those numbers and decode the stored values. Links are indices
 * and offsets, so they survive the growth of a pool, while references, pointers and views into it
 * may not. No function here removes a node, and a replaced text or a moved range leaves its old
 * space unused in the pool.
 */
#include "casedoc/node_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qv::sim {

namespace {

// Above this many children a node's children are also found through the index.
constexpr std::uint32_t kLinearChildren = 8;

// Appends to a node's range in a shared pool. A range of n items owns
// bit_ceil(n) slots; a full range doubles in place when it ends the pool and
// moves to the end otherwise, so appends cost O(1) amortized.
template <class T>
void AppendToRange(std::vector<T>& pool, std::uint32_t& begin, std::uint32_t count, const T& item)
{
    // While the count is 0 the old value of begin means nothing; the first item fixes it at the
    // end of the pool.
    if (count == 0) {
        begin = static_cast<std::uint32_t>(pool.size());
        pool.push_back(item);
        return;
    }
    // A power of two means the range is full. With begin 10, count 4 and a pool of 20, the four
    // items are copied to 20..23, the pool grows to 28 and the new item lands at 24. With count 3
    // the fourth slot is already owned, so nothing grows.
    if (std::has_single_bit(count)) {
        if (begin + count != pool.size()) {
            const auto moved = static_cast<std::uint32_t>(pool.size());
            pool.resize(pool.size() + count);
            // The iterators are taken after the resize, which may have moved the storage.
            std::copy_n(pool.begin() + begin, count, pool.begin() + moved);
            begin = moved;
        }
        pool.resize(pool.size() + count);
    }
    // The item must not be an element of this pool, since the resizes above could leave the
    // reference dangling. The caller raises its own count afterwards.
    pool[begin + count] = item;
}

// The stored name "a", separator, "b" gives "a" for dimension 0 and "b" for dimension 1. The
// result is a view into the name passed in.
std::string_view LabelOf(std::string_view itemName, int dimension)
{
    const std::size_t cut = itemName.find(kLabelSeparator);
    return dimension == 0 ? itemName.substr(0, cut) : itemName.substr(cut + 1);
}

}  // namespace

CaseDocument::Store::Store()
{
    // Node 0 exists from the start, with the empty name and no parent, so a new document already
    // has a node to hang paths on.
    nodes.push_back({names.Intern(""), kNoNode, 0, 0, 0, 0, ValueKind::Empty, kNoChildren, 0});
}

// Up to 8 children are scanned in the pool; from 9 on the hash index answers. This holds only
// because FindOrAddChild enters every child of such a node in the index.
NodeId CaseDocument::Store::FindChild(NodeId parent, std::uint32_t name) const
{
    const NodeRecord& p = nodes[parent];
    if (p.childCount > kLinearChildren) return index.Find(parent, name);
    for (std::uint32_t i = 0; i < p.childCount; ++i) {
        const NodeId c = children[p.childBegin + i];
        if (nodes[c].name == name) return c;
    }
    return kNoNode;
}

NodeId CaseDocument::Store::FindOrAddChild(NodeId parent, std::uint32_t name)
{
    const NodeId found = FindChild(parent, name);
    if (found != kNoNode) return found;
    const auto child = static_cast<NodeId>(nodes.size());
    // The record is added before the parent is taken by reference, because push_back may move all
    // nodes.
    nodes.push_back({name, parent, 0, 0, 0, 0, ValueKind::Empty, kNoChildren, 0});
    NodeRecord& p = nodes[parent];
    AppendToRange(children, p.childBegin, p.childCount, child);
    ++p.childCount;
    // The ninth child switches the node to the index, so all nine are entered at once, the new one
    // included as the count is already raised. Later children are entered singly.
    if (p.childCount == kLinearChildren + 1) {
        for (std::uint32_t i = 0; i < p.childCount; ++i) {
            const NodeId c = children[p.childBegin + i];
            index.Insert(parent, nodes[c].name, c);
        }
    } else if (p.childCount > kLinearChildren) {
        index.Insert(parent, name, child);
    }
    return child;
}

// Finds an item under one joined key, so a label pair costs a single child lookup. When creating,
// the labels must not be views into the name table, as interning the key may end them.
NodeId CaseDocument::Store::Item(NodeId parent, std::string_view label0, std::string_view label1, bool create)
{
    std::string key;
    key.reserve(label0.size() + label1.size() + 1);
    key.append(label0).push_back(kLabelSeparator);
    key.append(label1);
    // A plain lookup interns nothing: a key the table does not know cannot name an existing item.
    if (!create) {
        const std::uint32_t name = names.Find(key);
        return name == NameTable::kAbsent ? kNoNode : FindChild(parent, name);
    }
    const std::size_t before = nodes.size();
    const NodeId item = FindOrAddChild(parent, names.Intern(key));
    // A grown node count is the sign that the item is new. An item that was already there has its
    // labels recorded, so they are left alone.
    if (nodes.size() != before) {
        Labels& l = labels[parent];
        for (int d = 0; d < 2; ++d) {
            const std::uint32_t label = names.Intern(d == 0 ? label0 : label1);
            if (l.known[d].insert(label).second) l.names[d].push_back(label);
        }
    }
    return item;
}

// Packs the arena offset into the high 32 bits and the length into the low 32. Adding "abc" to an
// arena of 10 bytes gives offset 10 and length 3, bits 0x0000000A00000003. Both numbers must fit
// 32 bits.
StoredValue CaseDocument::Store::Text(std::string_view text)
{
    const auto offset = static_cast<std::uint64_t>(texts.size());
    texts.append(text);
    return {ValueKind::Text, (offset << 32) | static_cast<std::uint32_t>(text.size())};
}

// The step through the unsigned type keeps the high half zero: -1 is stored as 0x00000000ffffffff,
// and Decode narrows it back to -1.
StoredValue CaseDocument::Store::Integer(std::int32_t v) { return {ValueKind::Integer, static_cast<std::uint32_t>(v)}; }

StoredValue CaseDocument::Store::Real(double v) { return {ValueKind::Real, std::bit_cast<std::uint64_t>(v)}; }

// A decoded text is a view into the arena, so it may dangle once another text is added. Empty and
// Error carry nothing but their kind.
Value CaseDocument::Store::Decode(StoredValue v) const
{
    Value out;
    out.kind = v.kind;
    switch (v.kind) {
        case ValueKind::Integer:
            out.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
            break;
        case ValueKind::Real:
            out.real = std::bit_cast<double>(v.bits);
            break;
        case ValueKind::Text:
            out.text = std::string_view(texts.data() + (v.bits >> 32), static_cast<std::uint32_t>(v.bits));
            break;
        case ValueKind::Node:
            out.node = static_cast<NodeId>(v.bits);
            break;
        case ValueKind::Empty:
        case ValueKind::Error:
            break;
    }
    return out;
}

void CaseDocument::Store::SetValue(NodeId node, StoredValue v)
{
    nodes[node].kind = v.kind;
    nodes[node].bits = v.bits;
}

// Numbers are unique within a node because SetAttribute replaces an existing one, so the first
// match is the only one. The pointer is good until the attribute pool grows.
const AttributeRecord* CaseDocument::Store::FindAttribute(NodeId node, int number) const
{
    const NodeRecord& n = nodes[node];
    for (std::uint32_t i = 0; i < n.attrCount; ++i)
        if (attributes[n.attrBegin + i].number == number) return &attributes[n.attrBegin + i];
    return nullptr;
}

void CaseDocument::Store::SetAttribute(NodeId node, int number, StoredValue v)
{
    if (const AttributeRecord* existing = FindAttribute(node, number)) {
        // The search returns a const pointer; its distance from the start of the pool gives the
        // writable element.
        attributes[static_cast<std::size_t>(existing - attributes.data())].value = v;
        return;
    }
    NodeRecord& n = nodes[node];
    // At the limit a new number is dropped without a sign to the caller. The limit also keeps the
    // count well within its 16 bits.
    if (n.attrCount >= kMaxAttributes) return;
    AppendToRange(attributes, n.attrBegin, n.attrCount, AttributeRecord{number, v});
    ++n.attrCount;
}

// ---- CaseDocument ------------------------------------------------------------

CaseDocument::CaseDocument() : store_(std::make_unique<Store>()) {}
// Defined here, where Store is a complete type, as its owning pointer needs that to delete it.
CaseDocument::~CaseDocument() = default;
CaseDocument::CaseDocument(CaseDocument&&) noexcept = default;
CaseDocument& CaseDocument::operator=(CaseDocument&&) noexcept = default;

std::size_t CaseDocument::NodeCount() const { return store_->nodes.size(); }

// An item of a two-dimensional node is written "[a,b]" instead of with the stored separator. The
// comma takes the separator's place, so just the two brackets add length.
std::string CaseDocument::Name(NodeId node) const
{
    const std::string_view name = store_->names.View(store_->nodes[node].name);
    const NodeId parent = store_->nodes[node].parent;
    if (parent == kNoNode || store_->nodes[parent].layout != kTwoDimensional) return std::string(name);
    std::string written;
    written.reserve(name.size() + 2);
    written.push_back('[');
    written.append(LabelOf(name, 0)).push_back(',');
    written.append(LabelOf(name, 1)).push_back(']');
    return written;
}

std::string CaseDocument::PathOf(NodeId node) const
{
    std::vector<NodeId> chain;
    // Climbs from the node to the root, so the names are collected last first and written in
    // reverse. The root itself adds no part, and its path is empty.
    for (NodeId n = node; n != Root(); n = store_->nodes[n].parent) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path.push_back('\\');
        path += Name(*it);
    }
    return path;
}

Value CaseDocument::NodeValue(NodeId node) const
{
    const NodeRecord& n = store_->nodes[node];
    return store_->Decode({n.kind, n.bits});
}

Value CaseDocument::Attribute(NodeId node, int number) const
{
    const AttributeRecord* a = store_->FindAttribute(node, number);
    return a ? store_->Decode(a->value) : Value{};
}

std::size_t CaseDocument::ChildCount(NodeId node) const { return store_->nodes[node].childCount; }

NodeId CaseDocument::ChildAt(NodeId node, std::size_t index) const
{
    const NodeRecord& n = store_->nodes[node];
    return index < n.childCount ? store_->children[n.childBegin + index] : kNoNode;
}

// Gives the name as stored, so unlike Name it shows a two-dimensional item with the separator and
// no brackets. An index past the end gives an empty view.
std::string_view CaseDocument::ChildName(NodeId node, std::size_t index) const
{
    const NodeId child = ChildAt(node, index);
    return child == kNoNode ? std::string_view() : store_->names.View(store_->nodes[child].name);
}

NodeId CaseDocument::FindChild(NodeId node, std::string_view name) const
{
    const std::uint32_t id = store_->names.Find(name);
    return id == NameTable::kAbsent ? kNoNode : store_->FindChild(node, id);
}

// Takes one segment per turn and stops at the first that is not found. An empty path finds
// nothing, not the start node, and a trailing backslash asks for a child with an empty name.
NodeId CaseDocument::FindPath(NodeId start, std::string_view path) const
{
    if (path.empty()) return kNoNode;
    NodeId node = start;
    while (node != kNoNode) {
        const std::size_t cut = path.find('\\');
        const std::string_view segment = path.substr(0, cut);
        const std::size_t comma = segment.find(',');
        if (IsTwoDimensional(node) && segment.size() > 2 && segment.front() == '[' && segment.back() == ']' &&
            comma != std::string_view::npos) {
            // The first comma splits the labels: "[a,b,c]" has 7 characters with the comma at 2,
            // giving "a" and "b,c". A segment not in this form is looked up as a plain stored
            // name.
            node = FindItem(node, segment.substr(1, comma - 1), segment.substr(comma + 1, segment.size() - comma - 2));
        } else {
            node = FindChild(node, segment);
        }
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return node;
}

bool CaseDocument::IsTwoDimensional(NodeId node) const { return store_->nodes[node].layout == kTwoDimensional; }

// A dimension other than 0 or 1 counts as having no labels, which also makes Label and ItemAt
// refuse it. A two-dimensional node must have its labels entry, or at() throws.
std::size_t CaseDocument::LabelCount(NodeId node, int dimension) const
{
    if (!IsTwoDimensional(node) || dimension < 0 || dimension > 1) return 0;
    return store_->labels.at(node).names[dimension].size();
}

std::string_view CaseDocument::Label(NodeId node, int dimension, std::size_t index) const
{
    if (index >= LabelCount(node, dimension)) return {};
    return store_->names.View(store_->labels.at(node).names[dimension][index]);
}

NodeId CaseDocument::FindItem(NodeId node, std::string_view label0, std::string_view label1) const
{
    return IsTwoDimensional(node) ? store_->Item(node, label0, label1, false) : kNoNode;
}

NodeId CaseDocument::ItemAt(NodeId node, std::size_t index0, std::size_t index1) const
{
    if (index0 >= LabelCount(node, 0) || index1 >= LabelCount(node, 1)) return kNoNode;
    // The two label views stay valid through the call because a lookup without creation adds no
    // name.
    return FindItem(node, Label(node, 0, index0), Label(node, 1, index1));
}

const Directives& CaseDocument::directives() const { return store_->directives; }
Directives& CaseDocument::directives() { return store_->directives; }

// Walks from the root and adds what is absent; an empty path gives the root and a trailing
// backslash is ignored. A refusal adds no node, since a node created on the way is never
// two-dimensional.
NodeId CaseDocument::EnsurePath(std::string_view path)
{
    NodeId node = Root();
    while (!path.empty()) {
        const std::size_t cut = path.find('\\');
        if (store_->nodes[node].layout == kTwoDimensional) return kNoNode;
        store_->nodes[node].layout = kOneDimensional;
        node = store_->FindOrAddChild(node, store_->names.Intern(path.substr(0, cut)));
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    return node;
}

// The new text goes to the end of the arena and the old one stays there, so each call grows it.
// Text views decoded earlier may dangle afterwards.
void CaseDocument::SetText(NodeId node, std::string_view text) { store_->SetValue(node, store_->Text(text)); }

void CaseDocument::SetIntegerAttribute(NodeId node, int number, std::int32_t value)
{
    store_->SetAttribute(node, number, Store::Integer(value));
}

// An estimate: pools count by capacity, and each element of a label set as its number plus two
// pointers, without the buckets.
std::size_t CaseDocument::MemoryBytes() const
{
    const Store& s = *store_;
    std::size_t labelBytes = 0;
    for (const auto& [node, l] : s.labels)
        for (int d = 0; d < 2; ++d)
            labelBytes += l.names[d].capacity() * sizeof(std::uint32_t) +
                          l.known[d].size() * (sizeof(std::uint32_t) + 2 * sizeof(void*));
    return sizeof(Store) + s.names.MemoryBytes() + s.texts.capacity() + s.nodes.capacity() * sizeof(NodeRecord) +
           s.children.capacity() * sizeof(NodeId) + s.attributes.capacity() * sizeof(AttributeRecord) +
           s.index.MemoryBytes() + labelBytes;
}

std::string ParseResult::ErrorText() const
{
    std::string text;
    for (const std::string& e : errors) {
        if (!text.empty()) text.push_back('\n');
        text += e;
    }
    return text;
}

}  // namespace qv::sim
