// A parsed case document: the variable tree of one simulation case, held in a
// compact node store, plus the directives that steer the stand-in.
//
// Nodes are numbered; the root is node 0. Names are interned once; text values
// live in one arena; attributes sit in a side table only for nodes that have
// them; children keep file order and are looked up by name through a hash index
// once a node has more than a few of them. Two-dimensional children are
// addressed by two labels (or two label positions).
//
// Plain C++ with no automation types, so the parser, the generator and the
// benchmark use it without the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::sim {

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = 0xffffffffu;

enum class ValueKind : std::uint8_t {
    Empty,    // no value (VT_EMPTY)
    Integer,  // VT_I4
    Real,     // VT_R8
    Text,     // VT_BSTR
    Error,    // reading fails
    Node,     // an object: another node of the tree (attribute 5)
};

// A value as read from the document; `text` points into the document.
struct Value {
    ValueKind kind = ValueKind::Empty;
    std::int32_t integer = 0;
    double real = 0.0;
    std::string_view text;
    NodeId node = kNoNode;
};

// A fault the stand-in makes on request ("KIND N [type=TYPE]"): call N of the
// kind (read, lookup, list, attribute) fails, or returns a value of TYPE
// (EMPTY, I2, I4, R8, BSTR, BOOL, ERROR, DISPATCH, ARRAY).
struct FaultSpec {
    std::string kind;
    std::uint64_t call = 0;  // 1-based
    std::string type;        // empty: the call fails
};
// False with the reason when `text` is no fault.
bool ParseFaultSpec(std::string_view text, FaultSpec& spec, std::string& error);

// Behaviour of the stand-in set by `%` lines.
struct Directives {
    enum class Folder { Default, Path, None };
    enum class Export { Ok, Empty, Fail };
    std::string version = "38.0";
    Folder workingFolderMode = Folder::Default;
    std::string workingFolder;
    bool runFails = false;
    std::int32_t runStatus = 0;
    Export exportMode = Export::Ok;
    bool closeFails = false;
    std::string fault;  // `% fault KIND N [type=TYPE]`; empty: none
};

class CaseDocument {
public:
    CaseDocument();  // an empty document: the root alone
    ~CaseDocument();
    CaseDocument(CaseDocument&&) noexcept;
    CaseDocument& operator=(CaseDocument&&) noexcept;
    CaseDocument(const CaseDocument&) = delete;
    CaseDocument& operator=(const CaseDocument&) = delete;

    static constexpr NodeId Root() { return 0; }
    std::size_t NodeCount() const;

    // A node's own name; a two-dimensional item is named "[A,B]".
    std::string Name(NodeId node) const;
    // Backslash path from the root (empty for the root).
    std::string PathOf(NodeId node) const;
    Value NodeValue(NodeId node) const;
    // An attribute that is not set reads as Empty.
    Value Attribute(NodeId node, int number) const;

    std::size_t ChildCount(NodeId node) const;
    NodeId ChildAt(NodeId node, std::size_t index) const;  // kNoNode when out of range
    NodeId FindChild(NodeId node, std::string_view name) const;
    // Backslash-separated path relative to `start`; a segment "[A,B]" picks a
    // two-dimensional item. kNoNode when any name is missing or the path is empty.
    NodeId FindPath(NodeId start, std::string_view path) const;

    bool IsTwoDimensional(NodeId node) const;
    std::size_t LabelCount(NodeId node, int dimension) const;
    std::string_view Label(NodeId node, int dimension, std::size_t index) const;
    NodeId FindItem(NodeId node, std::string_view label0, std::string_view label1) const;
    NodeId ItemAt(NodeId node, std::size_t index0, std::size_t index1) const;

    const Directives& directives() const;
    Directives& directives();

    // Changes made by the running simulator (RunCase): creates the missing
    // nodes of a path (plain names only; kNoNode when it crosses a node with
    // two-dimensional children) and sets values and attributes.
    NodeId EnsurePath(std::string_view path);
    void SetText(NodeId node, std::string_view text);
    void SetIntegerAttribute(NodeId node, int number, std::int32_t value);

    // Bytes held by the store (capacity of its arrays), for the benchmark.
    std::size_t MemoryBytes() const;

    struct Store;  // the node store (case_document.cpp), filled by the parser

private:
    friend class CaseParser;
    std::unique_ptr<Store> store_;
};

// Result of parsing: the document, or one "FILE:LINE: reason" line per
// malformed line (then no document at all).
struct ParseResult {
    std::unique_ptr<CaseDocument> document;
    std::vector<std::string> errors;
    bool ok() const { return document != nullptr; }
    std::string ErrorText() const;  // the errors joined by LF
};

// Parses case text; `sourceName` is the FILE of error lines.
ParseResult ParseCase(std::string_view text, std::string_view sourceName);
// Reads and parses a case file (the text formats; not .vxwz archives).
ParseResult ParseCaseFile(const std::string& path);

}  // namespace qv::sim
