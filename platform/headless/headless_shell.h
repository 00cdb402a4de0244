#pragma once
// The headless backend's shell: input comes from a script of timed events that are released
// into the queue as the virtual clock reaches their time, and each idle step of the message loop
// moves that clock on by one frame. Tests also post events directly.
//
// Script lines: "<milliseconds> <command> <arguments>", '#' starts a comment. Commands:
//   move X Y | down BUTTON X Y | up BUTTON X Y | click BUTTON X Y | wheel X Y DELTA
//   keydown KEY | keyup KEY | key KEY (press and release) | text WORD (each byte typed)
//   activate 0|1 | paint | close | user MESSAGE VALUE
//   wait TEXT...  holds the rest of the script until the program's step hook says TEXT has come
//                 (the rest of the line); the times after it count on from that moment
//   again LINES MS TEXT...  a wait that, while it holds, posts the events of the LINES input
//                 lines before it again every MS milliseconds (a player trying again)
//   shot NAME     hands NAME to the program's step hook when its time comes (a screenshot)
// BUTTON is left, right or middle; KEY is a letter or digit, a number (0x46), or a name
// (escape, enter, space, tab, backspace, ctrl, shift, alt, pause, left, up, right, down, home,
// end, pageup, pagedown, insert, delete, f1 ... f12).
//
// A followed script file is read on as another program appends to it (a player that answers what
// the program shows): each complete line is a script line whose time counts from when it is read.
#include <cstdint>
#include <functional>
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
    // Reads the file's lines as they are appended, after the loaded script; a line not understood
    // is reported on standard error and left out.
    void FollowScriptFile(const std::string& path);
    // Script events not yet released.
    size_t QueryPendingScriptEvents() const { return script_.size() - next_; }

    // The program's answers to the script's own steps: whether the text of a wait has come (asked
    // once a step until it has), and a shot to take. Without hooks a wait never ends.
    struct StepHooks {
        std::function<bool(const std::string& text)> waitFor;
        std::function<void(const std::string& name)> shot;
    };
    void SetStepHooks(StepHooks hooks) { hooks_ = std::move(hooks); }
    // The wait the script is held by, or nullptr.
    const std::string* QueryWaitingFor() const;

    void Idle() override;

protected:
    void Pump() override;
    void WaitForBackend() override;

private:
    // A wait or a shot, taken before the input event of index `before`.
    struct Step {
        enum class Kind { Wait, Shot } kind = Kind::Wait;
        uint32_t time = 0;
        size_t before = 0;
        std::string text;
        // A wait that tries again: the input lines before it to post again, every `every` ms.
        int againLines = 0;
        uint32_t every = 0;
        size_t againFrom = 0; // the first event of those lines
    };

    bool ParseLine(const std::string& line, std::vector<InputEvent>* out, std::string* error);
    // True for a wait or a shot line (its text may be empty).
    static bool ParseStep(const std::string& line, Step* step);
    // The time a script time stands for on the clock, after the waits so far.
    uint32_t Due(uint32_t time) const { return time + held_; }
    // Takes the steps due before the next event; false while a wait holds the script.
    bool TakeSteps(uint32_t now);
    // Appends the followed file's new complete lines to the script, timed from now.
    void ReadFollowedLines(uint32_t now);

    VirtualClock* clock_;
    uint32_t frameMs_;
    std::vector<InputEvent> script_;
    size_t next_ = 0;
    std::vector<Step> steps_;
    size_t nextStep_ = 0;
    uint32_t held_ = 0; // how long the waits so far held the script
    // When the held wait posts its lines again next (0: not yet set for this wait).
    uint32_t againAt_ = 0;
    StepHooks hooks_;
    // Keys held by the script so far, for the modifiers of what follows.
    bool ctrl_ = false, shift_ = false;
    // The followed file, how far it has been read, and the unfinished line at its end.
    std::string followPath_;
    uint64_t followRead_ = 0;
    std::string followRest_;
};

} // namespace platform
