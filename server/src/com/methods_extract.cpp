// Flowsheet extraction, the stage-efficiency query and highlighting.
#include "com/query_vireo_object.h"
#include "qv/extract/columns/stage_efficiency.h"
#include "qv/extract/flowsheet.h"
#include "qv/platform/system.h"
#include "session/highlight.h"

namespace qv::server {

// The extraction gets the whole session; the qv:: qualifier reaches the free function instead of
// calling this member again.
HRESULT QueryVireoObject::GetFlowSheetData()
{
    return Shell("GetFlowSheetData", [&] { return qv::GetFlowSheetData(session_); });
}

HRESULT QueryVireoObject::getStageEfficience(BSTR blockName, BSTR blockType, BSTR column, LONG stages, LONG isStripper,
                                             LONG* isDefined)
{
    // The BSTRs go to Shell as they came and are converted to strings only when the body runs.
    return Shell("getStageEfficience", {{"blockName", blockName}, {"blockType", blockType}, {"column", column}}, [&] {
        return qv::getStageEfficience(session_.connection.tree, sys::FromBstr(blockName), sys::FromBstr(blockType),
                                      sys::FromBstr(column), stages, isStripper, isDefined);
    });
}

HRESULT QueryVireoObject::HighLightObject(LPSTR bObjectList, LPSTR bParseStr, LPSTR bBlockOrStream)
{
    // These texts are LPSTR rather than BSTR, so they are passed on unconverted and are not in a
    // text list for Shell.
    return Shell("HighLightObject",
                 [&] { return server::HighLightObject(session_.connection, bObjectList, bParseStr, bBlockOrStream); });
}

HRESULT QueryVireoObject::ClearHighLight()
{
    // Needs no object list, only the connection.
    return Shell("ClearHighLight", [&] { return server::ClearHighLight(session_.connection); });
}

}  // namespace qv::server
