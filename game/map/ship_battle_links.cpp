/*
 * Keeps a pointer to the registered links, which must outlive their registration, or to the
 * do-nothing defaults.
 */
#include "game/map/ship_battle_links.h"

namespace {

ShipBattleLinks g_defaults;
ShipBattleLinks* g_links = &g_defaults;

} // namespace

void SetShipBattleLinks(ShipBattleLinks* links) {
    g_links = links ? links : &g_defaults;
}

ShipBattleLinks& QueryShipBattleLinks() {
    return *g_links;
}
