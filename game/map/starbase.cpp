/*
 * Works out what a starbase can do from counts_, one counter per module type id, combined with the
 * galaxy's linked list of module types. The sums, levels and availability walk that list and ask
 * HasModule about each type, so a count whose id has no type in the list contributes nothing.
 * Mining further depends on the attached resource, which this class only points to. Saving goes
 * through ToHeader; loading goes through FromHeader, which hands the resource index and the count
 * to the caller and leaves counts_ and resource_ alone.
 */
#include "game/map/starbase.h"

#include <cstring>

#include "engine/core/text_formatter.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/map/resource.h"
#include "game/rules/resource_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"

namespace {

// Without a galaxy this is null and the walks end at once: sums are 0 and every level is 1.
const classStarbaseModuleType* FirstModuleType() {
    const classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryTypes().QueryFirstStarbaseModule() : nullptr;
}

// The empire abilities a mined resource of each kind feeds.
constexpr int32_t kInfluenceAbility = 9, kWeaponsAbility = 1, kDefenceAbility = 2, kEconomicsAbility = 0,
                  kMoraleAbility = 4, kResearchAbility = 8;

} // namespace

classStarbase::classStarbase(uint32_t count, int32_t shipSerial) : shipSerial_(shipSerial), counts_(count, 0) {}

int classStarbase::AddModule(const classStarbaseModuleType* module) {
    // Compared unsigned: a type whose id is still -1 lies past every set.
    if (!module || uint32_t(module->QueryID()) >= counts_.size())
        return 0;
    ++counts_[uint32_t(module->QueryID())];
    return 1;
}

int classStarbase::HasModule(int32_t id) const {
    // The cast turns -1 into 4294967295, which fails the range check, so one comparison covers
    // both ends.
    return uint32_t(id) < counts_.size() && counts_[uint32_t(id)] > 0 ? 1 : 0;
}

int32_t classStarbase::CountModuleTypes() const {
    int32_t present = 0;
    // Counts ids, not modules: {2, 0, 1} gives 2.
    for (uint32_t count : counts_)
        present += count > 0 ? 1 : 0;
    return present;
}

int32_t classStarbase::SumAbility(const char* name) const {
    if (!name)
        return 0;
    int32_t sum = 0;
    for (const classStarbaseModuleType* m = FirstModuleType(); m; m = m->QueryNext())
        if (HasModule(m->QueryID()) && std::strcmp(m->QueryAbility(), name) == 0)
            sum += m->QueryAbilityValue();
    return sum;
}

int32_t classStarbase::QueryMiningLevel() const {
    return resource_ ? 5 + SumAbility("Mining") : 0;
}

int32_t classStarbase::QueryResourceOutput(int32_t ability) const {
    const classResourceType* type = resource_ ? resource_->QueryType() : nullptr;
    const int32_t level = QueryMiningLevel();
    if (!type || level == 0)
        return 0;
    bool feeds = false;
    // Each fed ability gets the full level, with no split: at level 8, kind 2 gives 8 to ability 1
    // and 8 to ability 2.
    switch (type->QueryKind()) {
    case 1: feeds = ability == kInfluenceAbility; break;
    case 2: feeds = ability == kWeaponsAbility || ability == kDefenceAbility; break;
    case 3: feeds = ability == kEconomicsAbility; break;
    case 4: feeds = ability == kMoraleAbility; break;
    case 5: feeds = ability == kResearchAbility; break;
    default: break;
    }
    return feeds ? level : 0;
}

int classStarbase::IsModuleAllowed(const classStarbaseModuleType* module) const {
    if (!module)
        return 0;
    // Only the direct requirement is checked, and a module already present still counts as
    // allowed.
    return module->HasNoRequiredModule() || HasModule(module->requiredModule) ? 1 : 0;
}

int32_t classStarbase::CountAvailableModules() const {
    int32_t available = 0;
    for (const classStarbaseModuleType* m = FirstModuleType(); m; m = m->QueryNext())
        if (!HasModule(m->QueryID()) && IsModuleAllowed(m))
            ++available;
    return available;
}

// The division rounds down, so the level runs from 1 to 4: 2 of 5 types present give 6 / 5 + 1 =
// 2, and 4 is reached only when all are present.
int32_t classStarbase::QueryLevelOfType(int32_t type) const {
    int32_t present = 0, all = 0;
    for (const classStarbaseModuleType* m = FirstModuleType(); m; m = m->QueryNext()) {
        if (type != -1 && int32_t(m->QueryType()) != type)
            continue;
        ++all;
        present += HasModule(m->QueryID());
    }
    // A Type no module has: level 1, as for one with none present.
    return all == 0 ? 1 : present * 3 / all + 1;
}

void classStarbase::QuerySpriteName(int32_t owner, char* name, uint32_t size) const {
    // Any positive sum switches to the battle base names, which ignore the owner.
    const int32_t terror = SumAbility("TerrorStar");
    if (terror > 0) {
        const char* model = terror < 30 ? "35battlebase01" : terror < 60 ? "35battlebase02" : terror >= 90 ? "35battlebase04" : "35battlebase03";
        FormatText(name, size, "%s", {model});
        return;
    }
    const int32_t n = CountModuleTypes();
    // Owner 4 with three module types gets size 3 and so "4ecobase03".
    const uint32_t baseSize = n == 0 ? 1 : n <= 2 ? 2 : n <= 4 ? 3 : 4;
    FormatText(name, size, "%luecobase%02lu", {uint32_t(owner), baseSize});
}

int32_t classStarbase::QueryResourceIndex() const {
    return resource_ ? resource_->QueryIndex() : -1;
}

// Five words of four bytes fill the 20. Their order must match FromHeader, and the resource comes
// last so that the short head of older saves simply ends before it.
void classStarbase::ToHeader(uint8_t header[kHeaderSize]) const {
    RecordWriter w(header, kHeaderSize);
    w.PutUInt32(valueA_);
    w.PutUInt32(valueB_);
    w.PutInt32(shipSerial_);
    w.PutUInt32(uint32_t(counts_.size()));
    w.PutInt32(QueryResourceIndex());
}

void classStarbase::FromHeader(const uint8_t* header, int32_t saveVersion, int32_t* resourceIndex, uint32_t* count) {
    RecordReader r(header, kHeaderSize - QueryHeaderSizeDelta(saveVersion));
    valueA_ = r.GetUInt32();
    valueB_ = r.GetUInt32();
    shipSerial_ = r.GetInt32();
    *count = r.GetUInt32();
    *resourceIndex = QueryHeaderSizeDelta(saveVersion) ? -1 : r.GetInt32();
}

// Overwrites the whole set but keeps its length: in a set of three, {3} leaves {3, 0, 0}.
void classStarbase::SetModuleCounts(const std::vector<uint32_t>& counts) {
    for (size_t id = 0; id < counts_.size(); ++id)
        counts_[id] = id < counts.size() ? counts[id] : 0;
}
