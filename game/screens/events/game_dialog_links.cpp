/*
 * Carries out what the player answered in the message dialog. A dialog passes serials, slots and
 * ids instead of pointers, because the object may have vanished while the question was up; each
 * action looks it up again under the galaxy lock and quietly does nothing when it is gone. Other
 * screens join in through optional hooks and listeners, which are told about the answer so they
 * can refresh or move on.
 */
#include "game/screens/events/game_dialog_links.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// The player's empire is id 0 throughout; another empire's id arrives as an argument.
constexpr int32_t kPlayer = 0;
void (*g_moduleBought)() = nullptr;
StarWindowDialogHooks g_starWindow;

GalaxyMapLinks& Map() {
    return classGalaxy::QueryMapLinks();
}

classCivilization* Player(classGalaxy* galaxy) {
    return galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
}

// A function-local static is built on first use, so a listener can register at any time, even
// during static initialization.
std::vector<void (*)(int)>& LeftListeners() {
    static std::vector<void (*)(int)> listeners;
    return listeners;
}

} // namespace

void SetStarbaseModuleBoughtHook(void (*hook)()) {
    g_moduleBought = hook;
}

// Walks the map's whole ship list for the serial. A ship that matches but is already destroyed
// counts as not found, and a negative serial means no ship. It takes no lock itself; the callers
// here hold the galaxy lock, and need to for as long as they use the result.
classStarship* GameDialogLinks::FindShip(int32_t serial) {
    if (serial < 0)
        return nullptr;
    for (classStarship* ship = Map().QueryFirstShip(); ship; ship = Map().QueryNextShip(ship))
        if (Map().QueryShipSerial(ship) == serial)
            return Map().IsShipDestroyed(ship) ? nullptr : ship;
    return nullptr;
}

// A dialog may close while the workers still walk the ships of the turn: what it asks of the
// galaxy it asks under the lock.
int GameDialogLinks::ShipExists(int32_t serial) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    GalaxyLock hold(*galaxy);
    return FindShip(serial) ? 1 : 0;
}

int GameDialogLinks::StarExists(int32_t star) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || star < 0)
        return 0;
    GalaxyLock hold(*galaxy);
    return galaxy->QueryStar(star) ? 1 : 0;
}

// An eliminated empire can still be found in the galaxy but counts as gone, so a dialog about it
// has lost its subject.
int GameDialogLinks::CivilizationExists(int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || civilization < 0)
        return 0;
    GalaxyLock hold(*galaxy);
    const classCivilization* civ = galaxy->FindCivilization(civilization);
    return civ && !civ->QueryEliminated() ? 1 : 0;
}

namespace {

void (*g_warVoteOpener)(int32_t, int32_t, int32_t) = nullptr;

} // namespace

void SetWarVoteOpener(void (*open)(int32_t attacker, int32_t targetShip, int32_t targetStar)) {
    g_warVoteOpener = open;
}

void GameDialogLinks::OpenWarVote(int32_t attacker, int32_t targetShip, int32_t targetStar) {
    if (g_warVoteOpener)
        g_warVoteOpener(attacker, targetShip, targetStar);
}

void GameDialogLinks::CancelDestination(int32_t serial) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classStarship* ship = FindShip(serial);
    if (!ship)
        return;
    // A fleet sails as one: the answer holds back every member, not the one that asked.
    OVTileMap* map = ship->QueryOwnerMap();
    // Example: a ship in fleet 3 cancels the destination for all of fleet 3, while a fleet of -1,
    // or a ship without a map, cancels for that ship alone.
    if (ship->QueryFleet() >= 0 && map)
        map->CancelFleetDestination(ship->QueryFleet());
    else
        Map().CancelShipDestination(ship);
}

void SetStarWindowDialogHooks(const StarWindowDialogHooks& hooks) {
    g_starWindow = hooks;
}

const StarWindowDialogHooks& QueryStarWindowDialogHooks() {
    return g_starWindow;
}

// Gives -1 when no star window has registered, a slot that StarExists and NameStar both reject.
int32_t GameDialogLinks::QueryStarWindowStar() {
    return g_starWindow.shownStar ? g_starWindow.shownStar() : -1;
}

void GameDialogLinks::NameStar(int32_t slot, const char* name, int launchMode) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !name)
        return;
    // Spaces alone are no name: the star keeps the one it had.
    std::string clean(name);
    // Trims spaces at both ends: "  New Sol " becomes "New Sol". For spaces alone the first search
    // finds nothing and returns npos, so this erase empties the string; the next search also gives
    // npos, and npos + 1 wraps to 0, which is harmless on an empty string.
    clean.erase(0, clean.find_first_not_of(' '));
    clean.erase(clean.find_last_not_of(' ') + 1);
    {
        GalaxyLock hold(*galaxy);
        classStar* star = slot >= 0 ? galaxy->QueryStar(slot) : nullptr;
        if (!star)
            return;
        if (!clean.empty()) {
            star->SetName(clean.c_str());
            DebugMessageF("Star %d is named %s.", int(slot), star->QueryName());
        }
        // The star window's lists read the galaxy again for the new name.
        if (g_starWindow.starNamed)
            g_starWindow.starNamed(slot, launchMode);
    }
}

// The ship is checked again here because turns or other orders may have changed it since the
// question was put.
void GameDialogLinks::BuildStarbase(int32_t constructor) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classStarship* ship = FindShip(constructor);
    // A constructor that became a starbase (or lost the ability) meanwhile builds nothing more.
    if (!ship || ship->QueryStarbase() || !(ship->QueryAbilities() & kShipStarbase))
        return;
    DebugMessageF("Dialog: %s becomes a starbase.", ship->QueryName());
    ship->BuildStarbase(nullptr);
}

void GameDialogLinks::ShowDefectedStar(int32_t star) {
    if (g_starWindow.showColonyOfStar)
        g_starWindow.showColonyOfStar(star);
}

// Answering no, or giving an empty design, changes no colony but still refreshes the project list.
// The design comes in as a display name and is handed to the colony as the type's record name.
void GameDialogLinks::SetMilitaryProject(int32_t colonySlot, const char* design, int yes) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    if (yes && design && design[0]) {
        GalaxyLock hold(*galaxy);
        classColony* colony = colonySlot >= 0 ? galaxy->QueryColony(colonySlot) : nullptr;
        const classShipType* type = galaxy->FindShipTypeByName(design);
        // The owner is checked again, so a colony that changed hands while the dialog was open
        // gets no order from the player.
        if (colony && type && colony->QueryOwner() == kPlayer)
            colony->SetMilitaryProject(type->QueryRecordName(), 0);
    }
    if (g_starWindow.refreshProjects)
        g_starWindow.refreshProjects();
}

// Both ships must still exist; if either was destroyed meanwhile, the upgrade is dropped.
void GameDialogLinks::UpgradeStarbase(int32_t starbase, int32_t constructor) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classStarship* base = FindShip(starbase);
    classStarship* builder = FindShip(constructor);
    if (base && builder)
        base->UpgradeStarbase(builder);
}

void GameDialogLinks::BuyStarbaseModule(int32_t starbase, int32_t module, int32_t constructor) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    {
        // The inner block ends the lock before the hook runs, so the hook may lead on to the next
        // step of the visit without holding the galaxy.
        GalaxyLock hold(*galaxy);
        classStarship* base = FindShip(starbase);
        const classStarbaseModuleType* type = galaxy->QueryTypes().FindStarbaseModule(module);
        if (!base || !type)
            return;
        base->AddStarbaseModule(type, FindShip(constructor));
    }
    // A module the starbase refused still moves the visit on.
    if (g_moduleBought)
        g_moduleBought();
}

void GameDialogLinks::DeclareWar(int32_t enemy) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    if (classCivilization* player = Player(galaxy))
        player->DeclareWar(enemy);
}

// Goes through the ally's empire with the player as the other side, the reverse of DeclareWar,
// which is the player's own act.
void GameDialogLinks::BreakAlliance(int32_t ally) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    if (classCivilization* civ = galaxy->FindCivilization(ally))
        civ->BreakAlliance(kPlayer);
}

// Null and repeated listeners are ignored, so a screen that registers each time it is made is
// still called once per answer. There is no removal: a listener must stay callable for the rest of
// the program.
void AddUnitedPlanetsLeftListener(void (*listener)(int left)) {
    auto& listeners = LeftListeners();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

// Membership ends first and then all trade, under one lock, so no other holder of the lock sees
// only half of it.
void GameDialogLinks::LeaveUnitedPlanets(int yes) {
    classGalaxy* galaxy = QueryGalaxy();
    if (yes && galaxy) {
        GalaxyLock hold(*galaxy);
        if (classCivilization* player = Player(galaxy)) {
            player->SetUPMember(0);
            player->EndAllTrade();
        }
    }
    // Listeners hear a refusal too, as 0, so a screen waiting for the answer can go on. They run
    // after the lock is released.
    for (void (*listener)(int) : LeftListeners())
        listener(yes && galaxy ? 1 : 0);
}

void GameDialogLinks::SetGovernment(int32_t government) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    if (classCivilization* player = Player(galaxy))
        player->SetGovernment(government);
}

// Shows a hint the first time only and returns 1 then, 0 afterwards. Just kinds 1 (first trade
// route) and 4 (first anomaly) have one; another kind returns 0 without touching its flag.
int GameDialogLinks::GiveFirstTimeHint(int32_t kind) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || (kind != 1 && kind != 4))
        return 0;
    GalaxyLock hold(*galaxy);
    if (galaxy->QueryFirstTimeFlag(kind))
        return 0;
    // The flag is set before the picture goes up, so a second request arriving while it is shown
    // finds the hint already given.
    galaxy->SetFirstTimeFlag(kind, 1);
    Map().ShowEventPicture(kind == 1 ? "mini_freighter" : "mini_Anomaly",
                           QueryUIString("EventScreen", kind == 1 ? "FirstTradeRoute" : "FirstAnomaly"));
    return 1;
}

// Without a sound system, as in tests, this is silent, and IsEventMusicPlaying answers 0.
void GameDialogLinks::PlaySound(const char* name) {
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound(name, 0);
}

int GameDialogLinks::IsEventMusicPlaying() {
    SoundSystem* sound = ShellState().sound;
    return sound ? sound->IsEventMusicPlaying() : 0;
}
