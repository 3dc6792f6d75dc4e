// The application object of the stand-in: ISimhost, ISimEngine, the
// running-session directory, IPersistFile (file-moniker binding) and the
// control interface, all over one SimulatorState.
#include <cstring>
#include <cwchar>
#include <memory>

#include "com/case_actions.h"
#include "com/connect_info.h"
#include "com/node_objects.h"
#include "com/object_base.h"
#include "com/open_request.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"

namespace qv::sim {

// The static is made on first use, so the count is valid even when an object is created while
// other statics are still being initialized.
std::atomic<LONG>& LiveServerCount()
{
    static std::atomic<LONG> count{0};
    return count;
}

namespace {

constexpr const char* kConnectInfoName = "SimhostConnectInfo";

BSTR Bstr(const std::string& text) { return qv::sys::ToBstr(text); }

// Joins five interfaces over one shared state. The state-changing calls of the simulator
// interfaces reach the journal through Recorded or Record, while the IVxwnStandIn methods work on
// the same state without journalling. Failure reasons travel through state_->lastError, which the
// journal entries, the errorText outputs and LastError read.
class SimulatorApp final
    : public DispatchObject<ISimhost, ISimEngine, ISimSessionDirectory, IPersistFile, IVxwnStandIn> {
public:
    SimulatorApp() : state_(std::make_shared<SimulatorState>())
    {
        ++LiveServerCount();
        // The cast picks one of several IUnknown bases. SimulatorNumber compares this address with
        // the object's answer to a query for IID_IUnknown, so the two must be the same pointer.
        EnterSimulator(static_cast<ISimhost*>(this), state_.get());
    }
    ~SimulatorApp() override
    {
        // The registry keeps a bare pointer, so the entry must go before state_ is released. The
        // state itself can live on in node or connection objects that share it.
        RemoveSimulator(state_.get());
        --LiveServerCount();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        ISimhost* host = this;
        // Interfaces reached through different bases can have different addresses, hence the
        // explicit casts. IDispatch is answered through the ISimhost base and IPersist through
        // IPersistFile, which extends it.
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
        CountOperation();
        return Guarded([&] {
            state_->SetVisible(visible != VARIANT_FALSE);
            state_->Record(RecordedCall("SetVisible").Bool("visible", visible != VARIANT_FALSE));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetRootNode(ISimNode** root) override
    {
        // Counting comes before the pointer check, so a call refused with E_POINTER is counted
        // too.
        CountOperation();
        if (!root) return E_POINTER;
        *root = nullptr;
        return Guarded([&] {
            *root = NewNodeObject(state_, state_->loaded.document, CaseDocument::Root());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE RunCase() override
    {
        CountOperation();
        return Guarded([&] {
            state_->Record(RecordedCall("RunCase"));
            return RunLoadedCase(*state_->loaded.document) ? S_OK : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE CloseCase(VARIANT save) override
    {
        CountOperation();
        return Guarded([&] {
            RecordedCall call("CloseCase");
            // Journalled before the outcome is known, so a refused close appears as well. A save
            // argument that is not VT_BOOL, such as an omitted one, is written as null.
            state_->Record(save.vt == VT_BOOL ? call.Bool("save", save.boolVal != VARIANT_FALSE) : call.Null("save"));
            if (state_->loaded.document->directives().closeFails) return E_FAIL;
            // The old case must be discarded before the assignment below overwrites its record. A
            // close refused above reaches neither step and keeps both the case and the highlights.
            DiscardCase(state_->loaded);
            state_->loaded = LoadedCase{};
            state_->ClearHighlights();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE ExportCaseFile(int kind, BSTR path) override
    {
        CountOperation();
        return Guarded([&] {
            const std::string target = qv::sys::FromBstr(path);
            return Recorded(RecordedCall("ExportCaseFile").Integer("kind", kind).Text("path", target), [&] {
                if (kind != kExportProblemDefinition) {
                    // Recorded copies lastError into the journal entry, so the reason has to be
                    // set before the refusal is returned.
                    state_->lastError = "export kind " + std::to_string(kind) + " is not supported";
                    return E_INVALIDARG;
                }
                return ExportProblemDefinition(*state_->loaded.document, target, state_->lastError);
            });
        });
    }
    HRESULT STDMETHODCALLTYPE OpenCaseSpec(BSTR xml) override
    {
        CountOperation();
        return Guarded([&] {
            const std::string text = qv::sys::FromBstr(xml);
            return Recorded(RecordedCall("OpenCaseSpec").Text("xml", text), [&] {
                OpenRequest request;
                // Malformed text gives E_INVALIDARG and leaves the loaded case alone; a
                // well-formed request whose file cannot be loaded gives E_FAIL. The element name
                // is not consulted here: File and Archive both hand their path to Load.
                if (!ParseOpenRequest(text, request, state_->lastError)) return E_INVALIDARG;
                // This is the private overload. The IPersistFile one would journal a second call,
                // "Load", for the same request.
                return Load(request.path);
            });
        });
    }

    // ---- ISimEngine -----------------------------------------------------------
    HRESULT STDMETHODCALLTYPE ExportProblemFile(BSTR path, int flags) override
    {
        CountOperation();
        return Guarded([&] {
            const std::string target = qv::sys::FromBstr(path);
            // The flags go into the journal but have no effect on the export.
            return Recorded(RecordedCall("ExportProblemFile").Text("path", target).Integer("flags", flags), [&] {
                return ExportProblemDefinition(*state_->loaded.document, target, state_->lastError);
            });
        });
    }

    // ---- ISimSessionDirectory -----------------------------------------------------
    HRESULT STDMETHODCALLTYPE GetNamedObject(BSTR name, IUnknown** object) override
    {
        CountOperation();
        if (!object) return E_POINTER;
        *object = nullptr;
        return Guarded([&] {
            // The match is exact, case included. For another name the caller gets MK_E_NOOBJECT
            // and a null object.
            if (qv::sys::FromBstr(name) != kConnectInfoName) return MK_E_NOOBJECT;
            *object = NewConnectInfo(state_);
            return S_OK;
        });
    }

    // ---- IPersistFile ---------------------------------------------------------
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return ValueResult(id, CLSID_VxwnDocument); }
    // S_FALSE means "no unsaved changes", which fits a document whose Save is not implemented.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD) override
    {
        if (!fileName) return E_POINTER;
        return Guarded([&] {
            const std::string path = qv::sys::Narrow(fileName, std::wcslen(fileName));
            return Recorded(RecordedCall("Load").Text("path", path), [&] { return Load(path); });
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
            // The caller owns the copy and frees it with CoTaskMemFree. The extra element holds
            // the terminator that c_str() supplies: with a two-byte OLECHAR, a path of 10
            // characters takes 22 bytes.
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
            // Goes straight to the private overload, so a load through the control interface
            // leaves no journal entry.
            const HRESULT hr = Load(qv::sys::FromBstr(path));
            // errorText may be null. On success it receives an empty text, so a lastError left by
            // an earlier call is not reported.
            if (errorText) *errorText = Bstr(FAILED(hr) ? state_->lastError : std::string());
            return hr;
        });
    }
    HRESULT STDMETHODCALLTYPE LoadCaseText(BSTR text, BSTR sourceName, BSTR* errorText) override
    {
        return Guarded([&] {
            // The qualified name reaches the free function; unqualified, the lookup would stop at
            // this member of the same name.
            const bool ok = qv::sim::LoadCaseText(qv::sys::FromBstr(text), qv::sys::FromBstr(sourceName),
                                                  state_->loaded, state_->lastError);
            if (errorText) *errorText = Bstr(ok ? std::string() : state_->lastError);
            return ok ? S_OK : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE LiveReferences(LONG* count) override { return ValueResult(count, LiveNodeObjects()); }
    HRESULT STDMETHODCALLTYPE IsVisible(VARIANT_BOOL* visible) override
    {
        return ValueResult(visible, state_->Visible() ? VARIANT_TRUE : VARIANT_FALSE);
    }
    HRESULT STDMETHODCALLTYPE Highlights(BSTR* paths) override
    {
        return TextResult(paths, [&] { return JoinLines(state_->Highlights()); });
    }
    HRESULT STDMETHODCALLTYPE TakeRecordedCalls(BSTR* jsonLines) override
    {
        // Takes this object's entries out of the shared journal, so a second call returns just
        // what was recorded since.
        return TextResult(jsonLines, [&] { return TakeJournalOf(state_->number); });
    }
    HRESULT STDMETHODCALLTYPE WorkingFolder(BSTR* folder) override
    {
        const HRESULT hr = TextResult(folder, [&] { return state_->loaded.workingFolder; });
        // The folder text is delivered either way; S_FALSE adds that reportsFolder is not set. A
        // failure passes through unchanged.
        return SUCCEEDED(hr) && !state_->loaded.reportsFolder ? S_FALSE : hr;
    }
    HRESULT STDMETHODCALLTYPE SetVersion(BSTR version) override
    {
        return Guarded([&] {
            // An empty text removes the override: Version() then falls back to the version in the
            // case's directives.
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
        // Each line brings its own LF, so the entries a and b give two terminated lines and an
        // empty list gives an empty text.
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    // Runs a state-changing call and records it; a refused call's record
    // carries the reason ("error"), as the simulator would tell its user.
    template <typename Action>
    HRESULT Recorded(RecordedCall call, Action action)
    {
        // The action runs first because its result decides whether the entry carries an error. Any
        // result other than S_OK adds one, S_FALSE included.
        const HRESULT hr = action();
        if (hr != S_OK) call.Text("error", state_->lastError);
        state_->Record(call);
        return hr;
    }

    HRESULT Load(const std::string& path)
    {
        return LoadCaseFile(path, state_->loaded, state_->lastError) ? S_OK : E_FAIL;
    }

    std::shared_ptr<SimulatorState> state_;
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

LONG LiveReferences() { return LiveNodeObjects(); }
LONG LiveServerObjects() { return LiveServerCount(); }
// Relaxed order is enough for a plain statistic, as the value is not used to order other memory
// accesses.
std::uint64_t Operations() { return OperationCount().load(std::memory_order_relaxed); }

}  // namespace qv::sim
