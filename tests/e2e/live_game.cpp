/*
 * Runs the game program as a child process in a temporary folder and plays it through one of two
 * drivers, one appending input lines to a followed file, the other running xdotool against a
 * private X server. The base constructor fills the folder first, and each driver's constructor
 * then calls Spawn with its own environment. From there the child's pid and the ended flag decide
 * whether it may still be waited for or killed. Its log is read piecemeal from debug.err while it
 * runs, its error output in one go by Finish.
 */
#include "live_game.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "player_script.h"
#include "virtual_display.h"

extern char** environ;

namespace e2e {

namespace {

// A file that can't be opened reads as empty, so a log can be polled before the program has
// created it.
std::string ReadAll(const std::string& path, size_t from = 0) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(static_cast<std::streamoff>(from));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The answers go into the file the program follows, each line timed from when it is read.
class HeadlessGame final : public LiveGame {
public:
    explicit HeadlessGame(const FolderFiles& files) : LiveGame(files) {
        input_ = dir_.Write("follow.txt", "").string();
        Spawn({"ORVANE_BACKEND=headless", "ORVANE_INPUT_FOLLOW=" + input_,
               // The frame limit only guards against a program the test lost.
               "ORVANE_FRAMES=50000000"});
    }
    // A letter or digit types its character too, as a keyboard does.
    void Key(const std::string& name) override {
        Send("0 key " + name + (name.size() == 1 ? "\n0 text " + name : ""));
    }
    void Click(int x, int y) override {
        const std::string where = std::to_string(x) + " " + std::to_string(y);
        Send("0 move " + where + "\n20 click left " + where);
    }
    void Type(const std::string& word) override { Send("0 text " + word); }
    bool Shot(const std::string& pngPath) override {
        // A new number for each shot keeps the loop below from taking an earlier picture for this
        // one.
        const std::string name = "live_shot_" + std::to_string(++shots_);
        Send("0 shot " + name);
        // The picture is whole once it reads back whole.
        Picture picture;
        // 200 tries 50 ms apart give about ten seconds; the wait stops early once the program has
        // ended.
        for (int i = 0; i < 200 && Alive(); ++i) {
            if (ReadPpm(Folder() + "/" + name + ".ppm", &picture))
                return WritePng(picture, pngPath);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    void Send(const std::string& lines) {
        // Opened and closed on each call, so the lines are flushed to the file by the time Send
        // returns.
        std::ofstream out(input_, std::ios::binary | std::ios::app);
        out << lines << "\n";
    }

    std::string input_;
    int shots_ = 0;
};

// The answers are xdotool's, on a private X server.
class WindowGame final : public LiveGame {
public:
    explicit WindowGame(const FolderFiles& files) : LiveGame(files) {
        // With no display nothing is spawned: pid_ stays 0 and Started() returns false.
        if (server_.Display().empty())
            return;
        Spawn({"ORVANE_BACKEND=sdl", "DISPLAY=" + server_.Display(),
               // The system's X and D-Bus libraries keep memory to the end on purpose.
               "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"});
    }
    void Key(const std::string& name) override { Tool({kXdotool, "key", XdotoolKeyName(name)}); }
    void Click(int x, int y) override {
        Tool({kXdotool, "mousemove", std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Tool({kXdotool, "click", "1"});
    }
    void Type(const std::string& word) override { Tool({kXdotool, "type", "--delay", "40", word}); }
    bool Shot(const std::string& pngPath) override {
        // A grab can fail while the server is busy with the window: it is tried again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (Tool({kImport, "-window", "root", pngPath}))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return false;
    }

private:
    bool Tool(const std::vector<std::string>& words) { return RunTool(words, server_.Display()) == 0; }

    // Built before the constructor body asks for its display, and destroyed before the base
    // destructor kills a program still running.
    VirtualServer server_;
};

} // namespace

std::unique_ptr<LiveGame> LiveGame::Headless(const FolderFiles& files) {
    return std::make_unique<HeadlessGame>(files);
}

std::unique_ptr<LiveGame> LiveGame::OnVirtualWindow(const FolderFiles& files) {
    return std::make_unique<WindowGame>(files);
}

LiveGame::LiveGame(const FolderFiles& files) {
    for (const auto& [path, contents] : files)
        dir_.Write(path, contents);
}

// A program Alive() or Finish() has already reaped is left alone, since its pid may belong to
// another process by now. dir_ is destroyed after this body, so the child is gone first.
LiveGame::~LiveGame() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void LiveGame::Spawn(const std::vector<std::string>& environment) {
    // What the run sets replaces what it inherits: with a name twice the program would read the
    // first, the inherited one (test.sh's leak check over the window run's switch-off).
    const auto setHere = [&environment](const std::string& entry) {
        // The name keeps its '=', so "DISPLAY=:0" gives "DISPLAY=" and can't match a longer name.
        // An entry without '=' gives an empty name, which matches the first own entry, and is
        // dropped.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& own : environment)
            if (own.rfind(name, 0) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited ORVANE_ settings and DISPLAY are dropped even when the run sets none, so the
        // caller's shell can't steer the game.
        if (entry.rfind("ORVANE_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 && !setHere(entry))
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    // These pointers lead into env's strings, so env must not change from here until the spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ORVANE_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errorPath = Folder() + "/stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string folder = Folder();
    // Actions run in the order added, before the program is executed: a relative program path
    // would be looked up in the game folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The pid is unspecified after a failed spawn, so it is set back to 0, which the other methods
    // take as no program.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data()) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
}

bool LiveGame::Alive() {
    if (pid_ <= 0 || ended_)
        return false;
    int status = 0;
    // Zero means still running. Any other result ends the waiting for good, as a child can be
    // reaped only once.
    if (waitpid(pid_, &status, WNOHANG) == 0)
        return true;
    ended_ = true;
    // A signal's death is told as a shell does: SIGSEGV, 11, gives 139.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

// logRead_ counts the bytes taken so far and logRest_ holds an unfinished line. Reading "ab\r\ncd"
// returns "ab" and keeps "cd"; when "e\n" follows, the next call returns "cde".
std::vector<std::string> LiveGame::NewLines() {
    const std::string text = ReadAll(Folder() + "/debug.err", logRead_);
    logRead_ += text.size();
    logRest_ += text;
    std::vector<std::string> lines;
    for (size_t end; (end = logRest_.find('\n')) != std::string::npos;) {
        std::string line = logRest_.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        log_.push_back(std::move(line));
        logRest_.erase(0, end + 1);
    }
    return lines;
}

// Returns -1 when the program was never started, and 137 (128 + 9) when it had to be killed.
int LiveGame::Finish(int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (Alive() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Alive()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        exitCode_ = 128 + SIGKILL;
    }
    // Read once more after the end, so that the last complete lines reach Log(); a final line
    // without a newline stays out.
    NewLines();
    errors_ = ReadAll(Folder() + "/stderr.txt");
    return exitCode_;
}

} // namespace e2e
