#pragma once
// The part of the whole game where the player meets a computer empire, trades with it and fights
// it, played through the screens from a position the galaxy tool prepared: the player knows the
// Universal Translator and has a destroyer beside the home star of an empire he has not met yet.
// In the screens' own coordinates, headless and on the real window alike.
#include <string>

#include "player_script.h"

namespace e2e {

// What the prepared position holds, for the script's waits and clicks.
struct ContactPosition {
    std::string save;     // the save's name, the newest in the load window
    std::string empire;   // the empire met, as the game names it
    std::string greeting; // the start of its first words to the player
    std::string warship;  // the player's destroyer, as the game names it
    int finds = 1;        // presses of Find until it shows the destroyer
    int starDx = 1;       // the empire's home star, in squares east of the destroyer
    std::string price;    // the sum asked for the player's technology, typed into the amount pop-up
};

// From the opening menu: the save loaded through the load window; the turn ended, and the empire's
// greeting in the message dialog; the foreign policy screen, Speak, and on the trade screen the
// player's first technology offered for a sum of the empire's (typed into the amount pop-up),
// sent and accepted; Leave and back to the map; the destroyer found and sent onto the empire's
// home star, the war question answered Yes, the senate's vote followed to the battle; the game
// saved as "Fought", then Main Menu and Quit. Shots "30_loaded" to "41_fought".
PlayerScript MeetTradeAndFight(const ContactPosition& position);

} // namespace e2e
