#pragma once
// Runs the orvane program on the headless backend in a folder of its own and collects what it
// left behind: its exit code, its "debug.err", its event trace and its error output.
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> log;   // lines of debug.err
    std::vector<std::string> trace; // "CODE VALUE" lines
    std::string errorOutput;

    bool Logged(const std::string& text) const;
    // True when the lines appear in the trace in this order, one right after the other.
    bool TraceHas(const std::vector<std::string>& run) const;
};

RunResult RunOrvane(const std::string& script, int frames, const std::vector<std::string>& arguments = {});
// The same on the real backend, inside a virtual X display (xvfb-run); false when there is none.
bool HaveVirtualDisplay();
RunResult RunOrvaneOnVirtualDisplay(int frames);

} // namespace e2e
