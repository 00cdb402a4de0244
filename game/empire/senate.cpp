/*
 * Derives the ruling party, the ability modifiers and the results of votes from the seats of one
 * civilization's senate. Parties and civilizations are looked up by id in the current galaxy at
 * the time of each call, so no pointer to them is kept. Changing a party or the seats does not
 * refresh the modifiers: CalcPartyBonuses has to run afterwards. Votes and election support use
 * random draws, so equal calls may give different answers.
 */
#include "game/empire/senate.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/political_party_type.h"

namespace {

classPoliticalPartyType* FindParty(int32_t id) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && id >= 0 ? galaxy->FindPoliticalParty(id) : nullptr;
}

classCivilization* FindOwner(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(index) : nullptr;
}

// The unsigned comparison rejects both ends at once, since a negative id becomes a very large
// number.
int32_t StoredPartyId(int32_t party) {
    return static_cast<uint32_t>(party) < static_cast<uint32_t>(kSenatePartySlots) ? party : -1;
}

} // namespace

classSenate::classSenate() = default;

void classSenate::SetRulingParty(int32_t party) {
    rulingParty_ = StoredPartyId(party);
}

void classSenate::SetOwnParty(int32_t party) {
    ownParty_ = StoredPartyId(party);
}

int32_t classSenate::QuerySeats(int32_t party) const {
    return party >= 0 && party < kSenatePartySlots ? seats_[party] : 0;
}

void classSenate::SetSeats(int32_t party, int32_t seats) {
    if (party >= 0 && party < kSenatePartySlots)
        seats_[party] = seats;
}

int32_t classSenate::QueryAbilityModifier(int32_t ability) const {
    return ability >= 0 && ability < kSenateAbilityCount ? abilityModifiers_[ability] : 0;
}

void classSenate::UpdateMajorityParty() {
    // Starting from party 0 means that a senate without seats is ruled by party 0, not by -1.
    int32_t best = 0;
    for (int32_t party = 1; party < kSenatePartySlots; ++party) {
        if (seats_[party] > seats_[best])
            best = party;
    }
    SetRulingParty(best);
}

void classSenate::CalcPartyBonuses() {
    // Cleared first so that repeated calls do not add up, and so that a senate without a known own
    // party ends with zeros.
    std::fill(std::begin(abilityModifiers_), std::end(abilityModifiers_), 0);
    const classPoliticalPartyType* own = FindParty(ownParty_);
    if (!own)
        return;
    const bool ownRules = ownParty_ == rulingParty_;
    for (int32_t ability = 0; ability < kSenateAbilityCount; ++ability)
        abilityModifiers_[ability] += ownRules ? own->QueryBonus(ability) : own->QueryPenalty(ability);
    const int32_t opposing = own->QueryOpposingParty();
    // Both ids can be -1 for "none"; without the first test two missing parties would match.
    if (opposing >= 0 && opposing == rulingParty_) {
        if (const classPoliticalPartyType* opposition = FindParty(opposing)) {
            for (int32_t ability = 0; ability < kSenateAbilityCount; ++ability)
                abilityModifiers_[ability] += opposition->QueryPenalty(ability);
        }
    }
}

int32_t classSenate::CalcVotes(int32_t votes[kSenatePartySlots], int32_t kind, int32_t argument) const {
    const classCivilization* owner = FindOwner(owner_);
    if (!owner)
        return 0;
    // Asked of the civilization, not taken from ownParty_.
    const int32_t ownParty = owner->QueryParty();
    const classPoliticalPartyType* own = FindParty(ownParty);
    const int32_t opposingParty = own ? own->QueryOpposingParty() : -1;

    int32_t base;
    if (kind == kVoteWar) {
        base = QueryWarSupport(argument);
    } else if (kind == kVoteGovernment) {
        // A government below 0 (none, or a bad number) draws like "none"; a large one cannot
        // overflow the range of the draw.
        const int64_t range = argument >= 0 ? std::min<int64_t>((int64_t(argument) + 1) * 10, kRandomMax) : 10;
        // Government 3 gives a range of 40 and a base of 0 to 39, so higher numbers tend to find
        // more support.
        base = Random() % static_cast<int32_t>(range);
    } else {
        base = Random() % 80 + 10;
    }

    int32_t total = 0;
    for (int32_t party = 0; party < kSenatePartySlots; ++party) {
        // The slot of a party that does not exist keeps whatever the caller had in it.
        if (!FindParty(party))
            continue;
        int32_t support;
        if (party == ownParty)
            support = 100 - Random() % 10;
        else if (party == opposingParty)
            support = Random() % 10;
        else
            support = base + Random() % 20 - 10;
        // Needed for the unaligned parties: a base of 0 can fall to -10 and a base of 90 can rise
        // to 99.
        support = std::clamp(support, 0, 100);
        // Rounded down for each party: 95 percent of 50 seats is 47 votes. The total is the sum of
        // these rounded numbers.
        votes[party] = support * seats_[party] / 100;
        total += votes[party];
    }
    return total;
}

// When either civilization is unknown the answer is a random 10 to 89. Otherwise nothing is drawn,
// and equal conditions give equal support.
int32_t classSenate::QueryWarSupport(int32_t target) const {
    classCivilization* owner = FindOwner(owner_);
    classCivilization* enemy = FindOwner(target);
    if (!owner || !enemy)
        return Random() % 80 + 10;
    int32_t support = 50;
    // Support drops sharply between relations 4 and 5: 4 gives 50 + 4 = 54, while 5 gives 50 - 5 =
    // 45.
    const int32_t relation = owner->QueryRelation(target);
    if (relation >= 5)
        support -= relation;
    else
        support += 8 - relation;
    // Positive when the enemy is the stronger side. Only alignments 35 to 65 weigh the size of the
    // gap: 100 against 70 gives -30 and so adds 10. Outside that range a weaker enemy counts as a
    // flat 10.
    const int32_t difference = enemy->CalcMilitaryStrength() - owner->CalcMilitaryStrength();
    const int32_t alignment = owner->QueryAlignment();
    if (alignment < 35) {
        if (difference < -20)
            support += 10;
    } else if (alignment > 65) {
        if (difference < -20)
            support -= 10;
    } else if (difference < -20) {
        support += -difference / 3;
    } else if (difference > 20) {
        support -= difference / 3;
    }
    return std::clamp(support, 10, 90);
}

int32_t classSenate::QueryPartySupport(int32_t party, int32_t seatsLeft, int32_t approval) const {
    const classPoliticalPartyType* own = FindParty(ownParty_);
    if (!own || !FindParty(party))
        return 0;
    const int32_t opposing = own->QueryOpposingParty();
    if (!FindParty(opposing))
        return 0;
    // Approval is used as a divisor below, so it must be at least 1.
    if (approval <= 0)
        approval = 1;
    // Above 30 the result stays positive: 60 gives 41 to 60 and 31 gives 12 to 31.
    if (party == ownParty_)
        return approval > 30 ? approval - Random() % 20 : Random() % approval;
    if (party == opposing) {
        if (approval < 30)
            return 100 - approval - Random() % 20;
        // The draw below would divide by zero at 100.
        if (approval == 100)
            return 0;
        return Random() % (100 - approval);
    }
    return seatsLeft > 0 ? Random() % seatsLeft : 0;
}
