/*
 * Checks ParseCommandLine through a fixed set of three options and once through a list of its own.
 * Parse builds the options anew for each call, runs one line and returns the variables they wrote
 * to. ScopedLog gives the tests the logged messages to compare.
 */
#include "engine/core/cmd_line_option.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

// The starting values differ from those the tests expect after a write, so an untouched field can
// be told from a written one.
struct Parsed {
    uint32_t mouse = 0;
    int32_t number = 99;
    char name[8] = "unset";
    int32_t nameGiven = 0;
};

Parsed Parse(const char* commandLine, uint32_t flags) {
    Parsed parsed;
    CmdLineOption* options = nullptr;
    AddCommandLineOption("MOUSE", &parsed.mouse, 1, 0, CmdLineOption::kSetMask, nullptr, &options);
    AddCommandLineOption("NUM", &parsed.number, 0, 0, CmdLineOption::kLong, nullptr, &options);
    AddCommandLineOption("NAME", parsed.name, 0, sizeof(parsed.name), CmdLineOption::kString, &parsed.nameGiven,
                         &options);
    ParseCommandLine(options, commandLine, flags);
    // The options point into parsed, so they are deleted before it is returned.
    options->DeleteList();
    return parsed;
}

TEST(CommandLine, TheGameTakesBareWordsInAnyCase) {
    ScopedLog log;
    for (const char* line : {"MOUSE", "mouse", "  MoUsE  ", "MOUSEPAD"})
        EXPECT_EQ(Parse(line, kCmdLineNoDash).mouse, 1u) << line;
    EXPECT_TRUE(log.Lines().empty());
    // With kCmdLineNoDash the dash is part of the word, so it matches no name.
    EXPECT_EQ(Parse("-MOUSE", kCmdLineNoDash).mouse, 0u);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Debug Message:  Unknown command line parameter: -MOUSE"});
}

TEST(CommandLine, DashedOptionsAndTheirValues) {
    ScopedLog log;
    Parsed parsed = Parse("-num 42 -name abcdefghij -mouse", 0);
    EXPECT_EQ(parsed.number, 42);
    EXPECT_EQ(parsed.mouse, 1u);
    EXPECT_STREQ(parsed.name, "abcdefg") << "a string at its maximum stays terminated";
    EXPECT_EQ(parsed.nameGiven, 1);
    // The word -5 is then parsed as an option of its own, and number keeps its starting 99.
    EXPECT_EQ(Parse("-num -5", 0).number, 99) << "a value starting with '-' is not read";
    EXPECT_EQ(Parse("MOUSE", 0).mouse, 0u);
    EXPECT_TRUE(log.Contains("Invalid command line parameter (missing '-'): MOUSE"));
}

TEST(CommandLine, EmptyAndUnknownWords) {
    ScopedLog log;
    Parse("", 0);
    Parse("    ", kCmdLineNoDash);
    EXPECT_TRUE(log.Lines().empty());
    Parse("foo bar", kCmdLineNoDash);
    std::vector<std::string> expected = {"Debug Message:  Unknown command line parameter: foo ",
                                         "Debug Message:  Unknown command line parameter: bar"};
    EXPECT_EQ(log.Lines(), expected);
}

TEST(CommandLine, LongValuesFillA32BitTargetAndAnEmptyNameMatchesAnyWord) {
    ScopedLog log;
    // The second field sits directly behind value, so a write wider than 32 bits would show there.
    struct {
        int32_t value = 1;
        int32_t after = 77;
    } target;
    uint32_t any = 0;
    CmdLineOption* options = nullptr;
    // N comes first because the empty name would take every word, -n included.
    AddCommandLineOption("N", &target.value, 0, 0, CmdLineOption::kLong, nullptr, &options);
    AddCommandLineOption("", &any, 4, 0, CmdLineOption::kSetMask, nullptr, &options);
    ParseCommandLine(options, "-n 99999999999 -whatever", 0);
    EXPECT_EQ(target.value, INT32_MAX);
    EXPECT_EQ(target.after, 77) << "the neighbour of the target is left alone";
    EXPECT_EQ(any, 4u);
    EXPECT_FALSE(log.Contains("Unknown command line parameter"));
    options->DeleteList();
}

} // namespace
