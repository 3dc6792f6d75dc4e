// A counting view of the simulator's variable tree: wraps a node so that every
// call made on it, on the nodes and lists reached from it, is counted before it
// is passed on. The benchmark uses it to report simulator operations per
// data-extraction call; timings are taken without it.
#pragma once

#include <cstdint>

#include "qv/contracts/sim_api.h"
#include "qv/platform/com_ptr.h"

namespace qv::bench {

struct OperationCount {
    std::uint64_t calls = 0;
};

// A counting node over `node`; the counter must outlive every wrapper.
ComPtr<ISimNode> CountingNode(ComPtr<ISimNode> node, OperationCount& count);

}  // namespace qv::bench
