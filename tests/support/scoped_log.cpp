/*
 * Points the debug log at a file in a temporary folder and reads that file afresh for each query,
 * so Lines and Contains, both built on Text, see what has reached it by then.
 */
#include "tests/support/scoped_log.h"

#include <fstream>
#include <sstream>

#include "engine/core/debug_log.h"

namespace testing_support {

ScopedLog::ScopedLog() : path_((dir_.Path() / "debug.err").string()) {
    SetDebugLogPath(path_.c_str());
}

// This body runs before dir_ is destroyed, so the log path is reset before the folder goes.
ScopedLog::~ScopedLog() {
    SetDebugLogPath(nullptr);
}

std::string ScopedLog::Text() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ScopedLog::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Text());
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool ScopedLog::Contains(const std::string& text) const {
    return Text().find(text) != std::string::npos;
}

void ScopedLog::Clear() const {
    std::ofstream(path_, std::ios::trunc);
}

} // namespace testing_support
