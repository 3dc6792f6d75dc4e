#include "process_view.h"

#include "com/object_base.h"
#include "qv/simulator/standin.h"
#include "server_lifetime.h"

namespace qv::sim {

namespace {

class View final : public IVxwnProcessView, public IExternalConnection {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Both bases derive from IUnknown, so the cast names one; IUnknown requests thus get the
        // same pointer each time, as COM identity demands.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IVxwnProcessView))
            *out = static_cast<IVxwnProcessView*>(this);
        else if (IsEqualIID(iid, IID_IExternalConnection)) *out = static_cast<IExternalConnection*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    // The object lives as long as the process; references do not count.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE LiveReferences(LONG* count) override
    {
        // The qualified name is needed: inside the class, the plain one finds this member instead
        // of the free function.
        return ValueResult(count, qv::sim::LiveReferences());
    }
    HRESULT STDMETHODCALLTYPE LiveSimulators(LONG* count) override
    {
        return ValueResult(count, qv::sim::LiveSimulators());
    }
    HRESULT STDMETHODCALLTYPE Operations(std::uint64_t* count) override
    {
        return ValueResult(count, qv::sim::Operations());
    }
    HRESULT STDMETHODCALLTYPE TakeRecordedCalls(BSTR* jsonLines) override { return TakeAllRecordedCalls(jsonLines); }
    HRESULT STDMETHODCALLTYPE SimulatorStates(BSTR* jsonLines) override { return qv::sim::SimulatorStates(jsonLines); }
    HRESULT STDMETHODCALLTYPE SimulatorNumber(IUnknown* object, LONG* number) override
    {
        return qv::sim::SimulatorNumber(object, number);
    }

    // ---- IExternalConnection: strong connections of clients hold the process
    DWORD STDMETHODCALLTYPE AddConnection(DWORD type, DWORD) override
    {
        if (!(type & EXTCONN_STRONG)) return 0;
        HoldServer();
        return ++connections_;
    }
    DWORD STDMETHODCALLTYPE ReleaseConnection(DWORD type, DWORD, BOOL) override
    {
        // Weak and surplus releases change nothing, so ReleaseServer never runs more often than
        // HoldServer did here. After two strong connections, releases return 1, then 0, and a
        // third returns 0 without letting go of the process again.
        if (!(type & EXTCONN_STRONG) || connections_ == 0) return connections_;
        --connections_;
        ReleaseServer();
        return connections_;
    }

private:
    DWORD connections_ = 0;
};

}  // namespace

IUnknown* ProcessView()
{
    // Created on the first call; callers get the pointer without a counted reference.
    static View view;
    return static_cast<IVxwnProcessView*>(&view);
}

}  // namespace qv::sim
