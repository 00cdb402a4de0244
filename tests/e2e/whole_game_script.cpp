#include "whole_game_script.h"

namespace e2e {

namespace {

// The opening menu's buttons.
constexpr int kMenuX = 512, kNewGameY = 350, kLoadY = 454, kQuitY = 558;
// The setup screens: the leader's name, the race portraits, Continue and Start.
constexpr int kLeaderNameX = 206, kLeaderNameY = 130, kDoneX = 894, kDoneY = 727;
constexpr int kPortraitY = 176, kPortraitX[5] = {116, 314, 512, 710, 908};
// The game screen: the action area's centre (the home star the view opens on), the star-system
// window's second planet tile, the planet screen's first improvement, the Research button and the
// research list's fifth topic.
constexpr int kHomeStarX = 380, kHomeStarY = 320;
constexpr int kSecondPlanetX = 890, kSecondPlanetY = 205;
constexpr int kFirstImprovementX = 370, kFirstImprovementY = 377;
constexpr int kResearchX = 512, kResearchY = 20, kMapX = 52, kMapY = 20;
constexpr int kFifthTopicX = 50, kFifthTopicY = 394;
// The options menu's Save and Main Menu; the save window's first row and its Load button.
constexpr int kOptionsY = 727, kOptionsSaveX = 24 + 142 + 65, kOptionsMainMenuX = 24 + 5 * 142 + 65;
constexpr int kFirstRowX = 400, kFirstRowY = 158, kWindowButtonX = 312, kWindowButtonY = 630;
// The end screen's last button (on to the score), the score window's No Thanks.
constexpr int kEndContinueX = 24 + 75, kEndContinueY = 660 + 20, kNoThanksX = 302 + 80, kNoThanksY = 606 + 18;
// The event window's Done.
constexpr int kEventDoneX = 850, kEventDoneY = 660;
// The message dialog's Done.
constexpr int kMessageDoneX = 642, kMessageDoneY = 468;
// The research news's Done (over the game screen's event list, where a click only picks a row).
constexpr int kResearchNewsDoneX = 820, kResearchNewsDoneY = 684;

} // namespace

void TypeOver(PlayerScript& s, const std::string& word) {
    s.Key("end");
    for (int i = 0; i < 16; ++i)
        s.Key("backspace", 20);
    s.Type(word);
}

PlayerScript WholeGameFirstHalf() {
    PlayerScript s;
    // The menu comes after the intro movie (on the headless backend, which plays no movie, at once).
    s.Wait("Opening menu: shown.");
    s.Shot("01_menu", 600);
    s.Click(kMenuX, kNewGameY);
    // The player setup: the leader's name typed; the smallest galaxy and every victory are the
    // setup's own defaults.
    s.Click(kLeaderNameX, kLeaderNameY, 500);
    TypeOver(s, "Zara");
    s.Shot("02_player_setup", 300);
    s.Click(kDoneX, kDoneY);
    // The race setup: the second portrait selected and switched off; each switched-off opponent
    // hands the selection on to the next, so one click each switches off the third to the fifth.
    s.Click(kPortraitX[1], kPortraitY, 600);
    s.Click(kPortraitX[1], kPortraitY, 600);
    for (int n = 2; n < 5; ++n)
        s.Click(kPortraitX[n], kPortraitY, 600);
    s.Shot("03_race_setup", 300);
    // Start; pressed again, as the first press may come before the loader is done.
    s.Click(kDoneX, kDoneY, 300);
    s.Click(kDoneX, kDoneY, 800);
    s.Wait("The game screen shows the game.");
    // On the real window the first month's planning runs beside the screen: the orders wait a
    // little longer for it.
    s.Shot("04_game_screen", 3000);
    // The colony ship, selected at the start on the square up and left of the home star, steered
    // one square down and right onto the star (wherever the galaxy put it on the screen): in
    // orbit, it waits for its planet in the star-system window; the second planet's tile founds
    // the colony there.
    s.Key("pagedown");
    s.Wait("Star system: a colony ship waits at Sol for its planet.");
    s.Shot("05_star_system", 600);
    s.Click(kSecondPlanetX, kSecondPlanetY);
    s.Wait("Star system: a colony is founded on Mars.");
    // The first colony's notice comes in the event window over the screen; its Done shows the
    // new colony.
    s.Click(kEventDoneX, kEventDoneY, 600);
    s.Wait("Planet screen: the colony on Mars.");
    s.Shot("06_colony", 600);
    // The new colony's first project: the first improvement of the list.
    s.Click(kFirstImprovementX, kFirstImprovementY);
    s.Shot("07_project", 600);
    // Research: the fifth topic of the list.
    s.Click(kResearchX, kResearchY);
    s.Shot("08_research", 600);
    s.Click(kFifthTopicX, kFifthTopicY);
    s.Shot("09_topic", 600);
    s.Click(kMapX, kMapY);
    // Saved from the options menu as "Mine", then loaded again from the opening menu.
    s.Key("escape", 600);
    s.Shot("10_options", 600);
    s.Click(kOptionsSaveX, kOptionsY);
    s.Pause(300);
    TypeOver(s, "Mine");
    s.Key("enter", 100);
    s.Wait("Save window: saved \"Mine\".");
    s.Click(kOptionsMainMenuX, kOptionsY, 600);
    s.Wait("Opening menu: shown.");
    s.Click(kMenuX, kLoadY, 600);
    s.Shot("11_load_window", 600);
    s.Click(kFirstRowX, kFirstRowY);
    s.Click(kWindowButtonX, kWindowButtonY);
    s.Wait("Loaded the save \"Mine\" of version 22.");
    s.Wait("Game screen: the date is");
    s.Shot("12_loaded", 1000);
    // The loaded game's research window names the topic chosen before the save.
    s.Click(kResearchX, kResearchY);
    s.Shot("13_research_loaded", 600);
    s.Click(kMapX, kMapY);
    return s;
}

PlayerScript PlayOn(int turns) {
    PlayerScript s;
    // The survey ship is selected in the loaded game; the pointer rests over the map for the key.
    s.Move(kHomeStarX, kHomeStarY - 100, 300);
    s.Key("a");
    s.Shot("14_survey", 500);
    s.Append(EndTurns(turns));
    s.Click(kMessageDoneX, kMessageDoneY, 300);
    s.Shot("15_played", 500);
    return s;
}

PlayerScript LoadAndPlayToTheEnd(const std::string& name) {
    PlayerScript s = LoadThroughTheMenu(name);
    s.Shot("20_won_loaded", 1000);
    s.Click(kMessageDoneX, kMessageDoneY, 100);
    s.Key("enter", 200);
    s.WaitTryingAgain("The game has ended", 2, 2000);
    s.Shot("21_end_screen", 1500);
    s.Click(kEndContinueX, kEndContinueY);
    s.Shot("22_score_window", 1000);
    s.Click(kNoThanksX, kNoThanksY);
    s.Wait("Opening menu: shown.");
    s.Shot("23_menu_after_the_end", 600);
    s.Click(kMenuX, kQuitY);
    return s;
}

PlayerScript QuitThroughTheMenu() {
    PlayerScript s;
    // A message the last turn brought (a first contact's greeting) is closed first: the options
    // menu does not open over it. Tried again should another come meanwhile.
    s.Click(kMessageDoneX, kMessageDoneY, 300);
    s.Click(kMessageDoneX, kMessageDoneY, 300);
    s.Key("escape", 600);
    s.Click(kOptionsMainMenuX, kOptionsY, 600);
    s.WaitTryingAgain("Opening menu: shown.", 4, 2500);
    s.Shot("99_menu_again", 800);
    s.Click(kMenuX, kQuitY);
    return s;
}

PlayerScript LoadThroughTheMenu(const std::string& name) {
    PlayerScript s;
    s.Wait("Opening menu: shown.");
    s.Click(kMenuX, kLoadY, 600);
    s.Click(kFirstRowX, kFirstRowY);
    s.Click(kWindowButtonX, kWindowButtonY);
    s.Wait("Loaded the save \"" + name + "\"");
    s.Wait("Game screen: the date is");
    return s;
}

PlayerScript EndTurns(int turns) {
    PlayerScript s;
    for (int turn = 0; turn < turns; ++turn) {
        // The message dialog's Done, for as many messages as a turn brings (over the map, where
        // no dialog is, a click selects nothing); Enter again, should a message have come in
        // between (while the turn is on, Enter does nothing). A first-time notice (the first
        // anomaly studied) comes in the event window over the message: its Done first. A
        // technology completed comes in the research news, whose Done opens the research
        // screen, which Map leaves (on the map, Map does nothing). On the real window a message
        // may come later still (the survey ship's finds come as it flies): the five are tried
        // again until the month changes.
        s.Click(kMessageDoneX, kMessageDoneY, 50);
        s.Click(kMessageDoneX, kMessageDoneY, 100);
        s.Key("enter", 50);
        s.Click(kResearchNewsDoneX, kResearchNewsDoneY, 100);
        s.Click(kMapX, kMapY, 100);
        s.Click(kEventDoneX, kEventDoneY, 100);
        s.Click(kMessageDoneX, kMessageDoneY, 100);
        s.Key("enter", 50);
        s.WaitTryingAgain("Game screen: the date is", 5, 1500);
    }
    return s;
}

PlayerScript EndTurnsAfterTheMoves(int turns) {
    PlayerScript s;
    for (int turn = 0; turn < turns; ++turn) {
        s.Click(kMessageDoneX, kMessageDoneY, 300);
        s.Click(kMessageDoneX, kMessageDoneY, 100);
        s.Key("enter", 100);
        // A message between the turns (a first contact's greeting) holds the new month until
        // its Done: that click is tried again, never the Enter, which would cut the moves short.
        s.Click(kMessageDoneX, kMessageDoneY, 1500);
        s.WaitTryingAgain("Game screen: the date is", 1, 1500);
    }
    return s;
}

PlayerScript SaveAndQuit(const std::string& name) {
    PlayerScript s;
    s.Key("escape", 600);
    s.Click(kOptionsSaveX, kOptionsY, 600);
    s.Pause(300);
    TypeOver(s, name);
    s.Key("enter", 100);
    s.Wait("Save window: saved \"" + name + "\".");
    s.Click(kOptionsMainMenuX, kOptionsY, 600);
    s.Wait("Opening menu: shown.");
    s.Click(kMenuX, kQuitY, 600);
    return s;
}

FolderFiles AlliedGameFiles(const FolderFiles& files) {
    return WithToolSave(files, "new --size 4 --seed 7 --turns 1 --ally 1 --ally 2 --ally 3 --ally 4 --ally 5", "Won");
}

} // namespace e2e
