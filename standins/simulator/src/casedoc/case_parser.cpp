// The case document parser: directives, node lines with their values and
// attributes. Every malformed line is reported as "FILE:LINE: reason"; a
// document with any such line is refused as a whole.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "casedoc/line_scanner.h"
#include "casedoc/node_store.h"
#include "qv/simulator/case_document.h"

namespace qv::sim {

namespace {

// Both the name table below and ResolvePaths store @values under this number, so they must agree.
constexpr int kAttrAllowedValues = 5;

// How an attribute's written value is read: a text, an integer, the path of
// a node, or any value literal (numbered attributes).
enum class AttrForm { Text, Integer, Path, Literal };

// One attribute that can be written by name. Attribute copies the matching entry and lets `form`
// choose how the text after '=' is read.
struct NamedAttribute {
    std::string_view name;
    int number;
    AttrForm form;
    bool bareAllowed;  // "@unit" alone means 1
};

// Only the names listed here get a special form. The same attribute written by number is read as a
// value literal: '@type=5' stores the text 5, while '@6=5' stores the integer 5, and a bare '@3'
// is refused although '@unit' is not.
constexpr NamedAttribute kNamedAttributes[] = {
    {"type", 6, AttrForm::Text, false},       {"full", 65, AttrForm::Text, false},
    {"cat", 2, AttrForm::Integer, false},     {"unit", 3, AttrForm::Integer, true},
    {"status", 12, AttrForm::Integer, false}, {"values", kAttrAllowedValues, AttrForm::Path, false},
};

// Digits are included so that numbered attributes such as '@12' go through the same name loop; '='
// and blanks end the name.
bool IsAttributeNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// Builds one document from one text and is used once, because Run moves the document or the errors
// out. Run cuts the text into lines and Line sends each to Directive or NodeLine. A bool method
// that returns false has already recorded its error through Fail, so callers just pass the false
// on and the rest of that line is dropped.
class CaseParser {
public:
    explicit CaseParser(std::string_view sourceName) : source_(sourceName), doc_(std::make_unique<CaseDocument>()) {}

    ParseResult Run(std::string_view text);

private:
    // One name of a path: a plain name or the two labels of a two-dimensional item.
    struct Segment {
        bool pair = false;
        bool inText = false;    // `name` points into the document text (an unquoted name)
        std::string_view name;  // plain name (points into the line or into `buffer`)
        // Holds a quoted name after its escapes are replaced. The next quoted name overwrites it,
        // so a `name` pointing here is good only until the next ReadSegment.
        std::string buffer;
        std::string label0, label1;
    };
    // An @values attribute, resolved once the whole document is read; an
    // empty path stands for @values=!error.
    struct PendingPath {
        NodeId node;
        std::string path;
        // Kept because lineNumber_ has moved on to the last line by the time the path is looked
        // up.
        std::size_t line;
    };

    // Usable only until Run moves doc_ into the result.
    CaseDocument::Store& store() { return *doc_->store_; }
    // Returns false in every case, so that a caller can record the error and leave with 'return
    // Fail(...)'.
    bool Fail(const std::string& reason);
    bool Line(std::string_view line);
    bool Directive(LineScanner& s);
    bool DirectiveText(LineScanner& s, std::string& text);
    bool VersionDirective(LineScanner& s, Directives& d);
    bool WorkingFolderDirective(LineScanner& s, Directives& d);
    bool RunDirective(LineScanner& s, Directives& d);
    bool ExportDirective(LineScanner& s, Directives& d);
    bool CloseDirective(LineScanner& s, Directives& d);
    bool FaultDirective(LineScanner& s, Directives& d);
    using DirectiveHandler = bool (CaseParser::*)(LineScanner&, Directives&);
    static const std::pair<std::string_view, DirectiveHandler> kDirectives[];
    bool NodeLine(LineScanner& s);
    bool ReadSegment(LineScanner& s, Segment& seg);
    bool ReadPair(LineScanner& s, Segment& seg);
    bool Descend(NodeId& node, const Segment& seg);
    bool Attributes(LineScanner& s, NodeId node);
    bool Attribute(LineScanner& s, NodeId node);
    StoredValue Store(const Literal& lit);
    void ResolvePaths();

    std::string source_;
    std::unique_ptr<CaseDocument> doc_;
    std::vector<std::string> errors_;
    std::vector<PendingPath> pending_;
    // Counted from 1 and raised before a line is read. Fail prints it, so code that reports about
    // another line sets it first.
    std::size_t lineNumber_ = 0;
    bool sawHeader_ = false;
    std::string error_;  // reason set by the line scanner
    Segment segment_;    // reused for every name
    struct Reached {
        std::string_view name;  // into the document text
        NodeId node;
    };
    // Entry k belongs to depth k, without gaps from the root down. A quoted or two-dimensional
    // name ends the list, and so nothing below such a name is kept. After a shorter line the
    // deeper entries stay, since they still describe a valid path.
    std::vector<Reached> previous_;  // the leading unquoted names of the previous node line and their nodes
};

// The directives after "% qvcase 1", by name.
const std::pair<std::string_view, CaseParser::DirectiveHandler> CaseParser::kDirectives[] = {
    {"version", &CaseParser::VersionDirective}, {"working-folder", &CaseParser::WorkingFolderDirective},
    {"run", &CaseParser::RunDirective},         {"export", &CaseParser::ExportDirective},
    {"close", &CaseParser::CloseDirective},     {"fault", &CaseParser::FaultDirective},
};

bool CaseParser::Fail(const std::string& reason)
{
    errors_.push_back(source_ + ":" + std::to_string(lineNumber_) + ": " + reason);
    return false;
}

// Goes on after a bad line once the header has been seen, so one run reports the first error of
// every malformed line.
ParseResult CaseParser::Run(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Accepts files with CR LF line ends; without this the '\r' would become part of the last
        // name or value on the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Steps over the '\n'. On a last line without one this is size + 1, which still ends the
        // loop, and a final '\n' does not count as one more line.
        pos = end + 1;
        ++lineNumber_;
        if (!Line(line) && !sawHeader_) break;  // not a case document: one error is enough
    }
    if (!sawHeader_ && errors_.empty()) {  // blank lines and comments only
        // The loop leaves the number of the last line here, or 0 for an empty text; the error
        // should point at the start of the document.
        lineNumber_ = 1;
        Fail("the document must begin with '% qvcase 1'");
    }
    // Runs after the last line so that @values may name a node that is written further down. It
    // also runs after earlier errors, so its own errors follow theirs in the list even when their
    // line numbers are lower.
    ResolvePaths();
    ParseResult result;
    // The document is handed over only without errors. That is why a node line that fails halfway
    // need not undo the nodes and values it has already stored.
    if (errors_.empty()) result.document = std::move(doc_);
    else result.errors = std::move(errors_);
    return result;
}

// Blank lines and '#' lines are accepted before the header too; the first other line has to be the
// '%' header.
bool CaseParser::Line(std::string_view line)
{
    LineScanner s(line);
    s.SkipBlanks();
    if (s.AtEnd() || s.Peek() == '#') return true;
    if (s.Peek() == '%') {
        s.Advance();
        return Directive(s);
    }
    if (!sawHeader_) return Fail("the document must begin with '% qvcase 1'");
    return NodeLine(s);
}

bool CaseParser::Directive(LineScanner& s)
{
    s.SkipBlanks();
    // Blanks around the name are optional before it and required after it: '%run fail' and '% run
    // fail' read the same.
    const std::string_view name = s.Word();
    s.SkipBlanks();
    if (!sawHeader_) {
        if (name != "qvcase") return Fail("the document must begin with '% qvcase 1'");
        // The whole rest of the line is compared as text, so trailing blanks are accepted but
        // '1.0' or '1 x' is not version 1.
        const std::string_view version = s.Rest();
        if (version != "1") return Fail("unsupported case format version '" + std::string(version) + "'");
        sawHeader_ = true;
        return true;
    }
    if (name == "qvcase") return Fail("'% qvcase' may appear only once, as the first line");
    // Each handler overwrites its own fields, so of two directives with the same name the later
    // one counts.
    for (const auto& [directive, handler] : kDirectives)
        if (name == directive) return (this->*handler)(s, store().directives);
    return Fail("unknown directive '% " + std::string(name) + "'");
}

// The rest of a directive line: one quoted text, or the words up to the end.
bool CaseParser::DirectiveText(LineScanner& s, std::string& text)
{
    if (s.Peek() != '"') {
        // Unquoted text is taken as it stands: backslashes are not escapes and trailing blanks are
        // lost. Quotes are needed to keep such blanks or to write a line break as \n.
        text = s.Rest();
        return true;
    }
    if (!s.Quoted(text, false, error_)) return Fail(error_);
    s.SkipBlanks();
    return s.AtEnd() || Fail("unexpected text after the closing quote");
}

bool CaseParser::VersionDirective(LineScanner& s, Directives& d)
{
    if (s.AtEnd()) return Fail("'% version' needs a release text");
    return DirectiveText(s, d.version);
}

bool CaseParser::WorkingFolderDirective(LineScanner& s, Directives& d)
{
    if (s.AtEnd()) return Fail("'% working-folder' needs a folder or 'none'");
    // Has to be noted before DirectiveText removes the quotes: none selects no folder, while
    // "none" is a folder of that name.
    const bool quoted = s.Peek() == '"';
    if (!DirectiveText(s, d.workingFolder)) return false;
    const bool none = !quoted && d.workingFolder == "none";
    d.workingFolderMode = none ? Directives::Folder::None : Directives::Folder::Path;
    if (none) d.workingFolder.clear();
    return true;
}

bool CaseParser::RunDirective(LineScanner& s, Directives& d)
{
    const std::string_view arg = s.Rest();
    // The part after 'status=' is cut out only when the prefix matched, so substr never starts
    // beyond the end. 'status=-3' gives -3, 'status=0x10' gives 16, and 'status=' alone gives no
    // number and is refused.
    const auto status = arg.substr(0, 7) == "status=" ? ParseInteger(arg.substr(7)) : std::nullopt;
    if (arg != "fail" && !status) return Fail("'% run' takes 'status=INT' or 'fail', not '" + std::string(arg) + "'");
    d.runFails = arg == "fail";
    // With 'fail' there is no number, and the status is reset to 0 whatever an earlier '% run' had
    // set.
    d.runStatus = status.value_or(0);
    return true;
}

bool CaseParser::ExportDirective(LineScanner& s, Directives& d)
{
    constexpr std::pair<std::string_view, Directives::Export> kModes[] = {
        {"ok", Directives::Export::Ok}, {"empty", Directives::Export::Empty}, {"fail", Directives::Export::Fail}};
    const std::string_view arg = s.Rest();
    for (const auto& [word, mode] : kModes)
        if (arg == word) {
            d.exportMode = mode;
            return true;
        }
    return Fail("'% export' takes 'ok', 'empty' or 'fail', not '" + std::string(arg) + "'");
}

bool CaseParser::CloseDirective(LineScanner& s, Directives& d)
{
    const std::string_view arg = s.Rest();
    if (arg != "ok" && arg != "fail") return Fail("'% close' takes 'ok' or 'fail', not '" + std::string(arg) + "'");
    d.closeFails = arg == "fail";
    return true;
}

bool CaseParser::FaultDirective(LineScanner& s, Directives& d)
{
    FaultSpec spec;
    const std::string_view text = s.Rest();
    // Parsing here serves to refuse a malformed fault with its line number; the directive keeps
    // the text, not the parsed spec.
    if (!ParseFaultSpec(text, spec, error_)) return Fail("'% fault': " + error_);
    d.fault = text;
    return true;
}

// Reads 'PATH = VALUE @ATTR...', where value and attributes are optional. For 'A\B = 5 @unit' the
// loop reaches or creates A, then B below it, then 5 is stored on B, and Attributes reads the
// rest.
bool CaseParser::NodeLine(LineScanner& s)
{
    // A first name that really begins with '=' or '@' has to be quoted.
    if (s.Peek() == '=' || s.Peek() == '@') return Fail(std::string("missing path before '") + s.Peek() + "'");
    NodeId node = CaseDocument::Root();
    for (std::size_t depth = 0;; ++depth) {
        if (!ReadSegment(s, segment_)) return false;
        // Consecutive lines mostly share their leading names: reuse the nodes
        // the previous line reached for them.
        const bool cached = !segment_.pair && depth < previous_.size() && previous_[depth].name == segment_.name;
        // A match here implies that all names above matched as well, because a miss cuts previous_
        // back to at most the current depth plus one. Descend can be skipped since the parent
        // already has one-dimensional children. A pair is excluded because its `name` is left over
        // from an earlier segment.
        if (cached) {
            node = previous_[depth].node;
        } else {
            if (!Descend(node, segment_)) return false;
            // The deeper entries belong to a different branch from here on and must not match the
            // following names.
            if (previous_.size() > depth) previous_.resize(depth);
            // A quoted name lies in segment_.buffer, which is overwritten, so it is not kept. The
            // size test then fails for the deeper names of this line, which keeps the list free of
            // gaps.
            if (segment_.inText && previous_.size() == depth) previous_.push_back({segment_.name, node});
        }
        if (s.Peek() != '\\') break;
        s.Advance();
    }
    s.SkipBlanks();
    if (s.Peek() == '=') {
        s.Advance();
        s.SkipBlanks();
        // Blanks after this '=' are skipped, but a value must follow; an empty text is written as
        // "".
        if (s.AtEnd()) return Fail("missing value after '='");
        Literal lit;
        if (!s.ValueLiteral(lit, error_)) return Fail(error_);
        store().SetValue(node, Store(lit));
    }
    return Attributes(s, node);
}

// Reads one name in any of its three forms. On success the scanner stands at a backslash, meaning
// another name follows, or where the path ends.
bool CaseParser::ReadSegment(LineScanner& s, Segment& seg)
{
    seg.pair = false;
    seg.inText = false;
    if (s.Peek() == '"') {
        if (!s.Quoted(seg.buffer, true, error_)) return Fail(error_);
        if (seg.buffer.empty()) return Fail("empty name in path");
        if (s.Peek() != '\\' && !s.AtPathEnd()) return Fail("unexpected text after a quoted name");
        seg.name = seg.buffer;
        return true;
    }
    if (s.Peek() == '[') {
        // Remembered because ReadPair may read far into the text before it finds that this is no
        // pair. '[A] total' is then read again from the bracket as a plain name.
        const std::size_t start = s.Position();
        if (!ReadPair(s, seg)) return false;
        if (seg.pair) return true;
        s.Seek(start);  // not of the form [A,B]: a plain name
    }
    const std::size_t start = s.Position();
    // A blank ends the name only if the end of the line, '=' or '@' comes after the blanks. So
    // 'Net Cost = 5' has the name 'Net Cost', while 'Cost=5' without a blank is a name as a whole.
    while (!s.AtEnd() && s.Peek() != '\\' && !(IsBlank(s.Peek()) && s.AtPathEnd())) {
        if (s.Peek() == '"') return Fail("double quote inside an unquoted name (quote the whole name)");
        s.Advance();
    }
    // A view into the document text, not a copy, which is what allows previous_ to keep it for the
    // next lines.
    seg.name = s.Slice(start, s.Position());
    seg.inText = true;
    // Reached by a backslash at the start of the line, by two in a row and by one with no name
    // after it.
    if (seg.name.empty()) return Fail("empty name in path");
    return true;
}

// Reads "[A,B]" (either label may be quoted). Leaves seg.pair false, without
// an error, when the text is not of that form.
bool CaseParser::ReadPair(LineScanner& s, Segment& seg)
{
    s.Advance();  // '['
    std::string* labels[2] = {&seg.label0, &seg.label1};
    constexpr char kEnds[2] = {',', ']'};
    // The first label must end at ',' and the second at ']'. '[A,B,C]' stops at the second comma
    // and so is a plain name. Blanks are kept: '[A, B]' has the second label ' B'.
    for (int d = 0; d < 2; ++d) {
        std::string& label = *labels[d];
        if (s.Peek() == '"') {
            if (!s.Quoted(label, true, error_)) return Fail(error_);
        } else {
            const std::size_t start = s.Position();
            while (!s.AtEnd() && s.Peek() != ',' && s.Peek() != ']' && s.Peek() != '\\' && s.Peek() != '"') s.Advance();
            label = s.Slice(start, s.Position());
        }
        if (s.Peek() != kEnds[d]) return true;
        s.Advance();
        // The separator has been found by now, so '[,B]' is an error and not a plain name.
        if (label.empty()) return Fail("empty label in a two-dimensional name");
    }
    // Text after the bracket, as in '[A,B] total', makes the whole a plain name again.
    seg.pair = s.Peek() == '\\' || s.AtPathEnd();
    return true;
}

// Moves `node` to the child named by the segment, adding it if needed. The first child fixes the
// layout of its parent; a child of the other layout is refused and `node` stays where it was.
bool CaseParser::Descend(NodeId& node, const Segment& seg)
{
    CaseDocument::Store& st = store();
    const Layout wanted = seg.pair ? kTwoDimensional : kOneDimensional;
    const std::uint8_t layout = st.nodes[node].layout;
    if (layout != kNoChildren && layout != wanted) {
        std::string reason = "'";
        reason += doc_->PathOf(node);
        reason += layout == kTwoDimensional ? "' already has two-dimensional children"
                                            : "' already has one-dimensional children";
        return Fail(reason);
    }
    st.nodes[node].layout = wanted;
    node = seg.pair ? st.Item(node, seg.label0, seg.label1, true) : st.FindOrAddChild(node, st.names.Intern(seg.name));
    return true;
}

// Attribute leaves the scanner at a blank or the end, and each round consumes at least the '@', so
// the loop ends.
bool CaseParser::Attributes(LineScanner& s, NodeId node)
{
    for (;;) {
        s.SkipBlanks();
        if (s.AtEnd()) return true;
        if (s.Peek() != '@') return Fail("unexpected text '" + std::string(s.Rest()) + "'");
        if (!Attribute(s, node)) return false;
    }
}

bool CaseParser::Attribute(LineScanner& s, NodeId node)
{
    s.Advance();  // '@'
    const std::size_t start = s.Position();
    while (!s.AtEnd() && IsAttributeNameChar(s.Peek())) s.Advance();
    const std::string name(s.Slice(start, s.Position()));
    if (name.empty()) return Fail("'@' without an attribute name");

    // The -1 marks a name not found in the table; Literal is the form that a numbered attribute
    // keeps.
    NamedAttribute attr{name, -1, AttrForm::Literal, false};
    for (const NamedAttribute& a : kNamedAttributes)
        if (a.name == name) attr = a;
    if (attr.number < 0) {
        // The digit test comes first because ParseInteger would also take a sign or hex. '@007' is
        // attribute 7; a number beyond 32 bits signed is reported as unknown.
        const auto n = name.find_first_not_of("0123456789") == std::string::npos ? ParseInteger(name) : std::nullopt;
        if (!n) return Fail("unknown attribute '@" + name + "'");
        attr.number = *n;
    }

    CaseDocument::Store& st = store();
    // Only a new attribute is refused at the limit; writing one again that the node already has is
    // still allowed.
    if (st.nodes[node].attrCount >= kMaxAttributes && !st.FindAttribute(node, attr.number))
        return Fail("more than " + std::to_string(kMaxAttributes) + " attributes on one node");
    if (s.Peek() != '=') {
        if (!s.AtEnd() && !IsBlank(s.Peek())) return Fail("malformed attribute '@" + name + "'");
        if (!attr.bareAllowed) return Fail("attribute '@" + name + "' needs a value");
        st.SetAttribute(node, attr.number, CaseDocument::Store::Integer(1));
        return true;
    }
    s.Advance();  // '='
    // Unlike after the '=' of a node, the value must follow at once: '@type= x' is refused,
    // '@type=""' is an empty text.
    if (s.AtEnd() || IsBlank(s.Peek())) return Fail("missing value of attribute '@" + name + "'");

    if (attr.form == AttrForm::Literal) {
        Literal lit;
        if (!s.ValueLiteral(lit, error_)) return Fail(error_);
        st.SetAttribute(node, attr.number, Store(lit));
        return true;
    }
    // Noted before TextOrWord removes the quotes, because "!error" in quotes is ordinary text and
    // a quoted number is not an integer.
    const bool quoted = s.Peek() == '"';
    std::string text;
    if (!s.TextOrWord(text, error_)) return Fail(error_);
    if (!s.AtEnd() && !IsBlank(s.Peek())) return Fail("unexpected text after the value of '@" + name + "'");
    const bool failing = !quoted && text == "!error";
    // The path form is left out here: its failing case has to wait in pending_ with the real paths
    // to keep their order.
    if (failing && attr.form != AttrForm::Path) {
        st.SetAttribute(node, attr.number, {ValueKind::Error, 0});
        return true;
    }
    switch (attr.form) {
        case AttrForm::Text:
            st.SetAttribute(node, attr.number, st.Text(text));
            return true;
        case AttrForm::Integer: {
            const auto v = quoted ? std::nullopt : ParseInteger(text);
            if (!v) return Fail("attribute '@" + name + "' needs an integer, not '" + text + "'");
            st.SetAttribute(node, attr.number, CaseDocument::Store::Integer(*v));
            return true;
        }
        case AttrForm::Path:  // in file order with the failing form, so the last one written wins
            pending_.push_back({node, failing ? std::string() : std::move(text), lineNumber_});
            return true;
        case AttrForm::Literal:
            break;
    }
    return true;
}

// Turns a literal into the form kept on nodes. Only text needs the store of this document, which
// is why the method is not static.
StoredValue CaseParser::Store(const Literal& lit)
{
    switch (lit.kind) {
        case Literal::Kind::Integer:
            return CaseDocument::Store::Integer(lit.integer);
        case Literal::Kind::Real:
            return CaseDocument::Store::Real(lit.real);
        case Literal::Kind::Text:
            return store().Text(lit.text);
        case Literal::Kind::Error:
            break;
    }
    return {ValueKind::Error, 0};
}

// Looks up each path from the root, not from the node that carries the attribute, and stores the
// node found instead of the text.
void CaseParser::ResolvePaths()
{
    for (const PendingPath& p : pending_) {
        if (p.path.empty()) {
            store().SetAttribute(p.node, kAttrAllowedValues, {ValueKind::Error, 0});
            continue;
        }
        const NodeId target = doc_->FindPath(CaseDocument::Root(), p.path);
        if (target == kNoNode) {
            // Fail prints lineNumber_, so it is set back to the line of the attribute.
            lineNumber_ = p.line;
            Fail("'@values' names '" + p.path + "', which is not in the document");
        } else {
            store().SetAttribute(p.node, kAttrAllowedValues, {ValueKind::Node, target});
        }
    }
}

ParseResult ParseCase(std::string_view text, std::string_view sourceName) { return CaseParser(sourceName).Run(text); }

}  // namespace qv::sim
