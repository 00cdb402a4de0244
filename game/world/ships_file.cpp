/*
 * Writes the map's undestroyed ships as fixed-size records behind a decimal count, and rebuilds
 * them on a map from such a file. Loading has two stages: ReadShipsFile takes in the bytes and
 * settles the count without touching a map, then LoadShips creates, fills and files the ships.
 * Both stages work out the record size from the save version, so they must be given the same one.
 * LoadShipsFile chains the two and stops before the second when the file is refused.
 */
#include "game/world/ships_file.h"

#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// The digits of kMostSavedShips.
constexpr size_t kMostCountDigits = 6;

std::string PathIn(const std::string& folder, const char* name) {
    return folder + "\\" + name;
}

// Saves before starbase files named their resource: a starbase takes the resource under it.
void AttachResourceUnder(classStarship* starbase, OVTileMap& map) {
    // Stops at the first resource on the starbase's own square; with none there the starbase stays
    // as it was loaded.
    for (OVObject* object = map.QueryFirstResource(); object; object = object->QueryNext())
        if (object->QueryX() == starbase->QueryX() && object->QueryY() == starbase->QueryY()) {
            starbase->AttachResource(static_cast<classResource*>(object));
            starbase->RebuildStarbaseSprite();
            return;
        }
}

} // namespace

int SaveShipsFile(const std::string& folder, const OVTileMap& map, const platform::Files& files) {
    // Gathered before anything is written, because the count leads the file and has to agree with
    // the records behind it.
    std::vector<const classStarship*> ships;
    for (const classStarship* ship = map.QueryFirstShip(); ship; ship = ship->QueryNext())
        if (!ship->IsDestroyed())
            ships.push_back(ship);
    // Binary mode matters: a text stream may translate line-end bytes inside a record and so
    // change the length the reader depends on.
    std::FILE* file = files.Open(PathIn(folder, kShipsFileName), "wb");
    if (!file) {
        DebugMessageF("%s could not be created in %s.", kShipsFileName, folder.c_str());
        return 0;
    }
    bool good = std::fprintf(file, "%ld", long(ships.size())) > 0;
    uint8_t record[classStarship::kRecordSize];
    for (const classStarship* ship : ships) {
        // After the first failure the && chain skips all further record and starbase writes.
        good = good && ship->SaveToRecord(record) && std::fwrite(record, sizeof record, 1, file) == 1;
        good = good && ship->SaveStarbaseFile(folder, files);
    }
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // buffered bytes, so its result can still turn success into failure.
    good = (std::fclose(file) == 0) && good;
    if (!good)
        DebugMessageF("%s in %s could not be written whole.", kShipsFileName, folder.c_str());
    return good ? 1 : 0;
}

// Tries one digit, then two, and so on, as the count. With 4-byte records "21abcdefg" has 9 bytes,
// and 2 * 4 + 1 = 9 fits at one digit, so the "1" belongs to the first record. Each further digit
// makes the sum larger, so no second prefix can fit.
int64_t FindShipCount(const uint8_t* data, size_t size, uint32_t recordSize) {
    int64_t value = 0;
    for (size_t digits = 1; digits <= kMostCountDigits && digits <= size; ++digits) {
        const uint8_t c = data[digits - 1];
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value <= kMostSavedShips && uint64_t(value) * recordSize + digits == size)
            return value;
    }
    return -1;
}

int ReadShipsFile(const std::string& folder, int32_t saveVersion, ShipsFileImage* image, const platform::Files& files) {
    image->bytes.clear();
    image->count = 0;
    std::FILE* file = files.Open(PathIn(folder, kShipsFileName), "rb");
    if (!file)
        return 0;
    std::vector<uint8_t>& data = image->bytes;
    uint8_t chunk[65536];
    bool fits = true;
    for (size_t got; fits && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        // The chunk that crosses the limit is still appended, and then the loop ends, so an
        // oversized file costs at most one chunk more than the limit.
        fits = data.size() + got <= size_t(kMostSavedShips) * classStarship::kRecordSize + kMostCountDigits;
        data.insert(data.end(), chunk, chunk + got);
    }
    std::fclose(file);

    const uint32_t recordSize = classStarship::kRecordSize - uint32_t(classStarship::RecordSizeDelta(saveVersion));
    // A file over the limit is refused without looking for a count. An empty one is refused too,
    // having no digit, while a missing one has already returned 0.
    image->count = fits ? FindShipCount(data.data(), data.size(), recordSize) : -1;
    if (image->count < 0) {
        DebugMessageF("%s in %s: %u bytes fit no count of %u-byte ship records; the save is not loaded.",
                      kShipsFileName, folder.c_str(), unsigned(data.size()), unsigned(recordSize));
        // Cleared only after the message, which reports the size.
        data.clear();
        return -1;
    }
    return 1;
}

int32_t LoadShips(const ShipsFileImage& image, int32_t saveVersion, OVTileMap& map, const std::string& folder,
                  const platform::Files& files) {
    const uint32_t recordSize = classStarship::kRecordSize - uint32_t(classStarship::RecordSizeDelta(saveVersion));
    const int64_t count = image.count;
    if (count <= 0 || image.bytes.size() < size_t(count) * recordSize)
        return 0;
    const classGalaxy* galaxy = QueryGalaxy();
    // Counting back from the end skips the digits without knowing how many there are: two records
    // in a file of 1 + 2 * recordSize bytes start at byte 1.
    const uint8_t* record = image.bytes.data() + (image.bytes.size() - size_t(count) * recordSize);
    std::vector<classStarship*> loaded;
    // Seeded so that, when no loaded serial is higher, the map ends with the next serial it has
    // here.
    int32_t highestSerial = map.QueryNextShipSerial() - 1;
    // The record pointer advances in the loop header, so a skipped record still leads on to the
    // next one.
    for (int64_t i = 0; i < count; ++i, record += recordSize) {
        char typeName[40];
        classStarship::QueryRecordTypeName(record, recordSize, typeName);
        classShipType* type = galaxy ? galaxy->FindShipTypeByName(typeName) : nullptr;
        if (!type) {
            DebugMessageF("Ship record %ld names ship type \"%s\", which the rules lack; the ship is skipped.", long(i),
                          typeName);
            continue;
        }
        classStarship* ship = map.CreateShipObject(type->QueryModel());
        ship->CreateFromType(type, 0);
        if (!ship->LoadFromRecord(record, recordSize, saveVersion)) {
            DebugMessageF("Ship record %ld could not be read; the ship is skipped.", long(i));
            map.KillShip(ship);
            continue;
        }
        if (ship->QueryStarbase()) {
            ship->LoadStarbaseFile(saveVersion, folder, files);
            if (saveVersion < 6)
                AttachResourceUnder(ship, map);
        }
        // Filing activates; a ship in orbit or otherwise off the map stays as it was saved.
        const int active = ship->IsActive();
        map.AddShip(ship);
        ship->SetActive(active);
        map.RefileInFleet(ship);
        // The player's ship records where its sensor circle stands, for the fog to move it later.
        if (active)
            ship->UpdateSensorFog(0);
        loaded.push_back(ship);
        if (ship->QuerySerial() > highestSerial)
            highestSerial = ship->QuerySerial();
    }
    map.SetNextShipSerial(highestSerial + 1);
    // A second pass is needed because a ship may target one whose record comes later in the file.
    for (classStarship* ship : loaded)
        ship->LinkTargetShip(map);
    return int32_t(loaded.size());
}

int32_t LoadShipsFile(const std::string& folder, int32_t saveVersion, OVTileMap& map, const platform::Files& files) {
    ShipsFileImage image;
    const int read = ReadShipsFile(folder, saveVersion, &image, files);
    return read < 0 ? -1 : LoadShips(image, saveVersion, map, folder, files);
}
