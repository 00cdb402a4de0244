// The colony's save record, one per colony in "Colonies.galaxy".
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/running_values.h"
#include "game/empire/save_record.h"
#include "game/rules/ship_type.h"

namespace {
// Records of versions 1 to 13 end before the acquisition; those of 14 to 20 before the last spare.
constexpr size_t kAcquisitionBytes = 26;
// Both counts run back from the record's end, so the 26 bytes above already include these 4: a
// 2-byte kind and six 4-byte fields, the last spare being the sixth.
constexpr size_t kLastSpareBytes = 4;
constexpr int32_t kLastShortVersion = 13;
constexpr int32_t kLastSpareLessVersion = 20;
} // namespace

// Gives how many bytes a record of this version falls short of the full 1010: version 13 gives 26
// (984 bytes), 14 gives 4 (1006 bytes), 21 gives 0. The lower bound is tested first, because
// versions up to 13 would pass the second test too.
size_t classColony::QueryRecordSizeDelta(int32_t version) {
    if (version <= kLastShortVersion)
        return kAcquisitionBytes;
    if (version <= kLastSpareLessVersion)
        return kLastSpareBytes;
    return 0;
}

// Writes the newest layout, whatever version the game was loaded from. The sequence of calls is
// the format: FromSaveRecord reads the same fields in the same order and widths, so a change here
// needs its twin there.
void classColony::ToSaveRecord(uint8_t record[kColonyRecordSize]) const {
    RecordWriter writer(record, kColonyRecordSize);
    writer.PutUInt32(population_);
    writer.PutInt32(approval_);
    writer.PutInt32(reserved_);
    writer.PutInt32(taxIncome_);
    writer.PutInt32(upkeep_);
    writer.PutInt32(planetIndex_);
    writer.PutInt32(owner_);
    writer.PutInt32(index_);
    writer.PutInt32(production_);
    writer.PutInt32(socialProject_);
    for (int32_t progress : improvementProgress_)
        writer.PutInt32(progress);
    writer.PutInt32(spare_);
    writer.PutBytes(militaryProject_, kColonyProjectNameSize);
    writer.PutInt32(militaryProgress_);
    writer.PutInt32(militaryCost_);
    writer.PutInt32(approvalThisMonth_);
    writer.PutInt32(militaryOutput_);
    writer.PutInt32(socialOutput_);
    writer.PutInt32(researchOutput_);
    writer.PutInt32(improvementTypeCount_);
    writer.PutInt32(spare2_);
    // The slot repeats the current project's bytes; no separate design name is kept. An unwritten
    // slot is still stepped over, so the role lands at offset 976 either way.
    if (hasDesignName_)
        writer.PutBytes(militaryProject_, kColonyProjectNameSize);
    else
        writer.Skip(kColonyProjectNameSize);
    writer.PutInt32(militaryRole_);
    writer.PutInt32(buildList_);
    writer.PutInt16(acquisitionKind_);
    writer.PutInt32(acquisitionValue_[0]);
    writer.PutInt32(acquisitionValue_[1]);
    writer.PutInt32(propLevel_);
    writer.PutUInt32(unrestMonths_);
    writer.PutUInt32(unrestTotal_);
    writer.PutInt32(spare4_);
}

// Returns 0 on success and 1 on refusal. A bad version or a short buffer is refused before any
// field changes, but a planet index that SetPlanet rejects gives 1 after the other fields have
// been loaded.
int classColony::FromSaveRecord(const uint8_t* record, size_t size, int32_t version) {
    if (version < 1) {
        DebugMessageF("Colony record: save version %d is unknown; refused", version);
        return 1;
    }
    const size_t length = kColonyRecordSize - QueryRecordSizeDelta(version);
    if (!record || size < length) {
        DebugMessageF("Colony record: %zu bytes where version %d needs %zu; refused", record ? size : 0, version,
                      length);
        return 1;
    }
    RecordReader reader(record, length);
    population_ = reader.GetUInt32();
    approval_ = reader.GetInt32();
    reserved_ = reader.GetInt32();
    taxIncome_ = reader.GetInt32();
    upkeep_ = reader.GetInt32();
    // Held in a local, because only SetPlanet at the end may bind the colony to its planet.
    const int32_t planetIndex = reader.GetInt32();
    owner_ = reader.GetInt32();
    index_ = reader.GetInt32();
    production_ = reader.GetInt32();
    socialProject_ = reader.GetInt32();
    for (int32_t& progress : improvementProgress_)
        progress = reader.GetInt32();
    spare_ = reader.GetInt32();
    reader.GetText(militaryProject_, kColonyProjectNameSize);
    militaryProgress_ = reader.GetInt32();
    militaryCost_ = reader.GetInt32();
    approvalThisMonth_ = reader.GetInt32();
    militaryOutput_ = reader.GetInt32();
    socialOutput_ = reader.GetInt32();
    researchOutput_ = reader.GetInt32();
    improvementTypeCount_ = reader.GetInt32();
    // A count out of range does not fail the load: -3 becomes 0, and 10000 becomes
    // kColonyImprovementSlots.
    if (improvementTypeCount_ < 0 || improvementTypeCount_ > kColonyImprovementSlots) {
        DebugMessageF("Colony record: %d improvement types where the colony holds %d", improvementTypeCount_,
                      kColonyImprovementSlots);
        improvementTypeCount_ = improvementTypeCount_ < 0 ? 0 : kColonyImprovementSlots;
    }
    spare2_ = reader.GetInt32();
    // The design name is the military project again, written once the colony has built a ship: a
    // colony loaded with the slot empty keeps writing it empty, so a game saves as it was loaded. A
    // cleared project keeps its letters past the first, so any byte marks a written slot.
    char designName[kColonyProjectNameSize] = {};
    reader.GetBytes(designName, kColonyProjectNameSize);
    // Only the fact that the slot was filled is kept, not its letters. A slot holding
    // "\0onstructor" counts as written, where a test of its text length would find 0.
    hasDesignName_ = std::any_of(std::begin(designName), std::end(designName), [](char c) { return c != '\0'; });
    militaryRole_ = reader.GetInt32();
    buildList_ = reader.GetInt32();
    if (version > kLastShortVersion) {
        acquisitionKind_ = reader.GetInt16();
        acquisitionValue_[0] = reader.GetInt32();
        acquisitionValue_[1] = reader.GetInt32();
        propLevel_ = reader.GetInt32();
        unrestMonths_ = reader.GetUInt32();
        unrestTotal_ = reader.GetUInt32();
    } else {
        // Records this old end right after the build list, at byte 984. Without these defaults an
        // object loaded a second time would keep the values of its earlier load.
        acquisitionKind_ = 0;
        acquisitionValue_[0] = acquisitionValue_[1] = -1;
        propLevel_ = 0;
        unrestMonths_ = unrestTotal_ = 0;
    }
    spare4_ = version > kLastSpareLessVersion ? reader.GetInt32() : 0;
    // The record holds none of these, so they are cleared rather than carried over from an earlier
    // load. RestoreRunningValues has to run after this method, or its values are wiped here.
    researchTotal_ = 0;
    pendingShip_ = nullptr;
    lastMilitaryProject_[0] = '\0';
    boughtThisMonth_ = 0;
    rankValue_ = 0;
    return SetPlanet(planetIndex);
}

// The order of the list must match the reads in RestoreRunningValues. The last project goes out as
// its ship type's ID, or as -1 when there is no galaxy, no name or no type of that name.
std::vector<int32_t> classColony::QueryRunningValues() const {
    const classGalaxy* galaxy = QueryGalaxy();
    const classShipType* last = galaxy && lastMilitaryProject_[0] ? galaxy->FindShipTypeByName(lastMilitaryProject_) : nullptr;
    return {researchTotal_, rankValue_, boughtThisMonth_, last ? last->QueryID() : -1};
}

void classColony::RestoreRunningValues(const std::vector<int32_t>& values) {
    if (values.size() > kRunningValueCount)
        return;
    // A shorter list (a save of an earlier layout) leaves the values it lacks as loaded.
    RunningValueReader v(values);
    v.Read(&researchTotal_, 0, std::numeric_limits<int32_t>::max());
    v.Read(&rankValue_, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    v.Read(&boughtThisMonth_, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!v.HasNext())
        return;
    const int32_t lastDesign = v.Next(-1, -1, std::numeric_limits<int32_t>::max());
    // Cleared before the search, so that -1 or an ID no ship type carries leaves the name empty.
    lastMilitaryProject_[0] = '\0';
    const classGalaxy* galaxy = QueryGalaxy();
    for (const classShipType* type = galaxy && lastDesign >= 0 ? galaxy->QueryFirstShipType() : nullptr; type;
         type = type->QueryNext())
        if (type->QueryID() == lastDesign) {
            SafeStrNCpy(lastMilitaryProject_, type->QueryRecordName(), sizeof lastMilitaryProject_);
            break;
        }
}
