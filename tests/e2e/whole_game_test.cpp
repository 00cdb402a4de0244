// The whole game through its screens on the headless backend, played by the scripted player of
// whole_game_script.cpp: each step waits for what the game logs when the player sees it, and the
// shots taken on the way show the screens (checked here where a figure or a change tells); the
// later parts of a game start from small games our galaxy tool prepared, loaded through the load
// window, and whole_game_contact_script.cpp meets, trades with and fights a computer empire. The
// shots are kept as PNG files in "whole_game_shots" beside the test for looking at by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_contact_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

struct Box {
    uint32_t x0, y0, x1, y1;
};

// How many pixels of the box differ between two shots.
int Differing(const e2e::Picture& a, const e2e::Picture& b, Box box) {
    int count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                ++count;
    return count;
}

// How many pixels of the box are bright (text, pictures) rather than a dark face.
int Bright(const e2e::Picture& picture, Box box) {
    int count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300)
                ++count;
        }
    return count;
}

// The log line that holds the text, or "".
std::string LineWith(const e2e::RunResult& run, const std::string& text) {
    for (const std::string& line : run.log)
        if (line.find(text) != std::string::npos)
            return line;
    return "";
}

// The civilizations a dumped civilization is at war with (its line's "war" list).
std::vector<int> WarsOf(const std::string& dump, int civilization) {
    const std::string start = "civilization " + std::to_string(civilization) + " \"";
    const size_t at = dump.find(start);
    if (at == std::string::npos)
        return {};
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    const size_t war = line.rfind(" war");
    std::vector<int> wars;
    std::istringstream in(war == std::string::npos ? "" : line.substr(war + 4));
    for (int other = 0; in >> other;)
        wars.push_back(other);
    return wars;
}

void KeepShots(const e2e::RunResult& run) {
    fs::create_directories("whole_game_shots");
    for (const e2e::Picture& picture : run.pictures)
        e2e::WritePng(picture, "whole_game_shots/" + picture.name + ".png");
}

std::string LogText(const e2e::RunResult& run) {
    std::string all;
    for (const std::string& line : run.log)
        all += line + "\n";
    return all;
}

// The dates the game screen showed after the line holding `after`.
std::vector<std::string> DatesAfter(const e2e::RunResult& run, const std::string& after) {
    std::vector<std::string> dates;
    bool on = false;
    const std::string mark = "Game screen: the date is ";
    for (const std::string& line : run.log) {
        on = on || line.find(after) != std::string::npos;
        if (const auto at = line.find(mark); on && at != std::string::npos)
            dates.push_back(line.substr(at + mark.size()));
    }
    return dates;
}

// Thirteen turns reach the next year's autosave (one every twelve months from the month after the
// load) even when no second Enter ends one more turn, as when the map shows the ships' moves.
constexpr int kTurnsPlayedOn = 13;

TEST(WholeGame, FromTheMenuToAColonyAProjectAndResearchSavedLoadedAndPlayedOn) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript script = e2e::WholeGameFirstHalf();
    script.Append(e2e::PlayOn(kTurnsPlayedOn));
    script.Append(e2e::QuitThroughTheMenu());
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 8000, {}, Files());
    KeepShots(run);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput << LogText(run);
    // The program ended through the menu's Quit, not at its frame limit.
    EXPECT_LT(run.Steps(), 7999);
    EXPECT_TRUE(run.Logged("Main Shell terminating normally"));
    for (const std::string& name : script.ShotNames())
        EXPECT_NE(run.FindPicture(name), nullptr) << name;

    // The setup's choices: the typed name, the smallest galaxy, one opponent.
    EXPECT_TRUE(run.Logged("New game: 4 sectors a side")) << LogText(run);
    EXPECT_TRUE(run.Logged("Terran Alliance led by Zara"));
    EXPECT_NE(run.preferences.find("PlayerName=Zara"), std::string::npos) << run.preferences;
    EXPECT_NE(run.preferences.find("EnableEnemy0=1"), std::string::npos);
    for (int n = 1; n < 5; ++n)
        EXPECT_NE(run.preferences.find("EnableEnemy" + std::to_string(n) + "=0"), std::string::npos) << n;

    // The saved game holds the new colony on Mars (planet 1) and no colony ship any more, and
    // the one opponent.
    const std::string saved = e2e::DumpSave(run, "Mine");
    ASSERT_NE(saved.find("galaxy sectors 4"), std::string::npos) << saved.substr(0, 400);
    EXPECT_NE(saved.find("colony 1 owner 0 "), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"USS Discovery\""), std::string::npos);
    EXPECT_NE(saved.find("civilization 1 \"Vorlash Empire\""), std::string::npos);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(saved.find("civilization " + std::to_string(n) + " \""), std::string::npos) << n;

    const e2e::Picture* colony = run.FindPicture("06_colony");
    const e2e::Picture* project = run.FindPicture("07_project");
    const e2e::Picture* research = run.FindPicture("08_research");
    const e2e::Picture* topic = run.FindPicture("09_topic");
    const e2e::Picture* loaded = run.FindPicture("13_research_loaded");
    ASSERT_TRUE(colony && project && research && topic && loaded);
    // The chosen project's name and time appear in the empty box under the improvements.
    const Box projectBox = {274, 524, 498, 560};
    EXPECT_GT(Differing(*colony, *project, projectBox), 40);
    EXPECT_GT(Bright(*project, projectBox), Bright(*colony, projectBox) + 40);
    // The research window's topic and its months change with the choice, and the loaded game
    // shows the same.
    const Box topicBox = {20, 110, 280, 215};
    EXPECT_GT(Differing(*research, *topic, topicBox), 40);
    EXPECT_EQ(Differing(*topic, *loaded, topicBox), 0);

    // Played on: a month for each turn at least (a second Enter may end one more turn), and the
    // survey ship's finds reported in the message dialog on the way.
    const std::vector<std::string> dates = DatesAfter(run, "Loaded the save \"Mine\"");
    ASSERT_GE(dates.size(), size_t(kTurnsPlayedOn) + 1) << LogText(run);
    EXPECT_EQ(dates.front(), "Jan 2178");
    EXPECT_NE(dates.back(), dates.front());
    EXPECT_TRUE(run.LoggedInOrder({"Loaded the save \"Mine\"", "Message: "}));
    // The year's autosave holds the game played on: a new year, the survey ship away from the
    // square it started on.
    const std::string autosave = e2e::DumpSave(run, "AutoSave");
    EXPECT_NE(autosave.find("galaxy sectors 4 date 2179 "), std::string::npos) << autosave.substr(0, 200);
    const size_t hero = autosave.find("\"USS Hero\"");
    ASSERT_NE(hero, std::string::npos);
    const std::string heroLine = autosave.substr(hero, autosave.find('\n', hero) - hero);
    EXPECT_EQ(heroLine.find("square 19,34 "), std::string::npos) << heroLine;
    const e2e::Picture* surveying = run.FindPicture("14_survey");
    const e2e::Picture* played = run.FindPicture("15_played");
    ASSERT_TRUE(surveying && played);
    // The date along the top has moved on.
    EXPECT_GT(Differing(*surveying, *played, {784, 4, 1016, 20}), 20);
}

// The end of a game through the screens: the allied game loaded, one turn, the alliance victory
// on the end screen, the score window, and the opening menu again.
TEST(WholeGame, AGameAlliedWithEveryEmpireEndsAndTheEndScreenLeadsBackToTheMenu) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const e2e::FolderFiles files = e2e::AlliedGameFiles(Files());
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    const e2e::PlayerScript script = e2e::LoadAndPlayToTheEnd("Won");
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 3000, {}, files);
    KeepShots(run);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput << LogText(run);
    EXPECT_LT(run.Steps(), 2999);
    EXPECT_TRUE(run.LoggedInOrder(
        {"Loaded the save \"Won\"", "The game is over: outcome", "The game has ended", "Opening menu: shown."}));
    const e2e::Picture* game = run.FindPicture("20_won_loaded");
    const e2e::Picture* ending = run.FindPicture("21_end_screen");
    const e2e::Picture* score = run.FindPicture("22_score_window");
    ASSERT_TRUE(game && ending && score);
    // The sector map still draws over the left of the screens shown after the game screen (a
    // fault of the map's drawing, reported); their right part shows them.
    const Box right = {904, 60, 1020, 300};
    EXPECT_GT(Differing(*game, *ending, right), 5000);
    EXPECT_GT(Differing(*ending, *score, right), 5000);
}

// The seed-2 game of the smallest galaxy, three turns on: the Quorin Collective's home star Kaoru
// stands on square 15,17, and a destroyer of the player's goes on the square west of it; the player
// knows the Universal Translator and has not met them yet.
constexpr const char* kContactGame = "new --size 4 --seed 2 --turns 3 --grant 0:UniversalTranslator "
                                     "--ship 0:Destroyer@14,17";

// The meeting, trade and fight with a computer empire: the prepared game loaded; the turn ended
// and the empire's greeting; on the trade screen a technology for 40 of their money (the most
// they give for the Universal Translator is a little under 50); the
// destroyer sent onto their home star, the war question, the senate's vote, the battle; saved.
TEST(WholeGame, AComputerEmpireIsMetTradedWithAndFoughtThroughTheScreens) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const e2e::FolderFiles files = e2e::WithToolSave(Files(), kContactGame, "Contact");
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    e2e::ContactPosition position;
    position.save = "Contact";
    position.empire = "Quorin Collective";
    position.greeting = "Greetings. The Quorin Collective";
    position.warship = "USS Destroyer";
    position.finds = 2;
    position.starDx = 1;
    position.price = "40";
    const e2e::PlayerScript script = e2e::MeetTradeAndFight(position);
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 5000, {}, files);
    KeepShots(run);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput << LogText(run);
    EXPECT_LT(run.Steps(), 4999);
    EXPECT_TRUE(run.Logged("Main Shell terminating normally"));

    // What the player saw, in order: the greeting between the turns, the talk, the deal, the war
    // question, the senate's vote for war, and the destroyer's battle in which the empire's
    // corvette at its home star is lost.
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder(
        {"Loaded the save \"Contact\"", "Message: Greetings. The Quorin Collective",
         "Trade: the talk with the Quorin Collective opens", "Trade: a deal with the Quorin Collective is carried out",
         "Question: The USS Destroyer", "Senate: the vote on war with the Quorin Collective", "Battle: USS Destroyer"},
        &missing))
        << missing << "\n"
        << LogText(run);
    const std::string vote = LineWith(run, "Senate: the vote on war with the Quorin Collective");
    EXPECT_NE(vote.find("; war."), std::string::npos) << vote;
    const std::string battle = LineWith(run, "Battle: USS Destroyer");
    EXPECT_NE(battle.find("of civilization 3: the defender is lost."), std::string::npos) << battle;

    // The deal moved the typed 40 from their treasury into ours.
    const std::string deal = LineWith(run, "Trade: a deal with the Quorin Collective is carried out");
    const size_t from = deal.find("treasuries go from ");
    ASSERT_NE(from, std::string::npos) << deal;
    int ourBefore = 0, theirsBefore = 0, ourAfter = 0, theirsAfter = 0;
    ASSERT_EQ(std::sscanf(deal.c_str() + from, "treasuries go from %d and %d to %d and %d", &ourBefore, &theirsBefore,
                          &ourAfter, &theirsAfter),
              4)
        << deal;
    EXPECT_EQ(ourAfter - ourBefore, 40) << deal;
    EXPECT_EQ(theirsBefore - theirsAfter, 40) << deal;

    // The screens showed it: the foreign policy screen, the trade screen and the amount pop-up
    // each over the last, and the treasury figure on the top bar changed by the deal.
    const e2e::Picture* contact = run.FindPicture("31_first_contact");
    const e2e::Picture* foreign = run.FindPicture("32_foreign");
    const e2e::Picture* trade = run.FindPicture("33_trade");
    const e2e::Picture* amount = run.FindPicture("34_amount");
    const e2e::Picture* map = run.FindPicture("37_map");
    const e2e::Picture* question = run.FindPicture("38_war_question");
    const e2e::Picture* senate = run.FindPicture("39_senate");
    ASSERT_TRUE(contact && foreign && trade && amount && map && question && senate);
    EXPECT_GT(Differing(*contact, *foreign, {0, 40, 1024, 700}), 50000);
    EXPECT_GT(Differing(*foreign, *trade, {0, 40, 1024, 700}), 50000);
    EXPECT_GT(Differing(*trade, *amount, {332, 300, 692, 500}), 2000);
    EXPECT_GT(Differing(*contact, *map, {600, 24, 672, 40}), 20);
    EXPECT_GT(Differing(*map, *question, {200, 200, 760, 520}), 5000);
    EXPECT_GT(Differing(*question, *senate, {0, 40, 1024, 700}), 50000);

    // The saved game: at war with the Quorin Collective, their corvette gone, the destroyer kept (its
    // number drawn when the tool placed it, after the player's three automatic turns).
    const std::string fought = e2e::DumpSave(run, "Fought");
    ASSERT_NE(fought.find("galaxy sectors 4"), std::string::npos) << fought.substr(0, 400);
    const std::vector<int> wars = WarsOf(fought, 0);
    EXPECT_NE(std::find(wars.begin(), wars.end(), 3), wars.end()) << fought;
    EXPECT_EQ(fought.find("\"USS Corvette Fortune\""), std::string::npos);
    EXPECT_NE(fought.find("\"USS Destroyer 58\""), std::string::npos);
}

} // namespace
