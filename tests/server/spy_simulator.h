// The test-side view of the spy simulator module (spy_simulator_module.cpp):
// loads it, registers it as the simulator's class in the test registry, and
// reaches the simulators it created.
#pragma once

#include "qv/contracts/sim_api.h"
#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"

namespace qv::test {

class SpySimulator {
public:
    // Loads the module (once per process).
    static SpySimulator& Get();
    // Writes the simulator's ProgIDs and class into the current registry.
    bool Register() const;
    // A new stand-in of the module, holding an empty document.
    ComPtr<ISimhost> Create() const;
    // The last simulator the module created through its class factory, or null.
    ComPtr<ISimhost> TakeLastCreated() const;
    // Node and list objects of the stand-in alive in the process.
    LONG LiveReferences() const;

private:
    SpySimulator();
    HMODULE module_ = nullptr;
};

}  // namespace qv::test
