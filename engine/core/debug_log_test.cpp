/*
 * Checks the log by calling its entry points and reading the written lines back through ScopedLog.
 * The cases cover exact wording, cutting, whole lines under eight threads, a log deleted between
 * two messages, and the crash report with its test.ser copy. The last case also changes the
 * process's current folder, because test.ser is opened by a bare relative name.
 */
#include "engine/core/debug_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

TEST(DebugLog, EachEntryPointWritesItsLine) {
    ScopedLog log;
    DebugMessage("x");
    EXPECT_STREQ(DebugError("y"), "y");
    RawDebugMessage("");
    RawDebugMessage("");
    _AssertMsg("file.cpp", 12);
    _RunMark("file.cpp", 13);
    std::vector<std::string> expected = {
        "Debug Message:  x",
        "*DEBUG ERROR: *** y ***",
        "",
        "",
        "ASSERT ERROR in file file.cpp at line 12.",
        "Run mark in file file.cpp at line 13.",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(DebugLog, LongLinesAreCutToTheirBuffers) {
    ScopedLog log;
    DebugMessage(std::string(600, 'a').c_str());
    _AssertMsg(std::string(100, 'f').c_str(), 1);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // One less than the 256 and 80 byte buffers, the difference being the terminator.
    EXPECT_EQ(lines[0].size(), 255u);
    EXPECT_EQ(lines[1].size(), 79u);
}

TEST(DebugLog, LinesFromManyThreadsStayWhole) {
    ScopedLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                DebugMessageF("thread %d line %d %s", t, i, std::string(100, char('a' + t)).c_str());
        });
    }
    for (auto& thread : threads)
        thread.join();
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1600u);
    std::set<std::string> distinct(lines.begin(), lines.end());
    // Each pair of thread and line number is logged once, so 8 times 200 distinct lines means none
    // was lost or doubled.
    EXPECT_EQ(distinct.size(), 1600u);
    for (const auto& line : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "Debug Message:  thread %d line %d", &t, &i), 2) << line;
        // The tail must be the letter of the thread named at the front, such as 'c' for thread 2;
        // a line spliced from two threads would fail here.
        EXPECT_EQ(line.substr(line.size() - 100), std::string(100, char('a' + t)));
    }
}

TEST(DebugLog, AFileDeletedWhileRunningIsMadeAgain) {
    ScopedLog log;
    DebugMessage("before");
    std::filesystem::remove(QueryDebugLogPath());
    DebugMessage("after");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Debug Message:  after"});
}

TEST(DebugLog, SaveStateAppendsToTheReportAndRewritesTestSer) {
    ScopedLog log;
    TempDir dir;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    DebugMessage("logged");
    const std::string report = (dir.Path() / "crash.txt").string();
    EXPECT_EQ(WINAPIQMSSaveState(report.c_str(), nullptr), 1);
    EXPECT_EQ(WINAPIQMSSaveState(report.c_str(), nullptr), 1);
    std::string text = dir.Read("crash.txt");
    std::string serial = dir.Read("test.ser");
    // The old folder comes back before the checks, since a failing ASSERT leaves the function at
    // once.
    std::filesystem::current_path(previous);

    size_t first = text.find("Debug.err info follows\nTimestamp: ");
    ASSERT_NE(first, std::string::npos);
    // The second header shows that the second call appended to the report.
    EXPECT_NE(text.find("Debug.err info follows", first + 1), std::string::npos);
    EXPECT_EQ(serial.rfind("Timestamp: ", 0), 0u);
    EXPECT_EQ(serial.find("Debug.err"), std::string::npos);
    EXPECT_NE(serial.find("Debug Message:  logged"), std::string::npos);
}

} // namespace
