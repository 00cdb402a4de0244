#pragma once
// A new player at the game: he starts a new game on the setup's own choices and plays on turn after
// turn, answering whatever window comes up with the keys a person tries first (Escape to close,
// Return to accept, Y or N to answer; a click on the window's button only where no key closes
// it), giving his idle colony a project and his research a topic, sending his ships off, founding a
// colony with the colony ship, looking at each hub page once a year, saving and loading once, and
// ending each turn with Enter. He reads the game's log as he goes and stops at the first sign of a
// stuck game: a turn that does not come back in time, a window no key or click closes, or a key
// that reaches the game screen under a window.
#include <string>
#include <vector>

#include "live_game.h"

namespace e2e {

struct NewPlayerPlan {
    int turns = 100;
    // The turn after which the game is saved as "Mine" and loaded again through the menus.
    int saveTurn = 14;
    // Where the yearly screenshots go ("<name>_year_<n>.png") and, on a failure, "<name>_stuck.png".
    std::string shotFolder;
    std::string name = "new_player";
    // A surveyor with nothing left to survey near by is steered on by hand (the headless game
    // draws every frame of its flight, which costs much time there).
    bool steerIdleShips = true;
    // How long a turn, and a window's answer, may take on the wall clock.
    int turnSeconds = 120;
    int answerSeconds = 3;
};

struct NewPlayerGame {
    // Empty when the player played every turn and quit through the menu; else what went wrong,
    // with the front window and the log's last lines.
    std::string failure;
    int turnsPlayed = 0;
    std::vector<std::string> shots;
    // The windows answered, as "<front window>: <key or click>", in order.
    std::vector<std::string> answers;
};

NewPlayerGame PlayAsANewPlayer(LiveGame& game, const NewPlayerPlan& plan);

} // namespace e2e
