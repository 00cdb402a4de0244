// The pace report on the default rule set: the figures of one game, the same text on every run,
// and the options it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/galaxy/galaxy_tool_fixture.h"
#include "tools/galaxy/pace_report.h"

namespace {

class PaceReport : public galaxy_tool_test::GameFolderTest {};

// Recorded once from the tool and checked by hand against the pace the rule set is tuned for: the
// first improvement within 10 turns (the player buys his farms with the treasury he starts with),
// the first technology within 12, the first colony ship within 15, the translator and the first
// talks within 50 (his survey ship explores and meets the Vorlash), the player's empire growing
// (two colonies by turn 150 on this crowded map, his treasury kept near his reserve), every
// habitable star owned by turn 150, and no empire at research 0 for 50 turns. Recorded again when
// the automatic player began to settle, explore and buy, the early warships and starbases became
// cheaper to keep, and the first improvements of the early technologies free to keep; and again when
// the ship mover stopped skipping a ship it had picked as it paused for a frame.
TEST_F(PaceReport, TheDefaultGameOfSize8Seed1KeepsItsRecordedPace) {
    std::string out;
    ASSERT_EQ(RunCommand(galaxy_tool::PaceMain, {"pace", "--size", "8", "--seed", "1"}, &out, nullptr), 0);
    const std::vector<std::string> lines = {
        "pace: size 8, seed 1, 300 turns\n",
        "  home colony in turn 1: production 10, social 3, military 3, research 3, population 1060, approval 100, "
        "quality 20\n",
        "  first improvement: turn 1 (Hydroponic Farms), target 10 met\n",
        "  first technology: turn 8 (Communication Theory), target 12 met\n",
        "  first colony ship: turn 4, target 15 met\n",
        "  the translator (talks with every empire met): turn 19, target 50 met\n",
        "  first contact (his survey ship explores): turn 33 (Vorlash Empire)\n",
        "  first talks (a met empire and the translator): turn 33, target 50 met\n",
        "  turn 150: habitable stars owned 17 of 17 (100%), by the computer empires 13, idle colony ships 3; stars "
        "with planets owned 18 of 53\n",
        "    player: research 10, 18 known, 2 colonies, treasury 296, income 30, expenses 32, colony ships 2, survey "
        "ships 1\n",
        "  longest at research 0 / without a new technology, while some remain: 1:1/21 2:0/121 3:0/71 4:0/30 "
        "5:25/136\n",
    };
    for (const std::string& line : lines)
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    EXPECT_EQ(out.find("missed"), std::string::npos) << out;
}

TEST_F(PaceReport, TwoRunsOfOneSeedPrintTheSameText) {
    std::string first, second;
    const std::vector<std::string> words = {"pace", "--size", "12", "--seed", "3", "--turns", "60"};
    ASSERT_EQ(RunCommand(galaxy_tool::PaceMain, words, &first, nullptr), 0);
    ASSERT_EQ(RunCommand(galaxy_tool::PaceMain, words, &second, nullptr), 0);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("  turn 50: habitable stars owned "), std::string::npos) << first;
}

TEST_F(PaceReport, RefusesWhatItCannotPlay) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    const Case cases[] = {
        {{"pace", "--size", "7"}, "the size must be 4, 5, 8, 12, 16 or 24"},
        {{"pace", "--turns", "0"}, "usage: galaxy pace"},
        {{"pace", "--turns", "-3"}, "usage: galaxy pace"},
        {{"pace", "--colour", "red"}, "usage: galaxy pace"},
        {{"pace", "--seed"}, "usage: galaxy pace"},
        {{"pace", "--intelligence", "8"}, "usage: galaxy pace"},
    };
    for (const Case& c : cases) {
        std::string out, errors;
        EXPECT_EQ(RunCommand(galaxy_tool::PaceMain, c.words, &out, &errors), 2) << c.words.back();
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_TRUE(out.empty()) << out;
    }
}

} // namespace
