#include "game/screens/events/game_dialog_links.h"

#include <algorithm>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/type_database.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

constexpr int32_t kPlayer = 0;
void (*g_moduleBought)() = nullptr;

GalaxyMapLinks& Map() {
    return classGalaxy::QueryMapLinks();
}

classCivilization* Player(classGalaxy* galaxy) {
    return galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
}

std::vector<void (*)(int)>& LeftListeners() {
    static std::vector<void (*)(int)> listeners;
    return listeners;
}

} // namespace

void SetStarbaseModuleBoughtHook(void (*hook)()) {
    g_moduleBought = hook;
}

classStarship* GameDialogLinks::FindShip(int32_t serial) {
    if (serial < 0)
        return nullptr;
    for (classStarship* ship = Map().QueryFirstShip(); ship; ship = Map().QueryNextShip(ship))
        if (Map().QueryShipSerial(ship) == serial)
            return Map().IsShipDestroyed(ship) ? nullptr : ship;
    return nullptr;
}

int GameDialogLinks::ShipExists(int32_t serial) {
    return FindShip(serial) ? 1 : 0;
}

int GameDialogLinks::StarExists(int32_t star) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && star >= 0 && galaxy->QueryStar(star) ? 1 : 0;
}

int GameDialogLinks::CivilizationExists(int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* civ = galaxy && civilization >= 0 ? galaxy->FindCivilization(civilization) : nullptr;
    return civ && !civ->QueryEliminated() ? 1 : 0;
}

namespace {

int32_t (*g_shownStar)() = nullptr;
void (*g_starNamed)(int) = nullptr;

} // namespace

void SetStarWindowNaming(int32_t (*shownStar)(), void (*named)(int launchMode)) {
    g_shownStar = shownStar;
    g_starNamed = named;
}

int32_t GameDialogLinks::QueryStarWindowStar() {
    return g_shownStar ? g_shownStar() : -1;
}

void GameDialogLinks::NameStar(const char* name, int launchMode) {
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t slot = QueryStarWindowStar();
    if (!galaxy || slot < 0)
        return;
    {
        GalaxyLock hold(*galaxy);
        classStar* star = galaxy->QueryStar(slot);
        if (!star)
            return;
        if (name && *name) {
            star->SetName(name);
            DebugMessageF("Star system: the star is named %.60s.", star->QueryName());
        }
    }
    if (g_starNamed)
        g_starNamed(launchMode);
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
    if (classStarship* ship = FindShip(serial))
        Map().CancelShipDestination(ship);
}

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

void GameDialogLinks::BreakAlliance(int32_t ally) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    if (classCivilization* civ = galaxy->FindCivilization(ally))
        civ->BreakAlliance(kPlayer);
}

void AddUnitedPlanetsLeftListener(void (*listener)(int left)) {
    auto& listeners = LeftListeners();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void GameDialogLinks::LeaveUnitedPlanets(int yes) {
    classGalaxy* galaxy = QueryGalaxy();
    if (yes && galaxy) {
        GalaxyLock hold(*galaxy);
        if (classCivilization* player = Player(galaxy)) {
            player->SetUPMember(0);
            player->EndAllTrade();
        }
    }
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

int GameDialogLinks::GiveFirstTimeHint(int32_t kind) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || (kind != 1 && kind != 4))
        return 0;
    GalaxyLock hold(*galaxy);
    if (galaxy->QueryFirstTimeFlag(kind))
        return 0;
    galaxy->SetFirstTimeFlag(kind, 1);
    Map().ShowEventPicture(kind == 1 ? "mini_freighter" : "mini_Anomaly",
                           QueryUIString("EventScreen", kind == 1 ? "FirstTradeRoute" : "FirstAnomaly"));
    return 1;
}

void GameDialogLinks::PlaySound(const char* name) {
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound(name, 0);
}

int GameDialogLinks::IsEventMusicPlaying() {
    SoundSystem* sound = ShellState().sound;
    return sound ? sound->IsEventMusicPlaying() : 0;
}
