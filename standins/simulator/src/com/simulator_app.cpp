// The application object of the stand-in: ISimhost, ISimEngine, the
// running-session directory, IPersistFile (file-moniker binding) and the
// control interface, all over one SimulatorState.
#include <chrono>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fstream>
#include <memory>

#include "com/node_objects.h"
#include "com/object_base.h"
#include "com/open_request.h"
#include "problem_file.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"

namespace qv::sim {

std::atomic<LONG>& LiveServerCount()
{
    static std::atomic<LONG> count{0};
    return count;
}

namespace {

constexpr std::int32_t kNeedsRunBit = 0x200000;
constexpr const char* kConnectInfoName = "SimhostConnectInfo";

BSTR Bstr(const std::string& text) { return qv::sys::ToBstr(text); }

std::string Now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    return text;
}

class ConnectInfo final : public DispatchObject<ISimConnectInfo> {
public:
    explicit ConnectInfo(std::shared_ptr<SimulatorState> state) : state_(std::move(state)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        const InterfaceEntry table[] = {{&IID_ISimConnectInfo, this}, {&IID_IDispatch, this}};
        return QueryFromTable(table, iid, out);
    }
    HRESULT STDMETHODCALLTYPE GetVersion(BSTR* version) override
    {
        return TextResult(version, [&] { return state_->Version(); });
    }
    HRESULT STDMETHODCALLTYPE GetWorkingFolder(BSTR* folder) override
    {
        if (folder) *folder = nullptr;
        if (folder && !state_->loaded.reportsFolder) return E_FAIL;
        return TextResult(folder, [&] { return state_->loaded.workingFolder; });
    }

private:
    std::shared_ptr<SimulatorState> state_;
};

class SimulatorApp final
    : public DispatchObject<ISimhost, ISimEngine, ISimSessionDirectory, IPersistFile, IVxwnStandIn> {
public:
    SimulatorApp() : state_(std::make_shared<SimulatorState>()) { ++LiveServerCount(); }
    ~SimulatorApp() override { --LiveServerCount(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        ISimhost* host = this;
        const InterfaceEntry table[] = {
            {&IID_ISimhost, host},
            {&IID_IDispatch, host},
            {&IID_ISimEngine, static_cast<ISimEngine*>(this)},
            {&IID_ISimSessionDirectory, static_cast<ISimSessionDirectory*>(this)},
            {&IID_IPersistFile, static_cast<IPersistFile*>(this)},
            {&IID_IPersist, static_cast<IPersistFile*>(this)},
            {&IID_IVxwnStandIn, static_cast<IVxwnStandIn*>(this)},
        };
        return QueryFromTable(table, iid, out);
    }

    // ---- ISimhost -------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE SetVisible(VARIANT_BOOL visible) override
    {
        return Guarded([&] {
            state_->visible = visible != VARIANT_FALSE;
            state_->Record(RecordedCall("SetVisible").Bool("visible", state_->visible));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetRootNode(ISimNode** root) override
    {
        if (!root) return E_POINTER;
        *root = nullptr;
        return Guarded([&] {
            *root = NewNodeObject(state_, state_->loaded.document, CaseDocument::Root());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE RunCase() override
    {
        return Guarded([&] {
            state_->Record(RecordedCall("RunCase"));
            return Run();
        });
    }
    HRESULT STDMETHODCALLTYPE CloseCase(VARIANT save) override
    {
        return Guarded([&] {
            RecordedCall call("CloseCase");
            state_->Record(save.vt == VT_BOOL ? call.Bool("save", save.boolVal != VARIANT_FALSE) : call.Null("save"));
            if (state_->loaded.document->directives().closeFails) return E_FAIL;
            DiscardCase(state_->loaded);
            state_->loaded = LoadedCase{};
            state_->highlights.clear();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE ExportCaseFile(int kind, BSTR path) override
    {
        return Guarded([&] {
            const std::string target = qv::sys::FromBstr(path);
            state_->Record(RecordedCall("ExportCaseFile").Integer("kind", kind).Text("path", target));
            if (kind != kExportProblemDefinition) {
                state_->lastError = "export kind " + std::to_string(kind) + " is not supported";
                return E_INVALIDARG;
            }
            return Export(target);
        });
    }
    HRESULT STDMETHODCALLTYPE OpenCaseSpec(BSTR xml) override
    {
        return Guarded([&] {
            const std::string text = qv::sys::FromBstr(xml);
            state_->Record(RecordedCall("OpenCaseSpec").Text("xml", text));
            OpenRequest request;
            if (!ParseOpenRequest(text, request, state_->lastError)) return E_INVALIDARG;
            return Load(request.path);
        });
    }

    // ---- ISimEngine -----------------------------------------------------------
    HRESULT STDMETHODCALLTYPE ExportProblemFile(BSTR path, int flags) override
    {
        return Guarded([&] {
            const std::string target = qv::sys::FromBstr(path);
            state_->Record(RecordedCall("ExportProblemFile").Text("path", target).Integer("flags", flags));
            return Export(target);
        });
    }

    // ---- ISimSessionDirectory -----------------------------------------------------
    HRESULT STDMETHODCALLTYPE GetNamedObject(BSTR name, IUnknown** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        return Guarded([&] {
            if (qv::sys::FromBstr(name) != kConnectInfoName) return MK_E_NOOBJECT;
            ISimConnectInfo* info = new ConnectInfo(state_);
            *object = info;
            return S_OK;
        });
    }

    // ---- IPersistFile ---------------------------------------------------------
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        if (!id) return E_POINTER;
        *id = CLSID_VxwnDocument;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD) override
    {
        if (!fileName) return E_POINTER;
        return Guarded([&] {
            const std::string path = qv::sys::Narrow(fileName, std::wcslen(fileName));
            state_->Record(RecordedCall("Load").Text("path", path));
            return Load(path);
        });
    }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName) override
    {
        if (!fileName) return E_POINTER;
        *fileName = nullptr;
        return Guarded([&] {
            if (state_->loaded.path.empty()) return E_FAIL;
            const std::wstring wide = qv::sys::Widen(state_->loaded.path);
            auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
            if (!copy) return E_OUTOFMEMORY;
            std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
            *fileName = copy;
            return S_OK;
        });
    }

    // ---- IVxwnStandIn ---------------------------------------------------------
    HRESULT STDMETHODCALLTYPE LoadCase(BSTR path, BSTR* errorText) override
    {
        return Guarded([&] {
            const HRESULT hr = Load(qv::sys::FromBstr(path));
            if (errorText) *errorText = Bstr(FAILED(hr) ? state_->lastError : std::string());
            return hr;
        });
    }
    HRESULT STDMETHODCALLTYPE LoadCaseText(BSTR text, BSTR sourceName, BSTR* errorText) override
    {
        return Guarded([&] {
            const bool ok = qv::sim::LoadCaseText(qv::sys::FromBstr(text), qv::sys::FromBstr(sourceName),
                                                  state_->loaded, state_->lastError);
            if (errorText) *errorText = Bstr(ok ? std::string() : state_->lastError);
            return ok ? S_OK : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE LiveReferences(LONG* count) override
    {
        if (!count) return E_POINTER;
        *count = LiveNodeObjects();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsVisible(VARIANT_BOOL* visible) override
    {
        if (!visible) return E_POINTER;
        *visible = state_->visible ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Highlights(BSTR* paths) override
    {
        return TextResult(paths, [&] { return JoinLines(state_->highlights); });
    }
    HRESULT STDMETHODCALLTYPE TakeRecordedCalls(BSTR* jsonLines) override
    {
        const HRESULT hr = TextResult(jsonLines, [&] { return JoinLines(state_->recorded); });
        if (SUCCEEDED(hr)) state_->recorded.clear();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE WorkingFolder(BSTR* folder) override
    {
        const HRESULT hr = TextResult(folder, [&] { return state_->loaded.workingFolder; });
        return SUCCEEDED(hr) && !state_->loaded.reportsFolder ? S_FALSE : hr;
    }
    HRESULT STDMETHODCALLTYPE SetVersion(BSTR version) override
    {
        return Guarded([&] {
            state_->versionOverride = qv::sys::FromBstr(version);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE LastError(BSTR* errorText) override
    {
        return TextResult(errorText, [&] { return state_->lastError; });
    }

private:
    static std::string JoinLines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    HRESULT Load(const std::string& path)
    {
        return LoadCaseFile(path, state_->loaded, state_->lastError) ? S_OK : E_FAIL;
    }

    // What running the case does, as its `% run` directive says: the case no
    // longer needs a run, the results get their status and a new time stamp.
    HRESULT Run()
    {
        CaseDocument& doc = *state_->loaded.document;
        const Directives& d = doc.directives();
        if (d.runFails || doc.ChildCount(CaseDocument::Root()) == 0) return E_FAIL;
        const NodeId data = doc.EnsurePath("Data");
        const NodeId summary = doc.EnsurePath("Data\\Results Summary");
        const NodeId stamp = doc.EnsurePath("Data\\Results Summary\\Run-Status\\Output\\ITDATE");
        if (data == kNoNode || summary == kNoNode || stamp == kNoNode) return E_FAIL;
        const Value status = doc.Attribute(data, kAttrStatus);
        if (status.kind == ValueKind::Integer) doc.SetIntegerAttribute(data, kAttrStatus, status.integer & ~kNeedsRunBit);
        doc.SetIntegerAttribute(summary, kAttrStatus, d.runStatus);
        const Value previous = doc.NodeValue(stamp);
        const std::string now = Now();
        std::string text = now;
        for (int n = 1; previous.kind == ValueKind::Text && previous.text == text; ++n)
            text = now + "." + std::to_string(n);
        doc.SetText(stamp, text);
        return S_OK;
    }

    // The problem definition file, as the case's `% export` directive says.
    HRESULT Export(const std::string& path)
    {
        const CaseDocument& doc = *state_->loaded.document;
        switch (doc.directives().exportMode) {
        case Directives::Export::Fail:
            state_->lastError = "the case refuses the export";
            return E_FAIL;
        case Directives::Export::Empty: {
            std::ofstream empty(path, std::ios::binary | std::ios::trunc);
            if (empty) return S_OK;
            state_->lastError = "cannot write " + path;
            return E_FAIL;
        }
        case Directives::Export::Ok:
            break;
        }
        return WriteProblemDefinitionFile(doc, path, state_->lastError) ? S_OK : E_FAIL;
    }

    std::shared_ptr<SimulatorState> state_;
};

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        const InterfaceEntry table[] = {{&IID_IClassFactory, this}};
        return QueryFromTable(table, iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return Guarded([&] {
            ISimhost* app = new SimulatorApp();
            const HRESULT hr = app->QueryInterface(iid, out);
            app->Release();
            return hr;
        });
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            ++LiveServerCount();
        else
            --LiveServerCount();
        return S_OK;
    }

private:
    virtual ~ClassFactory() = default;
    std::atomic<ULONG> refs_{1};
};

}  // namespace

HRESULT CreateSimulator(ISimhost** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] {
        *out = new SimulatorApp();
        return S_OK;
    });
}

HRESULT GetSimulatorClassFactory(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] {
        IClassFactory* factory = new ClassFactory();
        const HRESULT hr = factory->QueryInterface(iid, out);
        factory->Release();
        return hr;
    });
}

LONG LiveReferences() { return LiveNodeObjects(); }
LONG LiveServerObjects() { return LiveServerCount(); }

}  // namespace qv::sim
