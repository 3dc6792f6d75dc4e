/*
 * Prepares the client's extraction object and tells it which case is in use. AttachSink must run
 * first, because the later calls go through the driver it fills.
 */
#include "session/sink_setup.h"

#include "qv/extract/sink.h"

namespace qv::server {

namespace {
constexpr const char* kSourceProgramName = "VARNEX";
}  // namespace

void AttachSink(DispatchDriver& extractSink, IDispatch* sink)
{
    extractSink.Attach(sink, false);
    sink::ResetExtract(extractSink);
    sink::SourceProgram(extractSink, kSourceProgramName);
    sink::SelectSourceProgram(extractSink, kSourceProgramName);
}

void SendSourceCasePath(DispatchDriver& extractSink, const CasePaths& paths)
{
    // OpenInRunningSession and OpenInNewSimulator switch caseFilePath to any working copy before
    // this is sent.
    sink::SourceCasePath(extractSink, paths.caseFilePath);
}

}  // namespace qv::server
