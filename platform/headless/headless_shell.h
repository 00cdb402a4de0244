#pragma once
// The headless backend's shell: input comes from a script of timed events that are released
// into the queue as the virtual clock reaches their time, and each idle step of the message loop
// moves that clock on by one frame. Tests also post events directly.
//
// Script lines: "<milliseconds> <command> <arguments>", '#' starts a comment. Commands:
//   move X Y | down BUTTON X Y | up BUTTON X Y | click BUTTON X Y | wheel X Y DELTA
//   keydown KEY | keyup KEY | key KEY (press and release) | text WORD (each byte typed)
//   activate 0|1 | paint | close | user MESSAGE VALUE
// BUTTON is left, right or middle; KEY is a letter or digit, a number (0x46), or a name
// (escape, enter, space, tab, backspace, ctrl, shift, alt, pause, left, up, right, down, home,
// end, pageup, pagedown, insert, delete, f1 ... f12).
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/shell.h"

namespace platform {

class HeadlessShell final : public Shell {
public:
    static constexpr uint32_t kDefaultFrameMs = 10;

    // The clock is the one the script's times are read on; the caller keeps it.
    explicit HeadlessShell(VirtualClock* clock, uint32_t frameMs = kDefaultFrameMs);

    // Reads a script; false with a message naming the line when a line is not understood.
    bool LoadScript(const std::string& text, std::string* error);
    bool LoadScriptFile(const std::string& path, std::string* error);
    // Script events not yet released.
    size_t QueryPendingScriptEvents() const { return script_.size() - next_; }

    void Idle() override;

protected:
    void Pump() override;
    void WaitForBackend() override;

private:
    bool ParseLine(const std::string& line, std::vector<InputEvent>* out, std::string* error);

    VirtualClock* clock_;
    uint32_t frameMs_;
    std::vector<InputEvent> script_;
    size_t next_ = 0;
    // Keys held by the script so far, for the modifiers of what follows.
    bool ctrl_ = false, shift_ = false;
};

} // namespace platform
