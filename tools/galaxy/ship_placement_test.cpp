// The tool's --ship and --population: the words it takes and refuses, the position it sets up in a
// small galaxy, and the values that galaxy refuses.
#include "tools/galaxy/ship_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

using galaxy_tool::AddPlacement;
using galaxy_tool::Placements;

TEST(ShipPlacementWords, TheWellFormedAreTakenAndTheRestRefused) {
    struct Case {
        const char* option;
        const char* value;
        bool taken;
    };
    // Only the form and the fixed limits are tested here. AddPlacement sees no galaxy, so owner 35
    // passes even though a small game has no such civilization.
    const Case cases[] = {
        {"--ship", "0:Scout@24,24", true},
        {"--ship", "3:Troop Transport@0,47", true},
        {"--ship", "35:Scout@1,2", true},
        {"--ship", "36:Scout@1,2", false},  // no such civilization slot
        {"--ship", "-1:Scout@1,2", false},
        {"--ship", "0:@1,2", false},        // no design
        {"--ship", "0:Scout", false},       // no square
        {"--ship", "0:Scout@1", false},
        {"--ship", "0:Scout@1,", false},
        {"--ship", "0:Scout@-1,2", false},
        {"--ship", "0:Scout@1,2x", false},
        {"--ship", "x:Scout@1,2", false},
        {"--ship", "Scout@1,2", false},
        {"--population", "Sol:7", true},
        {"--population", "0:100000", true},
        {"--population", "Sol:0", false},   // a colony of nobody
        {"--population", "Sol:100001", false},
        {"--population", "Sol:-7", false},
        {"--population", "Sol", false},
        {"--population", ":7", false},
        {"--population", "Sol:7m", false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that the sizes added up below count this case's entry alone.
        Placements placements;
        std::string error;
        EXPECT_EQ(AddPlacement(c.option, c.value, &placements, &error), c.taken) << c.option << " " << c.value;
        // The error must be empty exactly when the value is taken, so a refusal without a reason
        // fails as well.
        EXPECT_EQ(error.empty(), c.taken) << c.value;
        EXPECT_EQ(placements.ships.size() + placements.populations.size(), c.taken ? 1u : 0u) << c.value;
    }
    Placements placements;
    std::string error;
    // The cases above show only that a value is taken; this one shows that its parts land in the
    // right fields, with the blank inside the design name kept.
    ASSERT_TRUE(AddPlacement("--ship", "3:Troop Transport@0,47", &placements, &error));
    EXPECT_EQ(placements.ships[0].owner, 3);
    EXPECT_EQ(placements.ships[0].design, "Troop Transport");
    EXPECT_EQ(placements.ships[0].x, 0);
    EXPECT_EQ(placements.ships[0].y, 47);
}

// Runs the tool's own command line in a game folder, so parsing, placing and dumping are tested
// together.
class ShipPlacement : public galaxy_tool_test::GameFolderTest {
protected:
    int Run(std::vector<std::string> words, std::string* out, std::string* errors = nullptr) {
        // Size and seed are fixed because the star names, owners and squares the tests expect
        // belong to this one galaxy.
        std::vector<std::string> all = {"new", "--size", "4", "--seed", "7"};
        all.insert(all.end(), words.begin(), words.end());
        return RunCommand(galaxy_tool::Main, std::move(all), out, errors);
    }
};

// Sol, the player's home star of this galaxy, is on square 14,43 with one colony.
TEST_F(ShipPlacement, ShipsStandOnTheirSquaresOrInTheirOwnStarsOrbitAndTheStarHoldsItsPopulation) {
    std::string out;
    // Two ships share an empty square, one belongs to another civilization, and the last stands on
    // the player's own star, the one case that enters an orbit. --dump writes the colony and type
    // lines looked for below.
    ASSERT_EQ(Run({"--ship", "0:Scout@24,24", "--ship", "0:ColonyShip@24,24", "--ship", "1:Survey Ship@30,20",
                   "--ship", "0:Troop Transport@14,43", "--population", "Sol:7", "--dump"},
                  &out),
              0)
        << out;
    // Sol's single colony takes the whole amount: 7 divided by 1 is 7, with nothing left over.
    EXPECT_NE(out.find("set star Sol population 7\n"), std::string::npos) << out;
    EXPECT_NE(out.find("colony 0 owner 0 population 7\n"), std::string::npos);
    EXPECT_NE(out.find("\" type Scout owner 0 square 24,24 "), std::string::npos);
    EXPECT_NE(out.find("\" type ColonyShip owner 0 square 24,24 "), std::string::npos);
    EXPECT_NE(out.find("\" type SurveyShip owner 1 square 30,20 "), std::string::npos);
    EXPECT_NE(out.find("\" type Transport owner 0 square 14,43 "), std::string::npos);
    EXPECT_NE(out.find("owner 0 placed at 14,43 in orbit\n"), std::string::npos) << out;
    // The line break straight after the square shows that a ship away from any star is not
    // reported in orbit.
    EXPECT_NE(out.find("owner 0 placed at 24,24\n"), std::string::npos);
}

TEST_F(ShipPlacement, ValuesTheGalaxyHasNoPlaceForAreRefused) {
    struct Case {
        std::vector<std::string> words;
        const char* said;
    };
    // Each value is well formed and gets through AddPlacement, so the refusal comes from
    // ApplyPlacements. The two population cases tell a star without a colony from a name that no
    // star has.
    const std::vector<Case> cases = {
        {{"--ship", "0:Warp Barge@24,24"}, "no ship design \"Warp Barge\""},
        {{"--ship", "0:Scout@48,3"}, "the square 48,3 is off the map"},
        {{"--ship", "9:Scout@24,24"}, "no civilization 9 in this game"},
        {{"--ship", "0:Scout@14,27"}, "holds the star Kaeth of another owner"},
        {{"--population", "Kaion:7"}, "the star has no colony \"Kaion\""},
        {{"--population", "Nowhere:7"}, "no star \"Nowhere\""},
    };
    for (const Case& c : cases) {
        std::string out, errors;
        // Exactly 1 is expected, the code ApplyPlacements returns, so a run that fails with
        // another code does not pass.
        EXPECT_EQ(Run(c.words, &out, &errors), 1) << c.words[1];
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    }
}

} // namespace
