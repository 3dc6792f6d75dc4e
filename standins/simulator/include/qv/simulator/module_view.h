// The plain C functions the module vxwnsim exports beside its four class
// entry points: the process-wide view of every stand-in application object
// the module made, whoever made it (a test, the qvarnex client, or the server
// activating "Vxwn.Document" for a case file). A program that shares the
// process with the module finds them through the loaded module:
//
//   HMODULE m = qv::sys::FindLoadedModule(qv::sim::kModuleName);
//   auto take = reinterpret_cast<qv::sim::TakeRecordedCallsFunction>(
//       qv::sys::ModuleSymbol(m, qv::sim::kTakeRecordedCallsExport));
//
// Texts are BSTRs the caller frees; they are empty (never null) on success.
#pragma once

#include <cstdint>

#include "qv/platform/com.h"

// Node and list objects alive in the module (0 once every reference to them
// is released).
STDAPI_(LONG) VxwnLiveReferences();
// Application objects alive.
STDAPI_(LONG) VxwnLiveSimulators();
// Calls made so far on the simulator interfaces of every stand-in of the
// module (qv::sim::Operations); never decreases.
STDAPI VxwnOperations(std::uint64_t* count);
// Takes the recorded state-changing calls of every stand-in, also of those
// already released, in the order received: one JSON object per line with
// "simulator": the stand-in's number (qv::sim::TakeAllRecordedCalls).
STDAPI VxwnTakeRecordedCalls(BSTR* jsonLines);
// One line {"simulator":N,"visible":bool,"highlights":[paths]} per live
// application object (qv::sim::SimulatorStates).
STDAPI VxwnSimulatorStates(BSTR* jsonLines);
// The number of the live application object `object` belongs to; S_FALSE and
// 0 when it is none.
STDAPI VxwnSimulatorNumber(IUnknown* object, LONG* number);

namespace qv::sim {

// The module's name for qv::sys::FindLoadedModule.
inline constexpr const char* kModuleName = "vxwnsim.dll";
inline constexpr const char* kLiveReferencesExport = "VxwnLiveReferences";
inline constexpr const char* kLiveSimulatorsExport = "VxwnLiveSimulators";
inline constexpr const char* kOperationsExport = "VxwnOperations";
inline constexpr const char* kTakeRecordedCallsExport = "VxwnTakeRecordedCalls";
inline constexpr const char* kSimulatorStatesExport = "VxwnSimulatorStates";
inline constexpr const char* kSimulatorNumberExport = "VxwnSimulatorNumber";

using LiveReferencesFunction = decltype(&VxwnLiveReferences);
using LiveSimulatorsFunction = decltype(&VxwnLiveSimulators);
using OperationsFunction = decltype(&VxwnOperations);
using TakeRecordedCallsFunction = decltype(&VxwnTakeRecordedCalls);
using SimulatorStatesFunction = decltype(&VxwnSimulatorStates);
using SimulatorNumberFunction = decltype(&VxwnSimulatorNumber);

}  // namespace qv::sim
