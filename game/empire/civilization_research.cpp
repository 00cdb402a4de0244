// Technologies: knowledge tests, research progress and completion, theft and transfers.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

namespace {

classTechType* TechOf(int32_t id) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryTech(id) : nullptr;
}

int32_t HighestTech() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryHighestTechID() : 0;
}

} // namespace

// Falls back to the key when there is no table or no entry, so the result is not null as long as
// the key is not. The returned pointer may be the caller's own key, which must therefore outlive
// its use.
const char* QueryGameText(const char* book, const char* key) {
    BookStringTable* strings = classGalaxy::QueryStringTable();
    const char* text = strings ? strings->QueryString(book, key, 1, 0) : nullptr;
    return text ? text : key;
}

// Gives 0 for a missing tech and for a cost that comes out negative. The cost moves with the
// player's count of researched techs, so it should be asked for afresh and not stored.
uint32_t classCivilization::QueryTechCost(int32_t id) const {
    const classTechType* tech = TechOf(id);
    classGalaxy* galaxy = QueryGalaxy();
    if (!tech || !galaxy)
        return 0;
    // Every empire pays by the human player's progress, so the others keep pace with the player.
    const classCivilization* player = galaxy->FindCivilization(0);
    const int32_t researched = player ? player->records_.techsResearched : 0;
    const int32_t cost = tech->QueryResearchCost(galaxy->QuerySectorsPerSide(), researched);
    return cost > 0 ? static_cast<uint32_t>(cost) : 0;
}

// Tech 0 counts as known by everyone, while ids below 0 or above techBound_ count as unknown.
// Although const, the call may write to techState_: points at or above the cost turn into
// kTechKnown. A tech that costs 0 is therefore known at the first question.
int32_t classCivilization::HasTech(int32_t id) const {
    if (id < 0 || id > techBound_)
        return 0;
    if (id == 0)
        return 1;
    if (!TechOf(id) || static_cast<size_t>(id) >= techState_.size())
        return 0;
    if (techState_[id] == kTechKnown)
        return 1;
    // Points that reached the cost some other way count as knowledge the first time anyone asks.
    if (techState_[id] >= QueryTechCost(id)) {
        techState_[id] = kTechKnown;
        return 1;
    }
    return 0;
}

int32_t classCivilization::HasTechNamed(const char* name) const {
    if (!name)
        return 0;
    const int32_t highest = std::min(HighestTech(), techBound_);
    for (int32_t i = 1; i <= highest; ++i) {
        const classTechType* tech = TechOf(i);
        // Several techs may carry the same name, so an unknown match does not end the search; one
        // known match is enough.
        if (!tech || (std::strcmp(tech->QueryRecordName(), name) != 0 && std::strcmp(tech->QueryName(), name) != 0))
            continue;
        if (HasTech(i))
            return 1;
    }
    return 0;
}

int32_t classCivilization::CanResearchTech(int32_t id) const {
    if (id == 0)
        return 1;
    if (id < 0 || id > techBound_)
        return 0;
    const classTechType* tech = TechOf(id);
    if (!tech)
        return 0;
    for (int32_t slot = 0; slot < 10; ++slot) {
        // A negative entry is an empty slot and tech 0 is met by definition. The stored state has
        // to be kTechKnown already; points that merely reach the cost do not count until HasTech
        // has converted them.
        const int32_t need = tech->QueryPrerequisite(slot);
        if (need >= 0 && QueryTechState(need) != kTechKnown && need != 0)
            return 0;
    }
    return 1;
}

// Returns 1 and keeps the current project if the tech is already known. Prerequisites are not
// tested here, so callers who care must ask CanResearchTech first. A negative id leaves the empire
// without a project.
int32_t classCivilization::SetResearch(int32_t id) {
    const int32_t known = HasTech(id);
    if (!known)
        currentResearch_ = id;
    return known;
}

// The strict comparison keeps the lowest id among equal costs. With nothing open it returns 0 and
// leaves the current project as it was.
int32_t classCivilization::SetCheapestOpenResearch() {
    const int32_t highest = std::min(HighestTech(), techBound_);
    int32_t cheapest = -1;
    for (int32_t id = 1; id <= highest; ++id)
        if (TechOf(id) && !HasTech(id) && CanResearchTech(id) &&
            (cheapest < 0 || QueryTechCost(id) < QueryTechCost(cheapest)))
            cheapest = id;
    if (cheapest < 0)
        return 0;
    currentResearch_ = cheapest;
    return 1;
}

int32_t classCivilization::QueryResearchPercent(int32_t id) const {
    if (id < 0 || id > techBound_)
        return 0;
    if (HasTech(id))
        return 100;
    const uint32_t cost = QueryTechCost(id);
    if (!TechOf(id) || cost == 0)
        return 0;
    // The product is formed in 64 bits, because points times 100 can exceed 32 bits. For example,
    // 250 points of 1000 give 25.
    return static_cast<int32_t>(static_cast<uint64_t>(QueryTechState(id)) * 100 / cost);
}

// 1000 is the answer when there is no such tech or no output to pay for it. Otherwise whole turns
// are counted, rounded down: 750 missing points at 100 a turn give 7. The comparison with the cost
// keeps the unsigned subtraction from wrapping.
uint32_t classCivilization::QueryTurnsToResearch(int32_t id) const {
    if (!TechOf(id))
        return 1000;
    const uint32_t divisor = static_cast<uint32_t>(researchOutput_ + bonusResearch_);
    if (divisor == 0)
        return 1000;
    const uint32_t cost = QueryTechCost(id);
    const uint32_t have = QueryTechState(id);
    return have >= cost ? 0 : (cost - have) / divisor;
}

int32_t classCivilization::QueryTechScore() const {
    const int32_t highest = std::min(HighestTech(), techBound_);
    int64_t sum = 0;
    for (int32_t i = 1; i <= highest; ++i) {
        if (HasTech(i))
            sum += QueryTechCost(i);
    }
    // Dividing after the sum keeps the small remainders: costs of 150 and 250 give 4, where
    // dividing each one first would give 3.
    return static_cast<int32_t>(sum / 100);
}

// Returns 1 in the call that finishes the project. Points beyond the cost are not carried over,
// since CompleteTech replaces the count with kTechKnown.
int32_t classCivilization::AddResearch(int32_t points) {
    if (currentResearch_ < 0)
        return 0;
    // The project may have become known by another way, for example through CopyTechsOf, which
    // does not reset currentResearch_. It is then dropped and these points are not booked.
    if (currentResearch_ > techBound_ || HasTech(currentResearch_)) {
        currentResearch_ = -1;
        return 0;
    }
    if (!TechOf(currentResearch_))
        return 0;
    techState_[currentResearch_] += static_cast<uint32_t>(points);
    ++researchMonths_;
    if (techState_[currentResearch_] < QueryTechCost(currentResearch_))
        return 0;
    CompleteTech(currentResearch_);
    return 1;
}

// The common end of research, theft and sharing. It does not test whether the tech is already
// known, so callers check HasTech first or the abilities are added again. It returns the id, or 0
// when the tech cannot be completed.
int32_t classCivilization::CompleteTech(int32_t id) {
    classTechType* tech = TechOf(id);
    if (!tech || id < 0 || static_cast<size_t>(id) >= techState_.size())
        return 0;
    AddTechAbilities(tech);
    // The records count a tech only if it was the current project, even when it arrived by theft
    // or as a gift. The month counter restarts for the next project.
    if (id == currentResearch_) {
        ++records_.techsResearched;
        if (researchMonths_ > records_.longestResearch) {
            records_.longestResearch = static_cast<int16_t>(researchMonths_);
            SafeStrNCpy(records_.longestResearchName, tech->QueryName(), sizeof records_.longestResearchName);
        }
        researchMonths_ = 0;
        currentResearch_ = -1;
    }
    techState_[id] = kTechKnown;
    // Just the player, slot 0, collects new techs for TakeNewTechs and has the improvement list
    // rebuilt.
    if (index_ != 0)
        return id;
    newTechs_.push_back(id);
    if (classGalaxy* galaxy = QueryGalaxy())
        galaxy->BuildNewImprovementList(id);
    return id;
}

int32_t classCivilization::StealTech(int32_t victim) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* other = galaxy ? galaxy->FindCivilization(victim) : nullptr;
    // One value in five of the draw makes the attempt fail before anything is compared.
    if (!other || Random() % 5 == 2)
        return 0;
    const int32_t highest = HighestTech();
    int32_t any = 0;
    // This scan guards the loop below, which draws until it hits a tech the victim knows and this
    // empire lacks. Without one it would not end. A hit also proves that highest is at least 1, so
    // the remainder is defined.
    for (int32_t i = 1; i <= highest && !any; ++i)
        any = other->HasTech(i) && !HasTech(i);
    if (!any)
        return 0;
    int32_t id = 0;
    do {
        id = 1 + Random() % highest;
    } while (!other->HasTech(id) || HasTech(id));
    CompleteTech(id);
    if (index_ != 0)
        return 1;
    EventMessage message;
    message.text =
        FormatText(QueryGameText("EspionageText", "StolenTech"), {TechOf(id)->QueryName(), other->QueryName()});
    message.picture = "Gfx/Breakthrough01.pcx";
    message.sound = "Spy";
    DebugMessage(message.text.c_str());
    PostEventMessage(std::move(message));
    return 1;
}

void classCivilization::TryEspionageTheft() {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t i = 0; i < kCivSlots; ++i) {
        // With fewer than 1790 points the remainder cannot reach 1790, so nothing happens. With
        // 3579 points half of the 3580 remainders pass, and then one in ten of those goes on to a
        // theft.
        if (Random() % (espionagePoints_[i] + 1) < 1790 || Random() % 10 != 5)
            continue;
        classCivilization* other = galaxy ? galaxy->FindCivilization(i) : nullptr;
        // One successful theft ends the call; a failed one moves on to the next slot.
        if (other && !other->QueryEliminated() && StealTech(i))
            return;
    }
}

// Gives techs to the other living empires in slots 0 to 5, lowest ids first and none above 199.
// The limit counts anew for each receiver, and 0 means no limit.
void classCivilization::ShareTechs(int32_t limit) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t highest = std::min(HighestTech(), 199);
    for (int32_t c = 0; c < 6; ++c) {
        classCivilization* other = galaxy->FindCivilization(c);
        if (!other || other == this || other->QueryEliminated())
            continue;
        int32_t given = 0;
        for (int32_t i = 0; i <= highest && (limit == 0 || given < limit); ++i) {
            if (TechOf(i) && HasTech(i) && !other->HasTech(i)) {
                other->CompleteTech(i);
                ++given;
            }
        }
    }
}

// The limit applies to each teacher, not to the whole call: with a limit of 2 and three teachers
// up to 6 techs can be learnt. A tech learnt from one is known by the time the next is compared.
void classCivilization::LearnTechsFromOthers(int32_t limit) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t highest = std::min(HighestTech(), 199);
    for (int32_t c = 0; c < 6; ++c) {
        const classCivilization* other = galaxy->FindCivilization(c);
        if (!other || other == this || other->QueryEliminated())
            continue;
        int32_t learnt = 0;
        for (int32_t i = 0; i <= highest && (limit == 0 || learnt < limit); ++i) {
            if (TechOf(i) && other->HasTech(i) && !HasTech(i)) {
                CompleteTech(i);
                ++learnt;
            }
        }
    }
}

void classCivilization::CopyTechsOf(const classCivilization* other) {
    if (!other)
        return;
    const int32_t highest = HighestTech();
    for (int32_t i = 0; i <= highest; ++i) {
        classTechType* tech = TechOf(i);
        if (!tech || HasTech(i) || !other->HasTechNamed(tech->QueryName()))
            continue;
        // Sets the state directly instead of calling CompleteTech, so copied techs add no research
        // records and do not appear among the player's new techs.
        SetTechState(i, kTechKnown);
        AddTechAbilities(tech);
    }
}

// Offers the tech with the lowest id that qualifies. Comparing by name means that a tech is not
// offered if the other empire knows a different one of the same name.
classTechType* classCivilization::FindTechToOffer(const classCivilization* other) const {
    if (!other)
        return nullptr;
    const int32_t highest = HighestTech();
    for (int32_t i = 0; i <= highest; ++i) {
        classTechType* tech = TechOf(i);
        if (tech && HasTechNamed(tech->QueryName()) && !other->HasTechNamed(tech->QueryName()))
            return tech;
    }
    return nullptr;
}

std::vector<int32_t> classCivilization::TakeNewTechs() {
    std::vector<int32_t> out;
    // The swap empties newTechs_, so each entry is handed out once.
    out.swap(newTechs_);
    return out;
}

int32_t classCivilization::QueryEspionagePoints(int32_t civilization) const {
    return civilization >= 0 && civilization < kCivSlots ? espionagePoints_[civilization] : 0;
}

// A slot out of range is ignored here and reads as 0 in QueryEspionagePoints.
void classCivilization::SetEspionagePoints(int32_t civilization, int32_t points) {
    if (civilization >= 0 && civilization < kCivSlots)
        espionagePoints_[civilization] = points;
}
