/*
 * Reaches the spy module through functions looked up by name at run time, from a single instance
 * that loads it on first use. Each method copes with a symbol that is not found by returning a
 * failure value.
 */
#include "spy_simulator.h"

#include <string>

#include "qv/platform/system.h"

namespace qv::test {

namespace {
template <class Function>
Function Symbol(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(sys::ModuleSymbol(module, name));
}
}  // namespace

SpySimulator::SpySimulator() : module_(sys::LoadModule(QV_SPY_SIMULATOR_MODULE)) {}

SpySimulator& SpySimulator::Get()
{
    static SpySimulator spy;
    return spy;
}

bool SpySimulator::Register() const
{
    auto registerServer = Symbol<HRESULT (*)()>(module_, "DllRegisterServer");
    return registerServer && SUCCEEDED(registerServer());
}

ComPtr<ISimhost> SpySimulator::Create() const
{
    ComPtr<ISimhost> simulator;
    auto create = Symbol<HRESULT (*)(ISimhost**)>(module_, "QvSpyCreateSimulator");
    if (create) create(simulator.Receive());
    return simulator;
}

ComPtr<ISimhost> SpySimulator::TakeLastCreated() const
{
    auto take = Symbol<ISimhost* (*)()>(module_, "QvSpyTakeLastCreated");
    // Takes over the reference the module gives up, without adding another.
    return ComPtr<ISimhost>::Adopt(take ? take() : nullptr);
}

LONG SpySimulator::LiveReferences() const
{
    auto live = Symbol<LONG (*)()>(module_, "QvSpyLiveReferences");
    // -1 instead of 0, so a missing symbol fails a check for zero.
    return live ? live() : -1;
}

}  // namespace qv::test
