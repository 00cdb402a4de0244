// The star's save image: the common map-object record, then the star's own fields.
#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"

namespace {

// Records of version 9 lack the revolt and destroyed flags, those of 10 to 12 the destroyed flag.
int HasRevoltFlag(int32_t version) {
    // A version below 1 counts as the current layout, so 0 and 10 have the flag while 1 to 9 read
    // it as 0.
    return version < 1 || version > 9;
}

int HasDestroyedFlag(int32_t version) {
    return version < 1 || version > 12;
}

} // namespace

// Gives how many bytes a record of the old version is shorter than today's, on top of what the
// base class reports. Version 9 lacks two 4-byte flags, hence 8; versions 10 to 12 lack one, hence
// 4.
int32_t classStar::QueryRecordSizeDelta(int32_t saveVersion) const {
    int32_t delta = OVObject::QueryRecordSizeDelta(saveVersion);
    if (saveVersion == 9)
        delta += 8;
    else if (saveVersion >= 10 && saveVersion <= 12)
        delta += 4;
    return delta;
}

// The base class fills its part first and the writer is bounded to the bytes after it. The order
// of the puts is the file format: LoadFromRecord must read the same fields in the same order.
int classStar::SaveToRecord(uint8_t* record) const {
    if (!record || !OVObject::SaveToRecord(record))
        return 0;
    RecordWriter w(record + OVObject::kRecordSize, kRecordSize - OVObject::kRecordSize);
    w.PutInt32(owner_);
    for (int32_t slot : colonySlots_)
        w.PutInt32(slot);
    for (int32_t slot : planetSlots_)
        w.PutInt32(slot);
    for (int32_t value : {positionX_, positionY_, type_, planetCount_, warned_, influenceBase_})
        w.PutInt32(value);
    for (int32_t mark : civilizationMarks_)
        w.PutInt32(mark);
    w.PutInt32(sensorRadius_);
    w.PutInt32(lastSensorX_);
    w.PutInt32(lastSensorY_);
    // The two flags stand last, so an older record simply ends sooner and the fields before them
    // keep their offsets.
    w.PutInt32(revolt_);
    w.PutInt32(destroyed_);
    return w.IsGood();
}

int classStar::LoadFromRecord(const uint8_t* record, int32_t saveVersion) {
    if (!record || !OVObject::LoadFromRecord(record, saveVersion))
        return 0;
    // The reader gets just the bytes the old record has: for version 12 its window is 4 bytes
    // smaller.
    const size_t size = kRecordSize - OVObject::kRecordSize - size_t(QueryRecordSizeDelta(saveVersion));
    RecordReader r(record + OVObject::kRecordSize, size);
    const int32_t owner = r.GetInt32();
    if (owner < -1 || owner >= kMaxCivilizations)
        DebugMessageF("Star record of %.50s names owner %d; the star is left without one.", QueryName(), int(owner));
    // Set through SetOwner and not by assignment, because the owner's logo sprite comes with it.
    SetOwner(owner < -1 || owner >= kMaxCivilizations ? -1 : owner);
    // Colony and planet slots index the galaxy's planet table: one outside it names nothing.
    const classGalaxy* galaxy = QueryGalaxy();
    const int32_t planets = galaxy ? galaxy->QueryPlanetCount() : kMaxPlanets;
    for (int32_t* slots : {colonySlots_, planetSlots_})
        for (int32_t i = 0; i < kPlanetSlots; ++i) {
            slots[i] = r.GetInt32();
            if (slots[i] < -1 || slots[i] >= planets) {
                DebugMessageF("Star record of %.50s names planet slot %d; it reads as none.", QueryName(), int(slots[i]));
                slots[i] = -1;
            }
        }
    for (int32_t* value : {&positionX_, &positionY_, &type_, &planetCount_, &warned_, &influenceBase_})
        *value = r.GetInt32();
    // Keeps the count within the slot arrays: -3 becomes 0, and a count above kPlanetSlots becomes
    // kPlanetSlots.
    if (planetCount_ < 0 || planetCount_ > kPlanetSlots)
        planetCount_ = planetCount_ < 0 ? 0 : kPlanetSlots;
    for (int32_t& mark : civilizationMarks_)
        mark = r.GetInt32();
    sensorRadius_ = r.GetInt32();
    lastSensorX_ = r.GetInt32();
    lastSensorY_ = r.GetInt32();
    const int32_t revolt = HasRevoltFlag(saveVersion) ? r.GetInt32() : 0;
    const int32_t destroyed = HasDestroyedFlag(saveVersion) ? r.GetInt32() : 0;
    revolt_ = revolt ? 1 : 0;
    destroyed_ = destroyed ? 1 : 0;
    // The flag alone does not take the star off the map. A star loaded without a map has nothing
    // to be retired from.
    if (destroyed_)
        if (OVTileMap* map = QueryOwnerMap())
            map->RetireStar(this);
    return 1;
}
