// The running object table: one per process, entries keyed by their moniker's
// display name compared without regard to case. The table holds a reference
// to each registered object and moniker until the entry is revoked.
#include <cwctype>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "posix/com_object.h"
#include "qv/platform/com.h"

using qv::platform::ComObject;

namespace {

// The length check comes first so that b[i] stays in range.
bool SameName(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

// Calls into the moniker, which may be foreign code, so the table calls this before taking its
// lock.
HRESULT DisplayNameOf(IMoniker* moniker, std::wstring& name)
{
    IBindCtx* context = nullptr;
    HRESULT hr = CreateBindCtx(0, &context);
    if (FAILED(hr)) return hr;
    LPOLESTR text = nullptr;
    hr = moniker->GetDisplayName(context, nullptr, &text);
    // Released before the result is checked, so a failing GetDisplayName does not leak the
    // context.
    context->Release();
    if (FAILED(hr)) return hr;
    // The text belongs to the caller under COM rules: it is copied here, then freed. A null text
    // counts as an empty name.
    name = text ? text : L"";
    CoTaskMemFree(text);
    return S_OK;
}

// Walks a snapshot of the table: later Register and Revoke calls do not change it. It takes over
// the references EnumRunning added to the monikers.
class MonikerEnumerator : public ComObject<IEnumMoniker> {
public:
    explicit MonikerEnumerator(std::vector<IMoniker*> monikers)
        : ComObject(IID_IEnumMoniker), monikers_(std::move(monikers))
    {}

    HRESULT STDMETHODCALLTYPE Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) override
    {
        // The count may be left out for a single item, where S_OK or S_FALSE already tells whether
        // one was fetched.
        if (!rgelt || (celt > 1 && !pceltFetched)) return E_INVALIDARG;
        ULONG fetched = 0;
        for (; fetched < celt && next_ < monikers_.size(); ++fetched, ++next_) {
            rgelt[fetched] = monikers_[next_];
            // The caller gets a reference of its own; the enumerator keeps the one it holds until
            // it is destroyed.
            rgelt[fetched]->AddRef();
        }
        if (pceltFetched) *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override
    {
        // With 3 monikers and next_ at 1, Skip(2) reaches 3 and succeeds, while Skip(5) is cut
        // back from 6 to 3 and gives S_FALSE.
        next_ += celt;
        if (next_ <= monikers_.size()) return S_OK;
        next_ = monikers_.size();
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        next_ = 0;
        return S_OK;
    }

private:
    ~MonikerEnumerator() override
    {
        for (IMoniker* moniker : monikers_) moniker->Release();
    }

    std::vector<IMoniker*> monikers_;
    std::size_t next_ = 0;
};

// lock_ guards entries_ and lastCookie_. std::mutex is not recursive, so a moniker or object that
// calls back into the table while the lock is held would deadlock; names are therefore fetched
// before locking.
class RunningObjectTable : public ComObject<IRunningObjectTable> {
public:
    RunningObjectTable() : ComObject(IID_IRunningObjectTable) {}

    HRESULT STDMETHODCALLTYPE Register(DWORD, IUnknown* punkObject, IMoniker* pmkObjectName,
                                       DWORD* pdwRegister) override
    {
        if (!punkObject || !pmkObjectName || !pdwRegister) return E_INVALIDARG;
        std::wstring name;
        HRESULT hr = DisplayNameOf(pmkObjectName, name);
        if (FAILED(hr)) return hr;
        std::lock_guard<std::mutex> guard(lock_);
        // Must be looked up before the new entry is added, or it would find itself. A duplicate is
        // still stored with its own cookie, and the result is a success code.
        bool duplicate = Find(name) != entries_.end();
        punkObject->AddRef();
        pmkObjectName->AddRef();
        entries_.push_back({++lastCookie_, name, punkObject, pmkObjectName});
        *pdwRegister = lastCookie_;
        return duplicate ? MK_S_MONIKERALREADYREGISTERED : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Revoke(DWORD dwRegister) override
    {
        // Copying an entry copies plain pointers without touching the counts, so the table's two
        // references pass to this copy when the entry is erased.
        Entry revoked;
        {
            std::lock_guard<std::mutex> guard(lock_);
            auto it = entries_.begin();
            while (it != entries_.end() && it->cookie != dwRegister) ++it;
            if (it == entries_.end()) return E_INVALIDARG;
            revoked = *it;
            entries_.erase(it);
        }
        // Released outside the lock: the object's destructor may use the table.
        revoked.object->Release();
        revoked.moniker->Release();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE IsRunning(IMoniker* pmkObjectName) override
    {
        IUnknown* object = nullptr;
        HRESULT hr = GetObject(pmkObjectName, &object);
        // Only "not registered" becomes S_FALSE; other failures, such as a moniker that cannot
        // give its name, are passed on.
        if (FAILED(hr)) return hr == MK_E_UNAVAILABLE ? S_FALSE : hr;
        object->Release();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetObject(IMoniker* pmkObjectName, IUnknown** ppunkObject) override
    {
        if (!pmkObjectName || !ppunkObject) return E_INVALIDARG;
        *ppunkObject = nullptr;
        std::wstring name;
        HRESULT hr = DisplayNameOf(pmkObjectName, name);
        if (FAILED(hr)) return hr;
        std::lock_guard<std::mutex> guard(lock_);
        auto it = Find(name);
        if (it == entries_.end()) return MK_E_UNAVAILABLE;
        *ppunkObject = it->object;
        // Added under the lock; otherwise a Revoke on another thread could drop the table's
        // reference, perhaps the last, before the caller has one.
        it->object->AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EnumRunning(IEnumMoniker** ppenumMoniker) override
    {
        if (!ppenumMoniker) return E_INVALIDARG;
        std::vector<IMoniker*> monikers;
        {
            std::lock_guard<std::mutex> guard(lock_);
            for (const Entry& entry : entries_) {
                // Each moniker is kept alive for the snapshot even if its entry is revoked as soon
                // as the lock is dropped.
                entry.moniker->AddRef();
                monikers.push_back(entry.moniker);
            }
        }
        *ppenumMoniker = new MonikerEnumerator(std::move(monikers));
        return S_OK;
    }

private:
    struct Entry {
        DWORD cookie = 0;
        // Taken once at registration, so lookups compare strings without calling the stored
        // monikers.
        std::wstring name;
        IUnknown* object = nullptr;
        IMoniker* moniker = nullptr;
    };

    // Call with lock_ held. Returns the first match, so among duplicates the oldest entry still
    // registered wins.
    std::vector<Entry>::iterator Find(const std::wstring& name)
    {
        auto it = entries_.begin();
        while (it != entries_.end() && !SameName(it->name, name)) ++it;
        return it;
    }

    std::mutex lock_;
    std::vector<Entry> entries_;
    // Incremented before use, so the first cookie handed out is 1.
    DWORD lastCookie_ = 0;
};

}  // namespace

HRESULT GetRunningObjectTable(DWORD, IRunningObjectTable** pprot)
{
    if (!pprot) return E_INVALIDARG;
    // One table for the life of the process; it keeps one reference of its own.
    static RunningObjectTable* table = new RunningObjectTable();
    // This reference is the caller's, who must release it.
    table->AddRef();
    *pprot = table;
    return S_OK;
}
