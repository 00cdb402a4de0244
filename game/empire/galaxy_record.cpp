// The galaxy's save record, "game.galaxy": sizes, counts, calendar, sector grids and the tables
// of the galaxy at their fixed offsets. Reserved bytes and the fields only written (capacities
// and counts the rules give again) are zero on writing and ignored on reading.
#include <cstring>
#include <iterator>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"

namespace {

// Only the first 576 of the sector values are kept.
constexpr int32_t kSavedSectorValues = 576;

int IsGalaxySize(int32_t sectorsPerSide) {
    for (int32_t size : {4, 5, 8, 12, 16, 24})
        if (sectorsPerSide == size)
            return 1;
    return 0;
}

} // namespace

static_assert(sizeof(UPResolution) == 36, "a law's save image is 36 bytes");

int32_t classGalaxy::QueryRecordSizeDelta(int32_t saveVersion) {
    if (saveVersion == 1)
        return 4282;
    if (saveVersion >= 2 && saveVersion <= 13)
        return 4278;
    if (saveVersion == 14)
        return 278;
    if (saveVersion >= 15 && saveVersion <= 18)
        return 78;
    if (saveVersion == 19)
        return 54;
    if (saveVersion == 20)
        return 4;
    return 0;
}

// Both directions walk the record in the same order; `Field` puts or gets one 32-bit value.
template <typename Access>
void classGalaxy::WalkRecord(Access& a) {
    for (int32_t* value : {&sectorsPerSide_, &mapPixelWidth_, &mapSquareWidth_, &starCount_, &planetCount_, &anomalyCount_})
        a.Field(*value);
    // Once reserved and written as zero, so an older save reads as a clean game.
    a.Field(anomalousScore_);
    for (int32_t* value : {&year_, &month_, &advantageLevel_})
        a.Field(*value);
    for (auto& column : sectorOwner_)
        for (int32_t& owner : column)
            a.Field(owner);
    for (auto& column : sectorExploration_)
        for (int32_t& state : column)
            a.Field(state);
    int32_t* values = &sectorValues_[0][0][0];
    for (int32_t i = 0; i < kSavedSectorValues; ++i)
        a.Field(values[i]);
    a.Skip(9216 + 5 * 4); // reserved, then capacities and counts the rules give again
    a.Field(nextShipSerial_);
    a.Field(nextObjectIndex_);
    int32_t turnMode = turnMode_.load();
    a.Field(turnMode);
    turnMode_.store(turnMode);
    a.Field(gameId_);
    for (auto& list : improvementLists_)
        for (uint16_t& entry : list)
            a.Half(entry);
    for (auto& name : governorNames_)
        a.Text(name, sizeof name);
    a.Field(tradeRouteAllowance_);
    for (UPResolution& law : laws_) {
        a.Field(law.inForce);
        for (int32_t& flag : law.empireFlag)
            a.Field(flag);
        a.Field(law.expiryYear);
        a.Field(law.parameter);
    }
    for (int32_t& flag : wonderFlags_)
        a.Field(flag);
    for (int32_t& flag : tradeGoodFlags_)
        a.Field(flag);
    a.Field(resourceCount_);
    for (int32_t& setting : gameSettings_)
        a.Field(setting);
    for (int32_t& flag : firstTimeFlags_)
        a.Field(flag);
    a.Field(culturalDefeatWarned_);
    a.Skip(200);
    for (int32_t& on : victorySwitches_)
        a.Field(on);
    a.Field(tutorialMode_);
    a.Field(reservedValues_[0]);
    a.Field(reservedValues_[1]);
    a.Skip(50);
    a.Field(culturalVictoryMonths_);
}

namespace {

struct RecordPut {
    RecordWriter w;
    void Field(int32_t& value) { w.PutInt32(value); }
    void Half(uint16_t& value) { w.PutInt16(int16_t(value)); }
    void Text(char* text, size_t size) { w.PutText(text, size); }
    void Skip(size_t size) { w.Skip(size); }
};

struct RecordGet {
    RecordReader r;
    void Field(int32_t& value) { value = r.GetInt32(); }
    void Half(uint16_t& value) { value = uint16_t(r.GetInt16()); }
    void Text(char* text, size_t size) {
        r.GetText(text, size);
        text[size - 1] = 0;
    }
    void Skip(size_t size) { r.Skip(size); }
};

} // namespace

int classGalaxy::SaveToRecord(uint8_t* record) const {
    if (!record)
        return 0;
    std::memset(record, 0, kRecordSize);
    RecordPut put{RecordWriter(record, kRecordSize)};
    const_cast<classGalaxy*>(this)->WalkRecord(put); // a put only reads the fields
    return put.w.IsGood() && put.w.QueryOffset() == kRecordSize;
}

int classGalaxy::CheckRecord(const uint8_t* record, size_t size, int32_t saveVersion) {
    if (saveVersion < 1 || saveVersion > 22) {
        DebugMessageF("game.galaxy: save version %d is not one this program reads.", int(saveVersion));
        return 0;
    }
    if (!record || size != kRecordSize - size_t(QueryRecordSizeDelta(saveVersion))) {
        DebugMessageF("game.galaxy: %u bytes, %u expected for save version %d.", unsigned(size),
                      unsigned(kRecordSize - size_t(QueryRecordSizeDelta(saveVersion))), int(saveVersion));
        return 0;
    }
    RecordReader r(record, size);
    const int32_t sectors = r.GetInt32(), width = r.GetInt32(), squares = r.GetInt32();
    const int32_t stars = r.GetInt32(), planets = r.GetInt32(), anomalies = r.GetInt32();
    r.Skip(8);
    const int32_t month = r.GetInt32();
    const char* fault = nullptr;
    if (!IsGalaxySize(sectors) || squares != sectors * kSquaresPerSector || width != squares * kPixelsPerSquare)
        fault = "sizes";
    else if (stars < 0 || stars >= kMaxStars || planets < 0 || planets > kMaxPlanets || planets > kMaxColonies)
        fault = "star or planet count";
    else if (anomalies < 0 || anomalies > kMaxAnomalies)
        fault = "anomaly count";
    else if (month < 1 || month > 12)
        fault = "month";
    if (fault) {
        DebugMessageF("game.galaxy: the %s are out of range; the save is not loaded.", fault);
        return 0;
    }
    return 1;
}

int classGalaxy::LoadFromRecord(const uint8_t* record, size_t size, int32_t saveVersion) {
    if (!CheckRecord(record, size, saveVersion))
        return 0;
    uint8_t whole[kRecordSize] = {};
    std::memcpy(whole, record, size);
    RecordReader sizes(whole, kRecordSize);
    SetGalaxySize(sizes.GetInt32());
    RecordGet get{RecordReader(whole, kRecordSize)};
    WalkRecord(get);
    // Older saves lack the tables their version had not yet: the notices count as shown, every
    // victory is on and the tutorial off.
    if (saveVersion <= 14)
        for (int32_t& flag : firstTimeFlags_)
            flag = 0x01010101;
    if (saveVersion <= 18) {
        tutorialMode_ = 0;
        for (int32_t& on : victorySwitches_)
            on = 0x01010101;
        reservedValues_[0] = reservedValues_[1] = 0;
    }
    for (auto& list : sectorOwner_)
        for (int32_t& owner : list)
            if (owner < -1 || owner >= kMaxCivilizations)
                owner = -1;
    if (tradeRouteAllowance_ < 0 || tradeRouteAllowance_ > 9)
        tradeRouteAllowance_ = tradeRouteAllowance_ < 0 ? 0 : 9;
    anomalousScore_ = anomalousScore_ != 0 ? 1 : 0;
    SetResourceCount(resourceCount_);
    return 1;
}
