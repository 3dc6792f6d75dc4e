// Options reported to the client for blocks and streams, and options the client
// imposes on the next calculation.
#include "option_tables.h"
#include "qv/platform/ascii.h"
#include "qv/props/property_options.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// The name of the first child of `<stream>\Ports\<port>`, or empty.
std::string PortBlock(const SimTree& tree, ISimNode* stream, const char* port)
{
    ComPtr<ISimNode> node = tree.FindNode(stream, std::string("Ports\\") + port);
    return node ? tree.SimNodeRecordName(node.Get(), 0) : std::string();
}

}  // namespace

// Returns 1 for the hot side, 2 for the cold side and -1 when the block is not a two-sided
// exchanger, has no Ports node or does not list the stream. StreamModifier turns these numbers
// into the modifier text.
int ExchangerSideOf(const SimTree& tree, const std::string& blockId, const std::string& streamId)
{
    if (!options::IsTwoSidedExchanger(ToUpper(tree.BlockTypeOf(blockId)))) return -1;
    // Port children are compared with the last part of a dotted id, so "B1.S2" is looked up as
    // "S2".
    const std::size_t dot = streamId.rfind('.');
    const std::string stream = dot == std::string::npos ? streamId : streamId.substr(dot + 1);
    ComPtr<ISimNode> ports = tree.FindNode(SimTree::ObjectPath(blockId, kBlock) + "\\Ports");
    if (!ports) return -1;
    struct Port {
        const char* name;
        int side;
        bool ignoreCase;
    };
    static constexpr Port kPorts[] = {
        {"H(IN)", 1, true}, {"C(IN)", 2, false}, {"H(OUT)", 1, false}, {"C(OUT)", 2, false}};
    // The first match in table order decides, and only the first child of each port is looked at.
    for (const Port& port : kPorts) {
        ComPtr<ISimNode> node = tree.FindNode(ports.Get(), port.name);
        if (!node) continue;
        const std::string first = tree.SimNodeRecordName(node.Get(), 0);
        if (port.ignoreCase ? EqualsNoCase(first, stream) : first == stream) return port.side;
    }
    return -1;
}

// Builds the modifier that BlockPropertyOptions expects for this block type. For XCHGN, "B1.S2"
// gives "S2"; in an undotted id rfind returns npos, and npos + 1 wraps to 0, which keeps the whole
// id.
std::string StreamModifier(const SimTree& tree, const std::string& blockId, const std::string& streamId)
{
    const std::string type = ToUpper(tree.BlockTypeOf(blockId));
    // The exchanger keeps the options under the stream's id inside its own
    // hierarchy level, without the prefix of a dotted id.
    if (type == "XCHGN") return streamId.substr(streamId.rfind('.') + 1);
    if (!options::IsTwoSidedExchanger(type)) return "";
    switch (ExchangerSideOf(tree, blockId, streamId)) {
        case 1:
            return "HOT";
        case 2:
            return "COLD";
        // With an empty modifier BlockPropertyOptions refuses a two-sided exchanger, so an
        // unmatched stream never gets the options of a guessed side.
        default:
            return "";
    }
}

HRESULT GetPropertyOptions(const SimTree& tree, const std::string& name, const std::string& modifier,
                           PropertyOptionRecord& record)
{
    const std::string validPhases = ValidPhases(tree, name, kBlock);
    const bool found = BlockPropertyOptions(tree, name, modifier, record);
    // Must follow BlockPropertyOptions, which resets the whole record. It is set on failure too,
    // so the caller still gets the phases along with E_FAIL.
    record.validPhases = validPhases;
    if (found) return S_OK;
    WriteErrorLog(nullptr, kLogWarning, "Block %s not found.  Using global property options", name.c_str());
    return E_FAIL;
}

// A stream stores no property options of its own here; they are borrowed from a block it connects
// to, while the valid phases come from the stream itself.
HRESULT GetStreamPropertyOptions(const SimTree& tree, const std::string& name, PropertyOptionRecord& record)
{
    record = PropertyOptionRecord{};
    ComPtr<ISimNode> stream = tree.FindNode("Data\\Streams\\" + name);
    if (!stream) {
        WriteErrorLog(nullptr, kLogWarning, "Stream %s not found.  Using global property options", name.c_str());
        return E_FAIL;
    }
    const std::string destination = PortBlock(tree, stream.Get(), "DEST");
    const std::string source = PortBlock(tree, stream.Get(), "SOURCE");
    // This return comes before the phases are read, so the record stays entirely at its defaults.
    if (destination.empty() && source.empty()) {
        WriteErrorLog(nullptr, kLogWarning, "Stream %s has no source or destination.  Using global property options",
                      name.c_str());
        return E_FAIL;
    }
    const std::string validPhases = ValidPhases(tree, name, kStream);
    // The destination block is tried first, and the source only when the destination is absent or
    // its options cannot be read in full. Each attempt starts from a cleared record, so the two
    // blocks' options never mix.
    for (const std::string& block : {destination, source}) {
        if (block.empty()) continue;
        if (BlockPropertyOptions(tree, block, StreamModifier(tree, block, name), record)) {
            record.validPhases = validPhases;
            return S_OK;
        }
    }
    // The last failed attempt may have stored some options before it stopped. Clearing them leaves
    // the caller with defaults plus the stream's phases, not half of a block's set.
    record = PropertyOptionRecord{};
    record.validPhases = validPhases;
    WriteErrorLog(nullptr, kLogWarning, "Using global property options for stream %s.", name.c_str());
    return E_FAIL;
}

// All seven fields are copied as they stand, empty ones included, so nothing from an earlier call
// survives.
void SetPropertyOptions(PropertyOptions& options, const PropertyOptionRecord& record)
{
    options.optOpsetName = record.opsetName;
    options.optHenryId = record.henryId;
    options.optChemistryId = record.chemistryId;
    options.optFreeWaterId = record.freeWaterId;
    options.optTrueComp = record.trueComp;
    options.optSoluOption = record.soluOption;
    options.optValidPhases = record.validPhases;
    // Raised whatever the record holds, so a default record also counts as imposed options.
    options.propOptionsSet = true;
}

}  // namespace qv
