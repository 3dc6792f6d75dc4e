#include "simulators.h"

#include <sstream>

#include "qv/platform/system.h"
#include "variant_json.h"

namespace qvclient {
namespace {

using qv::ComPtr;
using qv::sim::IVxwnStandIn;

// A BSTR filled by a control call, freed on scope exit.
struct BstrResult {
    BSTR text = nullptr;
    ~BstrResult() { SysFreeString(text); }
    std::string str() const { return qv::sys::FromBstr(text); }
};

struct BstrArg {
    explicit BstrArg(const std::string& s) : text(qv::sys::ToBstr(s)) {}
    ~BstrArg() { SysFreeString(text); }
    BSTR text;
};

ComPtr<IUnknown> Identity(IUnknown* object)
{
    ComPtr<IUnknown> identity;
    if (object) object->QueryInterface(IID_IUnknown, identity.ReceiveVoid());
    return identity;
}

HRESULT EnterInRunningObjectTable(IUnknown* object, const std::string& name, DWORD& cookie)
{
    ComPtr<IRunningObjectTable> table;
    ComPtr<IMoniker> moniker;
    HRESULT hr = GetRunningObjectTable(0, table.Receive());
    if (SUCCEEDED(hr)) hr = CreateFileMoniker(qv::sys::Widen(name).c_str(), moniker.Receive());
    if (SUCCEEDED(hr)) hr = table->Register(0, object, moniker.Get(), &cookie);
    return hr;
}

Json Lines(const std::string& text, int simulator)
{
    Json records = Json::array();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Json record = Json::parse(line, nullptr, false);
        if (!record.is_object()) record = Json{{"text", line}};
        record["simulator"] = simulator;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

SimulatorSet::~SimulatorSet()
{
    ComPtr<IRunningObjectTable> table;
    if (FAILED(GetRunningObjectTable(0, table.Receive()))) return;
    for (const Known& k : known_)
        if (k.rotCookie) table->Revoke(k.rotCookie);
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
    BstrResult loadError;
    hr = control->LoadCase(BstrArg(start.path).text, &loadError.text);
    if (FAILED(hr)) {
        error = "the case could not be loaded: " + loadError.str();
        return hr;
    }
    if (!start.version.empty()) control->SetVersion(BstrArg(start.version).text);
    Known known{Identity(object.Get()), control, "started"};
    if (!start.rotName.empty()) {
        hr = EnterInRunningObjectTable(known.identity.Get(), start.rotName, known.rotCookie);
        if (FAILED(hr)) {
            error = "the simulator could not be entered in the running object table: " + HresultHex(hr);
            return hr;
        }
    }
    started_ = object.As<IDispatch>(IID_IDispatch);
    known_.push_back(std::move(known));
    return S_OK;
}

IDispatch* SimulatorSet::started() const { return started_.Get(); }

bool SimulatorSet::IsKnown(IUnknown* identity) const
{
    for (const Known& k : known_)
        if (k.identity.Get() == identity) return true;
    return false;
}

void SimulatorSet::Discover()
{
    ComPtr<IRunningObjectTable> table;
    ComPtr<IEnumMoniker> entries;
    if (FAILED(GetRunningObjectTable(0, table.Receive())) || FAILED(table->EnumRunning(entries.Receive()))) return;
    ComPtr<IMoniker> moniker;
    while (entries->Next(1, moniker.Receive(), nullptr) == S_OK) {
        ComPtr<IUnknown> object;
        if (FAILED(table->GetObject(moniker.Get(), object.Receive()))) continue;
        ComPtr<IUnknown> identity = Identity(object.Get());
        auto control = object.As<IVxwnStandIn>(qv::sim::IID_IVxwnStandIn);
        if (control && identity && !IsKnown(identity.Get())) known_.push_back({identity, control, "found"});
    }
}

Json SimulatorSet::TakeRecordedCalls()
{
    Discover();
    Json calls = Json::array();
    for (std::size_t i = 0; i < known_.size(); ++i) {
        BstrResult lines;
        known_[i].control->TakeRecordedCalls(&lines.text);
        for (Json& record : Lines(lines.str(), static_cast<int>(i) + 1)) calls.push_back(std::move(record));
    }
    return calls;
}

Json SimulatorSet::State()
{
    Discover();
    LONG live = 0;
    Json simulators = Json::array();
    for (std::size_t i = 0; i < known_.size(); ++i) {
        IVxwnStandIn* control = known_[i].control.Get();
        VARIANT_BOOL visible = VARIANT_FALSE;
        BstrResult highlights;
        control->LiveReferences(&live);
        control->IsVisible(&visible);
        control->Highlights(&highlights.text);
        Json paths = Json::array();
        std::istringstream in(highlights.str());
        for (std::string path; std::getline(in, path);)
            if (!path.empty()) paths.push_back(path);
        simulators.push_back(Json{{"simulator", static_cast<int>(i) + 1},
                                  {"origin", known_[i].origin},
                                  {"visible", visible != VARIANT_FALSE},
                                  {"highlights", std::move(paths)}});
    }
    return Json{{"live_references", live}, {"simulators", std::move(simulators)}};
}

}  // namespace qvclient
