// Reads arbitrary bytes as a colony save record and as a ship save record of the save version the
// first byte names, in the base game's galaxy; what loads is written again and read back.
#include <cstring>
#include <vector>

#include "fuzz/galaxy_fuzz.h"
#include "game/empire/colony.h"
#include "game/empire/save_record.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    galaxy_fuzz::BaseGame();
    if (size < 1 || size > (1u << 16))
        return 0;
    const int32_t version = data[0] % 23;
    const std::vector<uint8_t> bytes(data + 1, data + size);

    std::vector<uint8_t> record(kColonyRecordSize, 0);
    if (!bytes.empty())
        std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
    classColony colony;
    if (colony.FromSaveRecord(record.data(), bytes.size() < record.size() ? bytes.size() : record.size(), version) == 0) {
        uint8_t again[kColonyRecordSize] = {};
        colony.ToSaveRecord(again);
        classColony copy;
        copy.FromSaveRecord(again, sizeof again, 22);
    }

    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    classShipType* type = QueryGalaxy()->QueryFirstShipType();
    if (!map || !type)
        return 0;
    std::vector<uint8_t> shipRecord(classStarship::kRecordSize, 0);
    if (!bytes.empty())
        std::memcpy(shipRecord.data(), bytes.data(), std::min(bytes.size(), shipRecord.size()));
    classStarship* ship = map->CreateShipObject(type->QueryModel());
    ship->CreateFromType(type, 0);
    const uint32_t recordSize = classStarship::kRecordSize - uint32_t(classStarship::RecordSizeDelta(version));
    if (ship->LoadFromRecord(shipRecord.data(), recordSize, version)) {
        map->AddShip(ship);
        uint8_t again[classStarship::kRecordSize] = {};
        ship->SaveToRecord(again);
    }
    // Destroyed first, so that leaving its orbit only lets go of the star (a living ship that
    // finds no square beside the star goes back into orbit).
    ship->SetDestroyed(1, 0);
    if (classStar* star = ship->QueryOrbitStar())
        star->LeaveOrbit(ship);
    map->KillShip(ship);
    map->PurgeDeadShips(1, 0); // deletes the killed ship; no wreck is old enough to go
    return 0;
}
