/*
 * Collects a player's steps in one list and plays it in one of two ways: as timed input lines for
 * the headless backend, or live through xdotool on the program in a virtual X server. The building
 * methods return the script, so calls chain. Both plays use the same gaps inside a click and the
 * same rule for which steps a repeated wait does again, so a change to one belongs in the other.
 * After a headless run the waits are checked from its error output; the window play follows the
 * log file as it grows and stops at the first failure.
 */
#include "player_script.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_dir.h"
#include "virtual_display.h"
#include "virtual_server.h"

// POSIX leaves this declaration to the program; the window play copies the list for the child
// process.
extern char** environ;

namespace e2e {

// A negative pause counts as 0, and pauses asked for earlier are spent on this one step.
// Pause(200), Pause(300) and Click(10, 20) store a click with 500 + 300 = 800 ms, and the step
// after it has only its own pause.
PlayerScript& PlayerScript::Add(Kind kind, int pause, int x, int y, std::string text) {
    steps_.push_back({kind, (pause < 0 ? 0 : pause) + pendingPause_, x, y, std::move(text)});
    pendingPause_ = 0;
    return *this;
}

PlayerScript& PlayerScript::Click(int x, int y, int pause) {
    return Add(Kind::Click, pause, x, y);
}

PlayerScript& PlayerScript::DoubleClick(int x, int y, int pause) {
    return Add(Kind::DoubleClick, pause, x, y);
}

PlayerScript& PlayerScript::RightClick(int x, int y, int pause) {
    return Add(Kind::RightClick, pause, x, y);
}

PlayerScript& PlayerScript::Move(int x, int y, int pause) {
    return Add(Kind::Move, pause, x, y);
}

PlayerScript& PlayerScript::Press(int x, int y, int pause) {
    return Add(Kind::Press, pause, x, y);
}

PlayerScript& PlayerScript::Release(int x, int y, int pause) {
    return Add(Kind::Release, pause, x, y);
}

PlayerScript& PlayerScript::Key(const std::string& name, int pause) {
    return Add(Kind::Key, pause, 0, 0, name);
}

PlayerScript& PlayerScript::Hold(const std::string& name, int pause) {
    return Add(Kind::Hold, pause, 0, 0, name);
}

PlayerScript& PlayerScript::LetGo(const std::string& name, int pause) {
    return Add(Kind::LetGo, pause, 0, 0, name);
}

PlayerScript& PlayerScript::Type(const std::string& word, int pause) {
    return Add(Kind::Text, pause, 0, 0, word);
}

// Only spaces are cut, and a text of nothing but spaces becomes empty. " Ship list: " is stored as
// "Ship list:", the form FirstWaitMissed compares.
PlayerScript& PlayerScript::Wait(const std::string& logText, int pause) {
    // The headless script trims a step's text, so the waits compare trimmed.
    const size_t first = logText.find_first_not_of(' '), last = logText.find_last_not_of(' ');
    return Add(Kind::Wait, pause, 0, 0, first == std::string::npos ? "" : logText.substr(first, last - first + 1));
}

PlayerScript& PlayerScript::WaitTryingAgain(const std::string& logText, int steps, int everyMs) {
    // Counted before the wait is added, so the wait is not among the steps to do again. Both plays
    // subtract this count from an unsigned position: asking for 5 steps after only 3 gives 3, so
    // the subtraction ends at 0 instead of wrapping round.
    const int again = steps < 0 ? 0 : std::min(steps, static_cast<int>(steps_.size()));
    Wait(logText);
    steps_.back().again = again;
    steps_.back().every = everyMs < 100 ? 100 : everyMs;
    return *this;
}

PlayerScript& PlayerScript::Shot(const std::string& name, int pause) {
    return Add(Kind::Shot, pause, 0, 0, name);
}

PlayerScript& PlayerScript::Pause(int ms) {
    pendingPause_ += ms < 0 ? 0 : ms;
    return *this;
}

// A wait's repeat count reaches backwards from the wait itself, so it still means the same steps
// in the longer list.
PlayerScript& PlayerScript::Append(const PlayerScript& more) {
    for (const Step& step : more.steps_)
        steps_.push_back(step);
    return *this;
}

std::vector<std::string> PlayerScript::WaitTexts() const {
    std::vector<std::string> texts;
    for (const Step& step : steps_)
        if (step.kind == Kind::Wait)
            texts.push_back(step.text);
    return texts;
}

std::vector<std::string> PlayerScript::ShotNames() const {
    std::vector<std::string> names;
    for (const Step& step : steps_)
        if (step.kind == Kind::Shot)
            names.push_back(step.text);
    return names;
}

// Pauses are relative but the lines carry running times, so `at` moves on with each pause and with
// the gaps inside a step. Click(10, 20) as the first step gives "300 move 10 20" and "320 click
// left 10 20"; a Key after it with its pause of 200 comes at 520, counted from the button and not
// from the move.
std::string PlayerScript::HeadlessScript() const {
    std::string out;
    long at = 0;
    // The input lines each step gave, for a wait that does the steps before it again.
    std::vector<int> inputLines;
    int lines = 0;
    auto line = [&](long time, const std::string& command) {
        out += std::to_string(time) + " " + command + "\n";
        ++lines;
    };
    for (const Step& step : steps_) {
        lines = 0;
        at += step.pause;
        const std::string where = std::to_string(step.x) + " " + std::to_string(step.y);
        switch (step.kind) {
        case Kind::Move:
            line(at, "move " + where);
            break;
        case Kind::Click:
        case Kind::RightClick:
            line(at, "move " + where);
            at += 20;
            line(at, std::string("click ") + (step.kind == Kind::Click ? "left " : "right ") + where);
            break;
        case Kind::DoubleClick:
            line(at, "move " + where);
            at += 20;
            line(at, "click left " + where);
            at += 100;
            line(at, "click left " + where);
            break;
        case Kind::Press:
        case Kind::Release:
            line(at, "move " + where);
            at += 20;
            line(at, std::string(step.kind == Kind::Press ? "down" : "up") + " left " + where);
            break;
        case Kind::Key:
            line(at, "key " + step.text);
            break;
        case Kind::Hold:
        case Kind::LetGo:
            line(at, std::string(step.kind == Kind::Hold ? "keydown " : "keyup ") + step.text);
            break;
        case Kind::Text:
            line(at, "text " + step.text);
            break;
        case Kind::Wait: {
            int again = 0;
            // The step's count is in steps but the command takes a number of lines, so the lines
            // of those steps are added up. After a Click (2 lines) and a Key (1 line), a wait
            // repeating 2 steps every 500 ms starts with "again 3 500".
            for (size_t k = inputLines.size() - static_cast<size_t>(step.again); k < inputLines.size(); ++k)
                again += inputLines[k];
            if (again > 0) {
                line(at, "again " + std::to_string(again) + " " + std::to_string(step.every) + " " + step.text);
            } else {
                line(at, "wait " + step.text);
            }
            // A wait is no input, so a later wait that reaches back over it leaves its line out of
            // the sum; shots are treated the same way. The entry of 0 is still stored, to keep
            // these positions equal to those in the step list.
            lines = 0;
            break;
        }
        case Kind::Shot:
            line(at, "shot " + step.text);
            lines = 0;
            break;
        }
        inputLines.push_back(lines);
    }
    return out;
}

std::vector<std::string> WaitsSeen(const RunResult& run) {
    std::vector<std::string> seen;
    const std::string mark = "orvane: the script saw \"";
    std::istringstream in(run.errorOutput);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(mark, 0) != 0)
            continue;
        const size_t end = line.rfind("\" at ");
        // The mark ends in a quote, so the closing pattern can match on that very quote; end is
        // then mark.size() - 1 and the length would wrap round. An empty text has end equal to
        // mark.size() and is kept.
        if (end != std::string::npos && end >= mark.size())
            seen.push_back(line.substr(mark.size(), end - mark.size()));
    }
    return seen;
}

// Compares by position: with A, B, A wanted and A, B seen, the answer is the second A. Entries
// seen after the last wanted one are ignored.
std::string FirstWaitMissed(const PlayerScript& script, const RunResult& run) {
    const std::vector<std::string> wanted = script.WaitTexts();
    const std::vector<std::string> seen = WaitsSeen(run);
    for (size_t i = 0; i < wanted.size(); ++i)
        if (i >= seen.size() || seen[i] != wanted[i])
            return wanted[i];
    return {};
}

namespace {

bool Executable(const char* path) {
    return access(path, X_OK) == 0;
}

// Follows the log on disk as the program writes it, as the headless backend's waits do.
class LogFollower {
public:
    explicit LogFollower(std::string path) : path_(std::move(path)) {}

    // Reads the whole file on each call and searches from behind the last matched line, so a hit
    // uses up its line and two waits for the same text need two lines. A log that does not exist
    // yet reads as empty.
    bool Seen(const std::string& text) {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string log = all.str();
        if (log.size() < from_)
            from_ = 0; // the program started its log anew
        const size_t at = log.find(text, from_);
        if (at == std::string::npos)
            return false;
        const size_t end = log.find('\n', at);
        // In "ab\ncd\n" a hit on "c" at 3 finds the line end at 5 and continues from 6. If the
        // line has no end yet, whatever is added to it later can still match.
        from_ = end == std::string::npos ? log.size() : end + 1;
        return true;
    }

private:
    std::string path_;
    size_t from_ = 0;
};

} // namespace

// The low 24 bits of a pixel are written as red, green and blue, so 0xFF102030 gives the bytes
// 0x10, 0x20 and 0x30. The PPM is removed whether or not convert succeeded.
bool WritePng(const Picture& picture, const std::string& path) {
    const std::string ppm = path + ".ppm";
    std::FILE* out = std::fopen(ppm.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "P6\n%u %u\n255\n", picture.width, picture.height);
    for (uint32_t pixel : picture.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    // Closing writes out the buffered bytes, so convert finds the whole picture.
    std::fclose(out);
    const int result = RunTool({kConvert, ppm, path}, "");
    std::remove(ppm.c_str());
    return result == 0;
}

bool HaveWindowTools() {
    return VirtualServer::Installed() && Executable(kXdotool) && Executable(kImport);
}

// A failing step ends only the playing: the exit code, log and error output are still gathered,
// and the first reason in run.failure is kept. Only a server or program that did not start returns
// early, with `ran` still false.
WindowRun PlayOnVirtualWindow(const PlayerScript& script, const FolderFiles& files, const std::string& shotFolder,
                              const std::string& name, int waitSeconds) {
    WindowRun run;
    VirtualServer server;
    if (server.Display().empty()) {
        run.failure = "the virtual X server did not start";
        return run;
    }
    testing_support::TempDir dir;
    const std::string folder = dir.Path().string();
    for (const auto& [path, contents] : files)
        dir.Write(path, contents);
    std::filesystem::create_directories(shotFolder);

    std::vector<std::string> env;
    // Inherited entries of these names are dropped, so the values added below do not compete with
    // ones from the test's own environment.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ORVANE_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("ORVANE_BACKEND=sdl");
    env.push_back("DISPLAY=" + server.Display());
    // The system's X and D-Bus libraries keep memory to the end on purpose.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // As on the headless backend, the game's opening report is left out of the scripted play.
    env.push_back("ORVANE_OPENING_REPORT=0");
    // The headless backend's clock starts the random numbers at 10000: the window run starts them
    // there too, so the script meets the galaxy it was written for, not one a first contact
    // greets with a message before the first order.
    env.push_back("ORVANE_RANDOM_SEED=10000");
    // These pointers lead into the strings of env, so env must not change between here and the
    // spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ORVANE_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errorPath = folder + "/stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This changes the folder in the child only; the test process keeps its own, so a relative
    // shotFolder still resolves from there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        run.failure = "the program did not start";
        return run;
    }
    run.ran = true;

    LogFollower log(folder + "/debug.err");
    const std::string display = server.Display();
    auto xdotool = [&](std::vector<std::string> words) {
        words.insert(words.begin(), kXdotool);
        return RunTool(words, display) == 0;
    };
    auto alive = [&] { return waitpid(pid, nullptr, WNOHANG) == 0; };
    // When each step was done, kept beside the shots: on the wall clock the game's pace varies.
    const auto start = std::chrono::steady_clock::now();
    std::ofstream timeline(shotFolder + "/" + name + ".steps.txt");
    // Pointer steps have no text and are noted by their coordinates. Flushing each line keeps the
    // timeline readable up to the last step if the test itself is stopped.
    auto note = [&](const PlayerScript::Step& step, const char* what) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        timeline << ms.count() << " ms: " << what << " " << step.text;
        if (step.text.empty())
            timeline << step.x << "," << step.y;
        timeline << "\n" << std::flush;
    };
    // Indexed by the value of Kind, so the order must follow the enum: Release is 9, and so is
    // "release" here.
    static const char* const kKindNames[] = {"move", "click", "double click", "right click", "key",  "text",
                                             "wait", "shot",  "press",        "release",     "hold", "let go"};
    // One input step after its pause; false when a tool failed.
    auto input = [&](const PlayerScript::Step& step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step.pause));
        note(step, kKindNames[static_cast<int>(step.kind)]);
        const std::string x = std::to_string(step.x), y = std::to_string(step.y);
        switch (step.kind) {
        case PlayerScript::Kind::Move:
            return xdotool({"mousemove", x, y});
        case PlayerScript::Kind::Click:
        case PlayerScript::Kind::RightClick:
            // The comma expression sleeps and yields true, so the button follows only a successful
            // move, after the same 20 ms as in HeadlessScript. X numbers the left button 1 and the
            // right one 3.
            return xdotool({"mousemove", x, y}) && (std::this_thread::sleep_for(std::chrono::milliseconds(20)), true) &&
                   xdotool({"click", step.kind == PlayerScript::Kind::Click ? "1" : "3"});
        case PlayerScript::Kind::DoubleClick:
            return xdotool({"mousemove", x, y}) && xdotool({"click", "--repeat", "2", "--delay", "100", "1"});
        case PlayerScript::Kind::Press:
        case PlayerScript::Kind::Release:
            return xdotool({"mousemove", x, y}) && (std::this_thread::sleep_for(std::chrono::milliseconds(20)), true) &&
                   xdotool({step.kind == PlayerScript::Kind::Press ? "mousedown" : "mouseup", "1"});
        case PlayerScript::Kind::Key:
            return xdotool({"key", XdotoolKeyName(step.text)});
        case PlayerScript::Kind::Text:
            return xdotool({"type", "--delay", "40", step.text});
        case PlayerScript::Kind::Hold:
        case PlayerScript::Kind::LetGo:
            return xdotool({step.kind == PlayerScript::Kind::Hold ? "keydown" : "keyup", XdotoolKeyName(step.text)});
        // Reached when a repeated stretch contains a wait or a shot: its pause passes, but nothing
        // is looked for or grabbed, matching the 0 lines it counts in the headless script.
        default:
            return true;
        }
    };
    const std::vector<PlayerScript::Step>& steps = script.Steps();
    for (size_t i = 0; i < steps.size() && run.failure.empty(); ++i) {
        const PlayerScript::Step& step = steps[i];
        bool done = true;
        switch (step.kind) {
        case PlayerScript::Kind::Wait: {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.pause));
            const auto now = std::chrono::steady_clock::now();
            const auto until = now + std::chrono::seconds(waitSeconds);
            auto again = now + std::chrono::milliseconds(step.every);
            // The log is looked at before the time limit and the process, so a line written just
            // before the program ended still answers the wait.
            while (done && !log.Seen(step.text)) {
                if (std::chrono::steady_clock::now() > until || !alive()) {
                    run.failure = "the wait for \"" + step.text + "\" was not answered";
                    // What the screen showed instead, for the reader of the failure.
                    RunTool({kImport, "-window", "root", shotFolder + "/" + name + ".wait_missed.png"}, display);
                    break;
                }
                if (step.again > 0 && std::chrono::steady_clock::now() > again) {
                    // For a wait at position 5 with a count of 2 this does steps 3 and 4 again,
                    // each with its own pause.
                    for (size_t k = i - static_cast<size_t>(step.again); k < i && done; ++k)
                        done = input(steps[k]);
                    again = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.every);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (run.failure.empty())
                note(step, "saw");
            break;
        }
        case PlayerScript::Kind::Shot: {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.pause));
            note(step, "shot");
            // A grab can fail while the server is busy with the window, and on a loaded machine
            // the screen the log announced may not be painted yet (a blank picture compresses to
            // a few hundred bytes): either is tried again for a while.
            const std::string path = shotFolder + "/" + step.text + ".png";
            constexpr std::uintmax_t kBlankPictureBytes = 10000;
            int code = -1;
            // Twenty tries with 500 ms between them allow 9.5 seconds besides the grabs
            // themselves. The exit code of the last try decides, so a picture that stays small is
            // still kept.
            for (int attempt = 0; attempt < 20; ++attempt) {
                if (attempt > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                code = RunTool({kImport, "-window", "root", path}, display);
                std::error_code error;
                if (code == 0 && std::filesystem::file_size(path, error) > kBlankPictureBytes)
                    break;
            }
            done = code == 0;
            if (done)
                run.shots.push_back(path);
            else
                run.failure = "import failed with " + std::to_string(code) + " at the shot " + step.text;
            break;
        }
        default:
            done = input(step);
            break;
        }
        if (!done && run.failure.empty())
            run.failure = "xdotool failed at a step of kind " + std::to_string(int(step.kind));
    }
    // The script ends with the program quitting; give it time, then stop it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A 0 means the child is still running, so the signal goes to our own process. The second
    // waitpid blocks until the program is gone and fills in status.
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        if (run.failure.empty())
            run.failure = "the program did not end";
    }
    // Follows the shell's convention for signals: a program ended by SIGKILL, number 9, is
    // reported as 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(folder + "/debug.err");
    for (std::string line; std::getline(in, line);)
        run.log.push_back(line);
    // The program's log and error output are kept beside the shots, for reading with them.
    std::error_code ignored;
    // Copy errors go into `ignored`, so a log that was never written does not throw here.
    std::filesystem::copy_file(folder + "/debug.err", shotFolder + "/" + name + ".debug.err",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    std::filesystem::copy_file(errorPath, shotFolder + "/" + name + ".stderr.txt",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    std::ifstream errors(errorPath);
    std::ostringstream errorText;
    errorText << errors.rdbuf();
    ExpectNoSanitizerReport(errorText.str(), "orvane");
    return run;
}

} // namespace e2e
