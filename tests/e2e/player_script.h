#pragma once
// A scripted player for whole-program tests: what a player does (points and clicks, presses keys,
// types words, pauses), what he waits to see (a line of "debug.err") and the screenshots to take,
// as one list of steps. The same list plays on the headless backend, as its input script, and on
// the real window inside a virtual X server, through xdotool.
#include <cstdint>
#include <string>
#include <vector>

#include "orvane_run.h"

namespace e2e {

class PlayerScript {
public:
    enum class Kind { Move, Click, DoubleClick, RightClick, Key, Text, Wait, Shot, Press, Release, Hold, LetGo };
    struct Step {
        Kind kind = Kind::Move;
        // Milliseconds after the step before: on the headless clock, or on the wall clock.
        int pause = 0;
        int x = 0, y = 0;
        // Key: a key name of the headless script; Text: the word; Wait: the log text; Shot: a name.
        std::string text;
        // Wait: the steps just before it done again every `every` ms while the text has not come.
        int again = 0, every = 0;
    };

    // The pointer moves onto the point first, as a player's hand does.
    PlayerScript& Click(int x, int y, int pause = 300);
    PlayerScript& DoubleClick(int x, int y, int pause = 300);
    PlayerScript& RightClick(int x, int y, int pause = 300);
    PlayerScript& Move(int x, int y, int pause = 100);
    // The left button goes down, or comes up, at the point (the pointer moved there first): a drag
    // is a press, moves and a release.
    PlayerScript& Press(int x, int y, int pause = 100);
    PlayerScript& Release(int x, int y, int pause = 100);
    PlayerScript& Key(const std::string& name, int pause = 200);
    // A key held down (Shift, Ctrl) while the steps after it are done, until it is let go.
    PlayerScript& Hold(const std::string& name, int pause = 100);
    PlayerScript& LetGo(const std::string& name, int pause = 100);
    PlayerScript& Type(const std::string& word, int pause = 200);
    // Holds the script until a line after the last wait's holds the text.
    PlayerScript& Wait(const std::string& logText, int pause = 0);
    // The same, where what the player did last may have come too early for the game: the last
    // `steps` steps are done again every `everyMs` while the text has not come, as a player tries
    // again (a message that came in the meantime closed, the turn asked for once more).
    PlayerScript& WaitTryingAgain(const std::string& logText, int steps, int everyMs);
    PlayerScript& Shot(const std::string& name, int pause = 100);
    // Adds to the next step's pause.
    PlayerScript& Pause(int ms);
    PlayerScript& Append(const PlayerScript& more);

    const std::vector<Step>& Steps() const { return steps_; }
    std::vector<std::string> WaitTexts() const;
    std::vector<std::string> ShotNames() const;
    // The script in the headless backend's input format.
    std::string HeadlessScript() const;

private:
    PlayerScript& Add(Kind kind, int pause, int x, int y, std::string text = {});

    std::vector<Step> steps_;
    // A pause asked for, added to the next step's.
    int pendingPause_ = 0;
};

// The waits a headless run's standard error says it saw, in order.
std::vector<std::string> WaitsSeen(const RunResult& run);
// The first wait of the script that the run did not see (empty when it saw every one).
std::string FirstWaitMissed(const PlayerScript& script, const RunResult& run);

// Writes a picture as PNG (through ImageMagick's convert, from a PPM beside it); false on failure.
bool WritePng(const Picture& picture, const std::string& path);

// The script played on the real window: the program on the SDL backend inside a private Xvfb
// server, xdotool's pointer and keys, ImageMagick's `import` for the shots (PNG files in
// `shotFolder`, named after the shots). Beside them go the run's "NAME.debug.err" (the program's
// log), "NAME.stderr.txt", "NAME.steps.txt" (when each step was done) and, when a wait was not
// answered, "NAME.wait_missed.png" (the screen then).
struct WindowRun {
    bool ran = false;    // the server, the program and the tools were there
    std::string failure; // why the run stopped early (a wait not seen in time, a tool failing)
    int exitCode = -1;
    std::vector<std::string> log;
    std::vector<std::string> shots; // paths of the PNG files taken
};
bool HaveWindowTools();
WindowRun PlayOnVirtualWindow(const PlayerScript& script, const FolderFiles& files, const std::string& shotFolder,
                              const std::string& name, int waitSeconds = 120);

} // namespace e2e
