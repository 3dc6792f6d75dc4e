// A data-extraction object for the column tests: takes every DISPID of the
// protocol and keeps each call as one JSON line, {"call":NAME,"args":[...]}
// for methods, "put"/"get" in place of "call" for properties. Reals always
// carry a '.' or an exponent so they differ from integers; number lists are
// arrays. Gets answer the last value put for the same block (FeedCount,
// ProductCount, HotSideLocation).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qv/platform/com.h"

namespace qv::test {

class CallRecorder final : public IDispatch {
public:
    CallRecorder() = default;
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;
    ~CallRecorder();

    std::vector<std::string> TakeLines();
    ULONG references() const { return references_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    std::vector<std::string> lines_;
    std::map<std::string, VARIANT> remembered_;  // "<dispid>|<first argument>" -> last value put
    ULONG references_ = 0;
};

}  // namespace qv::test
