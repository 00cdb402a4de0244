// The generic computer player's month of diplomacy: it paces itself, watches the player's
// borders, and meets every empire in turn (war, relations by trade and by alignment, tribute,
// peace, technology trades, agreements); last it weighs surrender.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/text_formatter.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_acts.h"
#include "game/ai/diplomacy_trace.h"
#include "game/empire/galaxy.h"
#include "game/map/starship.h"

using namespace diplomacy;

namespace {

constexpr const char* kAlliances = "Alliances";

classGalaxy& Galaxy() {
    return *QueryGalaxy();
}

// Months since the last declaration of war between the two.
int32_t MonthsSinceWar(const classCivilization& self, int32_t other) {
    // The stored war month can be negative, so its sign is dropped before subtracting. With 50
    // months elapsed, a stored 36 or -36 both give 14, the shortest war ConsiderPeaceWith will
    // end.
    return Galaxy().QueryElapsedMonths() - std::abs(self.QueryWarMonth(other));
}

// The technology on one side is enough for an alliance between the two.
bool KnowsAlliances(const classCivilization& a, const classCivilization& b) {
    return a.HasTechNamed(kAlliances) || b.HasTechNamed(kAlliances);
}

} // namespace

void AIP1::PlanDiplomacy() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t elapsed = galaxy->QueryElapsedMonths();
    const int32_t sectors = galaxy->QuerySectorsPerSide();
    // The pace grows with the square root of time, so a larger map keeps the early game quiet for
    // longer. With 10 sectors per side the first month gives pace 1 and a draw from 0 to 8, and 6,
    // 7 or 8 skips the month. From month 99 the pace is 10 and no draw is taken at all.
    const int32_t pace = static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(elapsed + 1))));
    if (pace < sectors && DrawAIBelow(sectors - pace) > 5)
        return;
    const int32_t intelligence = QueryIntelligence();
    if (intelligence > 60)
        WatchPlayerBorders();
    // Civilizations with an even index go on in odd months and the others in even months, which
    // splits the meetings over two months. The border watch stands above this test and is not
    // halved by it.
    if (elapsed % 2 == QueryIndex() % 2 || QueryClass() == kCivMinorRace)
        return;
    for (int32_t slot = 0; slot < kCivSlots; ++slot) {
        classCivilization* other = galaxy->QueryCivilizationSlot(slot);
        // A higher intelligence misses fewer meetings: at 50 the draw skips 21 of 100 values, at 0
        // it skips 21 of 50.
        if (!IsLivingCivilization(other) || DrawAIBelow(intelligence + 50) <= 20)
            continue;
        // The order matters, because later steps read the relation afresh: a rise through trade
        // already counts when alignment is weighed in the same visit.
        ConsiderWarWith(other);
        AdjustRelationsByTrade(other);
        DemandTribute(other);
        ConsiderPeaceWith(other);
        AdjustRelationsByAlignment(other);
        TradeTechnologies(other);
        ProposeAgreements(other);
    }
    ConsiderSurrender();
}

void AIP1::AdjustRelationsByTrade(classCivilization* other) {
    if (!other || other == this)
        return;
    const int32_t index = other->QueryIndex();
    // This draw comes before the tests below, so it is taken even when one of them ends the
    // method. Two alignments above 50 stretch its top value from 24 to 30.
    int32_t b = DrawAIBelow(25);
    if (QueryAlignment() > 50 && other->QueryAlignment() > 50)
        b = static_cast<int32_t>(std::floor(b * 1.25f));
    const int32_t income = QueryIncome();
    // Trade as a percentage of income, multiplied in 64 bits so that it can't overflow. Trade of
    // 30 on an income of 200 gives 15; an income of 0 gives 0, which ends the method below.
    const int32_t trade = income != 0 ? static_cast<int32_t>(int64_t(QueryTradeWith(index)) * 100 / income) : 0;
    const int32_t r = QueryRelation(index);
    // The better the other side already regards this one, the harder the first hurdle: a relation
    // of 5 needs b to be at least 10. Trade alone lifts nothing above 7.
    if (b < 2 * other->QueryRelation(QueryIndex()) || trade == 0 || r == kRelationWar ||
        other->QueryTradeBan(QueryIndex()) || r > 7)
        return;
    const int32_t weighted = r > 5 ? static_cast<int32_t>(std::floor(r * 1.5f)) : r;
    // The range widens steeply with the relation, so friendship costs more trade the closer it
    // gets. At relation 3 it is 4 * 10 + 10 = 50, and a trade share of 25 succeeds half the time.
    // At relation 7 the weighted value is 10 and the range 242, so the same share succeeds about
    // once in ten.
    const int32_t range = 4 * static_cast<int32_t>(std::floor(std::pow(static_cast<float>(weighted + 1), 1.7f))) + 10;
    if (DrawAIBelow(range) < trade)
        StepOwn(*this, *other, 1);
}

void AIP1::AdjustRelationsByAlignment(classCivilization* other) {
    // A civilization's relation toward itself stays what it is.
    if (!other || other == this)
        return;
    const int32_t index = other->QueryIndex();
    const int32_t a = QueryAlignment();
    const int32_t b = other->QueryAlignment();
    const int32_t r = QueryRelation(index);
    // War and alliance are left alone here, so drifting alignment can neither end a war nor break
    // an alliance.
    if (r == kRelationWar || r == kRelationAlliance || r == 0)
        return;
    if (a < 61) {
        // Below 61 this side can only cool toward a much better one. The draw has to exceed 30, so
        // a gap under 32 has no effect; alignments 40 and 80 give 9 chances in 40.
        if (r > 4 && b > 70 && DrawAIBelow(std::abs(a - b)) > 30)
            StepBoth(*this, *other, -1);
        return;
    }
    if (b >= 50) {
        if (r < 7) {
            if (DrawAIBelow(10) == 5) {
                StepRelation(index, 1);
                // The player's own regard is raised along with this side's while it is below 7.
                // For another computer civilization just this side moves.
                if (IsPlayer(*other) && other->QueryRelation(QueryIndex()) < 7)
                    other->StepRelation(QueryIndex(), 1);
            }
        } else if (r == 7 && QueryTradeWith(index) != 0 && Galaxy().QueryYear() > 2200 && DrawAIBelow(30) == 1) {
            // The step beyond 7 needs trade between the two, a year after 2200 and a draw of one
            // in thirty, and it lifts both sides together.
            ImproveRelation(index);
            other->ImproveRelation(QueryIndex());
        }
        return;
    }
    if (other->QueryMilitaryStrength() < QueryMilitaryStrength()) {
        // Here the own alignment is at least 61 and the other's below 50, so the difference is at
        // least 12 and a valid modulus. The draws are reached only when this side outweighs its
        // present enemies, so it does not pick a quarrel while hard pressed.
        if (QueryEnemyStrength() < QueryMilitaryStrength() && DrawAIBelow(a - b) > 20 && DrawAIBelow(10) == 2) {
            StepBoth(*this, *other, -1);
            // The relation is read again because r still holds the value from before the step.
            // Unless that step arrived at war, the matter ends here.
            if (QueryRelation(index) != kRelationWar)
                return;
            if (DrawAIBelow(30) == 5) {
                // Reached 1 by steps: the declaration starts from 2 so that it takes effect.
                SetBoth(*this, *other, 2);
                // The declaration stands first in the condition because it is the act itself; the
                // tests after it merely decide whether the player gets a message he can read.
                if (diplomacy::DeclareWar(*this, *other, "they despise its ways") && IsPlayer(*other) &&
                    other->HasTechNamed(kTranslator))
                    PostMessage(WarMessagePicture(QueryIndex()), WarMessageText(*this, 1), RaceSound(QueryIndex()));
            } else {
                // Without a declaration the step is taken back, so that the two do not slide into
                // war by drift alone.
                StepBoth(*this, *other, 1);
            }
        }
    } else if (r > 2 && DrawAIBelow(a - b) > 30) {
        // Against an equal or stronger neighbour the relation must be above 2 before the step, so
        // this branch does not bring this side down to war.
        StepBoth(*this, *other, -1);
    }
}

void AIP1::ConsiderPeaceWith(classCivilization* other) {
    if (!other || other == this || other->QueryRelation(QueryIndex()) != kRelationWar ||
        QueryClass() == kCivMonster || other->QueryClass() == kCivMonster)
        return;
    const int32_t index = other->QueryIndex();
    const float grudge = QueryGrudge(index);
    if (grudge > 3.0f || other->QueryGrudge(QueryIndex()) > 3.0f)
        return;
    // The fifth power makes a grudge count sharply: below 1 peace is not held up here, 2.0 leaves
    // one chance in 32 and 3.0 one in 243.
    int32_t g = static_cast<int32_t>(std::floor(std::pow(grudge, 5.0f)));
    if (g == 0)
        g = 1;
    if (DrawAIBelow(g) != 0 || MonthsSinceWar(*this, index) < 14)
        return;
    // Each alliance with an enemy of the other side keeps the war with a chance of one half.
    for (int32_t p = 0; p < kCivSlots; ++p) {
        if (p == index || p == QueryIndex())
            continue;
        const bool bound = (QueryRelation(p) == kRelationAlliance && other->QueryRelation(p) == kRelationWar) ||
                           (other->QueryRelation(p) == kRelationAlliance && QueryRelation(p) == kRelationWar);
        // The draw is taken just for civilizations that bind one of the two, so two such alliances
        // leave one chance in four of getting past this loop.
        if (bound && DrawAIBelow(2) == 1)
            return;
    }
    const int32_t s = QueryMilitaryStrength();
    const int32_t o = other->QueryMilitaryStrength();
    const int32_t enemies = CalcEnemyStrength();
    const bool player = IsPlayer(*other);
    // This foe is weaker, but the enemies together are stronger, so dropping one war frees forces
    // for the rest. The player is asked, while a computer civilization is given peace at once.
    if (o < s && s < enemies && DrawAIBelow(10) == 4) {
        if (player) {
            AskPlayerToTalk(*this, kTalkPeaceProposal, "peace");
        } else {
            diplomacy::MakePeace(*this, *other, "other enemies press harder");
            PostEspionageNews(*this, *other, "Espionage_WarEnd", "mw");
        }
        return;
    }
    const int32_t share = static_cast<int32_t>(QueryMilitaryShare());
    // A share below 30 passes the draw with certainty, a share of 60 passes with 30 of 61 values
    // and 149 with one in five. When this rule does not apply, the next one is still tried.
    if (share < 150 && QueryIntelligence() > 40 && !player && other->QueryMilitaryShare() > 50 &&
        DrawAIBelow(share + 1) < 30) {
        diplomacy::MakePeace(*this, *other, "the war cannot be won");
        PostEspionageNews(*this, *other, "Espionage_WarEnd", "mw");
        return;
    }
    if (s < o && DrawAIBelow(10) == 4) {
        if (player) {
            AskPlayerToTalk(*this, kTalkPeaceProposal, "peace");
        } else if (DrawAIBelow(30) == 1) {
            const int32_t treasury = QueryTreasury();
            if (treasury > 0) {
                // With a treasury of 2000 the other side gains 1500 and 500 stays here. A treasury
                // of 0 or less pays nothing, yet peace is still made below.
                other->SetTreasury(other->QueryTreasury() + treasury / 2 + 500);
                SetTreasury(treasury / 2 - 500);
            }
            diplomacy::MakePeace(*this, *other, "peace bought with half the treasury");
            PostEspionageNews(*this, *other, "Espionage_WarEnd2", "mw");
        }
    }
}

void AIP1::ProposeAgreements(classCivilization* other) {
    if (!IsLivingCivilization(other) || DrawAIBelow(20) >= 11)
        return;
    classGalaxy& galaxy = Galaxy();
    const int32_t year = galaxy.QueryYear();
    const int32_t index = other->QueryIndex();
    const bool player = IsPlayer(*other);
    // A reference into the memory, so the assignments below are kept. It holds the year of the
    // last help from this civilization and limits help to once a year.
    int32_t& helpYear = QueryDiplomacyMemory().lastHelpRequestYear[index];
    if (helpYear != year && other->QueryRelation(QueryIndex()) > 5 &&
        other->QueryMilitaryShare() + other->QueryEconomicShare() > 200 && DrawAIBelow(6) == 2) {
        const classCivilization* enemy = galaxy.FindCivilization(FindStrongestEnemy());
        // Help is sought only against an enemy with more than twice the own strength plus 50: at a
        // strength of 100 the enemy needs more than 250.
        if (enemy && enemy->QueryMilitaryStrength() > 2 * QueryMilitaryStrength() + 50) {
            if (!player) {
                helpYear = year;
                // There may be no warship to hand over. The year is already marked by then, so the
                // help counts as given for this year even so.
                if (classStarship* ship = other->PickRandomWarship())
                    ship->ChangeOwner(QueryIndex());
                if (other->QueryTreasury() > 1000 && QueryTreasury() < 100) {
                    other->SetTreasury(other->QueryTreasury() - 300);
                    SetTreasury(QueryTreasury() + 300);
                }
                TraceDiplomacy(std::string(other->QueryName()) + " help " + QueryName() + " against " +
                               enemy->QueryName());
            } else if (PlayerKnowsTranslator()) {
                // The year is marked only when the player can be addressed; without the translator
                // the request stays open for later in the year.
                helpYear = year;
                AskPlayerToTalk(*this, kTalkCallForHelp, "help against a stronger enemy");
            }
        }
    }
    if (QueryClass() != kCivMajorEmpire)
        return;
    const int32_t leader = galaxy.FindLeadingCivilization();
    if (!player && QueryRelation(index) != kRelationAlliance && KnowsAlliances(*this, *other) &&
        other->QueryRelation(QueryIndex()) > 6) {
        const int32_t mine = AlignmentClass(QueryAlignment());
        const int32_t theirs = AlignmentClass(other->QueryAlignment());
        // Kept as a function so that the search for enemies runs only after the year, class and
        // draw conditions have passed.
        auto neitherFightsLeader = [&] { return FindStrongestEnemy() != leader && other->FindStrongestEnemy() != leader; };
        const char* why = nullptr;
        // The causes go from strict to loose, and a failed draw falls through to the next. In 2195
        // two civilizations of class 99 get a chance of one in five, then one in ten, then one in
        // thirty.
        if (year > 2190 && mine == 99 && theirs == 99 && DrawAIBelow(5) == 1)
            why = "both good";
        else if (year > 2192 && mine >= 50 && theirs >= 50 && DrawAIBelow(10) == 1 && neitherFightsLeader())
            why = "kindred peoples";
        else if (year > 2194 && DrawAIBelow(30) == 1 && neitherFightsLeader())
            why = "common interest";
        if (why) {
            FormAlliance(*this, *other, why);
            return;
        }
    }
    const classCivilization* playerCiv = Player();
    if (!playerCiv)
        return;
    const int32_t playerClass = AlignmentClass(playerCiv->QueryAlignment());
    // Once this condition holds, the method ends even if the inner tests refuse the gift, so the
    // warning below is not considered in that visit.
    if (DrawAIBelow(30) == 1 && player && leader == kPlayer && year > 2185 && playerClass != 99) {
        if (year != QueryAIRegard(kPlayer) && playerCiv->QueryRelation(QueryIndex()) >= 3 &&
            QueryGrudge(kPlayer) < 1.2f && PlayerKnowsTranslator()) {
            AskPlayerToTalk(*this, kTalkGift, "a gift to the leading empire");
            // The regard slot for the player stores the year here, and the test above compares
            // against it, so the gift is not offered twice in one year.
            SetAIRegard(kPlayer, year);
        }
        return;
    }
    // The leader must be a third party: neither the player, who is being warned, nor this empire
    // itself, nor its ally.
    if (DrawAIBelow(14) == 2 && player && leader != kPlayer && leader != QueryIndex() && year > 2188 &&
        playerClass == AlignmentClass(QueryAlignment()) && playerCiv->QueryRelation(QueryIndex()) > 4 &&
        QueryRelation(leader) < kRelationAlliance && PlayerKnowsTranslator())
        AskPlayerToTalk(*this, kTalkWarning, "a warning about the leading empire");
}

void AIP1::ConsiderSurrender() {
    classGalaxy& galaxy = Galaxy();
    const int32_t elapsed = galaxy.QueryElapsedMonths();
    // The lower limit of 99 months also keeps the history index elapsed - 1 well above zero.
    if (QueryClass() != kCivMajorEmpire || elapsed < 99)
        return;
    int64_t enemies = 0;
    int32_t count = 0;
    for (int32_t c = 0; c < kCivSlots; ++c) {
        const classCivilization* civ = galaxy.FindCivilization(c);
        if (civ && civ != this && !civ->QueryEliminated() && civ->QueryClass() == kCivMajorEmpire &&
            QueryRelation(c) == kRelationWar) {
            enemies += civ->QueryPopulationHistory(elapsed - 1);
            ++count;
        }
    }
    // Scaling the own population by the number of enemies compares it with their average. A
    // population of 10 against three enemies totalling 150 gives 30 against 150.
    const int64_t own = int64_t(QueryPopulationHistory(elapsed - 1)) * count;
    const int32_t strongest = FindStrongestEnemy();
    // Ruling out enemies of 0 here protects the division that follows.
    if (strongest < 0 || std::abs(QueryWarMonth(strongest)) <= 11 || enemies == 0 || enemies < own ||
        QueryEconomicShare() >= 51 || QueryMilitaryShare() >= 21)
        return;
    // In the example above the ratio is 20 percent and the empire may give up; against a total of
    // 90 it is 33, and a military share above 9 keeps it fighting.
    if (own * 100 / enemies > 24 && QueryMilitaryShare() > 9)
        return;
    if (DrawAIBelow(10) != 2)
        return;
    // The victor is drawn from the six indexes and need not be an enemy. A draw that hits this
    // empire, a missing or eliminated one, or one with a grudge of 5 or more ends the attempt for
    // the month.
    const int32_t k = DrawAIBelow(6);
    classCivilization* victor = galaxy.FindCivilization(k);
    if (!victor || victor == this || victor->QueryEliminated() || victor->QueryClass() != kCivMajorEmpire ||
        QueryGrudge(k) >= 5.0f)
        return;
    // What the player is told depends on the war with him before the empire is gone.
    const bool atWarWithPlayer = QueryRelation(kPlayer) == kRelationWar;
    const bool longWar = MonthsSinceWar(*this, kPlayer) > 35;
    SurrenderTo(k);
    TraceDiplomacy(std::string(QueryName()) + " surrender to " + victor->QueryName());
    const bool toPlayer = k == kPlayer;
    // The length of the war and the victor matter only if this empire was at war with the player;
    // otherwise a single text serves.
    const char* key = !atWarWithPlayer ? "Surrender_Message_Peace"
                      : longWar        ? (toPlayer ? "Surrender_Message_War_Humans_Long" : "Surrender_Message_War_Long")
                                       : (toPlayer ? "Surrender_Message_War_Humans_Short" : "Surrender_Message_War_Short");
    const std::string header = FormatText(DiplomacyText("WarMessage_Header").c_str(), {QueryName()});
    const std::string body = FormatText(DiplomacyText(key).c_str(), {victor->QueryName()});
    PostMessage(RacePicture(QueryIndex()), header + " \n " + body, RaceSound(QueryIndex()));
}

int32_t AIP1::QueryEnemyMilitaryShare() const {
    const classGalaxy& galaxy = Galaxy();
    int32_t sum = 0;
    for (int32_t c = 0; c < kCivSlots; ++c) {
        const classCivilization* civ = galaxy.FindCivilization(c);
        // War is judged by the other side's relation toward this civilization, not by the own one.
        if (IsLivingCivilization(civ) && civ != this && civ->QueryRelation(QueryIndex()) == kRelationWar)
            sum += static_cast<int32_t>(civ->QueryMilitaryShare());
    }
    return sum;
}

int32_t AIP1::QueryEnemyEconomicShare() const {
    const classGalaxy& galaxy = Galaxy();
    int32_t sum = 0;
    for (int32_t c = 0; c < kCivSlots; ++c) {
        const classCivilization* civ = galaxy.FindCivilization(c);
        if (civ && civ != this && civ->QueryRelation(QueryIndex()) == kRelationWar)
            sum += static_cast<int32_t>(civ->QueryEconomicShare());
    }
    return sum;
}
