// qvcasegen: writes a generated case document to standard output or a file.
// --lines picks a whole mix; options after it change that mix.
//   qvcasegen [--lines N] [--blocks N] [--streams-per-block X] [--columns N]
//             [--stages N] [--hierarchies N] [--depth N] [--hier-blocks N]
//             [--utilities N] [--components N] [--needs-run] [-o FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "qv/simulator/case_generator.h"

namespace {

int Usage()
{
    std::cerr << "usage: qvcasegen [--lines N] [--blocks N] [--streams-per-block X] [--columns N] [--stages N]\n"
                 "                 [--hierarchies N] [--depth N] [--hier-blocks N] [--utilities N]\n"
                 "                 [--components N] [--needs-run] [-o FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    qv::sim::CaseGenOptions o;
    std::string output;
    struct IntOption {
        const char* flag;
        int* target;
    };
    const IntOption ints[] = {{"--blocks", &o.blocks},          {"--columns", &o.columns},
                              {"--stages", &o.stagesPerColumn}, {"--hierarchies", &o.hierarchies},
                              {"--depth", &o.hierarchyDepth},   {"--hier-blocks", &o.blocksPerHierarchy},
                              {"--utilities", &o.utilities},    {"--components", &o.components}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--needs-run") {
            o.needsRun = true;
        } else if (arg == "--lines" && hasValue) {
            const bool needsRun = o.needsRun;
            o = qv::sim::OptionsForLines(std::strtoull(argv[++i], nullptr, 10));
            o.needsRun = needsRun;
        } else if (arg == "--streams-per-block" && hasValue) {
            o.streamsPerBlock = std::strtod(argv[++i], nullptr);
        } else if (arg == "-o" && hasValue) {
            output = argv[++i];
        } else {
            bool known = false;
            for (const IntOption& opt : ints)
                if (arg == opt.flag && hasValue) {
                    *opt.target = std::atoi(argv[++i]);
                    known = true;
                }
            if (!known) return Usage();
        }
    }
    const std::string text = qv::sim::GenerateCase(o);
    if (output.empty()) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(output, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "qvcasegen: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
