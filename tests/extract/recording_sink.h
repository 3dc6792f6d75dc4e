// RecordingSink: a data-extraction object for tests and benchmarks. It records
// every call it receives as one JSON line in the session protocol's form
// ({"dispid", "kind", "name", "args"[, "result"]}), checks each argument's
// automation type against the protocol table (a mismatch is written into the
// line as "<bad vt N>" so that a comparison shows it), answers the gets from the
// last value put, and can be told to fail every call of one name.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "qv/platform/com.h"

namespace qv::test {

class RecordingSink : public IDispatch {
public:
    // Lines recorded since the last Take.
    std::vector<std::string> Take();
    std::size_t callCount() const { return callCount_; }
    // Keep no lines, only count (for benchmarks).
    void SetCountOnly(bool countOnly) { countOnly_ = countOnly; }
    // Every call of this protocol name answers E_FAIL (empty: none).
    void SetFailingCall(const std::string& name) { failingCall_ = name; }
    ULONG references() const { return references_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // Never deletes: the owner keeps the object alive.
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

    virtual ~RecordingSink() = default;

private:
    ULONG references_ = 1;
    std::size_t callCount_ = 0;
    bool countOnly_ = false;
    std::string failingCall_;
    std::vector<std::string> lines_;
    struct PutValue {
        LONG number = 0;
        std::string text;
    };
    // "<name>|<first index>" -> last value put, for the properties read back.
    std::unordered_map<std::string, PutValue> lastPut_;
};

// JSON text of a string, quoted and escaped.
std::string JsonString(const std::string& text);
// A double as the protocol writes it: shortest form, always with '.' or an exponent.
std::string JsonReal(double value);

}  // namespace qv::test
