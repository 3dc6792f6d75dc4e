// The compact node store behind CaseDocument: one 32-byte record per node,
// children and attributes in shared pools, names interned, text values in one
// arena.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "casedoc/name_table.h"
#include "qv/simulator/case_document.h"

namespace qv::sim {

// A value as stored: its kind and 8 bytes of payload (the integer, the bits of
// the real, the arena offset and length of a text, or a node number).
struct StoredValue {
    ValueKind kind = ValueKind::Empty;
    std::uint64_t bits = 0;
};

struct NodeRecord {
    std::uint32_t name;
    std::uint32_t parent;
    std::uint32_t childBegin;  // range in Store::children
    std::uint32_t childCount;
    std::uint32_t attrBegin;  // range in Store::attributes
    std::uint16_t attrCount;
    ValueKind kind;
    std::uint8_t layout;  // Layout: which kind of children the node has
    std::uint64_t bits;
};

struct AttributeRecord {
    std::int32_t number;
    StoredValue value;
};

enum Layout : std::uint8_t { kNoChildren = 0, kOneDimensional = 1, kTwoDimensional = 2 };

// The labels of a node with two-dimensional children, by dimension, in order
// of first appearance (interned names).
struct Labels {
    std::vector<std::uint32_t> names[2];
    std::unordered_set<std::uint32_t> known[2];  // the same names, for the test of a new label
};

// Most attributes one node holds: far above what a case uses, and low enough
// that the linear search of a node's attributes stays cheap.
inline constexpr std::uint32_t kMaxAttributes = 1024;

// Separates the two labels in the interned name of a two-dimensional item.
inline constexpr char kLabelSeparator = '\x1f';

struct CaseDocument::Store {
    Store();

    NameTable names;
    std::string texts;
    std::vector<NodeRecord> nodes;
    std::vector<NodeId> children;
    std::vector<AttributeRecord> attributes;
    ChildIndex index;
    std::unordered_map<NodeId, Labels> labels;
    Directives directives;

    NodeId FindChild(NodeId parent, std::uint32_t name) const;
    NodeId FindOrAddChild(NodeId parent, std::uint32_t name);
    // The item of a two-dimensional node, or kNoNode; `create` adds it and its labels.
    NodeId Item(NodeId parent, std::string_view label0, std::string_view label1, bool create);

    StoredValue Text(std::string_view text);
    static StoredValue Integer(std::int32_t v);
    static StoredValue Real(double v);
    Value Decode(StoredValue v) const;

    void SetValue(NodeId node, StoredValue v);
    // Sets or replaces an attribute; a node already holding kMaxAttributes
    // others takes no new one.
    void SetAttribute(NodeId node, int number, StoredValue v);
    const AttributeRecord* FindAttribute(NodeId node, int number) const;
};

}  // namespace qv::sim
