// The temporary folder of one run of the program. The server writes its error
// log QVERROR.LOG and the property library its run files into the temporary
// folder, so runs sharing one would read each other's lines. Each run gets a
// fresh folder of its own under the system's temporary folder, removed with
// everything in it at the end; with --log-folder DIR the run uses DIR and
// leaves it in place.
#pragma once

#include <string>

namespace qvclient {

class RunFolder {
public:
    // `chosen` empty: a fresh folder; otherwise that folder (made when missing).
    explicit RunFolder(const std::string& chosen);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Empty when no folder could be made or set (the system's stays in use).
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
    bool owned_ = false;
};

}  // namespace qvclient
