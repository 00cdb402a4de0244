#pragma once
// What battles and encounters ask of the code above the map: the game options that decide
// whether a battle is shown and a starbase upgrade asked about, the game screen's ship panel and
// its flag for a battle of the player's, and the questions put to the player. The shell and the
// screens register theirs; until they do, nothing is shown or asked and the options keep their
// defaults.
#include <cstdint>

class OVObject;
class classStarship;

class ShipBattleLinks {
public:
    virtual ~ShipBattleLinks() = default;

    // Game options.
    virtual int ShowShipBattles() { return 1; }
    virtual int ShowAIShipBattles() { return 1; }
    virtual int ShowExplosions() { return 1; }
    virtual int PromptToUpgradeStarbase() { return 1; }

    // The game screen: whether it shows its main map, its flag for a battle of the player's, the
    // ship its panel shows and the object selected.
    virtual int IsMainMapShown() { return 0; }
    virtual void SetPlayerBattle(int on) { playerBattle_ = on; }
    virtual int QueryPlayerBattle() { return playerBattle_; }
    virtual int IsShipInPanel(const classStarship*) { return 0; }
    virtual int IsSelected(const OVObject*) { return 0; }
    virtual void RefreshShipPanel() {}

    // Questions to the player: whether the attack that starts a war goes on, whether the
    // constructor upgrades the starbase. The answers come back through the message dialog.
    virtual void AskStartWar(classStarship*, classStarship*) {}
    virtual void AskUpgradeStarbase(classStarship*, classStarship*) {}

    // How many module types a starbase holds.
    virtual int32_t QueryStarbaseModuleTypes(const classStarship*) { return 0; }

private:
    int playerBattle_ = 0;
};

// Null puts the defaults back.
void SetShipBattleLinks(ShipBattleLinks* links);
ShipBattleLinks& QueryShipBattleLinks();
