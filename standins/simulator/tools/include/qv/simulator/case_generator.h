// Generates realistic case documents of any size for tests and benchmarks:
// top-level unit blocks of mixed types joined by material, heat and work
// streams, rigorous columns with per-stage results, nested hierarchy blocks
// with their own blocks, streams and port connections, utilities, the
// component list, the server type and the run status.
#pragma once

#include <cstddef>
#include <string>

namespace qv::sim {

struct CaseGenOptions {
    int blocks = 20;               // top-level unit blocks (HEATER, PUMP, MIXER, VALVE, XCHG, DRUM2 in turn)
    double streamsPerBlock = 2.5;  // streams made per unit block, on average
    int columns = 1;               // top-level TRAYCOL blocks, each with a feed and two products
    int stagesPerColumn = 10;
    int hierarchies = 1;         // top-level HIERARCHY blocks
    int hierarchyDepth = 2;      // levels of hierarchy below the top (1: no nested hierarchy)
    int blocksPerHierarchy = 3;  // unit blocks inside each hierarchy level
    int utilities = 5;           // STEAM, WATER, REFRIGERATION, ELECTRICITY, GENERAL in turn
    int components = 3;          // taken in order from a fixed list of real components
    bool needsRun = false;       // Data @status has the needs-a-run bit
};

// The case text, "% qvcase 1" first.
std::string GenerateCase(const CaseGenOptions& options);
// Options giving about `lines` lines: the default mix scaled by unit blocks.
CaseGenOptions OptionsForLines(std::size_t lines);
// Options for `blocks` unit blocks with one column per 200 and one hierarchy
// per 100 of them (at least one of each); the rest as the defaults. The
// flowsheet the extraction and pinch benchmarks time.
CaseGenOptions OptionsForBlocks(int blocks);

}  // namespace qv::sim
