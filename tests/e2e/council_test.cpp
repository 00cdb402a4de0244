// The United Planets council in a running game on the headless backend: with the meeting marked
// due (the program's test switch ORVANE_COUNCIL_DUE, which also has the player meet empire 1), the
// between-turns sequence that starts the player's turn puts the council's window up; the player
// answers, submits, and Done applies the verdict and brings the game screen back, whose turn then
// ends and goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

// The council's answers A and B near their buttons' left ends (on the game screen they fall on the
// map's edge), its Submit/Done (on the game screen the lower panel's empty part), and the game
// screen's Turn (centres in the layouts).
constexpr int kAnswerX = 34, kAnswerAY = 430, kAnswerBY = 466, kDoneX = 575, kDoneY = 726;
constexpr int kTurnX = 760 + 136 + 58, kTurnY = 700 + 16 + 18;

TEST(Council, ADueMeetingShowsBetweenTurnsAndItsVerdictIsAppliedByDone) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script;
    script += Click(300, 512, 350);  // the menu's new game
    script += Click(700, 894, 727);  // the player setup: on to the race setup
    script += Click(1300, 894, 727); // the race setup: start
    // The meeting opens once the computer players' first month is done, which takes a while:
    // until then the answers and Submit/Done are pressed again and again. The first round with
    // the window up answers and submits, the next one's Done applies the verdict; later rounds
    // fall on the game screen's map edge and empty panel.
    for (int at = 2500; at <= 10000; at += 400) {
        script += Click(at, kAnswerX, kAnswerAY);
        script += Click(at + 80, kAnswerX, kAnswerBY);
        script += Click(at + 160, kDoneX, kDoneY);
        // Away again, so the next press comes into the button as a pointer does.
        script += std::to_string(at + 260) + " move 480 650\n";
    }
    script += Click(10500, kTurnX, kTurnY);
    script += "12000 key enter\n";
    const auto run = e2e::RunOrvane(script, 1450, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}),
                                    {"ORVANE_COUNCIL_DUE=1"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"The game screen shows the game.", "United Planets: the council meets on issue",
                                   "United Planets: issue ", "Turn button: the next turn is requested.",
                                   "Game screen: the date is "},
                                  &missing))
        << missing;
    bool decided = false;
    for (const std::string& line : run.log)
        if (line.find("United Planets: issue ") != std::string::npos)
            decided = line.find("; verdict ") != std::string::npos && line.find(" for ?") == std::string::npos;
    EXPECT_TRUE(decided) << "every member voted and the verdict was given";
    EXPECT_FALSE(run.Logged("UnitedPlanetsWin - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("UnitedPlanetsWin: no picture"));
    EXPECT_FALSE(run.Logged("the meeting is abandoned"));
}

} // namespace
