// An accepted deal is carried out on both civilizations at once.
#include <algorithm>
#include <climits>

#include "engine/core/debug_log.h"
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

// Adds in 64 bits and clamps back, so 2000000000 + 500000000 gives 2147483647 instead of
// overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

// Moves what one side offered to the other; side names the giver. The flags are only ever raised,
// so the caller clears them once and passes the same ones for both offers. surrendered needs two
// elements, as it is indexed by side.
void TradeTable::ExecuteOffer(int32_t side, bool* mapChanged, bool* surrendered) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* giver = QuerySide(side);
    classCivilization* receiver = QuerySide(side == kPlayerSide ? kPartnerSide : kPlayerSide);
    if (!galaxy || !giver || !receiver)
        return;
    const int32_t from = giver->QueryIndex();
    const int32_t to = receiver->QueryIndex();
    for (const TradeOfferEntry& entry : QueryOffer(side)) {
        switch (entry.kind) {
        case kTradeMoney:
            if (entry.itemId == kTradeItemInfluence) {
                // No side ends below 0 points, whatever the entry says.
                const int32_t moved = std::clamp(entry.amount, 0, std::max(giver->QueryInfluenceTotal(), 0));
                giver->SetInfluenceTotal(giver->QueryInfluenceTotal() - moved);
                receiver->SetInfluenceTotal(SaturatingAdd(receiver->QueryInfluenceTotal(), moved));
            } else {
                // The giver pays at most what it has: 500 promised from a treasury of 300 moves
                // 300, and a treasury of -50 moves nothing. The inner max also keeps the upper
                // bound from falling below the lower one, which std::clamp requires.
                const int32_t moved = std::clamp(entry.amount, 0, std::max(giver->QueryTreasury(), 0));
                giver->SetTreasury(giver->QueryTreasury() - moved);
                receiver->SetTreasury(SaturatingAdd(receiver->QueryTreasury(), moved));
                if (entry.months > 0 && moved > 0) {
                    // The monthly rate is the sum that really moved, not the sum promised. With
                    // 300 moved out of 500 and 10 months, the receiver is entered for +300 and the
                    // giver for -300, on top of the 300 paid now.
                    const int32_t months = int32_t(std::min<uint32_t>(entry.months, kTradeMaxMonths));
                    receiver->AddTribute(from, months, moved);
                    giver->AddTribute(to, months, -moved);
                }
            }
            break;
        case kTradeGoods: {
            const TradeGoodRecord* good = giver->QueryTradeGood(entry.itemId);
            TradeGoodRecord* held = receiver->QueryTradeGood(entry.itemId);
            if (!good || !held)
                break;
            // The good is copied, and the giver's own record stays as it was. The abilities are
            // recalculated only after the whole record is filled in, so that the new bonus is
            // there to be counted.
            held->kind = TradeGoodRecord::kHeld;
            std::copy(std::begin(good->name), std::end(good->name), std::begin(held->name));
            held->abilityIndex = good->abilityIndex;
            held->abilityBonus = good->abilityBonus;
            held->origin = from;
            receiver->RecalcAbilities();
            break;
        }
        case kTradeTreaty: {
            // The treaty code sits in the upper 16 bits and a civilization index in the lower 16:
            // 0x00030005 is code 3 aimed at civilization 5.
            const int32_t code = entry.itemId >> 16;
            const int32_t target = entry.itemId & 0xFFFF;
            if (code == kTreatyPeace) {
                giver->MakePeace(to);
            } else if (code == kTreatyAlliance) {
                giver->SetRelation(to, kRelationAlliance);
            } else if (code == kTreatyAttack) {
                giver->DeclareWar(target);
            } else if (code == kTreatyMakePeace) {
                if (side == kPartnerSide)
                    giver->MakePeace(target);
            } else if (code == kTreatySurrender) {
                // Only noted here; CarryOutDeal acts on it once both offers have been handed over.
                surrendered[side] = true;
            }
            break;
        }
        case kTradeStar:
            // The entry holds just an index, so the star is looked up again and skipped if it is
            // gone or no longer the giver's. Ships below follow the same rule.
            if (classStar* star = FindTradeStar(entry.itemId); star && star->QueryOwner() == from) {
                star->ChangeOwner(to, 0, 1, 3);
                *mapChanged = true;
            }
            break;
        case kTradeTech:
            if (giver->HasTech(entry.itemId) && receiver->CompleteTech(entry.itemId))
                *mapChanged = true;
            break;
        case kTradeShip:
            if (classStarship* ship = FindTradeShip(entry.itemId); ship && ship->QueryOwner() == from) {
                ship->ChangeOwner(to);
                ship->CancelPursuers();
                *mapChanged = true;
            }
            break;
        default:
            break;
        }
    }
}

// Carries out both offers, then the effects that depend on the whole deal. The partner's offer
// goes first, so the player can pass on money just received: with 100 in hand and 200 coming in, a
// payment of 300 goes through in full.
void TradeTable::CarryOutDeal() {
    classCivilization* partner = QueryPartner();
    classCivilization* player = QueryPlayer();
    if (!partner || !player)
        return;
    bool mapChanged = false;
    bool surrendered[2] = {false, false};
    const long playerBefore = player->QueryTreasury(), partnerBefore = partner->QueryTreasury();
    ExecuteOffer(kPartnerSide, &mapChanged, surrendered);
    ExecuteOffer(kPlayerSide, &mapChanged, surrendered);
    DebugMessageF("Trade: a deal with the %s is carried out; the treasuries go from %ld and %ld to %ld and %ld.",
                  partner->QueryName(), playerBefore, partnerBefore, static_cast<long>(player->QueryTreasury()),
                  static_cast<long>(partner->QueryTreasury()));

    const int32_t relation = partner->QueryRelation(0);
    // A deal much better than its cost may warm relations. With gain 2000 and cost 100 the
    // remainder runs from 0 to 1700 and must exceed 500; a surplus of 500 or less over three times
    // the cost can never pass. The first test also keeps the divisor above zero.
    if (relation != kRelationWar && relation < 7 && lastGain_ > 3 * lastCost_ + 100) {
        if (uint64_t(Draw(0)) % (lastGain_ - 3 * lastCost_ + 1) > 500) {
            partner->ImproveRelation(0);
            player->ImproveRelation(partnerIndex_);
        }
    }
    if (mapChanged)
        classGalaxy::QueryMapLinks().RebuildFog();
    ClearOffers();
    playerLine_ = {"Human_Accept", QueryGameText("Diplomacy", "Human_Accept")};
    if (surrendered[kPlayerSide])
        player->SurrenderTo(partnerIndex_);
    if (surrendered[kPartnerSide])
        partner->SurrenderTo(0);
    // Stars and ships may have changed hands, so both populations are counted afresh before the
    // partner is checked for elimination.
    if (mapChanged || surrendered[0] || surrendered[1]) {
        player->CalcPopulation();
        partner->CalcPopulation();
        partner->CheckEliminated();
    }
}
