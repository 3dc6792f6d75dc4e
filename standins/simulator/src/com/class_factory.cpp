// The class factory of CLSID_VxwnDocument, handed out by the module's
// DllGetClassObject.
#include "com/object_base.h"
#include "qv/platform/com_ptr.h"
#include "qv/simulator/standin.h"

namespace qv::sim {

namespace {

// Each client reference is counted in refs_, and the Release that brings the count to zero deletes
// the factory, so it must live on the heap.
class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        const InterfaceEntry table[] = {{&IID_IClassFactory, this}};
        return QueryFromTable(table, iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return refs_.Add(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = refs_.Drop();
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        ComPtr<ISimhost> app;
        // app keeps the new simulator alive while QueryInterface adds the client's own reference.
        // An iid the simulator does not answer comes back as its error code.
        const HRESULT created = CreateSimulator(app.Receive());
        return FAILED(created) ? created : app->QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        // TRUE raises both the server count and the process hold, FALSE lowers both, so each lock
        // needs exactly one matching unlock.
        if (lock) {
            ++LiveServerCount();
            HoldServerProcess();
        } else {
            --LiveServerCount();
            ReleaseServerProcess();
        }
        return S_OK;
    }

private:
    virtual ~ClassFactory() = default;
    RefCount refs_;
};

}  // namespace

HRESULT GetSimulatorClassFactory(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] {
        IClassFactory* factory = new ClassFactory();
        const HRESULT hr = factory->QueryInterface(iid, out);
        // Gives up the creation reference: after a successful query the caller's remains, after a
        // failed one this deletes the factory.
        factory->Release();
        return hr;
    });
}

}  // namespace qv::sim
