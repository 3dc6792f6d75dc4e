// Opening a case file or attaching to a running simulator, and the tail both
// share: the root node, the run time stamp, the server type, the engine folder
// and the property library.
#include "session/open_case.h"

#include <string>

#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/server/environment.h"
#include "qv/tree/error_log.h"
#include "qvarnex/query_vireo.h"
#include "session/connection.h"
#include "session/messages.h"
#include "session/property_library.h"
#include "session/sink_setup.h"
#include "text.h"

namespace qv::server {

namespace {

// Internal results of the opening steps besides E_FAIL, -105 and -106.
constexpr HRESULT kOpened = 1;
constexpr HRESULT kNotOpened = 0;  // the user has seen a message

constexpr const wchar_t* kSimulatorProgId = L"Vxwn.Document";
constexpr const char* kLocalServerType = "Local PC";

bool IsCompoundFileName(const std::string& path) { return EqualsNoCase(Extension(path), "vxwz"); }

// How the simulator is asked to open a file, by its extension.
struct OpenRequestForm {
    const char* extension;
    const char* element;
};
constexpr OpenRequestForm kOpenRequests[] = {
    {"bkp", "Archive"}, {"vxrbkp", "Archive"}, {"vxw", "File"}, {"vxprop", "File"}, {"vxwz", "File"},
};

// The open request for `path`, empty for an extension the simulator is not
// asked to open. The path is escaped so that it cannot change the request.
std::string OpenRequest(const std::string& path)
{
    const std::string extension = Extension(path);
    for (const OpenRequestForm& form : kOpenRequests) {
        if (!EqualsNoCase(extension, form.extension)) continue;
        const std::string element = form.element;
        return "<Specifications><" + element + ">" + XmlEscape(path) + "</" + element + "></Specifications>";
    }
    return {};
}

bool SimulatorClass(CLSID& clsid)
{
    const std::wstring versioned = std::wstring(kSimulatorProgId) + L"." + sys::Widen(kSimulatorRelease);
    return SUCCEEDED(CLSIDFromProgID(versioned.c_str(), &clsid)) ||
           SUCCEEDED(CLSIDFromProgID(kSimulatorProgId, &clsid));
}

// caseFilePath becomes the simulator's working copy of `path` when it reports
// a working folder.
void UseWorkingCopy(CasePaths& paths, IUnknown* simulator, const std::string& path)
{
    std::string workingFolder;
    if (SessionWorkingFolder(simulator, workingFolder))
        paths.caseFilePath = JoinPath(workingFolder, SplitPath(path).fileName);
}

// Root node, run time stamp, server type, engine folder and property library:
// kOpened, -105 or -106.
HRESULT ConnectToCase(SimConnection& connection, CasePaths& paths, PropertyLibrary& library)
{
    connection.simhost->GetRootNode(connection.rootNode.Receive());
    if (!connection.tree.ReadRunTimeStamp(paths.runTimeStamp))
        WriteErrorLog(nullptr, kLogWarning, "%s", kLogNoTimeStamp);
    ComPtr<ISimNode> settings = connection.tree.FindNode("Settings");
    const std::string serverType = settings ? connection.tree.SimNodeRecordValue(settings.Get(), "servertype") : "";
    if (serverType != kLocalServerType) return qvarnex::kNotLocalServer;
    connection.simVersionCode = 0;
    library.engineDir = EngineFolder();
    if (library.engineDir.empty()) {
        WriteErrorLog(nullptr, kLogWarning, "%s", kLogNotInstalled);
        return qvarnex::kEngineFolderUnknown;
    }
    if (!LoadPropertyLibrary(library)) {
        WriteErrorLog(nullptr, kLogWarning, "%s", kLogNoLibrary);
        return qvarnex::kEngineFolderUnknown;
    }
    return kOpened;
}

// What opening a case file fills in: the simulator connection, the case paths
// (the working copy, the run time stamp), the property library, and the
// client's data-extraction object, which is attached and told the case path.
// The extraction state, the property options and the client mode are left alone.
struct CaseOpening {
    SimConnection& connection;
    CasePaths& paths;
    PropertyLibrary& library;
    DispatchDriver& extractSink;
};

// The tail of opening a case file on the simulator object found or created.
HRESULT FinishOpen(CaseOpening& opening, ComPtr<IUnknown> simulator)
{
    opening.connection.simEngine = simulator.As<ISimEngine>(IID_ISimEngine);
    if (!opening.connection.simEngine) {
        ShowMessage(kMsgNoSimhost);
        return kNotOpened;
    }
    simulator.Reset();
    SendSourceCasePath(opening.extractSink, opening.paths);
    return ConnectToCase(opening.connection, opening.paths, opening.library);
}

// A simulator that already has the case open.
HRESULT OpenInRunningSession(CaseOpening& opening, const std::string& path, ComPtr<IUnknown> simulator)
{
    opening.connection.simhost = simulator.As<ISimhost>(IID_ISimhost);
    if (!opening.connection.simhost) {
        ShowMessage(kMsgNoSimhost);
        return kNotOpened;
    }
    if (opening.paths.isCompoundFile) UseWorkingCopy(opening.paths, simulator.Get(), path);
    return FinishOpen(opening, std::move(simulator));
}

// A new local simulator: false when it could not be used, so that the caller
// tries the file moniker; otherwise `result` holds the outcome.
bool OpenInNewSimulator(CaseOpening& opening, const std::string& path, const CLSID& clsid, HRESULT& result)
{
    ComPtr<IUnknown> simulator;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, simulator.ReceiveVoid())) ||
        !simulator)
        return false;
    if (!sys::PathExists(path)) {
        ShowMessage(Format(kMsgFileMissing, path));
        result = kNotOpened;
        return true;
    }
    opening.connection.simhost = simulator.As<ISimhost>(IID_ISimhost);
    if (!opening.connection.simhost) return false;
    const std::string request = OpenRequest(path);
    if (!request.empty()) {
        Bstr xml(request);
        if (opening.connection.simhost->OpenCaseSpec(xml.Get()) != S_OK) {
            opening.connection.simhost.Reset();
            return false;
        }
    }
    opening.connection.hideOnClose = true;
    if (EqualsNoCase(Extension(path), "vxwz")) UseWorkingCopy(opening.paths, simulator.Get(), path);
    result = FinishOpen(opening, std::move(simulator));
    return true;
}

// The application registered for the file, through a file moniker.
HRESULT OpenThroughMoniker(CaseOpening& opening, const std::string& path)
{
    ComPtr<IMoniker> moniker;
    if (FAILED(CreateFileMoniker(sys::Widen(path).c_str(), moniker.Receive())) || !moniker) {
        ShowMessage(kMsgNoMoniker);
        return E_FAIL;
    }
    ComPtr<IBindCtx> context;
    ComPtr<IUnknown> simulator;
    HRESULT bound = CreateBindCtx(0, context.Receive());
    if (SUCCEEDED(bound)) bound = moniker->BindToObject(context.Get(), nullptr, IID_IUnknown, simulator.ReceiveVoid());
    moniker.Reset();
    if (FAILED(bound) || !simulator) {
        ShowMessage(Format(kMsgFileMissing, path));
        return kNotOpened;
    }
    opening.connection.simhost = simulator.As<ISimhost>(IID_ISimhost);
    if (!opening.connection.simhost) {
        ShowMessage(kMsgNoSimhost);
        return kNotOpened;
    }
    return FinishOpen(opening, std::move(simulator));
}

HRESULT OpenCase(CaseOpening& opening, const std::string& path, IDispatch* sink)
{
    AttachSink(opening.extractSink, sink);
    CLSID clsid{};
    const bool classKnown = SimulatorClass(clsid);
    ComPtr<IUnknown> running;
    if (FindRunningSession(path, kSimulatorRelease, running)) return OpenInRunningSession(opening, path, running);
    HRESULT result = kNotOpened;
    if (classKnown && OpenInNewSimulator(opening, path, clsid, result)) return result;
    return OpenThroughMoniker(opening, path);
}

// A failed open leaves no simulator behind; -105 and -106 keep the connection
// so that the case can still be read.
HRESULT ToInterfaceResult(SimConnection& connection, HRESULT opened)
{
    if (opened == kOpened) return S_OK;
    if (opened == qvarnex::kEngineFolderUnknown || opened == qvarnex::kNotLocalServer) return opened;
    DropConnection(connection);
    return E_FAIL;
}

// The exchanger design client works in a writable folder outside the
// installation; false when the user gave up choosing one.
bool ConfirmWorkingFolder(ClientMode& mode, const CasePaths& paths, LONG isFromTubewise, std::string& folder)
{
    if (isFromTubewise == 0) return true;
    mode.isFromTubewise = true;
    return ChooseWorkingFolder(folder, paths.isCompoundFile);
}

// Copies the case into the working folder unless it is already there; false
// when the user refuses to overwrite an existing copy.
bool CopyIntoWorkingFolder(const std::string& source, const std::string& target)
{
    if (EqualsNoCase(target, source) || sys::CopyFileTo(source, target, false)) return true;
    if (AskOkCancel(Format(kMsgOverwrite, target)) == sys::MessageAnswer::Cancel) return false;
    sys::CopyFileTo(source, target, true);
    return true;
}

// A session that opens a second case first lets go of the first simulator, as
// EndVXCase(1) does; the new simulator decides hideOnClose afresh.
void ReleasePreviousCase(SimConnection& connection)
{
    if (!connection.simhost) return;
    DropConnection(connection);
    connection.hideOnClose = false;
}

// The start both opening methods share: the case name taken apart, and the
// working folder confirmed for the exchanger design client. False when the user
// gave up choosing one.
bool TakeCaseName(SimConnection& connection, CasePaths& paths, ClientMode& mode, const std::string& name,
                  LONG isFromTubewise, PathParts& parts)
{
    ReleasePreviousCase(connection);
    parts = SplitPath(name);
    paths.isCompoundFile = IsCompoundFileName(name);
    paths.caseFilePath = name;
    return ConfirmWorkingFolder(mode, paths, isFromTubewise, parts.folder);
}

}  // namespace

HRESULT InitQueryVireo(CQueryVireo& session, BSTR bFileName, LONG isFromTubewise, IDispatch* lpDataExtractDisp)
{
    const std::string fileName = sys::FromBstr(bFileName);
    PathParts parts;
    if (!TakeCaseName(session.connection, session.paths, session.mode, fileName, isFromTubewise, parts)) return E_FAIL;
    if (isFromTubewise != 0) {
        session.paths.caseFilePath = JoinPath(parts.folder, parts.fileName);
        if (!CopyIntoWorkingFolder(fileName, session.paths.caseFilePath)) return E_FAIL;
    }
    session.paths.caseFolder = parts.folder;
    CaseOpening opening{session.connection, session.paths, session.library, session.extractSink};
    return ToInterfaceResult(session.connection, OpenCase(opening, session.paths.caseFilePath, lpDataExtractDisp));
}

HRESULT InitQueryVireoSimhostContext(CQueryVireo& session, IDispatch* lpSimhostContext, IDispatch* lpDataExtractDisp,
                                     BSTR vxName, LONG isFromTubewise)
{
    const std::string caseName = sys::FromBstr(vxName);
    PathParts parts;
    if (!TakeCaseName(session.connection, session.paths, session.mode, caseName, isFromTubewise, parts)) return E_FAIL;
    session.mode.attachedToSession = true;
    session.paths.caseFolder = parts.folder;
    AttachSink(session.extractSink, lpDataExtractDisp);
    HRESULT request = E_POINTER;
    if (lpSimhostContext)
        request = lpSimhostContext->QueryInterface(IID_ISimhost, session.connection.simhost.ReceiveVoid());
    if (FAILED(request) || !session.connection.simhost) {
        session.connection.simhost.Reset();
        ShowMessage(kMsgNoSimhost);
        return FAILED(request) ? request : E_FAIL;
    }
    if (isFromTubewise == 0) {
        session.connection.simEngine = session.connection.simhost.As<ISimEngine>(IID_ISimEngine);
        if (!session.connection.simEngine) {
            ShowMessage(kMsgNoSimhost);
            return ToInterfaceResult(session.connection, E_FAIL);
        }
    }
    if (session.paths.isCompoundFile) UseWorkingCopy(session.paths, session.connection.simhost.Get(), caseName);
    return ToInterfaceResult(session.connection, ConnectToCase(session.connection, session.paths, session.library));
}

}  // namespace qv::server
