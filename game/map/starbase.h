#pragma once
// The module set of one starbase ship: how many modules of each module type id it carries, the
// space resource it sits on and mines, and the sums of the modules' local abilities that combat,
// the ship assists, mining and the empire's totals read. A module type adds its value once,
// however many of it are present.
#include <cstdint>
#include <vector>

class classResource;
class classStarbaseModuleType;

class classStarbase {
public:
    // The 20-byte head of a starbase file; older saves (up to version 5) lack the resource.
    static constexpr uint32_t kHeaderSize = 20;
    static constexpr int32_t kGenericOwner = 35;

    // A set for `count` module type ids (0 .. count - 1), all absent.
    classStarbase(uint32_t count, int32_t shipSerial);

    // 0 for no type or an id outside the set (a type still without an id is never added); else
    // one more module of that id, 1.
    int AddModule(const classStarbaseModuleType* module);
    int HasModule(int32_t id) const;
    int32_t CountModuleTypes() const;
    uint32_t QueryCount() const { return uint32_t(counts_.size()); }
    uint32_t QueryModuleCount(uint32_t id) const { return id < counts_.size() ? counts_[id] : 0; }

    // The local ability values of the galaxy's present module types whose ability is `name`
    // (exact case).
    int32_t SumAbility(const char* name) const;
    int32_t QueryRepairAssist() const { return SumAbility("RepairAssist"); }
    int32_t QueryAttackAssist() const { return SumAbility("AttackAssist"); }
    int32_t QueryProductionAssist() const { return SumAbility("ProductionAssist"); }
    int32_t QueryTrade() const { return SumAbility("Trade"); }
    int32_t QueryStarbaseDefense() const { return SumAbility("StarbaseDefense"); }
    int32_t QueryCulture() const { return SumAbility("Culture"); }
    int32_t QueryShipDocking() const { return SumAbility("ShipDocking"); }
    // 0 without a resource, else 5 plus the Mining sum.
    int32_t QueryMiningLevel() const;
    // What the mined resource adds to the owner's ability `ability`.
    int32_t QueryResourceOutput(int32_t ability) const;
    // Module types neither present nor barred by a missing required module.
    int32_t CountAvailableModules() const;
    int IsModuleAllowed(const classStarbaseModuleType* module) const;
    int32_t QueryDefenseBonus() const { return 0; }
    // (present types of that Type x 3) / (types of that Type) + 1; -1 for every Type. A Type no
    // module type has gives 1.
    int32_t QueryLevelOfType(int32_t type) const;
    // The starbase model for owner `owner`: a battle base by its TerrorStar sum, else the owner's
    // eco base sized by the number of module types present.
    void QuerySpriteName(int32_t owner, char* name, uint32_t size) const;

    classResource* QueryResource() const { return resource_; }
    void SetResource(classResource* resource) { resource_ = resource; }
    int32_t QueryShipSerial() const { return shipSerial_; }

    // The head of the starbase file. FromHeader takes the resource's galaxy index out, -1 for
    // none (and for versions before 6, whose head is 4 bytes shorter); the caller attaches it.
    void ToHeader(uint8_t header[kHeaderSize]) const;
    void FromHeader(const uint8_t* header, int32_t saveVersion, int32_t* resourceIndex, uint32_t* count);
    static uint32_t QueryHeaderSizeDelta(int32_t saveVersion) { return saveVersion <= 5 ? 4 : 0; }
    // Values A and B and the serial of a set read from a file head.
    void SetHeaderValues(const classStarbase& read) {
        valueA_ = read.valueA_;
        valueB_ = read.valueB_;
        shipSerial_ = read.shipSerial_;
    }
    // Counts for ids beyond the set are dropped; ids the file lacks stay absent.
    void SetModuleCounts(const std::vector<uint32_t>& counts);
    int32_t QueryResourceIndex() const;

private:
    uint32_t valueA_ = 0;
    uint32_t valueB_ = 50;
    int32_t shipSerial_ = -1;
    classResource* resource_ = nullptr;
    std::vector<uint32_t> counts_;
};
