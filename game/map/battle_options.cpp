/*
 * Keeps the single copy of the battle options and limits its speed as it is stored.
 */
#include "game/map/battle_options.h"

namespace {

BattleOptions g_options;

} // namespace

void SetBattleOptions(const BattleOptions& options) {
    g_options = options;
    // Written as a negation so that NaN, which fails the comparison, also becomes 1.
    if (!(g_options.shipBattleSpeed >= 1.0f))
        g_options.shipBattleSpeed = 1.0f;
    if (g_options.shipBattleSpeed > 2.0f)
        g_options.shipBattleSpeed = 2.0f;
}

const BattleOptions& QueryBattleOptions() {
    return g_options;
}
