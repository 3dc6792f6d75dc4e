// A simulator that already runs: found in the running object table by the
// display name of the case it holds, and asked for its release and working
// folder through its connection-info object.
#include "qv/tree/running_session.h"
#include "qv/contracts/sim_api.h"
#include "qv/platform/ascii.h"
#include "qv/platform/system.h"
#include "sim_values.h"

namespace qv {

namespace {

// Display names are read as at most 260 bytes of narrow text.
constexpr std::size_t kDisplayNameLimit = 260;

// Goes from the object to its session directory, asks that for the named object, and then for the
// connection-info interface. A failure at any step gives a null pointer, which is the only thing
// callers need to test.
ComPtr<ISimConnectInfo> ConnectInfoOf(IUnknown* object)
{
    if (!object) return {};
    auto directory = ComPtr<IUnknown>::Share(object).As<ISimSessionDirectory>(IID_ISimSessionDirectory);
    if (!directory) return {};
    Bstr name("SimhostConnectInfo");
    ComPtr<IUnknown> named;
    if (FAILED(directory->GetNamedObject(name.Get(), named.Receive())) || !named) return {};
    return named.As<ISimConnectInfo>(IID_ISimConnectInfo);
}

bool ReadVersion(IUnknown* object, std::string& version)
{
    ComPtr<ISimConnectInfo> info = ConnectInfoOf(object);
    Bstr text;
    // On failure the caller's version text is left as it was.
    if (!info || FAILED(info->GetVersion(text.Receive()))) return false;
    version = text.Text();
    return true;
}

std::string DisplayName(IMoniker* moniker, IBindCtx* context)
{
    LPOLESTR wide = nullptr;
    if (FAILED(moniker->GetDisplayName(context, nullptr, &wide)) || !wide) return {};
    std::string name = sys::Narrow(std::wstring(wide));
    // GetDisplayName hands over memory that the caller must free with the COM task allocator, so
    // the text is copied into a string first.
    CoTaskMemFree(wide);
    if (name.size() > kDisplayNameLimit) name.resize(kDisplayNameLimit);
    return name;
}

}  // namespace

bool FindRunningSession(const std::string& path, const std::string& version, ComPtr<IUnknown>& object)
{
    ComPtr<IRunningObjectTable> table;
    ComPtr<IEnumMoniker> entries;
    ComPtr<IBindCtx> context;
    if (FAILED(GetRunningObjectTable(0, table.Receive())) || !table) return false;
    if (FAILED(table->EnumRunning(entries.Receive())) || !entries) return false;
    if (FAILED(CreateBindCtx(0, context.Receive())) || !context) return false;
    ComPtr<IMoniker> moniker;
    while (entries->Next(1, moniker.Receive(), nullptr) == S_OK && moniker) {
        // The name is compared before the object is fetched, so only entries with the right name
        // are contacted. Names are cut at the limit, so a path longer than 260 bytes finds no
        // match.
        if (!EqualsNoCase(DisplayName(moniker.Get(), context.Get()), path)) continue;
        ComPtr<IUnknown> candidate;
        // An entry may have gone since the enumeration began; the search then moves on to the next
        // one.
        if (table->GetObject(moniker.Get(), candidate.Receive()) != S_OK || !candidate) continue;
        std::string running;
        // The same name with another release, or with one that cannot be read, does not end the
        // search. The object is handed out only on a full match.
        if (ReadVersion(candidate.Get(), running) && EqualsNoCase(running, version)) {
            object = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool SessionWorkingFolder(IUnknown* object, std::string& folder)
{
    ComPtr<ISimConnectInfo> info = ConnectInfoOf(object);
    Bstr text;
    if (!info || FAILED(info->GetWorkingFolder(text.Receive()))) return false;
    std::string reported = text.Text();
    // An empty folder counts as a failure, and the caller's text stays untouched.
    if (reported.empty()) return false;
    folder = reported;
    return true;
}

}  // namespace qv
