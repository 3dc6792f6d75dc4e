#include "session/sink_setup.h"

#include "qv/extract/sink.h"

namespace qv::server {

namespace {
constexpr const char* kSourceProgramName = "VARNEX";
}  // namespace

void AttachSink(CQueryVireo& session, IDispatch* sink)
{
    session.extractSink.Attach(sink, false);
    sink::ResetExtract(session.extractSink);
    sink::SourceProgram(session.extractSink, kSourceProgramName);
    sink::SelectSourceProgram(session.extractSink, kSourceProgramName);
}

void SendSourceCasePath(CQueryVireo& session) { sink::SourceCasePath(session.extractSink, session.paths.caseFilePath); }

}  // namespace qv::server
