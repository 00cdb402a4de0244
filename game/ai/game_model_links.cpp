#include "game/ai/game_model_links.h"

#include "engine/render/tile_manager.h"
#include "engine/render/tile_map.h"
#include "game/ai/computer_players.h"
#include "game/ai/galaxy_turn_steps.h"
#include "game/ai/turn_sequence.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_map.h"
#include "game/map/ground_combat.h"
#include "game/map/map_kinds.h"

void RegisterGameModelLinks(const GameModelHost& host) {
    // The galaxy's layers, the fog's edges and the saved fog blocks find their brushes through
    // the tile maps' shared managers.
    TileMapStartup();
    // The galaxy's squares are 64 pixels: a colour fill (the fog over unexplored space) covers one
    // whole.
    TileMapShared().tileManager->SetFillSize(map_geometry::kSquarePixels, map_geometry::kSquarePixels);
    RegisterComputerPlayers();
    InstallGalaxyMap();
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.showAnomalyPopup = host.showAnomalyPopup;
    arrival.autoResolveInvasion = &AutoResolveInvasion;
    SetArrivalHooks(arrival);
    RegisterGalaxyWorkerSteps(host.report);
    InstallTurnSequenceMover();
}
