#include "simulators.h"

#include <algorithm>

#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"
#include "standin_view.h"
#include "variant_json.h"

namespace qvclient {
namespace {

using qv::ComPtr;
using qv::sim::IVxwnStandIn;

ComPtr<IUnknown> Identity(IUnknown* object)
{
    ComPtr<IUnknown> identity;
    if (object) object->QueryInterface(IID_IUnknown, identity.ReceiveVoid());
    return identity;
}

// Each step runs only if the one before it succeeded, so the result is the first failure. Flags of
// 0 ask for a weak registration: the reference kept in started_, not the table entry, holds the
// object alive.
HRESULT EnterInRunningObjectTable(IUnknown* object, const std::string& name, DWORD& cookie)
{
    ComPtr<IRunningObjectTable> table;
    ComPtr<IMoniker> moniker;
    HRESULT hr = GetRunningObjectTable(0, table.Receive());
    if (SUCCEEDED(hr)) hr = CreateFileMoniker(qv::sys::Widen(name).c_str(), moniker.Receive());
    if (SUCCEEDED(hr)) hr = table->Register(0, object, moniker.Get(), &cookie);
    return hr;
}

}  // namespace

// Runs before the members are destroyed, so the objects are still referenced while their entries
// are revoked. A cookie of 0 marks one that was never entered.
SimulatorSet::~SimulatorSet()
{
    ComPtr<IRunningObjectTable> table;
    if (FAILED(GetRunningObjectTable(0, table.Receive()))) return;
    for (const Started& s : started_)
        if (s.rotCookie) table->Revoke(s.rotCookie);
}

HRESULT SimulatorSet::Start(const SimulatorStart& start, std::string& error)
{
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(qv::sim::kProgId, &clsid);
    if (FAILED(hr)) {
        error = "the simulator stand-in is not registered (run qvarnex register)";
        return hr;
    }
    ComPtr<IUnknown> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IUnknown,
                          object.ReceiveVoid());
    auto control = object.As<IVxwnStandIn>(qv::sim::IID_IVxwnStandIn, &hr);
    if (!control) {
        error = "the simulator stand-in could not be created: " + HresultHex(hr);
        return hr;
    }
    qv::Bstr loadError;
    hr = control->LoadCase(qv::Bstr(start.path).Get(), loadError.Receive());
    if (FAILED(hr)) {
        error = "the case could not be loaded: " + loadError.Text();
        return hr;
    }
    if (!start.version.empty()) control->SetVersion(qv::Bstr(start.version).Get());
    // The number can be asked for only after activation, which brings up the module or process
    // that answers.
    Started started{Identity(object.Get()), view_.NumberOf(object.Get())};
    if (!start.rotName.empty()) {
        hr = EnterInRunningObjectTable(started.identity.Get(), start.rotName, started.rotCookie);
        if (FAILED(hr)) {
            error = "the simulator could not be entered in the running object table: " + HresultHex(hr);
            return hr;
        }
    }
    lastStarted_ = object.As<IDispatch>(IID_IDispatch);
    started_.push_back(std::move(started));
    return S_OK;
}

IDispatch* SimulatorSet::started() const { return lastStarted_.Get(); }

bool SimulatorSet::IsStarted(LONG number) const
{
    return std::any_of(started_.begin(), started_.end(), [&](const Started& s) { return s.number == number; });
}

const char* SimulatorSet::OriginOf(LONG number) const { return IsStarted(number) ? "started" : "server"; }

Json SimulatorSet::TakeRecordedCalls() { return view_.TakeCalls(); }

Json SimulatorSet::State()
{
    Json simulators = Json::array();
    // A line that was no JSON object arrives here as {"text": ...}; lacking the keys read below,
    // it is listed as simulator 0, not visible, without highlights.
    for (const Json& state : view_.States()) {
        const LONG number = state.value("simulator", 0);
        simulators.push_back(Json{{"simulator", number},
                                  {"origin", OriginOf(number)},
                                  {"visible", state.value("visible", false)},
                                  {"highlights", state.value("highlights", Json::array())}});
    }
    return Json{{"live_references", view_.LiveReferences()},
                {"operations", view_.Operations()},
                {"simulators", std::move(simulators)}};
}

}  // namespace qvclient
