// What a civilization's own sensors show of the others: every civilization's ships and stars
// carry sensor circles of the same shape as the player's fog of war, whether or not the player
// sees the square.
#include <map>
#include <memory>

#include "game/map/fog_shape.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

bool IsWanted(uint64_t owners, int32_t owner) {
    return owner >= 0 && owner < 64 && ((owners >> owner) & 1u) != 0;
}

// The sensor circles of one civilization, with a shape per radius made once per call; the fog of
// war's own cache belongs to the thread that draws.
class SensorNet {
public:
    SensorNet(const OVTileMap& map, int32_t civilization) {
        for (const OVObject* object = map.QueryFirstStar(); object; object = object->QueryNext()) {
            const auto* star = dynamic_cast<const classStar*>(object);
            if (star && star->QueryOwner() == civilization && star->IsActive() && !star->IsDestroyed())
                Add(star->QueryTileX(), star->QueryTileY(), star->QuerySensorRadius());
        }
        for (const classStarship* ship = map.QueryFirstShip(); ship; ship = ship->QueryNext()) {
            if (ship->QueryOwner() == civilization && ship->IsActive() && !ship->IsDestroyed())
                Add(ship->QueryTileX(), ship->QueryTileY(), ship->QueryFleetSensorRange());
        }
    }

    bool IsEmpty() const { return sensors_.empty(); }

    bool Covers(int32_t x, int32_t y) const {
        for (const FogSensor& sensor : sensors_) {
            if (shapes_.at(sensor.radius)->Covers(x - sensor.x, y - sensor.y))
                return true;
        }
        return false;
    }

private:
    void Add(int32_t x, int32_t y, int32_t radius) {
        if (radius <= 0)
            return;
        sensors_.push_back({x, y, radius});
        if (!shapes_.count(radius))
            shapes_[radius] = std::make_unique<FogShape>(radius);
    }

    std::vector<FogSensor> sensors_;
    std::map<int32_t, std::unique_ptr<FogShape>> shapes_;
};

} // namespace

void GalaxyMap::CollectSightings(int32_t civilization, uint64_t owners, std::vector<SensorSighting>* out) {
    const OVTileMap* map = QueryGameMap();
    if (!map || !out || owners == 0)
        return;
    const SensorNet net(*map, civilization);
    if (net.IsEmpty())
        return;
    for (const classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        const int32_t owner = ship->QueryOwner();
        if (owner != civilization && IsWanted(owners, owner) && ship->IsActive() && !ship->IsDestroyed() &&
            net.Covers(ship->QueryTileX(), ship->QueryTileY()))
            out->push_back({owner, ship->QueryTileX(), ship->QueryTileY()});
    }
    for (const OVObject* object = map->QueryFirstStar(); object; object = object->QueryNext()) {
        const auto* star = dynamic_cast<const classStar*>(object);
        const int32_t owner = star ? star->QueryOwner() : -1;
        if (star && owner != civilization && IsWanted(owners, owner) && star->IsActive() && !star->IsDestroyed() &&
            net.Covers(star->QueryTileX(), star->QueryTileY()))
            out->push_back({owner, star->QueryTileX(), star->QueryTileY()});
    }
}
