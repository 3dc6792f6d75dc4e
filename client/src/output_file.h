// A file the user asked a command to write (--calls, --svg). It is tried when
// the command starts, so that a file that cannot be written fails the command
// before any work, with the system's reason; a file the try created is
// removed again unless it is written.
#pragma once

#include <string>

namespace qvclient {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empty when the file can be written; otherwise "cannot write PATH: reason".
    const std::string& problem() const { return problem_; }
    // Writes `text` as the whole file; false with problem() set on failure.
    bool Write(const std::string& text);

private:
    std::string path_;
    std::string problem_;
    bool created_ = false;
};

}  // namespace qvclient

namespace qvclient {

// Empty when files can be made in `folder`; otherwise "cannot write into
// FOLDER: reason".
std::string CannotWriteInto(const std::string& folder);

}  // namespace qvclient
