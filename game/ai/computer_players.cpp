/*
 * Maps a race code to a newly allocated computer player of the matching class and installs that
 * mapping as the galaxy's factory.
 */
#include "game/ai/computer_players.h"

#include <new>

#include "game/empire/galaxy.h"

classCivilization* CreateComputerPlayer(int32_t raceCode, int32_t index) {
    switch (raceCode) {
    case 1:
        // A failed allocation gives null, the same result as an unknown race code.
        return new (std::nothrow) AIP1(index);
    case 5:
        return new (std::nothrow) AIMinorraces(index);
    case 7:
        return new (std::nothrow) AIVorlash(index);
    case 8:
        return new (std::nothrow) AIQuorin(index);
    case 9:
        return new (std::nothrow) AISelvarin(index);
    case 10:
        return new (std::nothrow) AIBrelith(index);
    default:
        return nullptr;
    }
}

void RegisterComputerPlayers() {
    classGalaxy::SetComputerPlayerFactory(&CreateComputerPlayer);
}
