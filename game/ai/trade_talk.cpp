// The partner's lines, one for each talk mode; its proposals put their items on the table.
#include <cmath>
#include <cstdlib>

#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/starship.h"
#include "game/rules/tech_type.h"

namespace {

std::string Key(const char* format, std::initializer_list<FormatArg> args) {
    return FormatText(format, args);
}

// The first share is widened to 64 bits before the addition, so the sum cannot wrap in a narrower
// type.
uint64_t Shares(const classCivilization& c) {
    return uint64_t(c.QueryMilitaryShare()) + c.QueryEconomicShare();
}

} // namespace

// Speaking is not a pure query: depending on the mode it draws random numbers, changes the table,
// carries out a deal or declares war, so a second call for the same step repeats those effects.
// The returned reference is to partnerLine_, which the next call overwrites.
const SpokenLine& TradeTable::SpeakPartnerLine() {
    switch (talkMode_) {
    case kTalkGreeting:
        partnerLine_ = GreetingLine();
        break;
    case kTalkNegotiation:
        partnerLine_ = NegotiationLine();
        break;
    case kTalkPlayerDemand:
        partnerLine_ = PlayerDemandLine();
        break;
    case kTalkDemandAccepted: {
        const classCivilization* partner = QueryPartner();
        const int32_t n = partner && partner->QueryRelation(0) < 6 ? Draw(6) + 1 : Draw(3) + 7;
        partnerLine_ = DiplomacyLine(Key("Accepted_Response_%d", {n}));
        break;
    }
    case kTalkPlayerGift:
        partnerLine_ = PlayerGiftLine();
        break;
    case kTalkPeaceProposal:
        partnerLine_ = PeaceProposalLine();
        break;
    case kTalkTributeDemand:
        partnerLine_ = TributeDemandLine();
        break;
    case kTalkTributeRefused:
        partnerLine_ = TributeRefusedLine();
        break;
    case kTalkTechExchange:
        partnerLine_ = TechExchangeLine();
        break;
    case kTalkWarning: {
        classGalaxy* galaxy = QueryGalaxy();
        const classCivilization* partner = QueryPartner();
        const classCivilization* player = QueryPlayer();
        const classCivilization* leader =
            galaxy ? galaxy->FindCivilization(galaxy->FindLeadingCivilization()) : nullptr;
        const bool dark = partner && player && partner->QueryAlignment() < 40 && player->QueryAlignment() < 40;
        const int32_t n = dark ? Draw(2) : Draw(4) + 2;
        partnerLine_ = DiplomacyLine(Key("AlienTalk_%d", {n}), {leader ? leader->QueryName() : ""});
        break;
    }
    case kTalkGift: {
        LockProposal();
        Refresh();
        const classCivilization* partner = QueryPartner();
        int32_t amount = Draw(50);
        // The integer division keeps a treasury under 10 from reaching Draw(0), which
        // PlayerGiftLine uses as a wide raw number rather than a small range. A treasury of 500
        // adds 0 to 49 to the first draw, so the gift is at most 98.
        if (partner && partner->QueryTreasury() / 10 >= 1)
            amount += Draw(partner->QueryTreasury() / 10);
        const int32_t months = Draw(5);
        AddMoneyOffer(amount, months, kPartnerSide);
        partnerLine_ = DiplomacyLine(Key("Alien_SuckUp_%d", {Draw(2) + 1}));
        break;
    }
    case kTalkCannotMakePeace:
        partnerLine_ = DiplomacyLine("Generic_CantMakePeace");
        break;
    case kTalkStarbaseDemand:
        partnerLine_ = StarbaseDemandLine(1, true);
        break;
    case kTalkStarbaseDemand2:
        partnerLine_ = StarbaseDemandLine(10, false);
        break;
    case kTalkStarbaseConcern: {
        const classCivilization* partner = QueryPartner();
        const int32_t n = Draw(3) + (partner && partner->QueryRelation(0) <= 7 ? 4 : 7);
        const classStarship* subject = QueryTalkSubject();
        partnerLine_ = DiplomacyLine(Key("Generic_StarBaseThreat_%d", {n}),
                                     {subject ? subject->QueryName() : "", subject ? subject->QuerySectorX() : 0,
                                      subject ? subject->QuerySectorY() : 0});
        break;
    }
    case kTalkCallForHelp: {
        classGalaxy* galaxy = QueryGalaxy();
        const classCivilization* partner = QueryPartner();
        const classCivilization* enemy =
            galaxy && partner ? galaxy->FindCivilization(partner->FindStrongestEnemy()) : nullptr;
        // This also covers a missing galaxy or partner, because enemy is then null. The fallback
        // is literal text with an empty key instead of a looked-up line.
        if (!enemy) {
            partnerLine_ = {"", "Greetings, Human. We just wanted to say Hi."};
            break;
        }
        partnerLine_ = DiplomacyLine(Key("CryForHelp_%d", {Draw(3) + 1}), {enemy->QueryName()});
        break;
    }
    case kTalkStarbaseRefused: {
        classCivilization* partner = QueryPartner();
        const classCivilization* player = QueryPlayer();
        partnerLine_ =
            DiplomacyLine(Key("StarBaseThreatRejected_%d", {Draw(3) + 1}), {player ? player->QueryLeaderName() : ""});
        // The refusal itself starts the war, even when the player could not be found for the text.
        if (partner)
            partner->DeclareWar(0);
        break;
    }
    default:
        partnerLine_ = DiplomacyLine("Diplomacy_Error");
        break;
    }
    return partnerLine_;
}

SpokenLine TradeTable::GreetingLine() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* partner = QueryPartner();
    const classCivilization* player = QueryPlayer();
    if (!galaxy || !partner || !player)
        return {"", "Initializing"};
    // A price set by an earlier PeaceProposalLine must not carry over into a new conversation.
    peacePrice_ = 0;
    const int32_t i = partnerIndex_;
    // The sign tells the sides apart: above zero leads to the attacker lines, zero or below to the
    // defending ones. The absolute value is the month compared with the elapsed months.
    const int32_t warMonth = partner->QueryWarMonth(0);
    const int64_t ps = partner->QueryMilitaryStrength();
    const int64_t hs = player->QueryMilitaryStrength();
    if (partner->QueryRelation(0) == kRelationWar) {
        if (i >= 6)
            return DiplomacyLine("MinorRaceWar");
        // The scaled grudge is truncated, so 1.55 gives 15 and fails the test below while 1.6
        // gives 16 and passes. The draw comes after the grudge test, so a small grudge uses up no
        // random number.
        const int32_t g = int32_t(partner->QueryGrudge(0) * 10.0f);
        if (g > 15 && Draw(3) == 2 && warMonth <= 0) {
            // This branch compares combined shares, unlike the military strength used further
            // down, and asks for a margin: against a player at 100, a partner at 130 is winning
            // and one at 115 is losing.
            const bool winning = double(Shares(*partner)) > 1.2 * double(Shares(*player));
            const char* format =
                winning ? "%d_Welcome_Defending_Winning_Hate_%d" : "%d_Welcome_Defending_Losing_Hate_%d";
            return DiplomacyLine(Key(format, {i, Draw(3) + 1}));
        }
        // A war counts as new for its first five months: one begun in month 20 is new in month 24
        // but not in month 25.
        if (galaxy->QueryElapsedMonths() - std::abs(warMonth) < 5)
            return DiplomacyLine(
                Key(ps > hs ? "%d_Welcome_NewWar_Winning_Default" : "%d_Welcome_NewWar_Losing_Default", {i}));
        if (ps > hs && warMonth > 0) {
            // Strength 300 against 100 gets one of three numbered lines, while 150 against 100, or
            // exactly double, gets the single unnumbered one.
            if (ps > 2 * hs)
                return DiplomacyLine(Key("%d_Welcome_Attacker_Winning_Default_%d", {i, Draw(3) + 1}));
            return DiplomacyLine(Key("%d_Welcome_Attacker_Winning_Default", {i}));
        }
        if (ps > hs)
            return DiplomacyLine(Key("%d_Welcome_Defending_Winning_Default", {i}));
        if (warMonth > 0)
            return DiplomacyLine(Key("%d_Welcome_Attacker_Losing_Default", {i}));
        if (warMonth < 0)
            return DiplomacyLine(Key("%d_Welcome_Defending_Losing_Default", {i}));
    }
    const uint64_t s = Shares(*player);
    const uint64_t t = Shares(*partner);
    // With the partner at 120, a player at 50 gives tone 1 because 100 is below 120, and one at
    // 250 gives tone 3 because 250 is above 240. Everything between, including two zeros, gives 2.
    const int32_t tone = s > 2 * t ? 3 : 2 * s < t ? 1 : 2;
    if (i >= 6)
        return DiplomacyLine("Generic_Greeting");
    const char* format = tone == 1 ? "%d_Sneer_%d" : tone == 2 ? "%d_Greeting_%d" : "%d_Grovel_%d";
    const int32_t n = int32_t(float(partner->QueryRelation(0)) / 2.1f + 1.0f);
    return DiplomacyLine(Key(format, {i, n}));
}

// The deal is carried out only after both a rejection and an empty table are ruled out. An empty
// table also replaces the player's own line.
SpokenLine TradeTable::NegotiationLine() {
    const int32_t result = EvaluateDeal();
    if (result == kDealReject)
        return DiplomacyLine(Key("Alien_Reject_%d", {Draw(5)}));
    if (result == kDealEmpty) {
        playerLine_ = DiplomacyLine("Human_NoExchange");
        return DiplomacyLine("Alien_NoExchange");
    }
    CarryOutDeal();
    return DiplomacyLine(Key("Alien_Accept_%d", {Draw(4)}));
}

SpokenLine TradeTable::PlayerDemandLine() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* partner = QueryPartner();
    classCivilization* player = QueryPlayer();
    if (!galaxy || !partner || !player)
        return DiplomacyLine("Diplomacy_Error");
    const int32_t year = galaxy->QueryYear();
    // The regard value is used here as the year of the last demand. One later than the current
    // year is treated as zero, so it cannot block the demand.
    int32_t last = partner->QueryAIRegard(0);
    if (last > year)
        last = 0;
    if (year - last < 2) {
        // Refusing for haste stamps the year too, so asking again restarts the wait. With 2179
        // stored, a demand in 2180 is refused and one in 2181 is considered, provided none came
        // between.
        partner->SetAIRegard(0, year);
        return DiplomacyLine(Key("BlackmailReject_%d", {Draw(3) + 1}));
    }
    int32_t result = EvaluateDeal();
    // War overrides whatever the evaluation found. An empty deal is refused as well, since the
    // next test lets only an acceptance through.
    if (partner->IsAtWarWith(0))
        result = kDealReject;
    if (result != kDealAccept) {
        if (partner->QueryMilitaryShare() < player->QueryMilitaryShare())
            return DiplomacyLine(Key("BlackmailRejectWeaker_%d", {Draw(3) + 1}));
        if (partner->QueryEconomicShare() > player->QueryEconomicShare())
            return DiplomacyLine(Key("BlackmailRejectStronger_%d", {Draw(3) + 1}));
        return DiplomacyLine(Draw(2) == 1 ? "ThreatResponse_Default" : "ThreatResponseHumanStrongEco");
    }
    // Giving in has a later cost: PeaceProposalLine multiplies its price by this grudge, so 0.1
    // more adds 2500 to a base price of 25000.
    partner->SetGrudge(0, partner->QueryGrudge(0) + 0.1f);
    CarryOutDeal();
    // Both civilizations keep their own relation value, so both are lowered together. At 2 or
    // below this demand lowers them no further.
    if (partner->QueryRelation(0) > 2) {
        partner->WorsenRelation(0);
        player->WorsenRelation(partnerIndex_);
    }
    partner->SetAIRegard(0, year);
    // Draws of 11 to 49 take the common reply, 39 cases in 50. The coin flips below stand before
    // the alignment tests, so they are drawn whatever the alignment is.
    if (Draw(50) > 10)
        return DiplomacyLine(Key("BlackmailAccept_%d", {Draw(3) + 1}));
    if (Draw(2) == 1 && partner->QueryAlignment() >= 50)
        return DiplomacyLine(player->QueryAlignment() > 50 ? "Blackmail_Accept_GoodHuman"
                                                           : "Blackmail_Accept_EvilHuman_GoodAlien");
    if (Draw(2) == 1 && partner->QueryAlignment() < 50)
        return DiplomacyLine("Blackmail_Accept_EvilAlien");
    return DiplomacyLine("Blackmail_Accept_Default");
}

SpokenLine TradeTable::PlayerGiftLine() {
    classCivilization* partner = QueryPartner();
    classCivilization* player = QueryPlayer();
    if (!partner || !player)
        return DiplomacyLine("Diplomacy_Error");
    // The verdict is ignored because a gift is taken in any case; the call is needed for the gain
    // it computes.
    EvaluateDeal();
    // The gift's worth as valued now, so an empty gift never reads an older deal's figure.
    uint64_t gain = QueryEvaluatedGain();
    const uint64_t s = Shares(*player);
    // A small player's gift counts for less: at 219 shares the divisor is 32 to the power 0.2, or
    // about 2, so a gain of 1000 becomes about 500. The limit also keeps the unsigned 251 - s from
    // wrapping.
    if (s < 250)
        gain = uint64_t(double(gain) / std::pow(double(251 - s), 0.2));
    lastGain_ = gain;
    lastCost_ = 0;
    const int32_t q = partner->QueryRelation(0);
    // Adding 1 avoids a division by zero for an empty gift, whose roll of 0 can never pass. At
    // relation 2 the threshold is 100 times 4 to the power 2.5, or 3200, so a gain of 6400
    // succeeds about half the time.
    if (double(uint64_t(Draw(0)) % (gain + 1)) > 100.0 * std::pow(double(q + 2), 2.5)) {
        partner->ImproveRelation(0);
        player->ImproveRelation(partnerIndex_);
    }
    // The relation is read afresh after the first roll, but the threshold still uses the old q. At
    // q = 3 it is 320, and one gift can improve relations twice.
    if (player->QueryRelation(partnerIndex_) <= 5 &&
        double(uint64_t(Draw(0)) % (gain + 1)) > 40.0 * std::pow(double(q + 1), 1.5)) {
        partner->ImproveRelation(0);
        player->ImproveRelation(partnerIndex_);
    }
    CarryOutDeal();
    return DiplomacyLine("GenericThanks");
}

SpokenLine TradeTable::PeaceProposalLine() {
    const classCivilization* partner = QueryPartner();
    const classCivilization* player = QueryPlayer();
    if (!partner || !player)
        return DiplomacyLine("Diplomacy_Error");
    const int64_t ps = partner->QueryMilitaryStrength();
    const int64_t hs = player->QueryMilitaryStrength();
    // A clearly stronger partner does not leave its terms open: 130 against 100 locks the
    // proposal, 115 does not.
    if (double(ps) > 1.2 * double(hs))
        LockProposal();
    Refresh();
    AddPeaceBothSides();
    // These partners leave with the peace items on the table, before any pricing or evaluation.
    if (partnerIndex_ >= 6)
        return DiplomacyLine("MinorRaceWantsPeace");
    const int32_t warMonth = partner->QueryWarMonth(0);
    const bool own = Draw(5) > 0;
    SpokenLine line;
    bool evaluate = true;
    if (own) {
        const int32_t i = partnerIndex_;
        // The order matters, as the first match sets the price. Strengths of 20 and 100 with a war
        // month of zero or below give 25000; with a positive month the next test gives 20000.
        if (4 * ps < hs && warMonth <= 0) {
            line = DiplomacyLine(Key("%d_WantsPeace_B", {i}));
            peacePrice_ = 25000;
        } else if (2 * ps < hs && warMonth > 0) {
            line = DiplomacyLine(Key("%d_WantsPeace_A", {i}));
            peacePrice_ = 20000;
        } else if (std::abs(warMonth) > 40) {
            line = DiplomacyLine(Key("%d_WantsPeace_D", {i}));
            peacePrice_ = 8000;
        } else {
            line = DiplomacyLine(Key("%d_WantsPeace_E", {i}));
            peacePrice_ = 8000;
        }
    } else if (5 * ps < hs && warMonth <= 0) {
        line = DiplomacyLine("G_WantsPeace_B");
        peacePrice_ = 15000;
        evaluate = false;
    } else if (2 * ps < hs && warMonth > 0) {
        line = DiplomacyLine("G_WantsPeace_A");
        peacePrice_ = 10000;
    } else if (std::abs(warMonth) > 30) {
        line = DiplomacyLine("G_WantsPeace_D");
        peacePrice_ = 8000;
    } else {
        line = DiplomacyLine("G_WantsPeace_E");
        peacePrice_ = 8000;
    }
    // The price must be final before EvaluateDeal runs. A grudge of 1.5 turns 20000 into 30000,
    // and the cap is applied while still in floating point because converting an oversized float
    // to int32_t is undefined.
    peacePrice_ = int32_t(std::fmin(float(peacePrice_) * partner->QueryGrudge(0), float(INT32_MAX / 2)));
    if (evaluate && EvaluateDeal() == kDealReject)
        LockProposal();
    return line;
}

SpokenLine TradeTable::TributeDemandLine() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* partner = QueryPartner();
    const classCivilization* player = QueryPlayer();
    LockProposal();
    Refresh();
    peacePrice_ = 0;
    if (!galaxy || !partner || !player)
        return DiplomacyLine("Diplomacy_Error");
    const int32_t k = partnerIndex_ > 6 ? 10 : partnerIndex_;
    const int64_t gap = std::llabs(int64_t(partner->QueryMilitaryShare()) - int64_t(player->QueryMilitaryShare()));
    // A share gap of 30 gives a demand of 100 to 499; equal shares give 100 to 199.
    int32_t demand = Draw(10 * gap + 100) + 100;
    const int32_t treasury = player->QueryTreasury();
    if (partner->QueryRelation(0) > 5) {
        demand = int32_t(float(demand) / 1.5f);
        AddMoneyOffer(demand, 0, kPlayerSide);
        return DiplomacyLine(Key("%d_TributeDemand_%d", {k, 6}), {demand});
    }
    // When the treasury falls short, the first technology by id that only the player holds is
    // asked for, with a small sum on top: a demand of 400 adds 0 to 79. Failing that, a random
    // star is taken.
    if (demand > treasury) {
        for (int32_t id = 0; id <= galaxy->QueryHighestTechID(); ++id) {
            if (!galaxy->QueryTech(id) || !player->HasTech(id) || partner->HasTech(id))
                continue;
            AddTechOffer(id, kPlayerSide);
            AddMoneyOffer(Draw(demand) / 5, 0, kPlayerSide);
            return DiplomacyLine(Key("%d_TributeDemand_%d", {k, 4}), {demand});
        }
        const std::vector<TradeCategoryRow>& stars = QueryCategoryList(kPlayerSide, kTradeStar);
        std::string name;
        if (!stars.empty()) {
            // The row is copied, so its key does not depend on the list while TakeListedRow works
            // on the table.
            const TradeCategoryRow row = stars[size_t(Draw(int64_t(stars.size())))];
            name = row.text;
            TakeListedRow(kPlayerSide, kTradeStar, row.key);
        }
        return DiplomacyLine(Key("%d_TributeDemand_%d", {k, 5}), {name});
    }
    AddMoneyOffer(demand, 0, kPlayerSide);
    // A demand equal to the whole treasury is the one case left for the default line.
    if (demand < treasury)
        return DiplomacyLine(Key("%d_TributeDemand_%d", {k, Draw(3) + 1}), {demand});
    return DiplomacyLine("TributeDemand_Default", {demand});
}

SpokenLine TradeTable::TributeRefusedLine() {
    classCivilization* partner = QueryPartner();
    classCivilization* player = QueryPlayer();
    if (!partner || !player)
        return DiplomacyLine("Diplomacy_Error");
    if (partner->QueryRelation(0) > 2) {
        partner->WorsenRelation(0);
        player->WorsenRelation(partnerIndex_);
    } else {
        partner->DeclareWar(0);
    }
    // The relation is read again after the change above, so the wording follows the new standing.
    const int32_t n = partner->QueryRelation(0) < 5 ? Draw(6) + 1 : Draw(3) + 7;
    return DiplomacyLine(Key("Rejected_Response_%d", {n}));
}

SpokenLine TradeTable::TechExchangeLine() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* partner = QueryPartner();
    const classCivilization* player = QueryPlayer();
    LockProposal();
    Refresh();
    if (!galaxy || !partner || !player)
        return DiplomacyLine("Diplomacy_Error");
    const int32_t highest = galaxy->QueryHighestTechID();
    auto cost = [galaxy](int32_t id) {
        const classTechType* tech = galaxy->QueryTech(id);
        return tech ? int64_t(tech->researchCost) : 0;
    };
    int32_t theirs = -1, ours = -1;
    for (int32_t n = 1; n <= 101; ++n) {
        theirs = -1;
        // For the first ten passes each eligible technology has a 1 in 20 chance, which varies the
        // pick and may leave none. From pass 11 the lowest eligible id is taken, so later passes
        // repeat the same pair.
        for (int32_t id = 0; id <= highest && theirs < 0; ++id)
            if (galaxy->QueryTech(id) && partner->HasTech(id) && !player->HasTech(id) && (n >= 11 || Draw(20) == 0))
                theirs = id;
        ours = -1;
        for (int32_t id = 0; id <= highest && ours < 0; ++id)
            if (galaxy->QueryTech(id) && player->HasTech(id) && !partner->HasTech(id))
                ours = id;
        if (theirs >= 0 && ours >= 0) {
            // Up to pass 20 the partner holds out for a bargain: 600 for 100 is accepted, 500 for
            // 100 is not. From pass 21 it settles once its own technology costs less than five
            // times the player's.
            if (n <= 20 && cost(ours) > 5 * cost(theirs))
                break;
            if (n >= 21 && cost(theirs) < 5 * cost(ours))
                break;
        }
    }
    // If no pass met the cost tests, the pair from the last pass is still offered. When only one
    // side has something to give, it goes on the table alone.
    if (ours >= 0)
        AddTechOffer(ours, kPlayerSide);
    if (theirs >= 0)
        AddTechOffer(theirs, kPartnerSide);
    return DiplomacyLine("TradeTech_1");
}

SpokenLine TradeTable::StarbaseDemandLine(int32_t firstKey, bool withRace) {
    LockProposal();
    Refresh();
    peacePrice_ = 0;
    AddShipOffer(QueryTalkSubject());
    const classCivilization* player = QueryPlayer();
    const classStarship* subject = QueryTalkSubject();
    const std::string key = Key("Generic_StarBaseThreat_%d", {Draw(3) + firstKey});
    const char* name = subject ? subject->QueryName() : "";
    const int32_t x = subject ? subject->QuerySectorX() : 0;
    const int32_t y = subject ? subject->QuerySectorY() : 0;
    // The two forms take different arguments, so firstKey and withRace must change together: keys
    // 1 to 3 get the leader's name first, keys 10 to 12 start with the ship's.
    if (withRace)
        return DiplomacyLine(key, {player ? player->QueryLeaderName() : "", name, x, y});
    return DiplomacyLine(key, {name, x, y});
}
