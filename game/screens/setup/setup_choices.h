#pragma once
// What the player chose for a new game, as the [Setup] section of "Data\Prefs.ini" keeps it
// between runs: the player's names, party, galaxy, abilities and victory conditions, and the five
// computer opponents. Every number read is brought into its range, so a hand-edited file can never
// make a screen index past one of its tables; a name is cut to its field.
#include <cstdint>

#include "game/world/new_game_setup.h"

namespace platform {
class Profile;
}

inline constexpr const char* kSetupSection = "Setup";
inline constexpr int32_t kSetupAbilities = 28;
inline constexpr int32_t kAbilityOptions = 4;
// The largest value of each setting.
inline constexpr uint32_t kMaxGalaxySize = 5, kMaxHabitablePlanets = 4, kMaxStarDensity = 2;
inline constexpr uint32_t kMaxIntelligence = 7, kMaxAlignment = 4;

struct PlayerChoices {
    char leaderName[kSetupNameSize] = "Commander";
    char empireName[kSetupNameSize] = "Terran Alliance";
    uint32_t galaxySize = 0;
    uint32_t habitablePlanets = 0;
    uint32_t starDensity = 0;
    // The id of the party; the screen falls back on 0 for an id no party has.
    uint32_t party = 0;
    // The chosen option 0..3 of each ability, -1 for none.
    int32_t abilityOption[kSetupAbilities];
    // Cultural, technological, alliance and military victory allowed; military has no switch.
    uint32_t victory[4] = {1, 1, 1, 0};
    uint32_t tutorial = 0;

    PlayerChoices() {
        for (int32_t& option : abilityOption)
            option = -1;
    }
};

struct OpponentChoices {
    uint32_t enabled[kSetupOpponents] = {1, 1, 1, 1, 1};
    uint32_t intelligence[kSetupOpponents] = {};
    uint32_t alignment[kSetupOpponents] = {};
    char empireName[kSetupOpponents][kSetupNameSize] = {"Vorlash Empire", "Selvarin Republic", "Quorin Empire",
                                                        "Brelith Confederation", "Zek Collective"};
    char leaderName[kSetupOpponents][kSetupNameSize] = {"Lord Varek", "Sable Quorn", "Lord Tarrow", "Ixa Morrend",
                                                        "Q-7"};
};

// Reads the keys over the defaults; a missing key keeps its default.
void ReadPlayerChoices(const platform::Profile& profile, PlayerChoices* choices);
void WritePlayerChoices(platform::Profile& profile, const PlayerChoices& choices);
// At least one opponent is on: with none, the first is switched on.
void ReadOpponentChoices(const platform::Profile& profile, OpponentChoices* choices);
void WriteOpponentChoices(platform::Profile& profile, const OpponentChoices& choices);
