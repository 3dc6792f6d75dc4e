/*
 * Carries out the run and the export of a loaded case as its directives demand. A run changes only
 * the document, updating status attributes and a time stamp; an export leaves the document alone
 * and writes a file.
 */
#include "com/case_actions.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "problem_file.h"
#include "qv/contracts/sim_api.h"

namespace qv::sim {

namespace {

constexpr std::int32_t kNeedsRunBit = 0x200000;

std::string Now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char text[32] = {};
    // The text takes 19 characters and a terminator, well within the 32 bytes. The time is local.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    return text;
}

}  // namespace

bool RunLoadedCase(CaseDocument& doc)
{
    const Directives& d = doc.directives();
    // This test must come before EnsurePath, which would add nodes to an empty document.
    if (d.runFails || doc.ChildCount(CaseDocument::Root()) == 0) return false;
    const NodeId data = doc.EnsurePath("Data");
    const NodeId summary = doc.EnsurePath("Data\\Results Summary");
    const NodeId stamp = doc.EnsurePath("Data\\Results Summary\\Run-Status\\Output\\ITDATE");
    if (data == kNoNode || summary == kNoNode || stamp == kNoNode) return false;
    const Value status = doc.Attribute(data, kAttrStatus);
    // Clears one bit and keeps the others: 0x200001 becomes 0x1. A status that is no integer is
    // left as it is.
    if (status.kind == ValueKind::Integer) doc.SetIntegerAttribute(data, kAttrStatus, status.integer & ~kNeedsRunBit);
    doc.SetIntegerAttribute(summary, kAttrStatus, d.runStatus);
    // Every run gets a stamp of its own, also twice within one second.
    const Value previous = doc.NodeValue(stamp);
    const std::string now = Now();
    std::string text = now;
    for (int n = 1; previous.kind == ValueKind::Text && previous.text == text; ++n)
        text = now + "." + std::to_string(n);
    // The previous text is a view into the document, so it must not be used after this call.
    doc.SetText(stamp, text);
    return true;
}

HRESULT ExportProblemDefinition(const CaseDocument& doc, const std::string& path, std::string& error)
{
    switch (doc.directives().exportMode) {
        case Directives::Export::Fail:
            error = "the case refuses the export";
            return E_FAIL;
        case Directives::Export::Empty:
            // Opening with trunc is enough to create or empty the file; the temporary stream
            // closes it again.
            if (std::ofstream(path, std::ios::binary | std::ios::trunc)) return S_OK;
            error = "cannot write " + path;
            return E_FAIL;
        case Directives::Export::Ok:
            break;
    }
    return WriteProblemDefinitionFile(doc, path, error) ? S_OK : E_FAIL;
}

}  // namespace qv::sim
