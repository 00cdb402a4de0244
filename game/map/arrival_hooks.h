#pragma once
// What a ship's arrival at a star asks of the screens and of the battle code: the player's
// questions (start a war? name the star?), the planet view where a colony ship's planet is chosen,
// the invasion screen, and the fight against a star's defenders. Unset entries do nothing, so the
// game model runs headless: a question nobody answers leaves the ship where it stopped.
#include <string>

class OVObject;
class classStar;
class classStarship;

struct ArrivalHooks {
    // The player is asked whether to go to war with the star's owner: to destroy the star with a
    // terror star, to invade it, or to attack its defenders.
    void (*askWarTerrorStar)(classStarship* ship, classStar* star) = nullptr;
    void (*askWarInvade)(classStarship* ship, classStar* star) = nullptr;
    void (*askWarStar)(classStarship* ship, classStar* star) = nullptr;
    // The player names a star before its first colony is founded.
    void (*askStarName)(classStarship* ship, classStar* star) = nullptr;
    // The star's planet view opens for the player's colony ship to choose its planet.
    void (*choosePlanet)(classStarship* ship, classStar* star) = nullptr;
    // The invasion screen opens for the player, or settles an invasion between computer players.
    void (*beginInvasion)(classStarship* ship, classStar* star) = nullptr;
    void (*autoResolveInvasion)(classStarship* ship, classStar* star) = nullptr;
    // The ship fights the defenders in the star's orbit.
    void (*meetStar)(classStarship* ship, classStar* star) = nullptr;
    // The "ShowAnomalyPopup" option; 1 when unset.
    int (*showAnomalyPopup)() = nullptr;
};

void SetArrivalHooks(const ArrivalHooks& hooks);
const ArrivalHooks& QueryArrivalHooks();
// Registers the arrivals at stars and anomalies with the map's probes (keeping the other
// handlers).
void InstallArrivalHandlers();
// A message for the player pointing at the object's square.
void ShowMessageAt(const OVObject* at, const char* picture, std::string text);
