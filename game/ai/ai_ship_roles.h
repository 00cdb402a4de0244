#pragma once
// The roles of the computer players' ship projects: the cached design a colony orders, and the
// role code the finished ship carries into its missions.
#include <cstdint>

namespace ai_ship_role {

enum Role : int32_t {
    kDefender = 1,
    kAttacker = 2,
    kTroopShip = 3,
    kLightWarship = 4,
    kHeavyWarship = 5,
    kColonyShip = 7,
    kFreighter = 8,
    kConstructor = 10,
    kFortifier = 11,
    kPatrolFortifier = 12,
    kEscortWarship = 13,
    kSpecialWeapon = 14,
};

} // namespace ai_ship_role
