// The battle mode over the default data set's rules: a fleet battle traced the same way on every
// run with its losses matching the tallies, a fight over a star, and refused arguments.
#include "tools/galaxy/battle_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

class GalaxyBattle : public galaxy_tool_test::GameFolderTest {
protected:
    int Run(std::vector<std::string> words, std::string* out, std::string* errors = nullptr) {
        // The mode's word goes in front because BattleMain skips it when it reads its options. The
        // list is taken by value, so a test can pass the same one twice.
        words.insert(words.begin(), "battle");
        return RunCommand(galaxy_tool::BattleMain, std::move(words), out, errors);
    }

    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(GalaxyBattle, AFleetBattleIsTracedTheSameWayOnEveryRun) {
    // Each side has more than one ship, so both are joined into fleets and the fleet battle is
    // what gets traced.
    const std::vector<std::string> words = {
        "--seed", "3", "--attackers", "1:Destroyer,Corvette,Corvette", "--defenders", "2:Frigate,Frigate"};
    std::string first, second;
    ASSERT_EQ(Run(words, &first), 0);
    ASSERT_EQ(Run(words, &second), 0);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("fleet battle: 3 attackers, 2 defenders"), std::string::npos) << first;
    EXPECT_NE(first.find("  round 1: "), std::string::npos);
    // Every loss is printed once, and the tallies count them.
    const int lost = Count(first, ", destroyed\n");
    // Without a loss the comparisons below would hold as 0 = 0 and prove nothing. The newline in
    // ", destroyed\n" keeps the tally's "enemy ships destroyed" out of the count.
    EXPECT_GT(lost, 0) << first;
    // The leading newline matches the trace's own loss lines and not "own ships lost" in the
    // tallies.
    EXPECT_EQ(Count(first, "\nlost "), lost);
    const size_t at1 = first.find("civilization 1: enemy ships destroyed ");
    const size_t at2 = first.find("civilization 2: enemy ships destroyed ");
    // The offsets are used as pointers into the text below, so a missing tally has to stop the
    // test here.
    ASSERT_NE(at1, std::string::npos);
    ASSERT_NE(at2, std::string::npos);
    int destroyed1 = 0, lost1 = 0, destroyed2 = 0, lost2 = 0;
    std::sscanf(first.c_str() + at1, "civilization 1: enemy ships destroyed %d, own ships lost %d", &destroyed1,
                &lost1);
    std::sscanf(first.c_str() + at2, "civilization 2: enemy ships destroyed %d, own ships lost %d", &destroyed2,
                &lost2);
    // One side's kills are the other's losses: if 2 Frigates and 1 Corvette fell, the tallies read
    // 2 and 1 for civilization 1, 1 and 2 for civilization 2, and 3 ships are marked destroyed.
    EXPECT_EQ(destroyed1, lost2);
    EXPECT_EQ(destroyed2, lost1);
    EXPECT_EQ(lost1 + lost2, lost);

    std::string other;
    ASSERT_EQ(Run({"--seed", "4", "--attackers", "1:Destroyer,Corvette,Corvette", "--defenders", "2:Frigate,Frigate"},
                  &other),
              0);
    // The seed changes the galaxy as well as the rolls, so equal output would mean that it was
    // ignored.
    EXPECT_NE(other, first);
}

TEST_F(GalaxyBattle, AStarsDefendersFightInOrbit) {
    std::string out;
    ASSERT_EQ(Run({"--seed", "2", "--orbit", "--attackers", "1:Battleship", "--defenders", "2:Corvette,Frigate"}, &out),
              0);
    // Only the star's battle is looked for; who wins is left open.
    EXPECT_NE(out.find(" in orbit: "), std::string::npos) << out;
    EXPECT_NE(out.find("outcome: "), std::string::npos);
}

TEST_F(GalaxyBattle, BadArgumentsAreRefused) {
    // The cases fail at different depths: most while the words are read, but the unknown ship type
    // only after a galaxy was generated and the ships were being placed.
    const std::vector<std::vector<std::string>> refused = {
        {"--attackers", "1:Destroyer"},
        {"--attackers", "Destroyer", "--defenders", "2:Frigate"},
        {"--attackers", "1:", "--defenders", "2:Frigate"},
        {"--attackers", "1:Destroyer,,Frigate", "--defenders", "2:Frigate"},
        {"--attackers", "1:Destroyer", "--defenders", "1:Frigate"},
        {"--attackers", "1:Destroyer", "--defenders", "2:Paper Boat"},
        {"--attackers", "1:Destroyer", "--defenders", "9:Frigate"},
        {"--attackers", "1:Destroyer", "--defenders", "2:Frigate", "--loud"},
    };
    for (const auto& words : refused) {
        // The first case has just two words, so its label comes from the attackers instead of the
        // defenders.
        SCOPED_TRACE(words.size() > 3 ? words[3] : words[1]);
        std::string out, errors;
        // Status 2 tells a refusal from 1, which a galaxy that could not be generated would give.
        EXPECT_EQ(Run(words, &out, &errors), 2);
        EXPECT_FALSE(errors.empty());
    }
}

} // namespace
