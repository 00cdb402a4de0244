// The player on automatic grows as a new player would: his colony ships settle, his survey ship
// meets the neighbours, his treasury buys projects; and where no planet is free his yard does not
// fill the orbit with colony ships.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

class AutomaticFleet : public galaxy_tool_test::GameFolderTest {
protected:
    // The dump of the game after the turns.
    std::string Play(const char* size, const char* seed, const char* turns) {
        std::string out, errors;
        EXPECT_EQ(RunCommand(galaxy_tool::Main,
                             {"new", "--size", size, "--seed", seed, "--turns", turns, "--dump"}, &out, &errors),
                  0)
            << errors;
        return out;
    }
    static std::vector<std::string> LinesWith(const std::string& text, const std::string& start,
                                              const std::string& part) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(AutomaticFleet, SettlesExploresAndSpendsInTheFirstThirtyMonths) {
    const std::string dump = Play("8", "1", "30");
    EXPECT_GE(LinesWith(dump, "colony ", " owner 0 ").size(), 3u) << dump;
    // The survey ship left Sol (square 94,40) and the player met an empire.
    const std::vector<std::string> hero = LinesWith(dump, "ship ", "\"USS Hero\"");
    ASSERT_EQ(hero.size(), 1u) << dump;
    EXPECT_EQ(hero[0].find("square 94,40 "), std::string::npos) << hero[0];
    const std::vector<std::string> standing = LinesWith(dump, "  0 Terran Alliance: strength", "relations");
    ASSERT_FALSE(standing.empty()) << dump;
    EXPECT_NE(standing.back().find(" 2:"), std::string::npos) << standing.back();
    // The treasury of 1000 went into projects.
    const std::vector<std::string> player = LinesWith(dump, "civilization 0 ", "treasury");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_LT(std::stoi(player[0].substr(player[0].find("treasury ") + 9)), 1000) << player[0];
}

TEST_F(AutomaticFleet, WithNoPlanetFreeTheYardStopsAtTwoIdleColonyShips) {
    // On this small map the computer empires take every planet the player could settle.
    const std::string dump = Play("5", "1", "60");
    const std::vector<std::string> settlers = LinesWith(dump, "ship ", "type ColonyShip owner 0 ");
    EXPECT_LE(settlers.size(), 2u) << dump;
}

} // namespace
