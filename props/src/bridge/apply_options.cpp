// Handing the property options that apply to a block or stream (or the ones the
// client imposed) to the library before a calculation.
#include <array>

#include "qv/platform/ascii.h"
#include "qv/props/property_computation.h"
#include "qv/props/property_options.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

constexpr std::size_t kNameWidth = 8;

// A name as the library takes it: blank-padded or cut to eight characters.
std::array<char, kNameWidth> PackedName(const std::string& name)
{
    // The array carries no terminating NUL, which is why the calls to PROPOPTIONS pass a width of
    // 8 for each name. "ABC" becomes three letters and five blanks, and an empty name becomes
    // eight blanks.
    std::array<char, kNameWidth> field;
    field.fill(' ');
    for (std::size_t i = 0; i < name.size() && i < kNameWidth; ++i) field[i] = name[i];
    return field;
}

struct ValidPhaseEntry {
    std::string_view code;
    QvInt phaseCode;
    QvInt singlePhase;
};

// The codes are in capitals because ApplyValidPhases raises its text to upper case before
// comparing. V, L and S share phase code 1 and are told apart by the third column alone, so both
// numbers of a row belong together.
constexpr ValidPhaseEntry kValidPhaseCodes[] = {
    {"V", 1, 1},   {"L", 1, 2},     {"S", 1, 3},      {"W", 11, 1},
    {"V-L", 2, 1}, {"V-L-L", 3, 1}, {"V-L-W", 12, 1}, {"V-L-D", 22, 1},
};

std::string OptionFailureText(QvInt status, const PropertyOptionRecord& r)
{
    // A status without a text of its own, such as 4 or a negative one, ends up as the plain
    // "Error".
    switch (status) {
        case 1:
            return "Property Option set " + r.opsetName + " could not be located ";
        case 2:
            return "Henry Component " + r.henryId + " could not be located ";
        case 3:
            return "Chemistry ID " + r.chemistryId + " could not be located ";
        case 5:
            return "Free water option set " + r.freeWaterId + " could not be located ";
        default:
            return "Error";
    }
}

// The block whose options a stream uses: its destination, else its source,
// with the stream's hierarchy prefix in front.
std::string BlockOfStream(const SimTree& tree, const std::string& streamId, bool& streamFound)
{
    ComPtr<ISimNode> stream = tree.FindObjectNode(streamId, kStream);
    streamFound = static_cast<bool>(stream);
    if (!stream) return {};
    std::string block;
    // The order decides: the source port is looked at only when the destination port is absent,
    // has no children or gives an empty name.
    for (const char* port : {"Ports\\DEST", "Ports\\SOURCE"}) {
        ComPtr<ISimNode> node = tree.FindNode(stream.Get(), port);
        if (node && tree.ChildCount(node.Get()) > 0) block = tree.SimNodeRecordName(node.Get(), 0);
        if (!block.empty()) break;
    }
    // The port yields the bare block name, so the stream's prefix is put back up to and including
    // its last dot: stream "H1.H2.S5" with block "B3" gives "H1.H2.B3". An empty block name stays
    // empty, since the caller tests for that.
    const std::size_t dot = streamId.rfind('.');
    if (!block.empty() && dot != std::string::npos) block = streamId.substr(0, dot + 1) + block;
    return block;
}

}  // namespace

// Returns 0 when the library accepted specific options, -1 when the call for the global ones was
// made instead, and -2 when PROPOPTIONS is not bound. Options imposed by the client win over the
// tree, which is then not read at all. PrepareStream keeps this result with the stream.
int CPropertyComputation::ApplyPropertyOptions(const std::string& id, int kind)
{
    const PropertyOptions& imposed = session->options;
    const SimTree& tree = session->connection.tree;
    PropertyOptionRecord record;
    std::string block = id;
    bool specific = false;
    if (imposed.propOptionsSet) {
        record = {imposed.optOpsetName,  imposed.optHenryId,  imposed.optChemistryId, imposed.optFreeWaterId,
                  imposed.optSoluOption, imposed.optTrueComp, imposed.optValidPhases};
        specific = true;
    } else {
        std::string modifier;
        if (kind == kStream) {
            bool found = false;
            block = BlockOfStream(tree, id, found);
            if (!found)
                WriteErrorLog(session, kLogWarning, "Stream %s not found.  Using global property options", id.c_str());
            if (!block.empty()) modifier = StreamModifier(tree, block, id);
        }
        // A stream that was not found arrives here with an empty block as well, so it logs both
        // warnings and goes on to the global options.
        if (block.empty()) WriteErrorLog(session, kLogWarning, "Using global property options");
        else specific = BlockPropertyOptions(tree, block, modifier, record);
    }
    if (specific) {
        if (!library().PROPOPTIONS) {
            WriteErrorLog(session, kLogWarning,
                          "Could not set the current option for Block %s.  Using global property options",
                          block.c_str());
        } else {
            const auto opset = PackedName(record.opsetName), henry = PackedName(record.henryId),
                       chemistry = PackedName(record.chemistryId), water = PackedName(record.freeWaterId);
            // The mode tells the three uses of PROPOPTIONS apart: 2 here to set specific options,
            // 0 below for the global ones and 1 in OptionSetKnown to ask about a name.
            const QvInt trueComp = record.trueComp, solubility = record.soluOption, mode = 2;
            QvInt status = 0;
            library().PROPOPTIONS(optionIndices, opset.data(), henry.data(), chemistry.data(), water.data(), &trueComp,
                                  &solubility, &mode, &status, 8, 8, 8, 8);
            // Any status other than 0, positive or negative, counts as a refusal and falls through
            // to the global call.
            if (status == 0) return 0;
            WriteErrorLog(session, kLogWarning,
                          "%s while setting property options for %s.  Using global property options",
                          OptionFailureText(status, record).c_str(), id.c_str());
        }
    }
    // Tested again because this point is also reached without specific options. With them and no
    // entry point, both warnings are logged.
    if (!library().PROPOPTIONS) {
        WriteErrorLog(session, kLogWarning, "Could not call PROPOPTIONS ");
        return -2;
    }
    const auto blank = PackedName("");
    const QvInt zero = 0, mode = 0;
    QvInt status = 0;
    library().PROPOPTIONS(optionIndices, blank.data(), blank.data(), blank.data(), blank.data(), &zero, &zero, &mode,
                          &status, 8, 8, 8, 8);
    return -1;
}

void CPropertyComputation::ApplyValidPhases(const std::string& id, int kind)
{
    // These values stand when the code is empty or not in the table. They match no row there:
    // "V-L" gives 2 and 1, not 2 and 2.
    phaseCode = 2;
    singlePhase = 2;
    const PropertyOptions& imposed = session->options;
    // "v-l-w" from either source becomes "V-L-W" and sets 12 and 1.
    const std::string code =
        ToUpper(imposed.propOptionsSet ? imposed.optValidPhases : ValidPhases(session->connection.tree, id, kind));
    for (const ValidPhaseEntry& entry : kValidPhaseCodes) {
        if (entry.code == code) {
            phaseCode = entry.phaseCode;
            singlePhase = entry.singlePhase;
            return;
        }
    }
}

// Only status 1, the one reported as an option set that could not be located, makes a name
// unknown; any other status counts as known. Without the entry point the answer is false, so false
// does not prove that the set is missing.
bool CPropertyComputation::OptionSetKnown(const std::string& name)
{
    if (!library().PROPOPTIONS) return false;
    const auto opset = PackedName(name), blank = PackedName("");
    const QvInt zero = 0, mode = 1;
    QvInt status = 0;
    library().PROPOPTIONS(optionIndices, opset.data(), blank.data(), blank.data(), blank.data(), &zero, &zero, &mode,
                          &status, 8, 8, 8, 8);
    return status != 1;
}

}  // namespace qv
