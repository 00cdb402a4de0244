/*
 * Turns the galaxy's anomalies into a file of fixed-size records and back. Saving asks
 * SavedAnomalySlots for the order and writes one record for each slot it names. For loading,
 * CheckAnomaliesFile compares the byte count with the record count, LoadAnomalies makes the
 * objects in slots 0, 1, 2 and so on, and RestoreAnomalySlots can then move them to the slots they
 * had when saved. That last step depends on the slot list and the records having the same order.
 */
#include "game/world/anomalies_file.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/map/anomaly.h"
#include "game/map/ov_tile_map.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/type_database.h"

namespace {

// What the object part leaves of a record is the type's name field.
constexpr uint32_t kTypeNameSize = kAnomalyRecordSize - OVObject::kRecordSize;

int HasTypeNames(int32_t saveVersion) {
    return saveVersion > 2;
}

} // namespace

// Saves up to version 2 have records 46 bytes longer and no type name, so checking and loading
// must both take their record length from here.
uint32_t QueryAnomalyFileRecordSize(int32_t saveVersion) {
    return HasTypeNames(saveVersion) ? kAnomalyRecordSize : kAnomalyRecordSize + 46;
}

// Lists the anomalies in the order of the map's chain, then those the chain did not reach, by
// rising slot. With slots 0, 1 and 2 filled and a chain of 2, 0 the result is 2, 0, 1; without a
// map it is 0, 1, 2.
std::vector<int32_t> SavedAnomalySlots(const classGalaxy& galaxy, const OVTileMap* map) {
    std::vector<int32_t> slots;
    std::vector<bool> taken(size_t(std::max(0, galaxy.QueryAnomalyCount())), false);
    for (const OVObject* a = map ? map->QueryFirstAnomaly() : nullptr; a; a = a->QueryNext()) {
        const int32_t slot = a->QueryIndex();
        // An object on the map counts only if the galaxy holds that same object in its slot, and
        // only once, so no slot gets two records.
        if (slot >= 0 && slot < galaxy.QueryAnomalyCount() && galaxy.QueryAnomaly(slot) == a && !taken[size_t(slot)]) {
            slots.push_back(slot);
            taken[size_t(slot)] = true;
        }
    }
    for (int32_t slot = 0; slot < galaxy.QueryAnomalyCount(); ++slot)
        if (galaxy.QueryAnomaly(slot) && !taken[size_t(slot)])
            slots.push_back(slot);
    return slots;
}

std::vector<uint8_t> AnomaliesFileBytes(const classGalaxy& galaxy, const OVTileMap* map, int32_t* count) {
    std::vector<uint8_t> bytes;
    int32_t written = 0;
    for (int32_t slot : SavedAnomalySlots(galaxy, map)) {
        const classAnomaly* anomaly = galaxy.QueryAnomaly(slot);
        uint8_t record[kAnomalyRecordSize] = {};
        anomaly->SaveToRecord(record);
        // The file holds no empty slots and a load numbers the anomalies by their place in it:
        // the record says that number, so that a loaded game saves the same file again.
        RecordWriter index(record + OVObject::kRecordIndexOffset, 4);
        index.PutInt32(written);
        // The name field stays zero-terminated: at most kTypeNameSize - 1 characters go in.
        if (const classAnomalyType* type = anomaly->QueryType()) {
            const char* name = type->QueryName();
            std::memcpy(record + OVObject::kRecordSize, name, strnlen(name, kTypeNameSize - 1));
        }
        bytes.insert(bytes.end(), std::begin(record), std::end(record));
        ++written;
    }
    *count = written;
    return bytes;
}

int CheckAnomaliesFile(const std::vector<uint8_t>& bytes, int32_t count, int32_t saveVersion) {
    const size_t size = QueryAnomalyFileRecordSize(saveVersion);
    // The count's range is tested first, so a negative count never reaches the multiplication as a
    // huge unsigned number.
    if (count < 0 || count > kMaxAnomalies || bytes.size() != size * size_t(count)) {
        DebugMessageF("%s holds %u bytes, %u expected for %d anomalies; the save is not loaded.", kAnomaliesFileName,
                      unsigned(bytes.size()), unsigned(size * size_t(count < 0 ? 0 : count)), int(count));
        return 0;
    }
    return 1;
}

int32_t LoadAnomalies(classGalaxy& galaxy, OVTileMap& map, const std::vector<uint8_t>& bytes, int32_t count,
                      int32_t saveVersion) {
    const TypeDatabase& types = galaxy.QueryTypes();
    const size_t size = QueryAnomalyFileRecordSize(saveVersion);
    int32_t made = 0;
    // The second condition stops before a record that the bytes do not hold in full.
    for (int32_t i = 0; i < count && size_t(i + 1) * size <= bytes.size(); ++i) {
        const uint8_t* record = bytes.data() + size_t(i) * size;
        classAnomalyType* type = nullptr;
        if (HasTypeNames(saveVersion)) {
            char name[kTypeNameSize];
            std::memcpy(name, record + OVObject::kRecordSize, sizeof name);
            name[sizeof name - 1] = 0;
            type = types.FindAnomalyTypeByName(name); // logs a name the rules lack
        } else if (types.QueryAnomalyTypeCount() > 0) {
            // An old record names no type, so one is drawn at random, and two loads of the same
            // save can differ. The count test above keeps the remainder from dividing by zero.
            type = types.QueryAnomalyType(Random() % types.QueryAnomalyTypeCount());
        }
        if (!type) {
            DebugMessageF("Anomaly record %d has no anomaly type of these rules; it is left out.", int(i));
            continue;
        }
        char model[OVObject::kNameSize];
        std::memcpy(model, record + OVObject::kRecordModelOffset, sizeof model);
        model[sizeof model - 1] = 0;
        classAnomaly* anomaly = map.CreateAnomaly(model);
        anomaly->LoadFromRecord(record, saveVersion);
        // Index and type are set after LoadFromRecord, so that the values chosen here stand. The
        // index is made, not i: if record 1 of three is left out, records 0 and 2 get slots 0 and
        // 1.
        anomaly->SetIndex(made);
        anomaly->SetType(type);
        galaxy.SetAnomaly(made, anomaly);
        if (anomaly->IsActive())
            map.IndexAnomaly(anomaly);
        ++made;
    }
    galaxy.SetAnomalyCount(made);
    return made;
}

int RestoreAnomalySlots(classGalaxy& galaxy, const std::vector<int32_t>& slots, int32_t slotCount) {
    const int32_t loaded = galaxy.QueryAnomalyCount();
    // A record left out by LoadAnomalies makes the two counts differ; the slots could then no
    // longer be matched to the anomalies, so the loaded numbering stays.
    if (size_t(loaded) != slots.size() || slotCount < loaded || slotCount > kMaxAnomalies) {
        DebugMessageF("%s: %d anomalies were loaded for %u saved slots; they keep slots 0 to %d.", kAnomaliesFileName,
                      int(loaded), unsigned(slots.size()), int(loaded) - 1);
        return 0;
    }
    // All anomalies are lifted out before any is put back, since old and new slots overlap: with
    // slots 2, 0, 1 the first would otherwise overwrite the third before it had moved.
    std::vector<classAnomaly*> anomalies;
    for (int32_t slot = 0; slot < loaded; ++slot) {
        anomalies.push_back(galaxy.QueryAnomaly(slot));
        galaxy.SetAnomaly(slot, nullptr);
    }
    galaxy.SetAnomalyCount(slotCount);
    for (size_t i = 0; i < anomalies.size(); ++i) {
        galaxy.SetAnomaly(slots[i], anomalies[i]);
        if (anomalies[i])
            anomalies[i]->SetIndex(slots[i]);
    }
    return 1;
}
