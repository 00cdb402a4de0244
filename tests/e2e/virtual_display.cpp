/*
 * Spawns a tool against a chosen X display, blocking until it ends, and separately turns script
 * key names into X keysym names; the two functions share no state.
 */
#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace e2e {

int RunTool(const std::vector<std::string>& arguments, const std::string& display) {
    std::vector<std::string> env;
    // An inherited DISPLAY is left out, so the block holds just the one added below.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.push_back(*e);
    env.push_back("DISPLAY=" + display);
    // These point into the strings of env and args, so neither may change before the spawn.
    std::vector<char*> envp, argv;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] has to be a path.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string XdotoolKeyName(const std::string& name) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"escape", "Escape"},       {"enter", "Return"},  {"space", "space"},   {"tab", "Tab"},
        {"backspace", "BackSpace"}, {"left", "Left"},     {"right", "Right"},   {"up", "Up"},
        {"down", "Down"},           {"home", "Home"},     {"end", "End"},       {"pageup", "Prior"},
        {"pagedown", "Next"},       {"delete", "Delete"}, {"insert", "Insert"}, {"pause", "Pause"},
        {"shift", "Shift_L"},       {"ctrl", "Control_L"},
    };
    for (const auto& [headless, x] : kNames)
        if (name == headless)
            return x;
    // "f5" becomes "F5"; a lone "f" is the letter and passes through unchanged.
    if (name.size() >= 2 && (name[0] == 'f' || name[0] == 'F'))
        return "F" + name.substr(1);
    return name;
}

} // namespace e2e
