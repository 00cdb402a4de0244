#pragma once
// A space anomaly on the galaxy map: a map object of kind ANLY with the anomaly type a survey
// will reveal. Surveying it gives the surveying empire or ship what its type says, and retires
// it from the map.
#include <cstdint>

#include "game/map/ov_object.h"

class classAnomalyType;
class classCivilization;
class classGalaxy;
class classStarship;

class classAnomaly : public OVObject {
public:
    // A re-typing or relocation gives up on its random draws after this many.
    static constexpr int32_t kDrawTries = 1000;

    classAnomalyType* QueryType() const { return type_; }
    // Only the type; BindType also shows it.
    void SetType(classAnomalyType* type) { type_ = type; }
    // The type with its sprite "Anomaly<class><variant>" (a variant drawn among the pictures the
    // galaxy counted) and the name "<model> <galaxy index>". A class without pictures keeps the
    // sprite the anomaly has.
    void BindType(classAnomalyType* type);

    int32_t QueryQuantity() const;
    float QueryPower() const;
    uint32_t QueryEffectType() const;

    // The ship's empire gains what the type gives, the anomaly leaves the map; the player sees
    // the type's picture and description.
    void Survey(classStarship* ship);
    void ApplyEffect(classStarship* ship, classGalaxy& galaxy);
    // Relocation is barred for the player while no sector has been explored.
    int IsTypeBarred(const classCivilization* civilization) const;

private:
    void Relocate(classStarship* ship, classGalaxy& galaxy);
    void FoundBonusColony(const classCivilization& owner, classGalaxy& galaxy);
    void GiveFreeShip(classStarship* ship, classGalaxy& galaxy);

    classAnomalyType* type_ = nullptr;
};
