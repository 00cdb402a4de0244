/*
 * Saves the galaxy's space resources as fixed-size records, checks such a file, and loads it back
 * onto a map. Saving walks the slots upwards and skips the empty ones, so a record's position says
 * nothing about its slot; the loader takes the slot from the record itself. The check and the
 * loader both shorten the record size by ResourceRecordSizeDelta for old saves, while saving
 * writes the full size. The check changes neither galaxy nor map, whereas the loader empties the
 * slots before it opens the file.
 */
#include "game/world/resources_file.h"

#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/rules/resource_type.h"
#include "game/rules/type_database.h"

namespace {

std::string PathIn(const std::string& folder) {
    return folder + "\\" + kResourcesFileName;
}

} // namespace

// Versions 1 to 4 give 206 - 4 = 202 bytes a record; any other number, 0 included, gives the full
// 206.
uint32_t ResourceRecordSizeDelta(int32_t saveVersion) {
    return saveVersion >= 1 && saveVersion <= 4 ? 4 : 0;
}

int SaveResourcesFile(const std::string& folder, const classGalaxy& galaxy, const platform::Files& files) {
    std::vector<uint8_t> bytes;
    for (int32_t slot = 0; slot < galaxy.QueryResourceCount() && slot < kMaxResources; ++slot) {
        const classResource* resource = galaxy.QueryResource(slot);
        if (!resource)
            continue;
        uint8_t record[kResourceRecordSize] = {};
        resource->SaveToRecord(record);
        const classResourceType* type = resource->QueryType();
        RecordWriter w(record + OVObject::kRecordSize, kResourceRecordSize - OVObject::kRecordSize);
        w.PutInt32(type ? int32_t(type->QueryKind()) : 0);
        w.PutInt32(type ? type->QueryID() : -1);
        bytes.insert(bytes.end(), record, record + kResourceRecordSize);
    }
    std::FILE* file = files.Open(PathIn(folder), "wb");
    if (!file) {
        DebugMessageF("%s could not be created in %s.", kResourcesFileName, folder.c_str());
        return 0;
    }
    // With no resources the write is skipped, as fwrite of zero bytes returns 0 and would look
    // like a failure; an empty file is a good save.
    bool good = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // fclose stands first in the condition so the file is closed even after a failed write; its
    // result counts because buffered bytes may fail to reach the disk only then.
    good = std::fclose(file) == 0 && good;
    if (!good)
        DebugMessageF("%s in %s could not be written whole.", kResourcesFileName, folder.c_str());
    return good ? 1 : 0;
}

int CheckResourcesFile(const std::string& folder, int32_t saveVersion, const platform::Files& files) {
    std::FILE* file = files.Open(PathIn(folder), "rb");
    if (!file)
        return 1;
    const uint32_t size = kResourceRecordSize - ResourceRecordSizeDelta(saveVersion);
    // One record more than the table holds tells a longer file from a full one.
    std::vector<uint8_t> bytes(size_t(size) * (kMaxResources + 1));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (got % size != 0 || got / size > size_t(kMaxResources)) {
        DebugMessageF("%s holds %u bytes, which are not whole %u-byte records for at most %d resources; the save is "
                      "not loaded.",
                      kResourcesFileName, unsigned(got), unsigned(size), int(kMaxResources));
        return 0;
    }
    return 1;
}

int32_t LoadResourcesFile(const std::string& folder, int32_t saveVersion, classGalaxy& galaxy, OVTileMap& map,
                          const platform::Files& files) {
    // Runs before the file is opened, so a missing file leaves the table empty and no earlier
    // resource makes a record's slot look taken.
    for (int32_t slot = 0; slot < kMaxResources; ++slot)
        galaxy.SetResource(slot, nullptr);
    std::FILE* file = files.Open(PathIn(folder), "rb");
    if (!file)
        return 0;
    const uint32_t size = kResourceRecordSize - ResourceRecordSizeDelta(saveVersion);
    const int32_t count = galaxy.QueryResourceCount() < kMaxResources ? galaxy.QueryResourceCount() : kMaxResources;
    int32_t made = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Zeroed for each record: a 202-byte one leaves the last four bytes at 0, so its type id
        // reads as 0.
        uint8_t record[kResourceRecordSize] = {};
        const size_t got = std::fread(record, 1, size, file);
        if (got == 0)
            break;
        if (got < size) {
            DebugMessageF("%s ends inside record %d; that resource is dropped.", kResourcesFileName, int(i));
            break;
        }
        RecordReader r(record + OVObject::kRecordSize, kResourceRecordSize - OVObject::kRecordSize);
        r.Skip(4); // the kind follows from the type
        const int32_t typeId = r.GetInt32();
        classResource* resource = map.CreateResource(nullptr);
        resource->LoadFromRecord(record, saveVersion);
        resource->SetKind(map_kind::kResource);
        const int32_t slot = resource->QueryIndex();
        const float x = resource->QueryX(), y = resource->QueryY();
        const char* refusal = nullptr;
        // The negated test also refuses NaN, which fails these comparisons, and the 1e9 bound
        // keeps the casts to int32_t in range before the map is asked.
        if (slot < 0 || slot >= kMaxResources)
            refusal = "a slot outside the table";
        else if (galaxy.QueryResource(slot))
            refusal = "a slot already taken";
        else if (!(x >= 0 && y >= 0 && x < 1e9f && y < 1e9f) || !map.IsPixelInside(int32_t(x), int32_t(y)))
            refusal = "a place off the map";
        if (refusal) {
            DebugMessageF("%s record %d names %s (slot %d); the resource is dropped.", kResourcesFileName, int(i),
                          refusal, int(slot));
            // CreateResource made it through the map, so it is removed there before it is deleted;
            // the slot table has not been touched yet.
            map.RemoveResource(resource);
            delete resource;
            continue;
        }
        resource->SetType(galaxy.QueryTypes().FindResourceType(typeId));
        resource->PlayAnimation("Default", 34, 0);
        map.IndexResource(resource);
        galaxy.SetResource(slot, resource);
        ++made;
    }
    std::fclose(file);
    return made;
}
