#include "standin_view.h"

#include <sstream>
#include <string>

#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/simulator/module_view.h"

namespace qvclient {
namespace {

// The export `name` of the stand-in module loaded in this process, or null.
// Looked up at each use: the module is loaded by the first activation of a
// stand-in, at any request.
template <class Function>
Function Export(const char* name)
{
    HMODULE module = qv::sys::FindLoadedModule(qv::sim::kModuleName);
    return reinterpret_cast<Function>(qv::sys::ModuleSymbol(module, name));
}

// A text handed out as a BSTR by `fill`, freed here; empty when it fails.
template <class Fill>
std::string TextOf(Fill&& fill)
{
    qv::Bstr text;
    fill(text.Receive());
    return text.Text();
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

qv::sim::IVxwnProcessView* StandInView::ServerProcess()
{
#ifdef _WIN32
    if (!serverProcess_) {
        qv::ComPtr<IUnknown> active;
        if (SUCCEEDED(GetActiveObject(qv::sim::CLSID_VxwnProcessView, nullptr, active.Receive())))
            serverProcess_ = active.As<qv::sim::IVxwnProcessView>(qv::sim::IID_IVxwnProcessView);
    }
#endif
    return serverProcess_.Get();
}

LONG StandInView::LiveReferences()
{
    LONG count = 0;
    if (const auto live = Export<qv::sim::LiveReferencesFunction>(qv::sim::kLiveReferencesExport)) return live();
    if (auto* view = ServerProcess()) view->LiveReferences(&count);
    return count;
}

std::uint64_t StandInView::Operations()
{
    std::uint64_t count = 0;
    if (const auto operations = Export<qv::sim::OperationsFunction>(qv::sim::kOperationsExport)) operations(&count);
    else if (auto* view = ServerProcess()) view->Operations(&count);
    return count;
}

Json StandInView::TakeCalls()
{
    if (const auto take = Export<qv::sim::TakeRecordedCallsFunction>(qv::sim::kTakeRecordedCallsExport))
        return ObjectLines(TextOf(take));
    auto* view = ServerProcess();
    return ObjectLines(view ? TextOf([&](BSTR* text) { return view->TakeRecordedCalls(text); }) : std::string());
}

Json StandInView::States()
{
    if (const auto states = Export<qv::sim::SimulatorStatesFunction>(qv::sim::kSimulatorStatesExport))
        return ObjectLines(TextOf(states));
    auto* view = ServerProcess();
    return ObjectLines(view ? TextOf([&](BSTR* text) { return view->SimulatorStates(text); }) : std::string());
}

LONG StandInView::NumberOf(IUnknown* object)
{
    LONG number = 0;
    if (!object) return number;
    if (const auto numberOf = Export<qv::sim::SimulatorNumberFunction>(qv::sim::kSimulatorNumberExport))
        numberOf(object, &number);
    else if (auto* view = ServerProcess()) view->SimulatorNumber(object, &number);
    return number;
}

}  // namespace qvclient
