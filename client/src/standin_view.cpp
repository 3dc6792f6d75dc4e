#include "standin_view.h"

#include <sstream>
#include <string>

#include "qv/platform/system.h"
#include "qv/simulator/module_view.h"

namespace qvclient {
namespace {

// The export `name` of the loaded stand-in module, or null. Looked up at each
// use: the module is loaded by the first activation of a stand-in, at any
// request.
template <class Function>
Function Export(const char* name)
{
    HMODULE module = qv::sys::FindLoadedModule(qv::sim::kModuleName);
    return reinterpret_cast<Function>(qv::sys::ModuleSymbol(module, name));
}

// The text an export hands out as a BSTR; empty when the module or the export
// is missing or the call fails.
template <class Function>
std::string ExportedText(const char* name)
{
    BSTR text = nullptr;
    const auto function = Export<Function>(name);
    if (function) function(&text);
    std::string result = qv::sys::FromBstr(text);
    SysFreeString(text);
    return result;
}

// One JSON value per line of `text`; a line that is no JSON object is kept
// as {"text": line}.
Json ObjectLines(const std::string& text)
{
    Json records = Json::array();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        Json record = Json::parse(line, nullptr, false);
        records.push_back(record.is_object() ? std::move(record) : Json{{"text", line}});
    }
    return records;
}

}  // namespace

LONG StandInLiveReferences()
{
    const auto live = Export<qv::sim::LiveReferencesFunction>(qv::sim::kLiveReferencesExport);
    return live ? live() : 0;
}

std::uint64_t StandInOperations()
{
    const auto operations = Export<qv::sim::OperationsFunction>(qv::sim::kOperationsExport);
    std::uint64_t count = 0;
    if (operations) operations(&count);
    return count;
}

Json TakeStandInCalls()
{
    return ObjectLines(ExportedText<qv::sim::TakeRecordedCallsFunction>(qv::sim::kTakeRecordedCallsExport));
}

Json StandInStates()
{
    return ObjectLines(ExportedText<qv::sim::SimulatorStatesFunction>(qv::sim::kSimulatorStatesExport));
}

LONG StandInNumber(IUnknown* object)
{
    const auto numberOf = Export<qv::sim::SimulatorNumberFunction>(qv::sim::kSimulatorNumberExport);
    LONG number = 0;
    if (numberOf && object) numberOf(object, &number);
    return number;
}

}  // namespace qvclient
