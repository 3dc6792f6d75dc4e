// Targets of random stream tables of 1,000 and 10,000 streams (one to three
// segments each, five utilities): the median and best of several runs of the
// whole targeting (cascade, utility placement, area, units). Then `qvarnex
// pinch --timing` on the generated case of 10,000 blocks (the extraction
// benchmark's mix), curves included: its time per stream, best of three.
// Target: 1,000 streams under 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qv/pinch/targets.h"
#include "qv/simulator/case_generator.h"

namespace {

using namespace qv::pinch;

// The table depends only on the stream count and the seed, so repeated runs with one standard
// library solve the same problem.
Problem RandomProblem(int streams, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> temperature(300.0, 700.0), heat(1e4, 1e6), unit(0.0, 1.0);
    Problem problem;
    for (int i = 0; i < streams; ++i) {
        Stream s;
        s.name = "S" + std::to_string(i);
        double from = temperature(random);
        const double to = temperature(random);
        s.side = SideOf(from, to);
        // The draw lies in [0, 1), so this gives 1, 2 or 3; a draw of 0.5 gives 1 + 1 = 2.
        const int pieces = 1 + static_cast<int>(unit(random) * 3);
        for (int k = 0; k < pieces; ++k) {
            // Each inner end lies a random part of the way from the current point to the target,
            // and the last piece ends exactly on it. From 600 to 400 in three pieces, with draws
            // of 0.5 and 0.5, the ends are 500, 450 and 400. Pieces thus join up and run in the
            // direction SideOf was given.
            const double end = k + 1 == pieces ? to : from + (to - from) * unit(random);
            // Braced initialisers are evaluated left to right, so the heat is drawn before the
            // last value; swapping them would change the table a seed yields.
            s.segments.push_back({from, end, heat(random), 500.0 + 1000.0 * unit(random)});
            from = end;
        }
        problem.streams.push_back(s);
    }
    // HP at 800 lies above and REF at 250 below the 300 to 700 range from which stream
    // temperatures are drawn.
    problem.utilities = {{"HP", Side::Hot, 800, 800, kUnset, 0.05, 5000, kUnset},
                         {"MP", Side::Hot, 550, 550, kUnset, 0.03, 5000, kUnset},
                         {"OIL", Side::Hot, 760, 680, kUnset, 0.04, 1000, kUnset},
                         {"CW", Side::Cold, 290, 300, kUnset, 0.002, 3000, kUnset},
                         {"REF", Side::Cold, 250, 250, kUnset, 0.02, 2000, kUnset}};
    return problem;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void TableBenchmark(int streams, int runs)
{
    // Built once, outside the timed part, with a fixed seed, so every run solves the same table
    // and the results printed from the last run stand for all of them.
    const Problem problem = RandomProblem(streams, 20261225);
    std::vector<double> times;
    Targets targets;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        targets = Solve(problem, {10.0, 10.0});
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    // Sorting puts the best time first and the median in the middle: index 10 of 21 runs, index 2
    // of 5. An even count would take the upper of the two middle times, and at least one run is
    // needed.
    std::sort(times.begin(), times.end());
    std::printf("%6d streams, %6zu intervals: median %8.3f ms, best %8.3f ms (hot %.4g, cold %.4g, %zu pinches)\n",
                streams, targets.cascade.intervals.size(), times[times.size() / 2], times.front(),
                targets.cascade.hotUtility, targets.cascade.coldUtility, targets.cascade.pinches.size());
    // The 50 ms target applies to this size alone; a median of 20 ms prints as 40.0%.
    if (streams == 1000)
        std::printf("        target: under 50 ms; median at %.1f%% of it\n", times[times.size() / 2] / 50.0 * 100.0);
}

// A file that cannot be opened yields an empty string, which TimingLine turns into its placeholder
// text.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line `qvarnex pinch --timing` writes about extraction and curves.
std::string TimingLine(const std::string& errors)
{
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (line.find("ms per stream") != std::string::npos) return line;
    return "(no timing line)";
}

void CaseBenchmark()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv_pinch_bench";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the whole case is on disk
    // before the program is started.
    std::ofstream(folder / "generated.vxw") << qv::sim::GenerateCase(qv::sim::OptionsForBlocks(10000));

    const std::string program = std::string(QV_STAGE_DIR) + "/bin/qvarnex";
    const std::string registry = (folder / "registry.reg").string();
    // Registers into a registry file inside the temporary folder; the runs below are pointed at
    // the same file through QVARNEX_REGISTRY.
    const std::string setup = program + " register --registry '" + registry + "' > /dev/null";
    if (std::system(setup.c_str()) != 0) {
        std::printf("qvarnex register failed\n");
        return;
    }
    double best = 1e30;
    std::string bestLine;
    for (int run = 0; run < 3; ++run) {
        const std::string command = "cd '" + folder.string() + "' && QVARNEX_REGISTRY='" + registry + "' " + program +
                                    " pinch generated.vxw --timing --json > pinch.json 2> pinch.err";
        // This clock covers the shell, program start and case loading as well, while the time per
        // stream comes from the program's own timing line.
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double seconds = Milliseconds(std::chrono::steady_clock::now() - start) / 1e3;
        if (status != 0) std::printf("qvarnex pinch exited with %d\n", status);
        if (seconds < best) {
            best = seconds;
            // Read at once, because the next run overwrites pinch.err; the line shown therefore
            // belongs to the run with the best total time.
            bestLine = TimingLine(Read(folder / "pinch.err"));
        }
    }
    std::printf("qvarnex pinch on the generated 10,000-block case: %.2f s in all (best of 3)\n  %s\n", best,
                bestLine.c_str());
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    // Recognised only as the first argument; it leaves out the part that needs the installed
    // qvarnex program.
    const bool tablesOnly = argc > 1 && std::string(argv[1]) == "--tables";
    TableBenchmark(1000, 21);
    TableBenchmark(10000, 5);
    if (!tablesOnly) CaseBenchmark();
    return 0;
}
