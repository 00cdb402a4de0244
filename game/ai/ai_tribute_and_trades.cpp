// Money and technologies between empires: a strong major empire blackmails a weaker one (the
// money moves at once between computer empires; the player is asked through the trade screen),
// and two computer empires swap technologies or sell one for money.
#include <cmath>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_acts.h"
#include "game/ai/diplomacy_trace.h"
#include "game/ai/income_share.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

using namespace diplomacy;

namespace {

// Queued for the player with the intelligence picture, without sound.
void PostTributeReport(const char* key, std::initializer_list<FormatArg> names) {
    PostMessage("gfx/intel.pcx", FormatText(QueryGameText("EventScreen", key), names), "");
}

// Both sinks get the same text, so a caller logs an event once and finds it in the debug output
// and in the diplomacy trace.
void Log(const std::string& line) {
    DebugMessage(line.c_str());
    TraceDiplomacy(line);
}

// The other learns the technology with what it brings.
void Learn(classCivilization& civ, const classTechType& tech) {
    civ.SetTechState(tech.QueryID(), kTechKnown);
    civ.AddTechAbilities(&tech);
}

} // namespace

// Works as a chain of early returns: this empire's strength and a draw first, then the other's
// share, the relation, the yearly stamp and last a weighed comparison. Only a demand that passes
// them all stamps the year; what follows depends on whether the other is the player, has nothing
// to pay with, or pays.
void AIP1::DemandTribute(classCivilization* other) {
    // The draw runs from 0 to the alignment, so an alignment of 30 or less never stops a demand
    // here; above that, giving up grows likelier.
    if (!other || other == this || QueryClass() != kCivMajorEmpire || QueryMilitaryStrength() < 30 ||
        DrawAIBelow(QueryAlignment() + 1) > 30)
        return;
    const int32_t m = static_cast<int32_t>(QueryMilitaryShare());
    if (m < 100)
        return;
    // An alignment of 0 draws below 1 (always 0) rather than dividing by zero.
    const int32_t b = DrawAIBelow(QueryAlignment()) + 20;
    const int32_t mo = static_cast<int32_t>(other->QueryMilitaryShare());
    if (b > 50 || mo > 100)
        return;
    const int32_t index = other->QueryIndex();
    const int32_t relation = QueryRelation(index);
    // Only relations 2 to 8 go on, so below this point a relation under 3 means exactly 2.
    if (relation < 2 || relation > 8)
        return;
    classGalaxy& galaxy = *QueryGalaxy();
    const int32_t year = galaxy.QueryYear();
    // The regard value serves as a year stamp, kept on the other empire under this one's index. A
    // stamp from a later year is cleared first; one equal to this year means a demand was already
    // made, so each pair gets at most one a year.
    if (other->QueryAIRegard(QueryIndex()) > year)
        other->SetAIRegard(QueryIndex(), 0);
    if (other->QueryAIRegard(QueryIndex()) == year)
        return;
    const int32_t e = static_cast<int32_t>(QueryEconomicShare());
    const int32_t eo = static_cast<int32_t>(other->QueryEconomicShare());
    const int32_t a = static_cast<int32_t>(std::floor(1.1f * m + e));
    const int64_t t = PerIncomePlusOne(int64_t(4) * QueryTradeWith(index), QueryIncome()) + 1;
    const float ratio = other->QueryDiplomacyRatio(this);
    const float r = ratio > 0.0f ? std::sqrt(ratio) : 1.0f;
    // The other's weight is scaled up by t and by the root of the diplomacy ratio. With m 150 and
    // e 100, a is 265; with mo 50, eo 60 and r 1, the bar is 115 at t 1 and the demand goes on,
    // but 345 at t 3 and it ends.
    const double bar = std::floor(double(r) * double(t) * (1.1 * mo + eo));
    if (bar >= a)
        return;
    // Stamped before the outcome is known, so a demand that brings no money still uses up the
    // year.
    other->SetAIRegard(QueryIndex(), year);
    // No money moves here for the player. Without the translator the demand cannot be put, and the
    // relation suffers instead, except at 2, where it stays as it is.
    if (IsPlayer(*other)) {
        if (PlayerKnowsTranslator())
            AskPlayerToTalk(*this, kTalkTributeDemand, "tribute");
        else if (relation >= 3)
            StepBoth(*this, *other, -1);
        return;
    }
    const int32_t treasury = other->QueryTreasury();
    if (treasury <= 0) {
        // At relation 2 there is no further step down short of war, so an empty treasury leads
        // straight to it; from 3 up the relation only drops.
        if (relation < 3) {
            diplomacy::DeclareWar(*this, *other, "too poor to pay tribute");
            if (DrawAIBelow(2) == 1)
                PostTributeReport("Report_Tribute_1", {QueryName(), other->QueryName(), other->QueryName()});
            Log(FormatText("AI: %s blackmailed %s. But they were too poor to pay so relations have deteriorated! They "
                           "are now at war!",
                           {QueryName(), other->QueryName()}));
        } else {
            StepBoth(*this, *other, -1);
            if (DrawAIBelow(12) == 2)
                PostTributeReport("Report_Tribute_3", {other->QueryName(), QueryName(), QueryName()});
            Log(FormatText("AI: %s blackmailed %s. But they were too poor to pay so relations have deteriorated!",
                           {QueryName(), other->QueryName()}));
        }
        return;
    }
    // The draw stays below the treasury, so the payer keeps at least 1. With a treasury of 500 and
    // a draw of 200, the payer keeps 300, this empire receives 300 and the log names 200.
    const int32_t paid = DrawAIBelow(treasury);
    SetTreasury(QueryTreasury() + paid + 100);
    other->SetTreasury(treasury - paid);
    if (DrawAIBelow(12) == 2)
        PostTributeReport("Report_Tribute_2", {other->QueryName(), QueryName()});
    Log(FormatText("AI: %s blackmailed %s for $ %d!", {QueryName(), other->QueryName(), paid}));
}

// Picks one technology to offer and one to ask for, compares their costs, then sells, swaps or
// opens a talk with the player. Nothing changes hands before all the checks have passed.
void AIP1::TradeTechnologies(classCivilization* other) {
    if (!other || other == this || QueryRelation(other->QueryIndex()) < 4)
        return;
    const bool player = IsPlayer(*other);
    if (player && (DrawAIBelow(5) > 2 || DrawAIBelow(5) == 4))
        return;
    classGalaxy& galaxy = *QueryGalaxy();
    const int32_t highest = galaxy.QueryHighestTechID();
    const classTechType* offer = nullptr;
    // Each technology that only this empire has gets a one in six draw, and the first to succeed
    // ends the search. Low ids are therefore favoured, and a pass may end with no offer at all.
    for (int32_t id = 0; id < highest && !offer; ++id) {
        const classTechType* tech = galaxy.QueryTech(id);
        if (tech && HasTech(id) && !other->HasTech(id) && DrawAIBelow(6) == 1)
            offer = tech;
    }
    if (!offer)
        return;
    const classTechType* wish = nullptr;
    // No draw here: the wish is the lowest id that the other knows and this empire lacks.
    for (int32_t id = 0; id < highest && !wish; ++id) {
        const classTechType* tech = galaxy.QueryTech(id);
        if (tech && other->HasTech(id) && !HasTech(id))
            wish = tech;
    }
    if (!wish || offer->aiValue >= 21)
        return;
    const int64_t offerCost = offer->researchCost;
    const int64_t wishCost = wish->researchCost;
    if (offerCost > 5 * wishCost)
        return;
    const int32_t intelligence = QueryIntelligence();
    const int32_t year = galaxy.QueryYear();
    // A sale replaces the swap when the wish is worth far more than the offer. At an offer cost of
    // 100, a wish cost of 600 and a treasury of 700, the price is 300 and the buyer keeps 400; the
    // treasury test means the price can always be met.
    if (intelligence >= 56 && !player && other->QueryTreasury() > 6 * offerCost && wishCost > 5 * offerCost) {
        const int32_t price = static_cast<int32_t>(3 * offerCost);
        SetTreasury(QueryTreasury() + price);
        other->SetTreasury(other->QueryTreasury() - price);
        Learn(*other, *offer);
        Log(FormatText("Year: %d. %s traded %s to the %s in exchange for cold hard cash.",
                       {year, QueryName(), offer->QueryName(), other->QueryName()}));
        return;
    }
    // Together with the earlier test this keeps a swap within a factor of five either way: 100
    // against 500 passes, 100 against 501 does not.
    if (wishCost > 5 * offerCost)
        return;
    // The final draw must exceed 200, so w decides who can swap at all. Intelligence 27 gives 195
    // and never succeeds, 28 gives 206 and rarely does; above 60 the tenfold value makes success
    // nearly certain.
    int64_t w = static_cast<int64_t>(std::floor(std::pow(static_cast<float>(intelligence), 1.6f)));
    if (intelligence > 60)
        w *= 10;
    // The player's case ends here in any event. The talk is opened without passing on the offer
    // and wish chosen above.
    if (player) {
        if (DrawAIBelow(7) == 1 && QueryRelation(kPlayer) > 2 && PlayerKnowsTranslator())
            AskPlayerToTalk(*this, kTalkTechExchange, "a technology exchange");
        return;
    }
    if (DrawAIBelow(w + 1) > 200 && QueryRelation(other->QueryIndex()) > 2) {
        Learn(*other, *offer);
        Learn(*this, *wish);
        Log(FormatText("Year: %d. %s traded %s to the %s in exchange for %s",
                       {year, QueryName(), offer->QueryName(), other->QueryName(), wish->QueryName()}));
    }
}
