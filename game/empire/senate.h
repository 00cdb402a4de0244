#pragma once
// A civilization's senate: 100 seats shared among the political parties, the ruling party (the
// one with most seats), the civilization's own party and the 28 ability modifiers the parties
// give. It answers the votes on a declaration of war and on a change of government, and the
// seats a party wins in an election.
#include <cstdint>

#include "game/rules/political_party_type.h"

inline constexpr int32_t kSenatePartySlots = kMaxPartyID + 1;
inline constexpr int32_t kSenateSeats = 100;
inline constexpr int32_t kSenateAbilityCount = 28;

// The kinds of vote.
enum SenateVote : int32_t {
    kVoteWar = 1,
    kVoteGovernment = 2,
};

class classSenate {
public:
    classSenate();

    int32_t QueryOwner() const { return owner_; }
    void SetOwner(int32_t owner) { owner_ = owner; }
    int32_t QueryRulingParty() const { return rulingParty_; }
    // Ids 0..49; anything else stores -1.
    void SetRulingParty(int32_t party);
    int32_t QueryOwnParty() const { return ownParty_; }
    void SetOwnParty(int32_t party);
    int32_t QuerySeats(int32_t party) const;
    // Ids outside 0..49 are ignored.
    void SetSeats(int32_t party, int32_t seats);
    int32_t QueryAbilityModifier(int32_t ability) const;

    // The party with the most seats rules; a tie keeps the lower id.
    void UpdateMajorityParty();
    // The own party's bonuses when it rules, else its penalties; the opposing party's penalties
    // too when that party rules.
    void CalcPartyBonuses();
    // Fills votes[0..49] for each existing party and gives the total. Kind 1: war against the
    // civilization `argument`; kind 2: a change to government `argument` (below 0: none).
    int32_t CalcVotes(int32_t votes[kSenatePartySlots], int32_t kind, int32_t argument) const;
    // Support in percent (10..90) for a war against civilization t.
    int32_t QueryWarSupport(int32_t target) const;
    // The seats party p wins in an election with `seatsLeft` seats still free and the given
    // approval.
    int32_t QueryPartySupport(int32_t party, int32_t seatsLeft, int32_t approval) const;

private:
    int32_t owner_ = 0;
    int32_t rulingParty_ = -1;
    int32_t ownParty_ = -1;
    int32_t seats_[kSenatePartySlots] = {};
    int32_t abilityModifiers_[kSenateAbilityCount] = {};
};
