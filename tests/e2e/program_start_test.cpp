// The whole program on the headless backend: start, input, quit.
#include <gtest/gtest.h>

#include "orvane_run.h"

namespace {

using e2e::RunOrvane;

TEST(Program, StartsRunsItsFramesAndEndsCleanly) {
    const auto run = RunOrvane("", 5);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::vector<std::string> order = {"******* Starting Game Shell *******",
                                            "Going Fullscreen",
                                            "Now Fullscreen",
                                            "Shell initialization complete",
                                            "***** Initializing Game *****",
                                            "Posting WM_CLOSE message.",
                                            "WM_CLOSE message received.",
                                            "GameUninitialize start",
                                            "GameUninitialize end",
                                            "Destroying Window.",
                                            "Main Shell terminating normally"};
    size_t at = 0;
    for (const std::string& line : run.log)
        if (at < order.size() && line.find(order[at]) != std::string::npos)
            ++at;
    EXPECT_EQ(at, order.size()) << "missing or out of order: " << (at < order.size() ? order[at] : "");
    // The earlier line went to the previous log, which the start deleted.
    EXPECT_FALSE(run.Logged("Entering WinMain"));
    // A missing cursor library leaves the system cursor; the start goes on.
    EXPECT_TRUE(run.Logged("Cursors.zkl"));
}

TEST(Program, InputReachesTheRootWindowAsEngineEvents) {
    const auto run = RunOrvane("0 move 100 200\n"
                               "10 click left 16 32\n"
                               "200 click left 300 40\n"
                               "300 click left 300 40\n"
                               "400 keydown ctrl\n"
                               "400 key f\n"
                               "400 keyup ctrl\n"
                               "410 user 0x400 5\n",
                               60);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.TraceHas({"8004 00C80064"}));
    EXPECT_TRUE(run.TraceHas({"8012 00200010", "8004 00200010", "8006 00200010", "800E 00200010", "8004 00200010"}));
    EXPECT_TRUE(run.TraceHas({"8012 0028012C", "8004 0028012C", "8006 0028012C", "800E 0028012C", "8004 0028012C",
                              "8008 0028012C", "8006 0028012C", "8004 0028012C", "8006 0028012C", "800E 0028012C",
                              "8004 0028012C"}));
    // Before the screens of a game exist the game takes every key down, so only the typed
    // character follows as a key press.
    EXPECT_TRUE(run.TraceHas({"8033 0000011C", "8033 40004046", "8022 40004006", "8032 40004046", "8032 0000011C"}));
    EXPECT_TRUE(run.TraceHas({"0400 00000005"}));
}

TEST(Program, MessagesAfterTheQuitAreNotDelivered) {
    // Ten frames take 100 ms of the virtual clock; the second message comes after the quit.
    const auto run = RunOrvane("0 user 0x400 1\n500 user 0x400 2\n", 10);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.TraceHas({"0400 00000001"}));
    EXPECT_FALSE(run.TraceHas({"0400 00000002"}));
    EXPECT_TRUE(run.Logged("Main Shell terminating normally"));
}

TEST(Program, TheCloseButtonTakesTheSameRoad) {
    const auto run = RunOrvane("30 close\n", 1000);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_FALSE(run.Logged("Posting WM_CLOSE message."));
    EXPECT_TRUE(run.Logged("WM_CLOSE message received."));
    EXPECT_TRUE(run.Logged("GameUninitialize end"));
    EXPECT_TRUE(run.Logged("Main Shell terminating normally"));
}

TEST(Program, CommandLineWords) {
    const auto run = RunOrvane("", 2, {"-fast", "MOUSE"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.Logged("Unknown command line parameter: -fast"));
    // MOUSE asks for sprite cursors; without the cursor book the system cursor stays.
    EXPECT_TRUE(run.Logged("Cursor book DefaultCursors16 is not available"));
}

TEST(Program, ABadInputScriptStopsBeforeTheStart) {
    const auto run = RunOrvane("0 fly 1 2\n", 2);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errorOutput.find("input script line 1"), std::string::npos) << run.errorOutput;
    EXPECT_TRUE(run.log.empty());
}

} // namespace

namespace {

TEST(ProgramOnTheRealBackend, OpensItsWindowAndQuitsWhenAsked) {
    if (!e2e::HaveVirtualDisplay())
        GTEST_SKIP() << "no Xvfb";
    const auto run = e2e::RunOrvaneOnVirtualDisplay(30);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    for (const char* line : {"Shell initialization complete", "Posting WM_CLOSE message.", "GameUninitialize end",
                             "Main Shell terminating normally"})
        EXPECT_TRUE(run.Logged(line)) << line;
    EXPECT_FALSE(run.Logged("Failed"));
    // The pointer starts somewhere over the window: its first move arrives in the picture's coordinates.
    for (const std::string& line : run.trace) {
        if (line.rfind("8004 ", 0) != 0)
            continue;
        const uint32_t value = static_cast<uint32_t>(std::stoul(line.substr(5), nullptr, 16));
        EXPECT_LT(value & 0xFFFF, 1024u);
        EXPECT_LT(value >> 16, 768u);
    }
}

} // namespace
