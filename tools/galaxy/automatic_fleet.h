#pragma once
// The player's ships while the tool plays him on automatic, as a new player would use them: each
// colony ship without a planet is sent to the best free planet within its range (quality first,
// then the nearer star; the bar is below) and settles it on arrival; a colony orders another colony ship while free
// planets wait for one; each survey ship flies to the nearest star he has never seen, so that
// the player meets his neighbours. Ships that already have somewhere to go keep their orders.
#include <cstdint>

class classGalaxy;

namespace galaxy_tool {

// The planets the automatic player settles: from quality 14 up always; poorer ones, which pay
// no tax and cost upkeep every month, only from quality 9 up (below it the upkeep doubles) and
// while his net income covers another such colony and his treasury is not low.
inline constexpr int32_t kAutomaticSettleQuality = 14, kAutomaticPoorQuality = 9;
inline constexpr int32_t kPoorColonyCost = 5, kPoorColonyTreasury = 300;

void DirectAutomaticFleet(classGalaxy& galaxy);
// While it lives, the automatic player's colony ships settle where they arrive (the program would
// ask him on the star's planet view); a hook set by someone else is left alone.
class AutomaticSettling {
public:
    AutomaticSettling();
    ~AutomaticSettling();
    AutomaticSettling(const AutomaticSettling&) = delete;
    AutomaticSettling& operator=(const AutomaticSettling&) = delete;

private:
    bool installed_ = false;
};

} // namespace galaxy_tool
