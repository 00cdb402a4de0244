#pragma once
// A space resource on the galaxy map: a map object of kind RSRC of one resource type, owned by
// the civilization that harvests it (-1 for none). Once a starbase is built on it, it leaves the
// map and the starbase of that serial mines it.
#include <cstdint>

#include "game/map/ov_object.h"

class classResourceType;
class classStarship;

class classResource : public OVObject {
public:
    int32_t QueryOwner() const override { return owner_; }
    void SetOwner(int32_t owner) { owner_ = owner; }
    classResourceType* QueryType() const { return type_; }
    void SetType(classResourceType* type) { type_ = type; }
    int32_t QueryStarbaseSerial() const { return starbaseSerial_; }
    void SetStarbaseSerial(int32_t serial) { starbaseSerial_ = serial; }
    // The starbase ship mining it, null for none.
    classStarship* QueryMiningStarbase() const;
    // A constructor reached the resource: a computer player builds or upgrades a starbase here;
    // the human player is asked, or builds at once when the question is switched off.
    void Harvest(classStarship* ship);

private:
    classResourceType* type_ = nullptr;
    int32_t owner_ = -1;
    int32_t starbaseSerial_ = -1;
};
