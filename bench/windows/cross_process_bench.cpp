// Open and extraction of examples/plant.vxw with the simulator stand-in in its
// own process (vxwnsim.exe, as `qvarnex.exe register` registers it): every
// simulator operation is a round trip between processes, as with the real
// simulator. Times InitQueryVireo and GetFlowSheetData, best and median of a
// few runs on a copy of the case in a temporary folder, and counts the round
// trips of each through the stand-in process's view. Run under Wine (or on
// Windows) after registration. Target: open and extract in at most 1.5 s.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "qv/platform/bstr.h"
#include "qv/platform/com_ptr.h"
#include "qv/simulator/process_view.h"
#include "qvarnex/query_vireo.h"
#include "recording_sink.h"

namespace {

using qv::ComPtr;
using Clock = std::chrono::steady_clock;

// The round trips made so far in the stand-in's process; 0 while none runs.
std::uint64_t RoundTrips()
{
    ComPtr<IUnknown> active;
    if (FAILED(GetActiveObject(qv::sim::CLSID_VxwnProcessView, nullptr, active.Receive()))) return 0;
    auto view = active.As<qv::sim::IVxwnProcessView>(qv::sim::IID_IVxwnProcessView);
    std::uint64_t count = 0;
    if (view) view->Operations(&count);
    return count;
}

struct Step {
    double seconds = 0.0;
    std::uint64_t roundTrips = 0;
};

struct Run {
    Step open, extract;
    std::size_t sinkCalls = 0;
    bool ok = false;
};

Run OpenAndExtract(const std::string& casePath)
{
    Run run;
    qvclient::RecordingSink sink;
    sink.SetCountOnly(true);
    ComPtr<qvarnex::IQueryVireo> object;
    if (FAILED(CoCreateInstance(qvarnex::CLSID_QueryVireo, nullptr, CLSCTX_INPROC_SERVER, qvarnex::IID_IQueryVireo,
                                object.ReceiveVoid())))
        return run;
    const qv::Bstr path(casePath);
    auto start = Clock::now();
    const HRESULT opened = object->InitQueryVireo(path.Get(), 0, &sink);
    run.open.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The stand-in's process exists from the open on; its count before the
    // open was that of processes already gone, so the open counts from zero.
    const std::uint64_t afterOpen = RoundTrips();
    const std::size_t openCalls = sink.callCount();
    run.open.roundTrips = afterOpen;
    start = Clock::now();
    const HRESULT extracted = object->GetFlowSheetData();
    run.extract.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.extract.roundTrips = RoundTrips() - afterOpen;
    run.sinkCalls = sink.callCount() - openCalls;
    object->EndVXCase(0);
    run.ok = opened == S_OK && extracted == S_OK;
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv-cross-process-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path casePath = folder / "plant.vxw";
    std::filesystem::copy_file(std::filesystem::path(QV_PLANT_CASE).make_preferred(), casePath,
                               std::filesystem::copy_options::overwrite_existing);

    std::vector<double> opens, extracts, totals;
    Run last;
    for (int i = 0; i < runs; ++i) {
        last = OpenAndExtract(casePath.string());
        if (!last.ok) std::fprintf(stderr, "run %d failed\n", i + 1);
        opens.push_back(last.open.seconds);
        extracts.push_back(last.extract.seconds);
        totals.push_back(last.open.seconds + last.extract.seconds);
    }
    std::printf("plant.vxw across processes, %d runs\n", runs);
    std::printf("%-9s %12s %12s %12s\n", "step", "best s", "median s", "round trips");
    std::printf("%-9s %12.3f %12.3f %12llu\n", "open", *std::min_element(opens.begin(), opens.end()), Median(opens),
                static_cast<unsigned long long>(last.open.roundTrips));
    std::printf("%-9s %12.3f %12.3f %12llu\n", "extract", *std::min_element(extracts.begin(), extracts.end()),
                Median(extracts), static_cast<unsigned long long>(last.extract.roundTrips));
    std::printf("%-9s %12.3f %12.3f %12llu\n", "total", *std::min_element(totals.begin(), totals.end()), Median(totals),
                static_cast<unsigned long long>(last.open.roundTrips + last.extract.roundTrips));
    std::printf("data-extraction calls of the extraction %zu; round trips per call %.2f\n", last.sinkCalls,
                last.sinkCalls ? static_cast<double>(last.extract.roundTrips) / static_cast<double>(last.sinkCalls)
                               : 0.0);
    std::printf("target: open and extract in at most 1.5 s\n");
    std::filesystem::remove_all(folder);
    CoUninitialize();
    return 0;
}
