#pragma once
// What battles and encounters ask of the code above the map, beside the battle options and the
// battle display's host: the game screen's ship panel and the questions put to the player. The
// screens register theirs; until they do, nothing is asked.
#include <cstdint>

class OVObject;
class classStarship;

class ShipBattleLinks {
public:
    virtual ~ShipBattleLinks() = default;

    // The game screen: the ship its panel shows and the object selected.
    virtual int IsShipInPanel(const classStarship*) { return 0; }
    virtual int IsSelected(const OVObject*) { return 0; }
    virtual void RefreshShipPanel() {}

    // Questions to the player: whether the attack that starts a war goes on, whether the
    // constructor upgrades the starbase. The answers come back through the message dialog.
    virtual void AskStartWar(classStarship*, classStarship*) {}
    virtual void AskUpgradeStarbase(classStarship*, classStarship*) {}
};

// Null puts the defaults back.
void SetShipBattleLinks(ShipBattleLinks* links);
ShipBattleLinks& QueryShipBattleLinks();
