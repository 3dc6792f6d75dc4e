/*
 * Reads what was added to a log file between two points in time. Mark stores size and write time;
 * TakeNewLines compares them, reads on from there and moves the mark forward.
 */
#include "error_log_tail.h"

#include <algorithm>
#include <fstream>

#include "qv/platform/system.h"

namespace qvclient {

ErrorLogTail::ErrorLogTail(std::string path)
    : path_(path.empty() ? qv::sys::TempPath() + "QVERROR.LOG" : std::move(path))
{}

namespace {

std::filesystem::file_time_type WriteTime(const std::string& path)
{
    // The error-code form keeps a missing log from throwing.
    std::error_code error;
    return std::filesystem::last_write_time(path, error);
}

}  // namespace

void ErrorLogTail::Mark()
{
    // A missing log counts as length 0, so one created later is read whole.
    mark_ = std::max<std::int64_t>(qv::sys::FileSize(path_), 0);
    markTime_ = WriteTime(path_);
}

Json ErrorLogTail::TakeNewLines()
{
    Json lines = Json::array();
    const std::int64_t size = qv::sys::FileSize(path_);
    const auto time = WriteTime(path_);
    if (size < 0 || (size == mark_ && time == markTime_)) return lines;
    // With the mark at 500 and a size of 120, reading starts at 0.
    const bool fromStart = size < mark_ || truncationDue_;
    truncationDue_ = false;
    std::ifstream file(path_, std::ios::binary);
    file.seekg(fromStart ? 0 : mark_);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    mark_ = size;
    markTime_ = time;
    return lines;
}

}  // namespace qvclient
