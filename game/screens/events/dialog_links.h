#pragma once
// What the message dialog's actions do to the game when the player closes a question: each call
// names its objects by ship serial, star slot or civilization index, so an object that is gone by
// then is found missing and nothing happens. The running program registers the game's own links;
// unregistered, every call does nothing (and every object reads as missing).
#include <cstdint>

class DialogLinks {
public:
    virtual ~DialogLinks() = default;

    // 1 while the object exists (a ship not destroyed, a star in its slot, a living civilization).
    virtual int ShipExists(int32_t) { return 0; }
    virtual int StarExists(int32_t) { return 0; }
    virtual int CivilizationExists(int32_t) { return 0; }

    // The ship, or its whole fleet when it sails in one, loses its destination.
    virtual void CancelDestination(int32_t) {}
    // The senate's war vote on an attack on a ship (targetStar -1) or a star (targetShip -1).
    virtual void OpenWarVote(int32_t, int32_t, int32_t) {}
    // The star slot the star-system window shows, -1 when it shows none.
    virtual int32_t QueryStarWindowStar() { return -1; }
    // The star of that slot takes the name (an empty name leaves it as it was); launchMode 1 then
    // switches the star-system window to ship launch.
    virtual void NameStar(int32_t, const char*, int) {}
    virtual void NamePlanetDone() {}
    virtual void NameSelectedShip(const char*) {}
    // The player leaves the United Planets (yes), and the United Planets page shows again.
    virtual void LeaveUnitedPlanets(int) {}
    // The constructor of that serial becomes a starbase where it stands.
    virtual void BuildStarbase(int32_t) {}
    virtual void UpgradeStarbase(int32_t, int32_t) {}
    virtual void BuyStarbaseModule(int32_t, int32_t, int32_t) {}
    // The player's civilization declares war on `enemy`, or `ally` breaks its alliance with it.
    virtual void DeclareWar(int32_t) {}
    virtual void BreakAlliance(int32_t) {}
    virtual void SetGovernment(int32_t) {}
    // The planet screen opens on the colony of a star that joined the player.
    virtual void ShowDefectedStar(int32_t) {}
    virtual void DisbandShip(int32_t) {}
    // The colony builds the design (yes); either answer refreshes the planet screen.
    virtual void SetMilitaryProject(int32_t, const char*, int) {}
    // A first-time hint (1 first trade route, 4 first anomaly), once per game; 1 when given.
    virtual int GiveFirstTimeHint(int32_t) { return 0; }
    // The map centres on a map square (x, y), as the messages name their places.
    virtual void CentreMapOn(int32_t, int32_t) {}
    // The game screen's message-dialog-up flag.
    virtual void SetMessageDialogUp(int) {}
    virtual void PlaySound(const char*) {}
    // 1 while a sound started event music.
    virtual int IsEventMusicPlaying() { return 0; }
};

// Null puts the quiet links back.
void SetDialogLinks(DialogLinks* links);
DialogLinks& QueryDialogLinks();
