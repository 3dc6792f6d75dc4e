// The scopes of SimTree: entries found by lookup or by node, made on first use
// and released together when their scope ends.
#include "held_nodes.h"

#include "sim_values.h"

namespace qv {

// Remembers how many entries exist now as the start of this scope, so scopes nest: one opened at 5
// entries releases entries 5 and up when it ends and leaves the outer scope's alone. Scopes must
// therefore end in the reverse order of their opening.
HeldNodes::HeldNodes(const SimTree& tree) : tree_(tree), begin_(tree.heldCount_) { ++tree_.openScopes_; }

HeldNodes::~HeldNodes()
{
    for (std::size_t i = begin_; i < tree_.heldCount_; ++i) tree_.held_[i].Release();
    tree_.heldCount_ = begin_;
    --tree_.openScopes_;
}

SimTree::SimTree(const ComPtr<ISimNode>& root) : root_(root) {}

SimTree::~SimTree() = default;

SimTree::Held& SimTree::NewHeld() const
{
    // Ending a scope empties its entries but does not shrink the container, so a place is added
    // only when all are in use, and a reused one is already blank.
    if (heldCount_ == held_.size()) held_.emplace_back();
    return held_[heldCount_++];
}

SimTree::Held* SimTree::Lookup(ISimNode* start, const std::string& path, bool byName) const
{
    // With no scope open nothing would ever release an entry, so none is made and the caller reads
    // directly.
    if (openScopes_ == 0) return nullptr;
    for (std::size_t i = heldCount_; i-- > 0;) {
        Held& h = held_[i];
        if (h.start.Get() == start && h.byName == byName && h.path == path) return &h;
    }
    ComPtr<ISimNode> node;
    bool called = false;
    if (byName) {
        node = tree_detail::ChildOf(Children(start).Get(), path);  // may add an entry for `start`
        called = static_cast<bool>(node);
    } else {
        called = tree_detail::LookupPath(start, path, node);
    }
    // The entry is taken only after the lookup, since fetching the children may itself have added
    // one. A failed lookup is kept as well, so the same miss is not asked again in this scope.
    Held& h = NewHeld();
    h.start = ComPtr<ISimNode>::Share(start);
    h.path = path;
    h.byName = byName;
    h.called = called;
    h.node = std::move(node);
    return &h;
}

SimTree::Held* SimTree::HeldFor(ISimNode* node, bool make) const
{
    // A null node must stop here: entries of failed lookups hold a null node and would match it.
    if (openScopes_ == 0 || !node) return nullptr;
    for (std::size_t i = heldCount_; i-- > 0;)
        if (held_[i].node.Get() == node) return &held_[i];
    if (!make) return nullptr;
    Held& h = NewHeld();
    h.called = true;
    h.node = ComPtr<ISimNode>::Share(node);
    return &h;
}

SimTree::Held* SimTree::HeldForList(ISimNodeList* list) const
{
    if (!list) return nullptr;
    for (std::size_t i = heldCount_; i-- > 0;)
        if (held_[i].list.Get() == list) return &held_[i];
    return nullptr;
}

ComPtr<ISimNode> SimTree::Found(ISimNode* start, const std::string& path, bool byName, bool* called) const
{
    if (called) *called = false;
    if (!start || path.empty()) return nullptr;
    if (const Held* h = Lookup(start, path, byName)) {
        if (called) *called = h->called;
        return h->node;
    }
    ComPtr<ISimNode> node;
    if (byName) node = tree_detail::ChildOf(tree_detail::ChildListOf(start).Get(), path);
    const bool succeeded = byName ? static_cast<bool>(node) : tree_detail::LookupPath(start, path, node);
    if (called) *called = succeeded;
    return node;
}

}  // namespace qv
