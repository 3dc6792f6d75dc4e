// The process-wide view of the simulator stand-ins: every stand-in, whoever
// made it (this program, or the server for a case it opens). Where local
// servers run in this process, the view is read through the plain C functions
// the stand-in module exports (nothing while the module is not loaded). Where
// the stand-in runs as its own local server process (vxwnsim.exe on Windows),
// through the view object that process registers as the active object of
// CLSID_VxwnProcessView (nothing while no such process runs); the view holds
// that object from the first look that finds it, which keeps the process, and
// the calls it recorded, alive until the view is destroyed.
#pragma once

#include <cstdint>

#include "json_text.h"
#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"
#include "qv/simulator/process_view.h"

namespace qvclient {

class StandInView {
public:
    // Node and list objects of the stand-ins alive.
    LONG LiveReferences();
    // Calls made so far on the simulator interfaces of the stand-ins; 0 while
    // there is no stand-in to ask.
    std::uint64_t Operations();
    // The state-changing calls every stand-in received since the last take, in
    // the order received, also of stand-ins already released; each record is
    // the stand-in's own JSON object with "simulator": its number.
    Json TakeCalls();
    // [{"simulator", "visible", "highlights"}] of each live stand-in, by number.
    Json States();
    // The number of the stand-in `object` belongs to; 0 when it is none.
    LONG NumberOf(IUnknown* object);

private:
    // The view object of a stand-in server process, or null.
    qv::sim::IVxwnProcessView* ServerProcess();

    qv::ComPtr<qv::sim::IVxwnProcessView> serverProcess_;
};

}  // namespace qvclient
