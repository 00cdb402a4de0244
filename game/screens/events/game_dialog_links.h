#pragma once
// The message dialog's links to the running game: ships found by serial on the map, stars by
// slot, civilizations by index, the player's civilization changed under the galaxy lock, and the
// sounds of the shell's sound system. What needs the game screen (the map's centring, the naming
// of the selected ship or of the star in the star-system window, the senate's war vote, the planet
// screen) waits for that screen and does nothing until it registers its own links.
#include "game/screens/events/dialog_links.h"

class classStarship;

// What puts a war to the senate (the senate's window registers itself); null withdraws it.
void SetWarVoteOpener(void (*open)(int32_t attacker, int32_t targetShip, int32_t targetStar));

// What follows the answer to the leave-the-United-Planets question (1 when the player left): the
// windows that show the council's state bring themselves up to date. Each listener is kept once.
void AddUnitedPlanetsLeftListener(void (*listener)(int left));

// What the answers need of the planet screens, which register it (each may stay null): the star
// slot the star-system window shows, what follows a star's new name there, the planet screen opened
// on the colony of a star, and the planet screen's project panels brought up to date.
struct StarWindowDialogHooks {
    int32_t (*shownStar)() = nullptr;
    void (*starNamed)(int32_t star, int launchMode) = nullptr;
    void (*showColonyOfStar)(int32_t star) = nullptr;
    void (*refreshProjects)() = nullptr;
};
void SetStarWindowDialogHooks(const StarWindowDialogHooks& hooks);
const StarWindowDialogHooks& QueryStarWindowDialogHooks();

class GameDialogLinks : public DialogLinks {
public:
    int ShipExists(int32_t serial) override;
    int StarExists(int32_t star) override;
    int CivilizationExists(int32_t civilization) override;
    void CancelDestination(int32_t serial) override;
    int32_t QueryStarWindowStar() override;
    // The star and its planets are renamed under the galaxy lock; the star-system window follows.
    void NameStar(int32_t star, const char* name, int launchMode) override;
    void BuildStarbase(int32_t constructor) override;
    void ShowDefectedStar(int32_t star) override;
    void SetMilitaryProject(int32_t colony, const char* design, int yes) override;
    void UpgradeStarbase(int32_t starbase, int32_t constructor) override;
    void BuyStarbaseModule(int32_t starbase, int32_t module, int32_t constructor) override;
    void DeclareWar(int32_t enemy) override;
    void OpenWarVote(int32_t attacker, int32_t targetShip, int32_t targetStar) override;
    void BreakAlliance(int32_t ally) override;
    // Yes: the player's civilization leaves (no vote, no trade, and every law is void); either
    // answer then tells the listeners.
    void LeaveUnitedPlanets(int yes) override;
    void SetGovernment(int32_t government) override;
    int GiveFirstTimeHint(int32_t kind) override;
    void PlaySound(const char* name) override;
    int IsEventMusicPlaying() override;

    // The ship of a serial that is not destroyed, or null.
    static classStarship* FindShip(int32_t serial);
};

// What follows a module bought through the module-cost question: the starbase upgrade window
// takes the next constructor or ends the visit (null: nothing follows).
void SetStarbaseModuleBoughtHook(void (*hook)());
