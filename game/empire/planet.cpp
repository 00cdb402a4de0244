/*
 * Keeps one planet's own data and derives from it what the game shows or changes through its
 * colony. The colony is not stored here but looked up in the galaxy by the planet's index on each
 * call, so a planet without a galaxy or colony falls back to its base values. Quality, improvement
 * counts and destruction go through that lookup. The display names are built into member buffers,
 * while the save image holds only the stored fields in a fixed order.
 */
#include "game/empire/planet.h"

#include <cstdio>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/rules/ability_code.h"

namespace {
// Improvement statistic column of the planet-quality bonus.
constexpr int32_t kQualityColumn = 7;
} // namespace

classPlanet::classPlanet() = default;

void classPlanet::SetName(const char* name) {
    SafeStrNCpy(name_, name, kNameSize);
}

int32_t classPlanet::QueryClaim(int32_t civilization) const {
    return civilization >= 0 && civilization < kPlanetClaimCount ? claims_[civilization] : 0;
}

void classPlanet::SetClaim(int32_t civilization, int32_t value) {
    if (civilization >= 0 && civilization < kPlanetClaimCount)
        claims_[civilization] = value;
}

void classPlanet::ClearClaims() {
    std::memset(claims_, 0, sizeof claims_);
}

int16_t classPlanet::QueryModifier(int32_t modifier) const {
    return modifier >= 0 && modifier < kPlanetModifierCount ? modifiers_[modifier] : 0;
}

void classPlanet::SetModifier(int32_t modifier, int16_t value) {
    if (modifier >= 0 && modifier < kPlanetModifierCount)
        modifiers_[modifier] = value;
}

classColony* classPlanet::QueryColony() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryColony(index_) : nullptr;
}

uint32_t classPlanet::QueryQuality() const {
    const classColony* colony = QueryColony();
    if (!colony)
        return static_cast<uint32_t>(quality_);
    // The bonus is a percentage summed from improvements, modifier 2 and the owner's ability; when
    // no owner is found only the ability is left out.
    int32_t bonus = colony->SumImprovementStat(kQualityColumn) + modifiers_[kPlanetModifierQuality];
    if (classGalaxy* galaxy = QueryGalaxy()) {
        if (const classCivilization* owner = galaxy->FindCivilization(colony->QueryOwner()))
            bonus += owner->QueryAbility(kAbilityPlanetQuality);
    }
    if (bonus < 0)
        bonus = 0;
    // The division drops the fraction: quality 12 with a bonus of 55 gives 12 * 155 / 100 = 18.
    return static_cast<uint32_t>(quality_) * static_cast<uint32_t>(bonus + 100) / 100u;
}

const char* classPlanet::QueryListName() {
    classGalaxy* galaxy = QueryGalaxy();
    const classStar* star = galaxy ? galaxy->QueryStar(starIndex_) : nullptr;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // The null test comes first, so neither link call is given a null star.
    if (!star || links.QueryStarOwner(star) < 0 || links.StarHasDefenders(star))
        return name_;
    // At most 53 characters, the star and the terminator fill the 55 bytes exactly. The text lives
    // in the planet and is overwritten by the next marked name.
    std::snprintf(listName_, sizeof listName_, "%.53s*", name_);
    return listName_;
}

// The returned text stays valid until the next call on this planet. Negative qualities share the
// picture of quality 0.
const char* classPlanet::QueryGraphicName() {
    if (quality_ >= 0 && quality_ <= 19)
        std::snprintf(graphicName_, sizeof graphicName_, "Planet%02d", quality_);
    else if (quality_ >= 20 && quality_ <= 25)
        std::snprintf(graphicName_, sizeof graphicName_, "Planet20");
    else if (quality_ > 25)
        std::snprintf(graphicName_, sizeof graphicName_, "Planet26");
    else
        std::snprintf(graphicName_, sizeof graphicName_, "Planet00");
    return graphicName_;
}

int32_t classPlanet::CountImprovements() const {
    const classColony* colony = QueryColony();
    if (!colony)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < kColonyImprovementSlots; ++i)
        count += colony->HasImprovement(i);
    return count;
}

int32_t classPlanet::DestroyImprovements(int32_t percent) {
    classColony* colony = QueryColony();
    if (!colony)
        return 0;
    if (percent > 100)
        percent = 100;
    if (percent <= 0)
        return 0;
    int32_t built = 0;
    for (int32_t i = 0; i < kColonyImprovementSlots; ++i) {
        if (colony->HasImprovement(i)) {
            ++built;
            // Full destruction clears during the count, so it draws no random numbers.
            if (percent == 100)
                colony->ClearImprovement(i);
        }
    }
    if (percent == 100)
        return built;
    // Rounded down: 50 percent of 7 built gives 3. Below 100 percent this stays under the number
    // built, so the loop below has an improvement left to hit on every round and can end.
    const int32_t wanted = percent * built / 100;
    int32_t destroyed = 0;
    while (destroyed < wanted) {
        // Draws that land on an empty slot are simply repeated, which gives each remaining
        // improvement the same chance.
        const int32_t entry = Random() % kColonyImprovementSlots;
        if (colony->HasImprovement(entry)) {
            colony->ClearImprovement(entry);
            ++destroyed;
        }
    }
    return destroyed;
}

// The fields fill the record exactly: 54 bytes of name, 16 for four numbers, 144 for 36 claims and
// 20 for ten modifiers make 234. Changing a size or the order changes the save layout and must be
// matched in LoadFromRecord.
int classPlanet::SaveToRecord(uint8_t record[kPlanetRecordSize]) const {
    RecordWriter writer(record, kPlanetRecordSize);
    writer.PutText(name_, kNameSize);
    writer.PutInt32(index_);
    writer.PutInt32(starIndex_);
    writer.PutInt32(colonized_);
    writer.PutInt32(quality_);
    for (int32_t claim : claims_)
        writer.PutInt32(claim);
    for (int16_t modifier : modifiers_)
        writer.PutInt16(modifier);
    return 1;
}

int classPlanet::LoadFromRecord(const uint8_t record[kPlanetRecordSize]) {
    RecordReader reader(record, kPlanetRecordSize);
    reader.GetText(name_, kNameSize);
    index_ = reader.GetInt32();
    starIndex_ = reader.GetInt32();
    colonized_ = reader.GetInt32();
    quality_ = reader.GetInt32();
    for (int32_t& claim : claims_)
        claim = reader.GetInt32();
    for (int16_t& modifier : modifiers_)
        modifier = reader.GetInt16();
    // The display texts are not in the record, so those built for the former planet are cleared;
    // the queries build them anew.
    listName_[0] = '\0';
    graphicName_[0] = '\0';
    return 1;
}
