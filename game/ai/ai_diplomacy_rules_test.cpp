// The computer players' diplomacy as tables of cases: three empires (the player in slot 0, the
// computer player under test in slot 1 and another in slot 2, with a third in slot 3 where a case
// needs one), their strengths, relations, treasuries and technologies, and a scripted sequence of
// draws go in; the relations, wars, money, technologies and talks that come out are compared.
// Every expected value was worked out by hand from the rule it names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_trace.h"
#include "game/ai/trade_table.h"
#include "game/empire/galaxy.h"
#include "game/empire/pending_talks.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/trade_route.h"
#include "game/map/star.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

namespace {

class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int32_t> draws) : draws_(std::move(draws)) {
        SetAIDraw([this] { return next_ < draws_.size() ? draws_[next_++] : 0; });
    }
    ~ScriptedDraws() { SetAIDraw(nullptr); }
    size_t Taken() const { return next_; }

private:
    std::vector<int32_t> draws_;
    size_t next_ = 0;
};

std::vector<std::string> g_trace;
void KeepTrace(const std::string& line) {
    g_trace.push_back(line);
}

// Technology ids of the fixture; the walk of the trades stops below the highest id (5).
enum Tech : int32_t { kOptics = 1, kLasers = 2, kTranslatorTech = 3, kAlliancesTech = 4, kLast = 5 };

class Diplomacy {
public:
    // The galaxy's size is set before the empires are made: a new size clears the world.
    explicit Diplomacy(int32_t sectors = 8) {
        RegisterComputerPlayers();
        galaxy_->SetGalaxySize(sectors);
        galaxy_->SetDate(2200, 1);
        AddTech(kOptics, "Optics", 100);
        AddTech(kLasers, "Lasers", 120);
        AddTech(kTranslatorTech, "UniversalTranslator", 100);
        AddTech(kAlliancesTech, "Alliances", 100);
        AddTech(kLast, "Last", 100);
        player_ = galaxy_->CreateCivilization("Humans", 0, 0, "");
        self_ = static_cast<AIP1*>(galaxy_->CreateCivilization("Vorlash", 1, 1, ""));
        other_ = static_cast<AIP1*>(galaxy_->CreateCivilization("Quorin", 2, 1, ""));
        for (classCivilization* civ : {player_, static_cast<classCivilization*>(self_),
                                       static_cast<classCivilization*>(other_)}) {
            civ->SetClass(kCivMajorEmpire);
            civ->ResetTechs(galaxy_->QueryHighestTechID());
            civ->SetIntelligence(50);
            civ->SetAlignment(50);
        }
        Meet(self_, other_, 5);
        Meet(self_, player_, 5);
        // Shares with three major empires: 4 x (strength x 100 / (400 + 1)): 296 for 300, 48 for 50.
        SetStrength(self_, 300);
        SetStrength(other_, 50);
        SetStrength(player_, 50);
        ClearAllPendingTalks();
        g_trace.clear();
        SetDiplomacyTrace(&KeepTrace);
    }
    ~Diplomacy() {
        SetDiplomacyTrace(nullptr);
        ClearAllPendingTalks();
    }

    void AddTech(int32_t id, const char* name, int32_t cost) {
        auto* tech = static_cast<classTechType*>(galaxy_->QueryTypes().AddTechType(name, id));
        std::strcpy(tech->name, name);
        tech->researchCost = cost;
    }
    classTechType* Tech(int32_t id) { return galaxy_->QueryTech(id); }
    static void Meet(classCivilization* a, classCivilization* b, int32_t code) {
        a->SetRelation(b->QueryIndex(), code);
        b->SetRelation(a->QueryIndex(), code);
    }
    void SetStrength(classCivilization* civ, int32_t strength) {
        links_.strength[civ->QueryIndex()] = strength;
        civ->CalcMilitaryStrength();
    }
    AIP1* AddThird(const char* name, int32_t strength) {
        auto* third = static_cast<AIP1*>(galaxy_->CreateCivilization(name, 3, 1, ""));
        third->SetClass(kCivMajorEmpire);
        third->ResetTechs(galaxy_->QueryHighestTechID());
        SetStrength(third, strength);
        return third;
    }
    int32_t Elapsed() const { return galaxy_->QueryElapsedMonths(); }

    TestMapLinks links_;
    TestGalaxy galaxy_;
    classCivilization* player_ = nullptr;
    AIP1* self_ = nullptr;
    AIP1* other_ = nullptr;
};

// The talk the civilization left for the player, taken from the table; 0 for none.
int32_t TakeTalk(int32_t civilization) {
    PendingTalk talk;
    if (!TakePendingTalk(&talk) || talk.civilization != civilization)
        return 0;
    return talk.mode;
}

// --- War decisions ---------------------------------------------------------------------------

struct WarCase {
    const char* what;
    int32_t relation;         // the tester's toward the other
    int32_t theirs;           // the other's toward the tester
    int32_t monthsSinceWar;   // -1: never at war
    int32_t otherDiplomats;   // ability 11 of the other
    std::vector<int32_t> draws;
    int32_t expected;         // the tester's relation afterwards
    size_t taken;
};

TEST(DiplomacyRulesTest, WarIsDeclaredOnlyWhenTheScoreAndTheStrengthsAllowAndTheRelationReachesOne) {
    // With no trade, no distance (D = 1), no temper and equal diplomats: q = the first draw
    // (range 104); the strength draw (range 301) must reach 50; shares 296 against 48 pass.
    const WarCase cases[] = {
        {"a relation of 2 becomes war in one step", 2, 2, -1, 0, {10, 100}, 1, 2},
        {"a relation of 8 only falls to 7", 8, 8, -1, 0, {10, 100}, 7, 2},
        // q 80: 80 - 22^0.4 = 76.6 > 55.
        {"a high score keeps the peace", 2, 2, -1, 0, {80}, 2, 1},
        {"a weak strength draw keeps the peace", 2, 2, -1, 0, {10, 20}, 2, 2},
        {"an ally is never attacked", 5, 9, -1, 0, {10, 100}, 5, 0},
        {"an empire already at war is left alone", 5, 1, -1, 0, {10, 100}, 5, 0},
        {"a war ten months ago is too recent", 2, 2, 10, 0, {10, 100}, 2, 0},
        // 20 months since: bonus 48 - 30 = 18 widens the draw; q 10 still goes to war.
        {"a war twenty months ago gives a bonus only", 2, 2, 20, 0, {10, 100}, 1, 2},
        // The other's diplomats (ratio 200 / 100 = 2 of the other over the tester) lift q to
        // 10^(2^0.7) = 42 > 40.
        {"strong diplomats on the other side keep the peace", 2, 2, -1, 100, {10, 100}, 2, 2},
        {"first contact sets 5 before the step toward war", 0, 0, -1, 0, {10, 100}, 4, 2},
    };
    for (const WarCase& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        Diplomacy::Meet(f.self_, f.other_, c.relation);
        f.other_->SetRelation(1, c.theirs);
        if (c.monthsSinceWar >= 0) {
            // A war declared in January 2200, then the relation of the case, that many months on.
            f.self_->DeclareWar(2);
            Diplomacy::Meet(f.self_, f.other_, c.relation);
            f.other_->SetRelation(1, c.theirs);
            f.galaxy_->SetDate(2200 + c.monthsSinceWar / 12, 1 + c.monthsSinceWar % 12);
        }
        f.other_->SetBaseAbility(11, c.otherDiplomats);
        f.other_->RecalcAbility(11);
        ScriptedDraws draws(c.draws);
        f.self_->ConsiderWarWith(f.other_);
        EXPECT_EQ(c.expected, f.self_->QueryRelation(2));
        EXPECT_EQ(c.taken, draws.Taken());
        if (c.expected == kRelationWar) {
            EXPECT_EQ(kRelationWar, f.other_->QueryRelation(1));
            EXPECT_EQ(f.Elapsed(), f.self_->QueryWarMonth(2));
            ASSERT_FALSE(g_trace.empty());
            EXPECT_NE(std::string::npos, g_trace.back().find("Vorlash declares war on Quorin"));
        }
    }
}

TEST(DiplomacyRulesTest, OwnDiplomatsMakeWarEasierWhichPinsTheDirectionOfTheRatio) {
    Diplomacy f;
    Diplomacy::Meet(f.self_, f.other_, 2);
    // The tester's diplomats: the other's ratio over the tester is 100 / 200, q = 10^(0.5^0.7) = 4.
    f.self_->SetBaseAbility(11, 100);
    f.self_->RecalcAbility(11);
    ScriptedDraws draws({10, 100});
    f.self_->ConsiderWarWith(f.other_);
    EXPECT_EQ(kRelationWar, f.self_->QueryRelation(2));
}

TEST(DiplomacyRulesTest, NoContactWithThePlayerMeansNoWarWithThePlayer) {
    Diplomacy f;
    Diplomacy::Meet(f.self_, f.player_, 0);
    ScriptedDraws draws({10, 100});
    f.self_->ConsiderWarWith(f.player_);
    EXPECT_EQ(0, f.self_->QueryRelation(0));
    EXPECT_EQ(0u, draws.Taken());
}

// --- Tribute -----------------------------------------------------------------------------------

struct TributeCase {
    const char* what;
    int32_t alignment;
    int32_t relation;
    int32_t treasury;
    std::vector<int32_t> draws;
    int32_t demanderTreasury; // after, from 1000
    int32_t victimTreasury;
    int32_t relationAfter;
};

TEST(DiplomacyRulesTest, ATributeIsDemandedAndPaidOrRefusedByThePartsThresholds) {
    // A = floor(1.1 x 296) = 325 against B = floor(1 x 1 x 1.1 x 48) = 52: the demand is made.
    const TributeCase cases[] = {
        // Draws: alignment (<= 30), b = draw + 20 (<= 50), the amount, the report's chance.
        {"a rich victim pays the drawn amount, the demander gets 100 more", 50, 5, 500, {10, 5, 200, 0}, 1300, 300, 5},
        {"a victim with 1 bc pays nothing, the demander still gets 100", 50, 5, 1, {10, 5, 7, 0}, 1100, 1, 5},
        {"a victim with nothing cannot pay: relations fall", 50, 5, 0, {10, 5, 0}, 1000, 0, 4},
        {"a victim with nothing and a relation below 3: war", 50, 2, 0, {10, 5, 0}, 1000, 0, 1},
        {"a gentle demander does not demand", 50, 5, 500, {40}, 1000, 500, 5},
        {"b above 50 stops the demand", 50, 5, 500, {10, 31}, 1000, 500, 5},
        {"an alliance is no subject of blackmail", 50, 9, 500, {10, 5}, 1000, 500, 9},
        // rand() % 0 is never taken: the draw counts as below 1, b = 20.
        {"an alignment of 0 divides by nothing", 0, 5, 500, {0, 12345, 99, 0}, 1199, 401, 5},
    };
    for (const TributeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        f.self_->SetAlignment(c.alignment);
        Diplomacy::Meet(f.self_, f.other_, c.relation);
        f.self_->SetTreasury(1000);
        f.other_->SetTreasury(c.treasury);
        ScriptedDraws draws(c.draws);
        f.self_->DemandTribute(f.other_);
        EXPECT_EQ(c.demanderTreasury, f.self_->QueryTreasury());
        EXPECT_EQ(c.victimTreasury, f.other_->QueryTreasury());
        EXPECT_EQ(c.relationAfter, f.self_->QueryRelation(2));
        EXPECT_EQ(c.relationAfter, f.other_->QueryRelation(1));
        EXPECT_EQ(c.draws.size(), draws.Taken());
    }
}

TEST(DiplomacyRulesTest, OneDemandAYearOnTheSameVictim) {
    Diplomacy f;
    f.other_->SetTreasury(500);
    {
        ScriptedDraws draws({10, 5, 200, 0});
        f.self_->DemandTribute(f.other_);
    }
    EXPECT_EQ(2200, f.other_->QueryAIRegard(1));
    {
        ScriptedDraws draws({10, 5, 50, 0});
        f.self_->DemandTribute(f.other_);
        EXPECT_EQ(300, f.other_->QueryTreasury());
    }
    f.galaxy_->SetDate(2201, 1);
    ScriptedDraws draws({10, 5, 50, 0});
    f.self_->DemandTribute(f.other_);
    EXPECT_EQ(250, f.other_->QueryTreasury());
}

TEST(DiplomacyRulesTest, ThePlayerIsAskedForTributeThroughTheTradeScreenOnceHeCanBeSpokenTo) {
    Diplomacy f;
    {
        // Without the translator the relations fall instead.
        ScriptedDraws draws({10, 5});
        f.self_->DemandTribute(f.player_);
        EXPECT_EQ(4, f.self_->QueryRelation(0));
        EXPECT_EQ(4, f.player_->QueryRelation(1));
        EXPECT_EQ(0, HasPendingTalk());
    }
    f.player_->SetTechState(kTranslatorTech, kTechKnown);
    f.galaxy_->SetDate(2201, 1);
    ScriptedDraws draws({10, 5});
    f.self_->DemandTribute(f.player_);
    EXPECT_EQ(kTalkTributeDemand, TakeTalk(1));
    EXPECT_EQ(4, f.self_->QueryRelation(0));
}

// --- Technology trades -----------------------------------------------------------------------

struct TradeCase {
    const char* what;
    int32_t intelligence;
    int32_t wishCost;
    int32_t offerAI;
    std::vector<int32_t> draws;
    bool otherLearns;
    bool selfLearns;
    int32_t selfTreasury; // after, from 1000
};

TEST(DiplomacyRulesTest, TechnologiesAreSwappedOrSoldByTheTradeRule) {
    // The tester knows Optics (cost 100), the other Lasers. Draws: the offer's 1 in 6, then the
    // swap draw against w = floor(I^1.6) (x 10 above 60).
    const TradeCase cases[] = {
        // I 50: w = 523; 300 > 200 swaps.
        {"a swap", 50, 120, 3, {1, 300}, true, true, 1000},
        {"a poor swap draw", 50, 120, 3, {1, 150}, false, false, 1000},
        // I 20: w = 120, so a draw of 121 or more is never drawn; 120 % 121 = 120.
        {"an empire of intelligence 20 never swaps", 20, 120, 3, {1, 120}, false, false, 1000},
        {"no candidate drawn for the offer", 50, 120, 3, {0, 0, 0, 0}, false, false, 1000},
        {"a technology of AI value 21 is never given away", 50, 120, 21, {1, 300}, false, false, 1000},
        // I 60 and a wish worth more than 5 offers: the offer is sold for 3 x 100.
        {"a sale for cold hard cash", 60, 600, 3, {1}, true, false, 1300},
    };
    for (const TradeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        f.self_->SetIntelligence(c.intelligence);
        f.Tech(kLasers)->researchCost = c.wishCost;
        f.Tech(kOptics)->aiValue = c.offerAI;
        f.self_->SetTechState(kOptics, kTechKnown);
        f.other_->SetTechState(kLasers, kTechKnown);
        f.self_->SetTreasury(1000);
        f.other_->SetTreasury(1000);
        ScriptedDraws draws(c.draws);
        f.self_->TradeTechnologies(f.other_);
        EXPECT_EQ(c.otherLearns, f.other_->HasTech(kOptics) == 1);
        EXPECT_EQ(c.selfLearns, f.self_->HasTech(kLasers) == 1);
        EXPECT_EQ(c.selfTreasury, f.self_->QueryTreasury());
        EXPECT_EQ(2000 - c.selfTreasury, f.other_->QueryTreasury());
    }
}

TEST(DiplomacyRulesTest, ThePlayerIsOfferedATechnologyTradeThroughTheTradeScreen) {
    Diplomacy f;
    f.self_->SetTechState(kOptics, kTechKnown);
    f.player_->SetTechState(kLasers, kTechKnown);
    f.player_->SetTechState(kTranslatorTech, kTechKnown);
    // Two pacing draws for the player (2 <= 2, 0 != 4), the offer's 1, the talk's 1 in 7.
    ScriptedDraws draws({2, 0, 1, 1});
    f.self_->TradeTechnologies(f.player_);
    EXPECT_EQ(kTalkTechExchange, TakeTalk(1));
    EXPECT_EQ(0, f.player_->HasTech(kOptics));
}

// --- Peace and alliances ---------------------------------------------------------------------

struct PeaceCase {
    const char* what;
    float grudge;
    int32_t monthsSinceWar;
    bool allyOfTheEnemy; // the tester is allied with a third empire the other fights
    std::vector<int32_t> draws;
    bool peace;
};

TEST(DiplomacyRulesTest, PeaceIsMadeWhenOtherEnemiesPressHarder) {
    // The tester (300) fights the other (50) and a third empire (400): o < s < E = 450.
    const PeaceCase cases[] = {
        {"pressed by others: 1 in 10", 1.0f, 20, false, {0, 4}, true},
        {"the draw fails", 1.0f, 20, false, {0, 3, 0}, false},
        {"a grudge above 3 keeps the war", 3.5f, 20, false, {0, 4}, false},
        {"a war of ten months goes on", 1.0f, 10, false, {0, 4}, false},
        // The shared alliance draw 1 keeps the war; 0 lets it on to the peace draw.
        {"an ally's enemy keeps the war", 1.0f, 20, true, {0, 1, 4}, false},
        {"an ally's enemy lets it go", 1.0f, 20, true, {0, 0, 4}, true},
    };
    for (const PeaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        AIP1* third = f.AddThird("Brelith", 400);
        f.self_->DeclareWar(2);
        f.self_->DeclareWar(3);
        if (c.allyOfTheEnemy) {
            // A fourth empire allied with the tester and at war with the other.
            auto* fourth = static_cast<AIP1*>(f.galaxy_->CreateCivilization("Zek", 4, 1, ""));
            fourth->SetClass(kCivMajorEmpire);
            Diplomacy::Meet(f.self_, fourth, kRelationAlliance);
            Diplomacy::Meet(f.other_, fourth, kRelationWar);
        }
        (void)third;
        f.self_->SetGrudge(2, c.grudge);
        f.galaxy_->SetDate(2200 + c.monthsSinceWar / 12, 1 + c.monthsSinceWar % 12);
        ScriptedDraws draws(c.draws);
        f.self_->ConsiderPeaceWith(f.other_);
        EXPECT_EQ(c.peace ? 4 : kRelationWar, f.self_->QueryRelation(2));
        EXPECT_EQ(c.peace ? 4 : kRelationWar, f.other_->QueryRelation(1));
    }
}

TEST(DiplomacyRulesTest, ThePlayerIsOfferedPeaceThroughTheTradeScreen) {
    Diplomacy f;
    f.AddThird("Brelith", 400);
    f.self_->DeclareWar(0);
    f.self_->DeclareWar(3);
    f.galaxy_->SetDate(2202, 1);
    ScriptedDraws draws({0, 4});
    f.self_->ConsiderPeaceWith(f.player_);
    EXPECT_EQ(kTalkPeaceProposal, TakeTalk(1));
    EXPECT_EQ(kRelationWar, f.self_->QueryRelation(0));
}

TEST(DiplomacyRulesTest, TwoGoodEmpiresThatKnowAlliancesAlly) {
    Diplomacy f;
    f.galaxy_->SetDate(2191, 1);
    f.self_->SetAlignment(80);
    f.other_->SetAlignment(70);
    f.other_->SetTechState(kAlliancesTech, kTechKnown);
    Diplomacy::Meet(f.self_, f.other_, 7);
    // The agreement draw (below 11); no help asked (the other's shares are small); 1 in 5.
    ScriptedDraws draws({0, 1});
    f.self_->ProposeAgreements(f.other_);
    EXPECT_EQ(kRelationAlliance, f.self_->QueryRelation(2));
    EXPECT_EQ(kRelationAlliance, f.other_->QueryRelation(1));
    ASSERT_FALSE(g_trace.empty());
    EXPECT_NE(std::string::npos, g_trace.back().find("form an alliance"));
}

// --- The alliance military step --------------------------------------------------------------

TEST(DiplomacyRulesTest, AnAllyJoinsEveryWarOfItsFriendWithoutADraw) {
    Diplomacy f;
    AIP1* enemy = f.AddThird("Brelith", 400);
    Diplomacy::Meet(f.self_, f.other_, kRelationAlliance);
    f.other_->DeclareWar(3);
    ScriptedDraws draws({0, 0, 0});
    f.self_->RunMilitaryStep(f.other_);
    EXPECT_EQ(kRelationWar, f.self_->QueryRelation(3));
    EXPECT_EQ(kRelationWar, enemy->QueryRelation(1));
    EXPECT_EQ(0u, draws.Taken());
}

struct HelpCase {
    const char* what;
    int32_t selfStrength;
    int32_t friendRelation; // the tester's toward the friend
    std::vector<int32_t> draws;
    bool war;
};

TEST(DiplomacyRulesTest, AFriendlyEmpireMayJoinAFriendsWar) {
    const HelpCase cases[] = {
        {"a friend strong enough declares war with 1 in 20", 500, 6, {5}, true},
        {"the draw fails", 500, 6, {4, 0}, false},
        {"a friend outgunned by its own enemies stops", 300, 6, {5}, false},
        {"not friendly enough to fight", 500, 5, {5, 0}, false},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        f.AddThird("Brelith", 400);
        f.SetStrength(f.self_, c.selfStrength);
        f.other_->SetRelation(1, 6);
        f.self_->SetRelation(2, c.friendRelation);
        f.other_->DeclareWar(3);
        f.self_->SetRelation(3, 4);
        if (c.selfStrength == 300) {
            // The tester fights a strong empire of its own: S 300 < E 600.
            auto* own = static_cast<AIP1*>(f.galaxy_->CreateCivilization("Zek", 4, 1, ""));
            own->SetClass(kCivMajorEmpire);
            f.SetStrength(own, 600);
            f.self_->DeclareWar(4);
        }
        ScriptedDraws draws(c.draws);
        f.self_->RunMilitaryStep(f.other_);
        EXPECT_EQ(c.war, f.self_->QueryRelation(3) == kRelationWar);
    }
}

// --- The diplomacy turn -------------------------------------------------------------------------

TEST(DiplomacyRulesTest, AnEmpireMeetsOthersOnlyInMonthsOfTheOtherParity) {
    Diplomacy f;
    // Elapsed months even (2200 January is month 264): slot 1 (odd) meets others; s = 16 is not
    // below 8 sectors, so there is no pacing draw. Every meeting draw 0 is below 21: nobody is met.
    {
        ScriptedDraws draws({0, 0, 0, 0});
        f.self_->PlanDiplomacy();
        EXPECT_EQ(3u, draws.Taken()); // one meeting draw for each of the three empires
    }
    f.galaxy_->SetDate(2200, 2);
    ScriptedDraws draws({0, 0, 0, 0});
    f.self_->PlanDiplomacy();
    EXPECT_EQ(0u, draws.Taken());
}

TEST(DiplomacyRulesTest, OnALargeGalaxyTheEarlyMonthsMostlySkipDiplomacy) {
    Diplomacy f(24);
    f.galaxy_->SetDate(2178, 2);
    // s = floor(sqrt(2)) = 1: rand() % 23 > 5 skips the month after the one pacing draw.
    ScriptedDraws draws({6});
    f.self_->PlanDiplomacy();
    EXPECT_EQ(1u, draws.Taken());
}

// --- Relations -----------------------------------------------------------------------------------

TEST(DiplomacyRulesTest, AlignmentDriftNeverMovesTheRelationTowardItself) {
    Diplomacy f;
    f.self_->SetAlignment(80);
    ScriptedDraws draws({5, 5, 5});
    f.self_->AdjustRelationsByAlignment(f.self_);
    EXPECT_EQ(kRelationSelf, f.self_->QueryRelation(1));
}

TEST(DiplomacyRulesTest, ADespisedWeakerEmpireIsAttackedFromTwoSoTheWarCounts) {
    Diplomacy f;
    f.self_->SetAlignment(90);
    f.other_->SetAlignment(10);
    Diplomacy::Meet(f.self_, f.other_, 2);
    // a - b = 80: 25 > 20, 2 (1 in 10) falls to 1, then 5 (1 in 30) declares war.
    ScriptedDraws draws({25, 2, 5});
    f.self_->AdjustRelationsByAlignment(f.other_);
    EXPECT_EQ(kRelationWar, f.self_->QueryRelation(2));
    EXPECT_EQ(f.Elapsed(), f.self_->QueryWarMonth(2));
}

// --- Relations by trade --------------------------------------------------------------------------

// An empire whose routes to the other bring in a share of its income warms to it: a first draw of
// 25 (times 1.25 when both are good) must reach twice the other's regard, then a draw below
// 4 x trunc((r + 1)^1.7) + 10 (r weighted by 1.5 above 5) must fall under the share. With a
// relation of 5 that range is 94, with 7 (weighted 10) 242.
TEST(DiplomacyRulesTest, TradeWarmsTheRelationByTheShareOfIncomeItBrings) {
    const struct {
        const char* what;
        bool withPlayer;  // the partner is the player, whose own regard moves with it
        int32_t relation; // the empire's relation toward the partner (the partner's is 5)
        int32_t alignment;
        int32_t routeValue; // of the one route, against an income of 100
        bool banned;        // the partner bans trade with the empire
        std::vector<int32_t> draws;
        size_t taken;
        int32_t after;        // the empire's relation after
        int32_t partnerAfter; // the partner's
    } cases[] = {
        {"a share of 30, the draw falls under it", false, 5, 50, 30, false, {12, 29}, 2, 6, 5},
        {"a share of 30, the draw reaches it", false, 5, 50, 30, false, {12, 30}, 2, 5, 5},
        {"a share of 30 at the range's top", false, 5, 50, 30, false, {12, 93}, 2, 5, 5},
        {"a draw of 100 wraps under 94 to 6", false, 5, 50, 30, false, {12, 100}, 2, 6, 5},
        {"the first draw under twice the partner's regard", false, 5, 50, 30, false, {9, 0}, 1, 5, 5},
        {"good empires: 8 counts as 10", false, 5, 60, 30, false, {8, 29}, 2, 6, 5},
        {"no trade", false, 5, 50, 0, false, {12, 0}, 1, 5, 5},
        {"trade banned by the partner", false, 5, 50, 30, true, {12, 0}, 1, 5, 5},
        {"at war", false, 1, 50, 30, false, {12, 0}, 1, 1, 5},
        {"a relation of 7 weighs more", false, 7, 50, 30, false, {12, 29}, 2, 8, 5},
        // Unweighted the range would be 146 and 150 would wrap to 4.
        {"a relation of 7: 150 stays under 242", false, 7, 50, 30, false, {12, 150}, 2, 7, 5},
        {"already at 8", false, 8, 50, 30, false, {12, 0}, 1, 8, 5},
        {"with the player both move", true, 5, 50, 30, false, {12, 29}, 2, 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        classCivilization* partner = c.withPlayer ? f.player_ : static_cast<classCivilization*>(f.other_);
        f.self_->SetRelation(partner->QueryIndex(), c.relation);
        f.self_->SetAlignment(c.alignment);
        partner->SetAlignment(c.alignment);
        if (c.banned)
            partner->SetTradeBan(1, 1);
        std::vector<int32_t> running = f.self_->QueryRunningValues();
        running[5] = 100; // the month's income
        f.self_->RestoreRunningValues(running);
        // One route to a star the partner holds.
        classStar partnerStar;
        f.links_.starOwner = partner->QueryIndex();
        classTradeRoute* route = f.self_->QueryTradeRoute(0);
        route->SetPartnerStar(&partnerStar);
        route->SetValue(c.routeValue);
        ScriptedDraws draws(c.draws);
        f.self_->AdjustRelationsByTrade(partner);
        EXPECT_EQ(f.self_->QueryRelation(partner->QueryIndex()), c.after);
        EXPECT_EQ(partner->QueryRelation(1), c.partnerAfter);
        EXPECT_EQ(draws.Taken(), c.taken);
        route->SetPartnerStar(nullptr);
    }
}

// --- Calls for help ------------------------------------------------------------------------------

// A weak empire facing an enemy of more than twice its strength plus 50 asks a friend (regard
// above 5) whose shares of strength and wealth pass 200: a draw of 20 below 11, then one of six
// at 2. A rich computer friend (above 1000) sends 300 to an empire holding under 100; the player
// is asked through the trade screen once he has the translator. One call a year to each friend.
class HelpCall {
public:
    explicit HelpCall(bool playerIsFriend) {
        enemy_ = f.AddThird("Brelith", 300);
        Diplomacy::Meet(f.self_, enemy_, kRelationWar);
        friend_ = playerIsFriend ? f.player_ : static_cast<classCivilization*>(f.other_);
        classCivilization* bystander = playerIsFriend ? static_cast<classCivilization*>(f.other_) : f.player_;
        f.SetStrength(f.self_, 10);
        f.SetStrength(bystander, 50);
        f.SetStrength(friend_, 500);
        f.SetStrength(enemy_, 300);
        Diplomacy::Meet(f.self_, friend_, 6);
        f.self_->SetTreasury(50);
        friend_->SetTreasury(2000);
    }
    void Ask(std::vector<int32_t> draws) {
        ScriptedDraws scripted(std::move(draws));
        f.self_->ProposeAgreements(friend_);
    }
    bool Helped() const { return f.self_->QueryTreasury() == 350 && friend_->QueryTreasury() == 1700; }

    Diplomacy f;
    AIP1* enemy_ = nullptr;
    classCivilization* friend_ = nullptr;
};

TEST(DiplomacyRulesTest, AWeakEmpireCallsAStrongFriendForHelpAgainstAStrongerEnemy) {
    {
        HelpCall h(false);
        ASSERT_GT(h.friend_->QueryMilitaryShare() + h.friend_->QueryEconomicShare(), 200u);
        h.Ask({0, 2});
        EXPECT_TRUE(h.Helped());
        ASSERT_FALSE(g_trace.empty());
        EXPECT_EQ(g_trace.front(), "Jan 2200: Quorin help Vorlash against Brelith");
    }
    const struct {
        const char* what;
        int32_t friendRegard, enemyStrength, friendTreasury;
        std::vector<int32_t> draws;
    } refused[] = {
        {"the draw of twenty at 11", 6, 300, 2000, {11, 2}},
        {"the draw of six misses", 6, 300, 2000, {0, 3}},
        {"the friend's regard only 5", 5, 300, 2000, {0, 2}},
        // 2 x 10 + 50 = 70.
        {"an enemy of 70 is not too strong", 6, 70, 2000, {0, 2}},
        {"a friend of 1000 spares nothing", 6, 300, 1000, {0, 2}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        HelpCall h(false);
        h.friend_->SetRelation(1, c.friendRegard);
        h.f.SetStrength(h.enemy_, c.enemyStrength);
        h.friend_->SetTreasury(c.friendTreasury);
        h.Ask(c.draws);
        EXPECT_EQ(h.f.self_->QueryTreasury(), 50);
        EXPECT_EQ(h.friend_->QueryTreasury(), c.friendTreasury);
    }
}

TEST(DiplomacyRulesTest, AFriendIsCalledForHelpOnceAYear) {
    HelpCall h(false);
    h.Ask({0, 2});
    ASSERT_TRUE(h.Helped());
    h.f.self_->SetTreasury(50);
    h.friend_->SetTreasury(2000);
    h.Ask({0, 2});
    EXPECT_EQ(h.f.self_->QueryTreasury(), 50);
    h.f.galaxy_->SetDate(2201, 1);
    h.Ask({0, 2});
    EXPECT_TRUE(h.Helped());
}

TEST(DiplomacyRulesTest, ThePlayerIsCalledForHelpThroughTheTradeScreenOnceHeHasTheTranslator) {
    HelpCall h(true);
    h.Ask({0, 2});
    EXPECT_EQ(0, TakeTalk(1));
    h.f.player_->SetTechState(kTranslatorTech, kTechKnown);
    h.Ask({0, 2});
    EXPECT_EQ(kTalkCallForHelp, TakeTalk(1));
    // The player's money is his own to give.
    EXPECT_EQ(h.friend_->QueryTreasury(), 2000);
    h.Ask({0, 2});
    EXPECT_EQ(0, TakeTalk(1));
}

// --- Surrender -----------------------------------------------------------------------------------

// A major empire long at war, with no share of strength or wealth to speak of and a tenth of its
// enemies' people, gives itself up: one draw in ten (2), then the victor drawn among slots 0..5.
TEST(DiplomacyRulesTest, AHopelessEmpireSurrendersToTheVictorItDraws) {
    const struct {
        const char* what;
        int32_t warYear;            // the other declared war in January of this year
        int32_t ownPeople;          // its people last month (the enemy's are 1000)
        std::vector<int32_t> draws; // the one in ten, then the victor's slot
        size_t taken;               // the draws it comes to
        bool surrenders;
    } cases[] = {
        {"hopeless, the draw falls", 2190, 100, {2, 2}, 2, true},
        {"hopeless, the draw misses", 2190, 100, {3, 2}, 1, false},
        {"the victor drawn is no empire", 2190, 100, {2, 4}, 2, false},
        // Elapsed months since the declaration of January 2178: 0, not above 11.
        {"a war of less than a year", 2178, 100, {2, 2}, 0, false},
        {"more people than its enemies", 2190, 1500, {2, 2}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Diplomacy f;
        f.SetStrength(f.self_, 0);
        f.galaxy_->SetDate(c.warYear, 1);
        ASSERT_EQ(f.other_->DeclareWar(1), 1);
        f.galaxy_->SetDate(2200, 1);
        f.self_->SetHistory(kHistoryPopulation, f.Elapsed() - 1, c.ownPeople);
        f.other_->SetHistory(kHistoryPopulation, f.Elapsed() - 1, 1000);
        f.self_->SetGrudge(2, 1.0f);
        ScriptedDraws draws(c.draws);
        f.self_->ConsiderSurrender();
        EXPECT_EQ(f.self_->QueryEliminated() != 0, c.surrenders);
        EXPECT_EQ(draws.Taken(), c.taken);
    }
}

} // namespace
