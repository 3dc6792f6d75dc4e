// The program's own data-extraction object: an IDispatch that takes every
// DISPID of the data-extraction protocol and keeps each call as one JSON record
// {"dispid", "kind", "name", "args"[, "result"]}. It answers the gets from what
// it was told: FeedCount and ProductCount the last value put for that block,
// HotSideLocation the last text put for that block (empty when none),
// GetTargetProgram the configured text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/com.h"

namespace qvclient {

class RecordingSink final : public IDispatch {
public:
    explicit RecordingSink(std::string targetProgram = {});
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    // The records since the last take, in arrival order.
    std::vector<Json> TakeRecords();
    // Called after each record (progress reports).
    void SetObserver(std::function<void(const Json&)> observer) { observer_ = std::move(observer); }

    // IUnknown. The object lives on the program's stack or heap; references
    // are counted only to show a leak, never to delete it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    ULONG references() const { return references_; }

    // IDispatch: names are never resolved, there is no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    Json Answer(DISPID dispid, const Json& args, VARIANT* result);
    void Remember(DISPID dispid, const Json& args);

    std::string targetProgram_;
    std::map<std::string, Json> feedCounts_, productCounts_, hotSideLocations_;
    std::vector<Json> records_;
    std::function<void(const Json&)> observer_;
    ULONG references_ = 0;
};

}  // namespace qvclient
