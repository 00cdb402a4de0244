#pragma once
// A game played live: the program runs on while the test reads its log and answers what it shows,
// as a player does. On the headless backend the answers go into the input file the program
// follows (ORVANE_INPUT_FOLLOW); on the real window they are xdotool's keys and clicks inside a
// private X server.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "orvane_run.h"
#include "tests/support/temp_dir.h"

namespace e2e {

class LiveGame {
public:
    // The program started in a folder of its own holding the files; check Started().
    static std::unique_ptr<LiveGame> Headless(const FolderFiles& files);
    static std::unique_ptr<LiveGame> OnVirtualWindow(const FolderFiles& files);
    virtual ~LiveGame();

    bool Started() const { return pid_ > 0; }
    // Key names as the headless script's ("escape", "enter", "f4", "y").
    virtual void Key(const std::string& name) = 0;
    virtual void Click(int x, int y) = 0;
    virtual void Type(const std::string& word) = 0;
    // The screen now, written as a PNG file; false when no picture came.
    virtual bool Shot(const std::string& pngPath) = 0;

    bool Alive();
    // The log's complete lines written since the last call.
    std::vector<std::string> NewLines();
    // Every line read so far.
    const std::vector<std::string>& Log() const { return log_; }
    // Waits up to `seconds` for the program to end, then stops it; its exit code (128 + the signal
    // when it was stopped) and what it wrote to its error output.
    int Finish(int seconds);
    const std::string& ErrorOutput() const { return errors_; }
    std::string Folder() const { return dir_.Path().string(); }

protected:
    LiveGame(const FolderFiles& files);
    void Spawn(const std::vector<std::string>& environment);

    testing_support::TempDir dir_;
    pid_t pid_ = 0;

private:
    std::vector<std::string> log_;
    size_t logRead_ = 0;
    std::string logRest_;
    std::string errors_;
    bool ended_ = false;
    int exitCode_ = -1;
};

} // namespace e2e
