// Progress of long runs on stderr, shown only when stderr is a terminal: the
// objects received so far, rewritten in place at most a few times a second,
// and taken off the terminal before any other line is written there.
#pragma once

#include <chrono>
#include <string>

#include "json_text.h"

namespace qvclient {

// Takes the progress line off the terminal, if one is shown.
void ClearProgressLine();

class Progress {
public:
    // Active when stderr is a terminal; `stage` names what is going on.
    explicit Progress(std::string stage);
    ~Progress();
    bool active() const { return active_; }
    // A stage of the run ("opening plant.vxw").
    void Stage(const std::string& text);
    // Counts one recorded data-extraction call.
    void Count(const Json& record);
    // Takes the progress line off the terminal; nothing more is shown.
    void Done();

private:
    void Show(bool force);

    bool active_;
    std::string stage_;
    long blocks_ = 0, streams_ = 0, utilities_ = 0;
    std::chrono::steady_clock::time_point shown_{};
};

}  // namespace qvclient
