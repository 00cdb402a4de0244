// The partner prices a deal: what it gives away (the cost, its own offer) against what it
// receives (the gain, the player's offer), and answers accept, reject or nothing offered.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/ai/deal_total.h"
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_queries.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/tech_type.h"

namespace {

constexpr uint32_t kColoniseAbility = 0x1;
constexpr uint32_t kTradeAbility = 0x2;
constexpr uint32_t kTroopAbility = 0x4;
constexpr uint32_t kSurveyAbility = 0x20;

// Matches the star's own object index, which need not be its position in the galaxy's list, so the
// list is searched. Returns null if no star has it.
classStar* FindStarByObjectIndex(const classGalaxy& galaxy, int32_t index) {
    for (int32_t i = 0; i < galaxy.QueryStarCount(); ++i)
        if (classStar* star = galaxy.QueryStar(i); star && star->QueryIndex() == index)
            return star;
    return nullptr;
}

classStarship* FindShipBySerial(int32_t serial) {
    GalaxyMapLinks& map = classGalaxy::QueryMapLinks();
    for (classStarship* ship = map.QueryFirstShip(); ship; ship = map.QueryNextShip(ship))
        if (ship->QuerySerial() == serial)
            return ship;
    return nullptr;
}

// Widened before adding; the sum serves only to compare two civilizations.
uint64_t StrengthShares(const classCivilization& c) {
    return uint64_t(c.QueryMilitaryShare()) + c.QueryEconomicShare();
}

// Works in float, so large totals keep about seven digits. A result too big for float becomes
// infinity, which DealTruncate turns into the ceiling. For example, 1000 to the power 1.1 gives
// 1995.
uint64_t Power(uint64_t value, double exponent) {
    return DealTruncate(std::pow(float(value), float(exponent)));
}

// What both passes know of the two sides.
struct DealSides {
    classGalaxy* galaxy = nullptr;
    classCivilization* player = nullptr;
    classCivilization* partner = nullptr;
    // Each flag is read from that side's own relation to the other, so the two are kept apart.
    bool partnerAtWar = false;
    bool playerAtWar = false;
    // Months since the war between them began.
    int64_t d = 0;
    // Military strengths: the player's, and the partner's with 20 added.
    int64_t hs = 0;
    // Never below 20, because a negative strength counts as 0 before the 20 is added. A player
    // without any strength is therefore always the weaker side.
    int64_t ps = 0;
};

} // namespace

classStar* FindTradeStar(int32_t objectIndex) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? FindStarByObjectIndex(*galaxy, objectIndex) : nullptr;
}

classStarship* FindTradeShip(int32_t serial) {
    return FindShipBySerial(serial);
}

// Prices the partner's offer, then the player's, and compares the two totals. A peace treaty adds
// to both totals, whichever side offers it. Some entries multiply the whole cost gathered so far,
// so the order of entries changes the result. Besides the totals, a call can change the talk mode,
// the talk flags and the partner's line.
int32_t TradeTable::EvaluateDeal() {
    DealSides s;
    s.galaxy = QueryGalaxy();
    s.player = QueryPlayer();
    s.partner = QueryPartner();
    // Cleared before the early return, so an evaluation that cannot run leaves zeros. lastGain_
    // and lastCost_ keep the figures of the last accepted deal.
    evaluatedGain_ = evaluatedCost_ = 0;
    if (!s.galaxy || !s.player || !s.partner)
        return kDealEmpty;
    classCivilization& P = *s.partner;
    classCivilization& H = *s.player;
    s.partnerAtWar = P.QueryRelation(0) == kRelationWar;
    s.playerAtWar = H.QueryRelation(partnerIndex_) == kRelationWar;
    // The war month can be negative, and its sign is tested separately below, so only its size
    // counts here: 40 elapsed months and a war month of -30 give 10.
    s.d = int64_t(s.galaxy->QueryElapsedMonths()) - std::llabs(int64_t(P.QueryWarMonth(0)));
    s.hs = std::max<int64_t>(H.QueryMilitaryStrength(), 0);
    s.ps = std::max<int64_t>(P.QueryMilitaryStrength(), 0) + 20;
    // A divisor that is at least 1 even if the month count comes out negative.
    const int64_t perMonth = std::max<int64_t>(s.d + 1, 1);
    const float grudge = P.QueryGrudge(0);
    uint64_t cost = 0, gain = 0;
    // Peace is priced once, however often and by whichever side it is offered. The partner's
    // entries come first, so their formula wins when both sides offer it.
    bool peaceCounted = false;

    // What the partner gives.
    int32_t starsOffered = 0;
    for (const TradeOfferEntry& entry : QueryOffer(kPartnerSide)) {
        switch (entry.kind) {
        case kTradeMoney: {
            if (entry.itemId == kTradeItemInfluence) {
                cost = DealAdd(cost, DealMultiply(DealValue(entry.amount), 2));
                break;
            }
            const float a = float(std::max(entry.amount, 0));
            // Long payments weigh more than their sum: 100 a month for 24 months counts as about
            // 28.1 months, which with the 2 * 100 on top gives 3013. For 10 months it is simply
            // 1200.
            const float m = entry.months > 20 ? std::pow(float(entry.months), 1.05f) : float(entry.months);
            uint64_t v = DealTruncate(a * m + 2.0f * a);
            const int32_t I = P.QueryIntelligence();
            const double T = P.QueryTreasury();
            // The smarter the partner, the dearer a payment that is large for its treasury. Each
            // test sees the value already raised by the one before. With intelligence 65, a
            // treasury of 1000 and 200 paid at once, 400 becomes 520 (above 330), then 728 (above
            // 500), and stops short of 800.
            if (I > 40 && double(v) > 0.33 * T)
                v = DealTruncate(float(v) * 1.3f);
            if (I > 50 && double(v) > 0.5 * T)
                v = DealTruncate(float(v) * 1.4f);
            if (I > 60 && double(v) >= 0.8 * T)
                v = DealTruncate(float(v) * 1.3f);
            if (I > 70)
                v = DealTruncate(float(v) * 1.3f);
            if (double(v) > 3.0 * T)
                v = Power(v, 1.1);
            // The division is in whole numbers: the exponent is 1 from 61 to 119, which changes
            // nothing, and 2 from 120 on.
            if (I > 60)
                v = Power(v, double(I / 60));
            if (std::abs(int64_t(P.CalcPayments())) > 50)
                v = Power(v, 1.1);
            cost = DealAdd(cost, v);
            break;
        }
        case kTradeGoods:
            if (!s.partnerAtWar)
                cost = DealAdd(cost, 3000);
            else if (StrengthShares(P) > StrengthShares(H))
                cost = DealAdd(cost, 15000);
            else if (StrengthShares(P) < StrengthShares(H))
                cost = DealAdd(cost, 2700);
            break;
        case kTradeTreaty: {
            const int32_t code = entry.itemId >> 16;
            // Null when the lower bits name no civilization; the attack and make-peace treaties
            // are then skipped.
            classCivilization* target = s.galaxy->FindCivilization(entry.itemId & 0xFFFF);
            if (code == kTreatyPeace) {
                if (peaceCounted)
                    break;
                peaceCounted = true;
                if (talkMode_ != kTalkPeaceProposal)
                    talkFlags_ |= kTalkPeaceOnTable;
                // Whole-number ratio, with a divisor of at least 1. For strengths ps 320 and hs
                // 100 it is 3. After 20 months that makes a cost of 1440 + 15 + 370 = 1825 before
                // the grudge, against a gain of 4 + 100.
                const int64_t ratio = s.ps / (s.hs + 1);
                if (s.ps > s.hs) {
                    if (s.d < 16)
                        cost = DealAdd(cost, DealValue(2 * s.ps * ratio));
                    cost = DealTruncate(double(cost) + 1.5 * double(s.ps) * double(ratio));
                    gain = DealAdd(gain, DealValue(s.hs / perMonth));
                    cost = DealAdd(cost, DealValue(s.ps / perMonth));
                } else {
                    // A player at least as strong makes peace attractive: hs 200 and ps 99 give 3
                    // * 40000 / 100 = 1200, and 200 more follow below.
                    gain = DealAdd(gain, DealValue(3 * s.hs * s.hs / (s.ps + 1)));
                }
                gain = DealAdd(gain, DealValue(s.hs));
                cost = DealAdd(cost, DealValue(s.ps + 50));
                // The grudge scales the whole cost so far, including entries priced before the
                // peace.
                cost = DealTruncate(float(cost) * grudge);
                if (grudge > 1.8f && P.QueryWarMonth(0) < 0)
                    cost = DealTruncate(double(cost) + 2000.0 * double(grudge) * double(grudge));
                if (s.d < 8)
                    cost = DealMultiply(cost, 10);
            } else if (code == kTreatyAlliance) {
                cost = DealAdd(cost, DealValue(int64_t(P.QueryMilitaryStrength()) + 20));
            } else if (code == kTreatyAttack && target) {
                // The partner's strength as a percentage of the target's: 300 against 599 gives
                // exactly 50 and the lower base price, while anything less gives 10000. The max
                // keeps the divisor positive.
                const int64_t r = int64_t(P.QueryMilitaryStrength()) * 100 /
                                  std::max<int64_t>(int64_t(target->QueryMilitaryStrength()) + 1, 1);
                const float base = r < 50 ? 10000.0f : 1600.0f;
                cost = DealAdd(cost, DealTruncate(base * P.QueryDiplomacyRatio(&H)));
            } else if (code == kTreatyMakePeace && target) {
                // The partner cannot force peace on a stronger civilization. Besides the
                // prohibitive price, the talk mode and the partner's line are changed so that the
                // talk can say why.
                if (target->QueryMilitaryShare() > P.QueryMilitaryShare()) {
                    cost = DealAdd(cost, 10000000);
                    talkMode_ = kTalkCannotMakePeace;
                    partnerLine_ = DiplomacyLine("Generic_CantMakePeace");
                } else {
                    const int64_t gap = int64_t(P.QueryMilitaryShare()) - int64_t(target->QueryMilitaryShare());
                    cost = DealAdd(cost, DealValue(50 * std::llabs(gap)));
                }
            }
            break;
        }
        case kTradeStar: {
            ++starsOffered;
            // Reached when the offer covers as many stars as the partner owns, so giving up the
            // last one is almost out of the question.
            if (starsOffered >= P.CountOwnedStars())
                cost = DealAdd(cost, 5000000);
            const classStar* star = FindStarByObjectIndex(*s.galaxy, entry.itemId);
            const double p = star ? double(star->QueryPopulation()) : 0.0;
            // An empty star comes to 2 * 1737.8 + 1000, or 4475. The doubling and the factor 5
            // that follow apply to the whole cost so far: in peacetime a major empire offering
            // just this star arrives at 22375.
            cost = DealTruncate(double(cost) + 2.0 * std::pow(float(p + 1000.0), 1.08f) + 1000.0);
            if (P.QueryClass() != kCivMajorEmpire)
                cost = DealMultiply(cost, 2);
            if (p > 5000.0)
                cost = DealTruncate(double(cost) + 2.0 * starsOffered * std::pow(float(p + 1000.0), 1.1f));
            if (!s.partnerAtWar)
                cost = DealMultiply(cost, 5);
            break;
        }
        case kTradeTech: {
            const classTechType* tech = s.galaxy->QueryTech(entry.itemId);
            const float c = float(P.QueryTechCost(entry.itemId));
            const int32_t a = tech ? tech->aiValue : 0;
            // With cost 1000 and aiValue 3 this gives 125.9 + 30, cut to 155, then doubled by the
            // square root of 4 to 310. The max keeps a negative aiValue from reaching the square
            // root.
            uint64_t v = DealTruncate(std::pow(c, 0.7f) + 30.0f);
            v = DealTruncate(std::sqrt(float(std::max(a + 1, 0))) * float(v));
            if (a > 20)
                v = DealMultiply(uint64_t(a / 10), v);
            // The cap comes before the wartime factor, so one technology can still cost up to
            // 500000.
            v = std::min<uint64_t>(v, 50000);
            if (s.partnerAtWar && StrengthShares(P) > StrengthShares(H))
                v *= 10;
            cost = DealAdd(cost, v);
            break;
        }
        case kTradeShip: {
            const classStarship* ship = FindShipBySerial(entry.itemId);
            const classShipType* type = ship ? ship->QueryShipType() : nullptr;
            if (!ship)
                break;
            cost = DealAdd(cost, DealMultiply(DealValue(type ? type->QueryCost() : 0), 10));
            const int32_t I = P.QueryIntelligence();
            // Attack weighs more for a clever partner: at intelligence 50 each point of attack
            // adds about 74.
            cost = DealTruncate(double(cost) + std::pow(float(std::max(I, 0)), 1.1f) * float(ship->QueryAttack()));
            // This multiplies the whole cost so far, not just this ship's share.
            if (ship->HasAbility(kColoniseAbility | kSurveyAbility))
                cost = DealMultiply(cost, 100);
            if (ship->HasAbility(kTroopAbility) && I > 50)
                cost = DealAdd(cost, 5000);
            if (ship->HasAbility(kTradeAbility) && I > 50)
                cost = DealAdd(cost, 500);
            if (ship->QueryStarbase())
                cost = DealAdd(cost, 20000);
            if (CountTroopShipsInSector(0, uint32_t(ship->QuerySectorKey())) > 0)
                cost = DealAdd(cost, 10000);
            break;
        }
        default:
            break;
        }
    }

    // What the player gives.
    for (const TradeOfferEntry& entry : QueryOffer(kPlayerSide)) {
        switch (entry.kind) {
        case kTradeMoney: {
            const uint64_t a = DealValue(entry.amount);
            if (entry.itemId == kTradeItemInfluence) {
                // Worth a tenth of the points up to 5000, then less and less for each point more,
                // but never less than a smaller gift.
                if (a > 5000)
                    gain = DealAdd(gain, 500 + DealTruncate(std::sqrt(double(a - 5000))));
                else
                    gain = DealAdd(gain, a / 10);
                break;
            }
            gain = DealAdd(gain, a);
            // Monthly payments count at face value, up to 100 months: 100 for 20 months is worth
            // 100 + 2000 = 2100, where the same promise from the partner starts at 2200.
            if (entry.months > 0)
                gain = DealAdd(gain, DealMultiply(a, std::min<uint32_t>(entry.months, 100)));
            break;
        }
        case kTradeGoods:
            gain = DealAdd(gain, s.partnerAtWar ? 3000 : 1500);
            break;
        case kTradeTreaty: {
            const int32_t code = entry.itemId >> 16;
            const classCivilization* target = s.galaxy->FindCivilization(entry.itemId & 0xFFFF);
            if (code == kTreatyPeace) {
                if (peaceCounted)
                    break;
                peaceCounted = true;
                // A grudge of 2 or more makes the offered peace worthless, but the flag is already
                // set, so the wartime factor at the end is still left out.
                if (grudge >= 2.0f)
                    break;
                // Milder than the partner's own peace entry: no strength ratio and no grudge
                // factor. For hs 200 and ps 99 the gain is 2 * 40000 / 100 + 200 = 1000 instead of
                // 1400.
                if (s.ps > s.hs) {
                    if (s.d < 24)
                        cost = DealAdd(cost, DealValue(s.ps - s.hs));
                    gain = DealAdd(gain, DealValue(s.hs / perMonth));
                    cost = DealAdd(cost, DealValue(s.ps / perMonth));
                } else {
                    gain = DealAdd(gain, DealValue(2 * s.hs * s.hs / (s.ps + 1)));
                }
                gain = DealAdd(gain, DealValue(s.hs));
                cost = DealAdd(cost, DealValue(s.ps + 50));
                if (s.d < 8)
                    cost = DealMultiply(cost, 10);
            } else if (code == kTreatyAlliance) {
                gain = DealAdd(gain, DealValue(H.QueryMilitaryStrength()));
            } else if (code == kTreatyAttack && target) {
                // Help against a civilization weaker than the player is worth nothing.
                if (StrengthShares(*target) >= StrengthShares(H))
                    gain = DealAdd(gain, 1000);
            }
            break;
        }
        case kTradeStar: {
            const classStar* star = FindStarByObjectIndex(*s.galaxy, entry.itemId);
            const classColony* colony = star ? star->QueryFirstColony() : nullptr;
            const uint32_t q = colony ? colony->QueryPlanetQuality() : 0;
            const double p = star ? double(star->QueryPopulation()) : 0.0;
            uint64_t v = 0;
            // Leaving here also protects the code below: a missing star has quality 0, so past
            // this point star is not null.
            if (q < 15)
                break;
            if (q <= 17)
                v = DealTruncate(2.0 * (p + 200.0));
            else if (q <= 21)
                v = DealTruncate(2.0 * (p + 200.0) + 1000.0);
            else
                v = DealTruncate(3.0 * std::pow(float(p + 200.0), 1.05f) + 5000.0);
            // Quality 16 and population 800 give 2000, which counts in full in war but as 400 in
            // peace.
            v = s.partnerAtWar ? std::min<uint64_t>(v, 20000) : std::min<uint64_t>(v / 5, 5000);
            // A star deep in the player's influence is worth a hundredth: 400 drops to 4.
            if (H.CalcInfluenceInSector(star->QuerySectorX(), star->QuerySectorY()) > 500.0f)
                v /= 100;
            gain = DealAdd(gain, v);
            break;
        }
        case kTradeTech: {
            const classTechType* tech = s.galaxy->QueryTech(entry.itemId);
            const float c = float(H.QueryTechCost(entry.itemId));
            const int32_t a = tech ? tech->aiValue : 0;
            // Priced like the partner's technologies but lower: cost 1000 and aiValue 3 give 300,
            // and the cap is 5000 with no wartime factor.
            uint64_t v = DealTruncate(std::pow(c, 0.7f) + 25.0f);
            v = DealTruncate(std::sqrt(float(std::max(a + 1, 0))) * float(v));
            gain = DealAdd(gain, std::min<uint64_t>(v, 5000));
            break;
        }
        case kTradeShip: {
            const classStarship* ship = FindShipBySerial(entry.itemId);
            const classShipType* type = ship ? ship->QueryShipType() : nullptr;
            if (type && type->QueryAttack() > 1)
                gain = DealAdd(gain, DealValue(2 * int64_t(type->QueryCost()) + 5 * int64_t(type->QueryAttack())));
            // Counted on top of the ship's own worth; a mining level of 11 adds 2200.
            if (const classStarbase* base = ship ? ship->QueryStarbase() : nullptr;
                base && base->QueryMiningLevel() > 10)
                gain = DealAdd(gain, DealValue(200 * int64_t(base->QueryMiningLevel())));
            break;
        }
        default:
            break;
        }
    }

    // The decision.
    if (s.playerAtWar)
        gain = DealAdd(gain, DealValue(peacePrice_));
    float r = H.QueryDiplomacyRatio(&P);
    // Replaced before the power, as a negative base with a fractional exponent is not a number.
    if (r < 0.0f)
        r = 0.8f;
    // The ratio becomes an exponent for the gain. Ratios above about 2.49 end at 1.2 and those
    // below about 0.33 at 0.7, so a gain of 1000 can swell to 3981 or shrink to 125; a ratio of 1
    // leaves it alone.
    r = std::pow(r, 0.2f);
    if (r > 1.2f)
        r = 1.2f;
    if (r < 0.8f)
        r = 0.7f;
    gain = Power(gain, r);
    // During a war, a deal that leaves the peace out costs five times as much.
    if (s.partnerAtWar && !peaceCounted)
        cost = DealMultiply(cost, 5);
    evaluatedGain_ = gain;
    evaluatedCost_ = cost;
    if (gain == 0 && cost == 0)
        return kDealEmpty;
    // A tie is accepted here. Only accepted deals update lastGain_ and lastCost_, which
    // CarryOutDeal uses for the chance of better relations.
    if (gain >= cost) {
        lastGain_ = gain;
        lastCost_ = cost;
        return kDealAccept;
    }
    // A refused demand gets a second look if the partner has at most half the player's military
    // share.
    if (talkMode_ != kTalkPlayerDemand)
        return kDealReject;
    const int64_t playerShare = H.QueryMilitaryShare();
    const int64_t partnerShare = P.QueryMilitaryShare();
    if (2 * partnerShare > playerShare)
        return kDealReject;
    gain = DealAdd(gain, DealValue(10 * (playerShare - partnerShare)));
    // With grudge 1 the cost doubles. Shares of 80 and 20 add 600 to the gain, so gain 450 against
    // cost 500 becomes 1050 against 1000 and the partner gives in. A tie is refused this time.
    cost = DealTruncate(std::pow(float(cost), grudge) + float(cost));
    evaluatedGain_ = gain;
    evaluatedCost_ = cost;
    if (gain > cost) {
        lastGain_ = gain;
        lastCost_ = cost;
        return kDealAccept;
    }
    return kDealReject;
}
