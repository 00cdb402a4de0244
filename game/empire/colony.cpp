/*
 * Holds the state of one colony and derives its figures from it: place on the map, finished
 * improvements, display bonuses, rank and the cost of its prop level. Map queries go from the
 * colony's planet to its star and then to the galaxy's map links. Bonuses add a planet modifier to
 * the sum of one column over the completed improvements. Queries give a neutral value when the
 * galaxy, planet or star they need is absent, so a colony must get its planet through SetPlanet
 * before its place means anything.
 */
#include "game/empire/colony.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/save_record.h"
#include "game/rules/improvement_type.h"

namespace {

// The bonus columns of an improvement type, in column order.
int32_t ImprovementColumn(const classImprovementType& type, int32_t column) {
    // An unknown column counts as 0, so a sum over it is 0 too.
    switch (column) {
    case 0:
        return type.manufacturingBonus;
    case 1:
        return type.moraleBonus;
    case 2:
        return type.economicBonus;
    case 3:
        return type.prestigeBonus;
    case 4:
        return type.planetaryDefenseBonus;
    case 5:
        return type.starshipQualityBonus;
    case 6:
        return type.researchBonus;
    case 7:
        return type.planetaryQualityBonus;
    default:
        return 0;
    }
}

// These values must match the case numbers of ImprovementColumn. Columns 3 and 4 have no name
// because nothing here sums them.
enum ImprovementColumnIndex : int32_t {
    kColumnManufacturing = 0,
    kColumnMorale = 1,
    kColumnEconomic = 2,
    kColumnStarshipQuality = 5,
    kColumnResearch = 6,
    kColumnPlanetQuality = 7,
};

} // namespace

// A new colony starts on the first unfinished improvement of its build list (read once every
// member is set).
classColony::classColony() {
    socialProject_ = FindNextSocialProject();
}

// Returns 0 on success and 1 when the slot has no planet. A failure also drops the previous
// planet, so that the index and the pointer always agree.
int classColony::SetPlanet(int32_t slot) {
    classGalaxy* galaxy = QueryGalaxy();
    classPlanet* planet = galaxy ? galaxy->QueryPlanet(slot) : nullptr;
    if (!planet) {
        DebugMessageF("Colony: planet %d does not exist; the colony is left without a planet", slot);
        planetIndex_ = -1;
        planet_ = nullptr;
        return 1;
    }
    planetIndex_ = slot;
    planet_ = planet;
    return 0;
}

// Both names receive the same design, each copy limited by the size of its own buffer.
void classColony::SetMilitaryProject(const char* design, int32_t cost, int32_t role) {
    SafeStrNCpy(militaryProject_, design, sizeof militaryProject_);
    SafeStrNCpy(lastMilitaryProject_, design, sizeof lastMilitaryProject_);
    militaryCost_ = cost;
    militaryRole_ = role;
}

// Adds production, one point per full hundred of population and the approval term, and stores the
// result as well as returning it. Production 40, population 250 and approval 50 give 40 + 2 + 48 =
// 90, since 50 ^ 2 is 48 here.
int32_t classColony::CalcRankValue() {
    // The approval term is an exclusive-or with 2, as the rankings have always weighed it.
    int64_t value = int64_t(production_) + population_ / 100u + (approval_ ^ 2);
    // The sum is made in 64 bits and limited to 0..INT32_MAX, so the cast below cannot change it.
    if (value < 0)
        value = 0;
    if (value > INT32_MAX)
        value = INT32_MAX;
    rankValue_ = static_cast<int32_t>(value);
    return rankValue_;
}

void classColony::SetAcquisition(int16_t kind, int32_t first, int32_t second) {
    acquisitionKind_ = kind;
    acquisitionValue_[0] = first;
    acquisitionValue_[1] = second;
}

// Null without a galaxy or a planet. The sector, defence and population queries below rely on this
// to choose their fallback values.
classStar* classColony::QueryStar() const {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !planet_)
        return nullptr;
    return galaxy->QueryStar(planet_->QueryStarIndex());
}

// The fallback is -1 because 0 is a real sector coordinate.
int32_t classColony::QuerySectorX() const {
    const classStar* star = QueryStar();
    return star ? classGalaxy::QueryMapLinks().QueryStarSectorX(star) : -1;
}

int32_t classColony::QuerySectorY() const {
    const classStar* star = QueryStar();
    return star ? classGalaxy::QueryMapLinks().QueryStarSectorY(star) : -1;
}

int32_t classColony::HasOrbitDefense() const {
    const classStar* star = QueryStar();
    return star ? classGalaxy::QueryMapLinks().StarHasDefenders(star) : 0;
}

uint32_t classColony::QueryStarPopulation() const {
    const classStar* star = QueryStar();
    return star ? classGalaxy::QueryMapLinks().QueryStarPopulation(star) : 0;
}

uint32_t classColony::QueryPlanetQuality() const {
    return planet_ ? planet_->QueryQuality() : 0;
}

// A type outside the table reads as 0 here, and SetImprovementProgress ignores it, so neither
// touches memory beyond the array.
int32_t classColony::QueryImprovementProgress(int32_t type) const {
    return type >= 0 && type < kColonyImprovementSlots ? improvementProgress_[type] : 0;
}

void classColony::SetImprovementProgress(int32_t type, int32_t points) {
    if (type >= 0 && type < kColonyImprovementSlots)
        improvementProgress_[type] = points;
}

// The type must lie within both the colony's table and the galaxy's list. With a cost of 100,
// progress 99 is unfinished and 100 is finished. An entry with all bits set would be -1 in a
// signed comparison and count as unfinished.
int32_t classColony::HasImprovement(int32_t type) const {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || type < 0 || type >= kColonyImprovementSlots || type >= galaxy->QueryImprovementTypeCount())
        return 0;
    const classImprovementType* improvement = galaxy->QueryImprovement(type);
    // A completed entry holds all bits set, so the progress compares unsigned.
    return improvement &&
                   static_cast<uint32_t>(improvementProgress_[type]) >= static_cast<uint32_t>(improvement->QueryCost())
               ? 1
               : 0;
}

// Adds one bonus column over the completed improvements; partly built ones give nothing.
int32_t classColony::SumImprovementStat(int32_t column) const {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    // Only the slots of existing types can hold a completed improvement.
    const int32_t types = std::min(kColonyImprovementSlots, galaxy->QueryImprovementTypeCount());
    int32_t sum = 0;
    for (int32_t type = 0; type < types; ++type) {
        // A result of 1 also means that the type exists, so the pointer below can be dereferenced.
        if (HasImprovement(type))
            sum += ImprovementColumn(*galaxy->QueryImprovement(type), column);
    }
    return sum;
}

// Clears the whole table whatever typeCount is; the count is only stored.
void classColony::ResetImprovements(int32_t typeCount) {
    std::memset(improvementProgress_, 0, sizeof improvementProgress_);
    improvementTypeCount_ = typeCount;
}

const char* classColony::QuerySocialProjectName() const {
    classGalaxy* galaxy = QueryGalaxy();
    const classImprovementType* type = galaxy ? galaxy->QueryImprovement(socialProject_) : nullptr;
    return type ? type->QueryName() : "";
}

// A project costing 120 with 45 points done gives 75. With no project the result is -1, since 0
// would read as fully paid.
int32_t classColony::QueryRemainingSocialCost() const {
    classGalaxy* galaxy = QueryGalaxy();
    const classImprovementType* type = galaxy ? galaxy->QueryImprovement(socialProject_) : nullptr;
    if (!type)
        return -1;
    return type->QueryCost() - QueryImprovementProgress(socialProject_);
}

// The display bonuses go through this check, so a colony without a planet still shows what its
// improvements give.
int32_t classColony::PlanetModifier(int32_t modifier) const {
    return planet_ ? planet_->QueryModifier(modifier) : 0;
}

int32_t classColony::QueryResearchDisplayBonus() const {
    return PlanetModifier(kPlanetModifierResearch) + SumImprovementStat(kColumnResearch);
}

int32_t classColony::QueryApprovalDisplayBonus() const {
    return PlanetModifier(kPlanetModifierApproval) + SumImprovementStat(kColumnMorale);
}

int32_t classColony::QueryQualityDisplayBonus() const {
    return PlanetModifier(kPlanetModifierQuality) + SumImprovementStat(kColumnPlanetQuality);
}

int32_t classColony::QueryTaxDisplayBonus() const {
    return PlanetModifier(kPlanetModifierTax) + SumImprovementStat(kColumnEconomic);
}

// Improvements alone. QueryStarshipDisplayBonus adds the planet's starship modifier to the same
// sum.
int32_t classColony::QueryShipQualityBonus() const {
    return SumImprovementStat(kColumnStarshipQuality);
}

int32_t classColony::QueryStarshipDisplayBonus() const {
    return PlanetModifier(kPlanetModifierStarship) + SumImprovementStat(kColumnStarshipQuality);
}

int32_t classColony::QueryPlanetExtraModifier() const {
    return PlanetModifier(kPlanetModifierExtra);
}

// Levels outside 0..100 are pulled to the nearer end, which keeps the base of the power in
// QueryPropValue from being negative.
void classColony::SetPropLevel(int32_t level) {
    propLevel_ = std::clamp(level, 0, 100);
}

// Grows a little faster than the level and much more slowly than the population. Level 50 with
// population 1000 gives 51 people units, about 65.7 * 3.25 / 100 = 2.1, cut to 2, plus 1 = 3.
int32_t classColony::QueryPropValue() const {
    // Whole twentieths of millions, as the planet windows count them.
    const double people = double(population_ / 20 + 1);
    const double value = std::pow(double(QueryPropLevel()), 1.07) * std::pow(people, 0.3) / 100.0;
    // The extra 1 gives every level above 0 a value of at least 1, while level 0 stays at 0.
    return int32_t(value) + (QueryPropLevel() > 0 ? 1 : 0);
}
