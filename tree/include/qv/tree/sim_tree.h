// SimTree: the simulator's variable tree as every reader of the case sees it.
// It finds nodes (from the root, or from a node the reader holds), picks
// children by name or position, walks a node's children, and reads a node's
// record type, name, text, number, integer, unit category and full name.
//
// One argument order: the node a read starts from comes first, then the path
// or child below it. A read relative to a null start finds nothing and reads
// the missing value; only the reads that name no start (FindNode(path),
// FindObjectNode, BlockTypeOf, ResultsCurrent, ReadRunTimeStamp) begin at the root.
//
// Ownership: a function that returns a node or list hands one reference to its
// caller (a ComPtr); functions taking a node or list borrow it. Missing
// values: a number reads as 1e35, an integer as 0, a unit category as -1, a
// text as empty; only VT_R8 is a number, VT_I4 an integer, VT_BSTR a text.
//
// Round trips: every call on a node or list is one call to the simulator,
// which in practice runs in another process. While a HeldNodes scope is open
// the tree remembers what it looked up and read (the nodes at each path, the
// child lists and counts, the numbers and unit categories of the nodes it
// found) and answers the same question again without a call; everything is
// released when the scope ends. Extraction opens one scope per level, per
// block and per stream, so each node it needs is looked up once while that
// object is extracted. A repeated read logs what the first one logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "qv/contracts/sim_api.h"
#include "qv/platform/com_ptr.h"

namespace qv {

// The "not available" marker for numbers: read from the tree, sent to the client
// and compared against. A value at or above it means missing.
inline constexpr double kMissing = 1e35;
inline bool IsMissing(double v) { return v >= kMissing; }

// Object kinds for ObjectPath and FindObjectNode: 1 = stream, anything else block.
enum ObjectKind : int { kStream = 1, kBlock = 2 };

// A full name (attribute 65) as read once by a caller that uses it more than
// once: whether the read failed, and the text when it was one.
struct FullNameRead {
    bool failed = false;
    std::optional<std::string> text;
};

// One child met by SimTree::ForEachChild: its position, and its name (its
// label in dimension 0 of the list) and node, each fetched when first asked
// for.
class TreeChild {
public:
    std::int32_t position() const { return position_; }
    // The child's name; empty when the list gives none at this position.
    const std::string& name();
    // The child itself (ListItem by position); null when the list yields none.
    ISimNode* node();

private:
    friend class SimTree;
    TreeChild(ISimNodeList* list, std::int32_t position) : list_(list), position_(position) {}
    ISimNodeList* list_;
    std::int32_t position_;
    std::optional<std::string> name_;
    ComPtr<ISimNode> node_;
    bool fetched_ = false;
};

class SimTree {
public:
    // Paths without a start node are relative to `root`, which the tree reads
    // through the reference given (it may be null or change later).
    explicit SimTree(const ComPtr<ISimNode>& root);
    SimTree(const SimTree&) = delete;
    SimTree& operator=(const SimTree&) = delete;
    ~SimTree();

    // ---- Finding nodes (silent) ----------------------------------------------
    // LookupPath from the root; null when there is no root or no such node. An
    // empty path names no node: null, without a call.
    ComPtr<ISimNode> FindNode(const std::string& path) const;
    // LookupPath from `start`; null for a null start, an empty path or when
    // there is no such node.
    ComPtr<ISimNode> FindNode(ISimNode* start, const std::string& path) const;
    // The same, telling whether the lookup call itself succeeded (the reads
    // that report a missing path log only a failed call).
    ComPtr<ISimNode> FindNode(ISimNode* start, const std::string& path, bool& called) const;
    // Tree path of an object id: "H1.B1" -> Data\Blocks\H1\Data\Blocks\B1; a stream's
    // last segment goes under Data\Streams. Empty for an id with an empty segment
    // (leading, trailing or doubled dot), which is refused rather than looked up.
    static std::string ObjectPath(const std::string& id, int kind);
    // The node at ObjectPath(id, kind) from the root; null for a refused id.
    ComPtr<ISimNode> FindObjectNode(const std::string& id, int kind) const;

    // ---- Children --------------------------------------------------------------
    // The node's child list, or null.
    ComPtr<ISimNodeList> Children(ISimNode* node) const;
    // A child by name or zero-based position; null, after the warning "Error in
    // CQueryVireo::NodeItem", when the given node or list is null; null, silently,
    // when it has no such child.
    ComPtr<ISimNode> NodeItem(ISimNodeList* list, const std::string& name) const;
    ComPtr<ISimNode> NodeItem(ISimNodeList* list, std::int32_t index) const;
    ComPtr<ISimNode> NodeItem(ISimNode* node, const std::string& name) const;
    ComPtr<ISimNode> NodeItem(ISimNode* node, std::int32_t index) const;
    // A two-dimensional child, by its two labels.
    ComPtr<ISimNode> NodeItem(ISimNode* node, const std::string& name1, const std::string& name2) const;
    // A child by name or position without the warning: null for a null node.
    ComPtr<ISimNode> Child(ISimNode* node, const std::string& name) const;
    ComPtr<ISimNode> ChildAt(ISimNode* node, std::int32_t index) const;
    // The first child of `node` whose name equals `name` without regard to case.
    ComPtr<ISimNode> ChildNamedNoCase(ISimNode* node, const std::string& name) const;
    // The child `inner` of the child `outer` of `node`; null when either is absent.
    ComPtr<ISimNode> GrandChild(ISimNode* node, const std::string& outer, const std::string& inner) const;
    // ListCount of the node's or the list's children; 0 when there are none.
    std::int32_t ChildCount(ISimNode* node) const;
    std::int32_t ChildCount(ISimNodeList* list) const;
    // Name of the first child of the node at `path` below `start`; empty when
    // there is no such node or it has no children.
    std::string FirstChildName(ISimNode* start, const std::string& path) const;

    // Calls visit(TreeChild&) for each child of `node` in order; a null node or
    // one without children visits nothing. A visitor returning bool ends the
    // walk by returning false. The child list and its count are fetched once;
    // a child's name and its node cost one call each, made only when the
    // visitor asks for them.
    template <class Visit>
    void ForEachChild(ISimNode* node, Visit&& visit) const
    {
        if (!node) return;
        const ComPtr<ISimNodeList> list = Children(node);
        const std::int32_t count = ChildCount(list.Get());
        for (std::int32_t i = 0; i < count; ++i) {
            TreeChild child(list.Get(), i);
            if constexpr (std::is_same_v<decltype(visit(child)), bool>) {
                if (!visit(child)) return;
            } else {
                visit(child);
            }
        }
    }

    // ---- Record type, name and text --------------------------------------------
    // Record type (attribute 6). Index -1 / empty name: the node's own type, with
    // the warning "Error in CQueryVireo::SimNodeRecordType" when the read fails.
    std::string SimNodeRecordType(ISimNode* node, std::int32_t index) const;
    std::string SimNodeRecordType(ISimNode* node, const std::string& childName) const;
    std::string SimNodeRecordType(ISimNodeList* list, const std::string& name) const;
    // The record type of the block node at ObjectPath(id, block); empty when absent.
    std::string BlockTypeOf(const std::string& id) const;
    // Index -1: the node's own name; otherwise the child's at that position.
    std::string SimNodeRecordName(ISimNode* node, std::int32_t index) const;
    // Text values (VT_BSTR only). A child by name or position warns "Error in
    // CQueryVireo::SimNodeRecordValue" when the node has no child list.
    std::string SimNodeRecordValue(ISimNode* node, const std::string& childName) const;
    std::string SimNodeRecordValue(ISimNodeList* list, const std::string& name) const;
    std::string SimNodeRecordValue(ISimNode* node, std::int32_t index) const;
    std::string SimNodeRecordValue(ISimNode* node) const;

    // ---- Numbers ---------------------------------------------------------------
    // A real in unit 1 of its unit category; 1e35 when missing.
    double NodeNumber(ISimNode* node) const;
    // The number at `path` below `start`: a failed lookup warns "Could not find
    // node <shown>" (the path itself unless `shown` is given) and reads 1e35; a
    // null start reads 1e35 silently.
    double NodeNumberAt(ISimNode* start, const std::string& path, const std::string& shown = {}) const;
    std::int32_t NodeInteger(ISimNode* node) const;
    // Attribute 2 of the node at `path` below `start`, or -1; a failed lookup
    // warns "Could not find node <path>"; a null start gives -1 silently.
    std::int32_t NodeUnitCategory(ISimNode* start, const std::string& path) const;
    std::int32_t ChildUnitCategory(ISimNode* node, std::int32_t index) const;
    // Attribute 2 of `node`, or -1 (also for a null node).
    std::int32_t NodeUnitCategory(ISimNode* node) const;

    // ---- Full names (attribute 65) -------------------------------------------
    // The attribute when it is text, else defaultName (also for a null node); a
    // failed read warns "Could not get the full name for <defaultName>.".
    std::string FullName(ISimNode* node, const std::string& defaultName) const;
    // The full name of the node at `path` below `start`, with the path as the
    // default; the path itself for a null start or an empty path.
    std::string FullNameAt(ISimNode* start, const std::string& path) const;

    // ---- Reads a caller keeps and uses again -------------------------------------
    // Attribute 6 of `node`: nothing when the node is null or the read fails,
    // empty text when it is no text.
    static std::optional<std::string> ReadRecordType(ISimNode* node);
    // A kept record type as the node's own type reads (SimNodeRecordType with
    // index -1): the warning when the read failed.
    static std::string OwnRecordType(const std::optional<std::string>& read);
    static FullNameRead ReadFullName(ISimNode* node);
    // A kept full name as FullName gives it, with the same warning.
    static std::string FullName(const FullNameRead& read, const std::string& defaultName);

    // ---- Silent reads of the node at a path below a start ------------------------
    std::string Text(ISimNode* start, const std::string& path) const;
    double Number(ISimNode* start, const std::string& path) const;
    std::int32_t Integer(ISimNode* start, const std::string& path) const;
    std::int32_t Count(ISimNode* start, const std::string& path) const;
    // ... and of the child at a position of `node`.
    double NumberAt(ISimNode* node, std::int32_t index) const;
    std::int32_t IntegerAt(ISimNode* node, std::int32_t index) const;
    std::string TextAt(ISimNode* node, std::int32_t index) const;

    // False when Data's status (attribute 12) has bit 0x200000: the case must run.
    bool ResultsCurrent() const;
    // The run time stamp's text, Data\Results Summary\Run-Status\Output\ITDATE
    // (empty when it is not text); false when the node cannot be found. Every
    // run of the case gives it a new value.
    bool ReadRunTimeStamp(std::string& stamp) const;

private:
    friend class HeldNodes;
    friend class TreeChild;
    struct Held;

    // ListLabel of dimension 0 at `index`; nothing when the call fails.
    static std::optional<std::string> LabelAt(ISimNodeList* list, std::int32_t index);
    // The held entry of the node at `path` below `start` (LookupPath) or of the
    // child named `path` (ListItem, when `byName`), looked up now when no open
    // scope holds it yet; null while no scope is open.
    Held* Lookup(ISimNode* start, const std::string& path, bool byName) const;
    // The held entry whose node is `node`; with `make`, one is made for it when
    // a scope is open and none holds it.
    Held* HeldFor(ISimNode* node, bool make) const;
    // The held entry whose child list is `list`, or null.
    Held* HeldForList(ISimNodeList* list) const;
    // A lookup or child by name, through the scope when one is open: the node
    // and whether the call succeeded.
    ComPtr<ISimNode> Found(ISimNode* start, const std::string& path, bool byName, bool* called = nullptr) const;

    const ComPtr<ISimNode>& root_;
    // The entries of every open scope, innermost last. An entry's address
    // holds only until the next entry is added.
    mutable std::vector<Held> held_;
    mutable std::size_t openScopes_ = 0;
};

// Opens a scope on `tree` for as long as it lives: what the tree looks up and
// reads meanwhile is kept and reused, and released when the scope ends. Scopes
// nest and must end in the reverse order of their opening.
class HeldNodes {
public:
    explicit HeldNodes(const SimTree& tree);
    ~HeldNodes();
    HeldNodes(const HeldNodes&) = delete;
    HeldNodes& operator=(const HeldNodes&) = delete;

private:
    const SimTree& tree_;
    std::size_t begin_;  // the first entry of this scope
};

}  // namespace qv
