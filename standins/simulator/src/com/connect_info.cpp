/*
 * Answers a client's questions about the running simulator from the state object it shares with
 * its creator. Both getters count the operation first, then build their text at the time of the
 * call and return it as a new BSTR through TextResult.
 */
#include "com/connect_info.h"

#include "com/object_base.h"

namespace qv::sim {

namespace {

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
        CountOperation();
        return TextResult(version, [&] { return state_->Version(); });
    }
    HRESULT STDMETHODCALLTYPE GetWorkingFolder(BSTR* folder) override
    {
        CountOperation();
        if (folder) *folder = nullptr;
        // A null folder skips this test and gets E_POINTER from TextResult; otherwise a state that
        // reports no folder fails with the output already null.
        if (folder && !state_->loaded.reportsFolder) return E_FAIL;
        return TextResult(folder, [&] { return state_->loaded.workingFolder; });
    }

private:
    std::shared_ptr<SimulatorState> state_;
};

}  // namespace

ISimConnectInfo* NewConnectInfo(std::shared_ptr<SimulatorState> state) { return new ConnectInfo(std::move(state)); }

}  // namespace qv::sim
