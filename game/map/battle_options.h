#pragma once
// The game options that decide how ship battles are shown: the front end reads them from the
// preferences and hands them to the map, which never reaches up to read them itself.
#include <cstdint>

struct BattleOptions {
    // Scroll the sector map to a battle of the human player.
    int32_t viewAttacks = 1;
    // Animate battles of the human player's ships, and battles of others whose attacker is seen.
    int32_t showShipBattles = 1;
    int32_t showAIShipBattles = 1;
    // Damaged ships carry damage sprites.
    int32_t showShipDamage = 1;
    // Factor on the animation's time step, kept between 1 and 2.
    float shipBattleSpeed = 1.2f;
    // Ships lost in battle explode on the map.
    int32_t showExplosions = 1;
    // The player is asked before a constructor adds a module to an own starbase.
    int32_t promptToUpgradeStarbase = 1;
};

// Keeps a copy; the speed is clamped to 1..2 (anything not a number becomes 1).
void SetBattleOptions(const BattleOptions& options);
const BattleOptions& QueryBattleOptions();
