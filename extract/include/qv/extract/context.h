// The parts of a session an extraction works with: the tree it reads, the
// extraction state it records what it chose, met and sent in, the client's
// data-extraction object it sends to, and the client mode it reads. Built
// once per extraction and handed on by value (it only holds references).
#pragma once

#include "qv/platform/dispatch_driver.h"
#include "qv/tree/session.h"
#include "qv/tree/sim_tree.h"

namespace qv {

struct ExtractionContext {
    const SimTree& tree;
    ExtractionState& extraction;
    DispatchDriver& sink;
    const ClientMode& mode;
};

inline ExtractionContext ExtractionContextOf(CQueryVireo& session)
{
    return {session.connection.tree, session.extraction, session.extractSink, session.mode};
}

}  // namespace qv
