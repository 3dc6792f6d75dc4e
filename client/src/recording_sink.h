// The program's own data-extraction object, also the one every test and
// benchmark records with: an IDispatch that takes every DISPID of the
// data-extraction protocol and keeps each call as one JSON record
// {"dispid", "kind", "name", "args"[, "result"]}. It answers the gets from what
// it was told: FeedCount and ProductCount the last value put for that block,
// HotSideLocation the last text put for that block (empty when none),
// GetTargetProgram the configured text.
//
// Arguments are recorded by their own automation type. With
// ArgumentForms::Checked each is read by the protocol's form for its position
// instead: one of another type is recorded as "<bad vt N>", and a wrong count
// or put form puts "<bad argument count or put form>" first, so that a
// comparison shows the mismatch.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/com.h"
#include "qv/platform/ref_count.h"

namespace qvclient {

enum class ArgumentForms { AsSent, Checked };

class RecordingSink final : public IDispatch {
public:
    explicit RecordingSink(std::string targetProgram = {}, ArgumentForms forms = ArgumentForms::AsSent);
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    // The records since the last take, in arrival order.
    std::vector<Json> TakeRecords();
    const std::vector<Json>& Records() const { return records_; }
    // Called after each record (progress reports).
    void SetObserver(std::function<void(const Json&)> observer) { observer_ = std::move(observer); }

    // Every call so far, recorded or not.
    std::size_t callCount() const { return callCount_; }
    // Answers as usual but keeps no records (benchmarks).
    void SetCountOnly(bool countOnly) { countOnly_ = countOnly; }
    // After it is recorded, every call of this protocol name answers E_FAIL
    // (empty: none), and every call answers `failure` when it is not S_OK.
    void SetFailingCall(const std::string& name) { failingCall_ = name; }
    void SetFailure(HRESULT failure) { failure_ = failure; }

    // IUnknown. The object lives on its owner's stack or heap; references are
    // counted only to show a leak, never to delete it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    ULONG references() const { return references_.Count(); }

    // IDispatch: names are never resolved, there is no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    HRESULT Record(DISPID dispid, WORD flags, const DISPPARAMS* params, VARIANT* result);
    Json Answer(DISPID dispid, const Json& args, VARIANT* result);
    void Remember(DISPID dispid, const Json& args);

    std::string targetProgram_;
    ArgumentForms forms_;
    std::map<std::string, Json> feedCounts_, productCounts_, hotSideLocations_;
    std::vector<Json> records_;
    std::function<void(const Json&)> observer_;
    std::size_t callCount_ = 0;
    bool countOnly_ = false;
    std::string failingCall_;
    HRESULT failure_ = S_OK;
    qv::RefCount references_{0};
};

}  // namespace qvclient
