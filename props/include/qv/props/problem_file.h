// The problem definition file (".vxpdf") that the simulator exports from the open
// case and on which the property library works, and the prologue every
// calculation method runs before it calculates.
#pragma once

#include <string>

#include "qv/platform/com.h"

namespace qv {

class CQueryVireo;
struct SimConnection;
struct ClientMode;
struct CasePaths;
struct PropertyLibrary;

// Has the simulator export the problem definition file for the case at `path`
// and sets vxpdfPath and vxpdfFolder. False after showing the failure message
// (which, for the exchanger design client, names the folder to check).
bool GenerateProblemDefinitionFile(const SimConnection& connection, const ClientMode& mode, CasePaths& paths,
                                   const std::string& path);

// The problem definition file once per session object (vxpdfReady): S_OK when
// it exists (or was just generated), -102 when it could not be generated.
HRESULT EnsureProblemDefinitionFile(const SimConnection& connection, const ClientMode& mode, CasePaths& paths,
                                    PropertyLibrary& library);

// The case's component list, read from the tree when no extraction has read it
// yet, so that a calculation before GetFlowSheetData has its components.
void EnsureComponentList(CQueryVireo& session);

// The calculation prologue: the problem definition file, the connection check
// with its message box, then the component list. S_OK, -102 or E_FAIL. `simhostOptional` accepts a
// session without simulator (mixing for the exchanger design client).
HRESULT CalculationPrologue(CQueryVireo& session, bool simhostOptional = false);

// The message box and result of a method called without simulator connection.
HRESULT ConnectionUnavailable();

}  // namespace qv
