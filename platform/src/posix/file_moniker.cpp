// Binding contexts and file monikers. A file moniker's display name is its
// path. Binding finds the object registered under that name in the running
// object table; otherwise it creates the class registered for the file's
// extension (HKCR\.<ext> default value = ProgID) and has it load the file
// through IPersistFile.
#include <cwchar>
#include <string>

#include "posix/com_object.h"
#include "posix/registry_read.h"
#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"

using qv::ComPtr;
using qv::platform::ComObject;

namespace {

class BindContext : public ComObject<IBindCtx> {
public:
    BindContext() : ComObject(IID_IBindCtx) {}
};

// The extension of the file name, without the dot; empty when there is none.
std::string ExtensionOf(const std::string& path)
{
    std::size_t name = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
    return path.substr(dot + 1);
}

// Creates the class registered for the file's extension and loads the file.
HRESULT LoadByExtension(const std::wstring& path, REFIID riid, void** ppv)
{
    std::string narrowPath = qv::sys::Narrow(path);
    std::string extension = ExtensionOf(narrowPath);
    std::string progId;
    CLSID clsid;
    if (!qv::sys::PathExists(narrowPath) || extension.empty() ||
        !qv::platform::ReadRegistryString(HKEY_CLASSES_ROOT, "." + extension, "", progId) ||
        FAILED(CLSIDFromProgID(qv::sys::Widen(progId).c_str(), &clsid)))
        return MK_E_CANTOPENFILE;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IPersistFile, file.ReceiveVoid())))
        return MK_E_CANTOPENFILE;
    HRESULT hr = file->Load(path.c_str(), STGM_READ);
    if (FAILED(hr)) return hr;
    return file->QueryInterface(riid, ppv);
}

class FileMoniker : public ComObject<IMoniker> {
public:
    explicit FileMoniker(std::wstring path) : ComObject(IID_IMoniker), path_(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx*, IMoniker*, REFIID riidResult, void** ppvResult) override
    {
        if (!ppvResult) return E_INVALIDARG;
        *ppvResult = nullptr;
        ComPtr<IRunningObjectTable> table;
        ComPtr<IUnknown> running;
        if (SUCCEEDED(GetRunningObjectTable(0, table.Receive())) &&
            SUCCEEDED(table->GetObject(this, running.Receive())))
            return running->QueryInterface(riidResult, ppvResult);
        return LoadByExtension(path_, riidResult, ppvResult);
    }

    HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* ppszDisplayName) override
    {
        if (!ppszDisplayName) return E_INVALIDARG;
        auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((path_.size() + 1) * sizeof(OLECHAR)));
        if (!text) return E_OUTOFMEMORY;
        std::wmemcpy(text, path_.c_str(), path_.size() + 1);
        *ppszDisplayName = text;
        return S_OK;
    }

private:
    std::wstring path_;
};

}  // namespace

HRESULT CreateBindCtx(DWORD, IBindCtx** ppbc)
{
    if (!ppbc) return E_INVALIDARG;
    *ppbc = new BindContext();
    return S_OK;
}

HRESULT CreateFileMoniker(LPCOLESTR lpszPathName, IMoniker** ppmk)
{
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    if (!lpszPathName) return E_INVALIDARG;
    *ppmk = new FileMoniker(lpszPathName);
    return S_OK;
}
