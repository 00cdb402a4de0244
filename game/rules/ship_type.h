#pragma once
// One kind of ship (hull) from the "SHIP" records: names, picture model, weapon, combat values,
// speed, cost, range, abilities and the technology that allows it. The database keeps them in
// one list in the order they were read; every ship on the map points to its type.
#include <cstdint>

#include "engine/core/list_node.h"
#include "game/rules/rule_record.h"

class TypeDatabase;

// Ship ability bits, copied to every ship of the type.
enum ShipAbility : uint32_t {
    kShipColonize = 0x1,
    kShipTrade = 0x2,
    kShipTroops = 0x4,
    kShipStealth = 0x8,
    kShipDetectStealth = 0x10,
    kShipSurvey = 0x20,
    kShipStarbase = 0x40,
    kShipAttack = 0x100,
    kShipDetonate = 0x200,
    kShipBombard = 0x400,
    kShipMissile = 0x800,
};

// Alignment flags: which civilizations may build the type.
enum ShipAlignment : uint32_t {
    kShipGoodOnly = 0x1,
    kShipEvilOnly = 0x2,
};

class classShipType : public ListNode, public RuleRecord {
public:
    static constexpr int32_t kNameSize = 40;
    static constexpr int32_t kDescriptionSize = 999;
    static constexpr int32_t kModelSize = 32;
    static constexpr int32_t kWeaponSize = 32;

    // `database` resolves technology names; it may be null (no names then resolve).
    explicit classShipType(TypeDatabase* database = nullptr);

    // Creates a type of that record name with id = highest id in the list + 1, appends it, and
    // records the "Decoration" and "Starbase" ids.
    static classShipType* AddToList(const char* recordName, classShipType** list, TypeDatabase* database);
    // The first type from this one on whose record name or name equals the text.
    classShipType* FindInList(const char* name);
    int32_t FindIDByName(const char* name);
    classShipType* FindByID(int32_t id);
    int32_t QueryHighestID() const;
    int HasName(const char* text) const;
    // Range in sectors grows with the galaxy: range + sectors per side / 10.
    uint32_t QueryRange(int32_t sectorsPerSide) const;

    // The ids of the special types read so far (-1 before one is read).
    static int32_t QueryDecorationID() { return decorationId_; }
    static int32_t QueryStarbaseID() { return starbaseId_; }
    static void ResetSpecialIDs();

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    int32_t QueryID() const { return id; }
    const char* QueryRecordName() const { return recordName; }
    const char* QueryName() const { return name; }
    const char* QueryDescription() const { return description; }
    const char* QueryModel() const { return model; }
    const char* QueryWeapon() const { return weapon; }
    int32_t QueryHitPoints() const { return hitPoints; }
    int32_t QueryAttack() const { return attack; }
    int32_t QueryDefense() const { return defense; }
    int32_t QuerySpeed() const { return speed; }
    int32_t QueryCost() const { return cost; }
    int32_t QueryMaintenance() const { return maintenance; }
    uint32_t QueryDetonateRadius() const { return detonateRadius; }
    int32_t QueryMaxCapacity() const { return maxCapacity; }
    int32_t QuerySensorRange() const { return sensorRange; }
    int32_t QueryTechRequirement() const { return techRequirement; }
    uint32_t* QueryAbilities(uint32_t* out) const {
        *out = abilities;
        return out;
    }
    classShipType* QueryNext() const { return static_cast<classShipType*>(next_); }

    int32_t id = -1;
    char recordName[kNameSize] = {};
    char name[kNameSize] = {};
    char description[kDescriptionSize] = {};
    char model[kModelSize] = {};
    char weapon[kWeaponSize] = "Phasor";
    int32_t hitPoints = 0;
    int32_t attack = 0;
    int32_t defense = 0;
    int32_t speed = 0;
    int32_t cost = 0;
    int32_t maintenance = 0;
    uint32_t range = 1;
    uint32_t detonateRadius = 0;
    uint32_t alignmentFlags = 0;
    uint32_t abilities = 0;
    int32_t maxCapacity = -1;
    int32_t sensorRange = 0;
    int32_t techRequirement = -1;

private:
    TypeDatabase* database_;
    static int32_t decorationId_;
    static int32_t starbaseId_;
};
