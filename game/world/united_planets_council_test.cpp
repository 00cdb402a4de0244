#include "game/world/united_planets_council.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/event_message_capture.h"
#include "game/empire/test_scripted_draw.h"
#include "game/empire/trade_route.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star_test_support.h"
#include "game/rules/type_database.h"
#include "game/rules/up_issue_type.h"

namespace {

using star_test::StarWorld;
using Stage = UnitedPlanetsCouncil::Stage;

using testing_support::ScriptedDraw;

struct Answer {
    const char* text;
    uint32_t value;
};

// January 2182: the player (0) has met empires 1 and 2, not 3; each has a colony at a star of its
// own, and every one is a member. Influence 10, 30, 5 and 7.
class CouncilTest : public ::testing::Test {
    EventMessageCapture capture_;

public:
    CouncilTest() {
        galaxy().CreatePlainCivilization("Civ3", 3, "");
        for (int32_t i = 0; i < 4; ++i) {
            classStar* star = world.AddStar(i, 5 + 10 * i, 5, {20, 20});
            FoundColony(galaxy(), star->QueryPlanet(0), i, 100);
        }
        Reset();
    }
    // The month, members, influence, relations and politics as the fixture begins.
    void Reset() {
        galaxy().SetDate(2182, 1);
        const int32_t influence[] = {10, 30, 5, 7};
        for (int32_t i = 0; i < 4; ++i) {
            classCivilization* c = Civ(i);
            c->SetUPMember(1);
            c->SetEliminated(0);
            c->SetInfluenceTotal(influence[i]);
            c->SetAlignment(50);
            c->SetGovernment(0);
            for (int32_t j = 0; j < 4; ++j)
                if (j != i)
                    c->SetRelation(j, (i == 0 && j <= 2) || (j == 0 && i <= 2) ? 5 : 0);
        }
        QueryEventMessages().Drain();
    }
    ~CouncilTest() override { QueryEventMessages().Drain(); }

    classGalaxy& galaxy() { return *world.galaxy; }
    classCivilization* Civ(int32_t i) { return world.Civ(i); }

    classUPIssueType* AddIssue(uint32_t kind, uint32_t rule, std::vector<Answer> answers = {{"Yes", 1}, {"No", 0}}) {
        auto* issue = static_cast<classUPIssueType*>(galaxy().QueryTypes().AddUPIssueType());
        issue->kind = kind;
        issue->aiVoteRule = rule;
        std::strcpy(issue->question, "Shall it be?");
        for (size_t i = 0; i < answers.size(); ++i) {
            std::strcpy(issue->options[i], answers[i].text);
            issue->optionValues[i] = answers[i].value;
        }
        return issue;
    }

    StarWorld world;
    UnitedPlanetsCouncil council;
};

TEST_F(CouncilTest, AScriptedJanuaryMeetingPassesTheRouteCapThatTheTradeRulesThenObey) {
    classUPIssueType* issue = AddIssue(14, 3, {{"One route for the lawless", 1}, {"No cap", 0}});
    issue->yearsInEffect = 8;
    galaxy().SetTradeRouteAllowance(3);
    Civ(1)->SetAlignment(20); // votes for the cap, and is held to it
    Civ(2)->SetAlignment(50);
    for (int32_t c : {1, 2})
        for (int32_t slot : {0, 1})
            Civ(c)->QueryTradeRoute(slot)->Start(nullptr, galaxy().QueryStar(c));
    ASSERT_EQ(Civ(1)->FindFreeRouteSlot(), 2);

    // The issue draw, then empire 1's "yes" (A) and empire 2's "no" (B).
    ScriptedDraw draws({0, 0, 1}, 0);
    ASSERT_EQ(council.Open(galaxy(), draws.Draw()), 1);
    EXPECT_EQ(council.QueryMemberCount(), 3);
    EXPECT_EQ(council.QueryMember(2), 2);
    EXPECT_EQ(council.QueryOption(0).text, "A - One route for the lawless");
    EXPECT_EQ(council.QueryVote(1), 0);
    EXPECT_EQ(council.QueryVote(2), 1);
    // Every living major empire's influence went into the meeting, empire 3's too (unmet).
    for (int32_t c : {0, 1, 2, 3})
        EXPECT_EQ(Civ(c)->QueryInfluenceTotal(), 0) << c;
    EXPECT_EQ(council.QueryInfluence(1), 30u);

    // The player changes his mind; only the last choice counts.
    EXPECT_EQ(council.SelectAnswer(0), 1);
    EXPECT_EQ(council.SelectAnswer(4), 0); // not offered
    EXPECT_EQ(council.SelectAnswer(1), 1);
    council.GiveVerdict();
    EXPECT_EQ(council.QueryOption(0).votes, 30u);
    EXPECT_EQ(council.QueryOption(1).votes, 15u);
    EXPECT_EQ(council.QueryLeading(), 0);
    EXPECT_EQ(council.SelectAnswer(0), 0); // the verdict is given
    council.Close(galaxy(), draws.Draw());
    EXPECT_EQ(council.QueryStage(), Stage::Closed);

    const UPResolution* law = galaxy().QueryLaw(14);
    EXPECT_EQ(law->inForce, 1);
    EXPECT_EQ(law->parameter, 1);
    EXPECT_EQ(law->expiryYear, 2190);
    // The lawless member lost the route past the cap and may open none; the other keeps both.
    EXPECT_EQ(Civ(1)->QueryMaxTradeRoutes(), 1);
    EXPECT_NE(Civ(1)->QueryTradeRoute(0)->QueryHomeStar(), nullptr);
    EXPECT_EQ(Civ(1)->QueryTradeRoute(1)->QueryHomeStar(), nullptr);
    EXPECT_EQ(Civ(1)->FindFreeRouteSlot(), -1);
    EXPECT_EQ(Civ(1)->StartFreeRouteSlot(nullptr, galaxy().QueryStar(1)), -1);
    EXPECT_EQ(Civ(2)->QueryMaxTradeRoutes(), 3);
    EXPECT_NE(Civ(2)->QueryTradeRoute(1)->QueryHomeStar(), nullptr);
    EXPECT_NE(council.Describe(galaxy()).find("verdict A - One route for the lawless with 30, law 14 in force value 1 "
                                              "until 2190"),
              std::string::npos)
        << council.Describe(galaxy());
}

TEST_F(CouncilTest, NoMeetingLeavesTheInfluenceAlone) {
    AddIssue(3, 0);
    const struct {
        const char* what;
        void (*set)(CouncilTest&);
    } cases[] = {
        {"the player left the United Planets", [](CouncilTest& t) { t.Civ(0)->SetUPMember(0); }},
        {"nobody met",
         [](CouncilTest& t) {
             t.Civ(0)->SetRelation(1, 0);
             t.Civ(0)->SetRelation(2, 0);
         }},
        {"the only one met is gone", [](CouncilTest& t) {
             t.Civ(0)->SetRelation(2, 0);
             t.Civ(1)->SetEliminated(1);
         }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        c.set(*this);
        ScriptedDraw draws({}, 0);
        EXPECT_EQ(council.Open(galaxy(), draws.Draw()), 0);
        EXPECT_EQ(Civ(0)->QueryInfluenceTotal(), 10);
        EXPECT_EQ(Civ(2)->QueryInfluenceTotal(), 5);
        EXPECT_EQ(draws.drawn, 0);
    }
}

TEST(CouncilRules, AGalaxyWithoutIssuesHoldsNoMeeting) {
    StarWorld world;
    world.Civ(0)->SetUPMember(1);
    world.Civ(0)->SetRelation(1, 5);
    world.Civ(1)->SetInfluenceTotal(9);
    UnitedPlanetsCouncil council;
    ScriptedDraw draws({}, 0);
    EXPECT_EQ(council.Open(*world.galaxy, draws.Draw()), 0);
    EXPECT_EQ(world.Civ(1)->QueryInfluenceTotal(), 9);
}

// The verdict's count: the second option leads at the start, and only a strictly greater total
// takes the lead, so the option that first reached the top keeps it.
TEST_F(CouncilTest, TiesKeepTheEarlierLeaderAndAMeetingWithoutInfluencePassesTheSecondOption) {
    AddIssue(3, 0, {{"None", 0}, {"Two", 2}, {"Five", 5}});
    const struct {
        int32_t influence[3];
        int votes[3];
        int32_t leading;
    } cases[] = {
        {{0, 0, 0}, {0, 2, 0}, 1},   // nobody brings influence: B
        {{10, 10, 0}, {2, 0, 1}, 2}, // C reaches 10 first, A only equals it
        {{5, 5, 5}, {0, 1, 2}, 0},   // A is first past B's 0, then B and C only equal it
        {{4, 3, 2}, {1, 0, 0}, 0},   // B 4, then A 3 and 5
    };
    for (const auto& c : cases) {
        Reset();
        for (int32_t i = 0; i < 3; ++i)
            Civ(i)->SetInfluenceTotal(c.influence[i]);
        ScriptedDraw draws({0, c.votes[1], c.votes[2]}, 0);
        ASSERT_EQ(council.Open(galaxy(), draws.Draw()), 1);
        ASSERT_EQ(council.QueryVote(1), c.votes[1]);
        ASSERT_EQ(council.QueryVote(2), c.votes[2]);
        council.SelectAnswer(c.votes[0]);
        council.GiveVerdict();
        EXPECT_EQ(council.QueryLeading(), c.leading) << c.influence[0] << " " << c.votes[0];
        council.Close(galaxy(), draws.Draw());
    }
}

// Votes are kept by civilization from meeting to meeting: under a rule that casts no new vote a
// member stands by its last one, and its influence counts for that option.
TEST_F(CouncilTest, AMemberWhoseRuleCastsNoVoteStandsByItsLastOne) {
    AddIssue(9, 0, {{"Aye", 1}, {"Nay", 0}});
    AddIssue(9, 8, {{"Aye", 1}, {"Nay", 0}});
    // The first issue (random votes): empire 1 votes A, empire 2 B.
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({0, 0, 1}, 0).Draw()), 1);
    ASSERT_EQ(council.QueryVote(1), 0);
    ASSERT_EQ(council.QueryVote(2), 1);
    council.SelectAnswer(1);
    council.Close(galaxy(), ScriptedDraw({}, 0).Draw());

    Reset();
    // The second issue, four years on: no new computer votes.
    ScriptedDraw draws({1}, 0);
    ASSERT_EQ(council.Open(galaxy(), draws.Draw()), 1);
    EXPECT_EQ(draws.drawn, 1);
    EXPECT_EQ(council.QueryVote(1), 0);
    EXPECT_EQ(council.QueryVote(2), 1);
    council.SelectAnswer(1);
    council.GiveVerdict();
    // Empire 1's 30 for A outweigh the player's 10 and empire 2's 5 for B.
    EXPECT_EQ(council.QueryOption(0).votes, 30u);
    EXPECT_EQ(council.QueryOption(1).votes, 15u);
    EXPECT_EQ(council.QueryLeading(), 0);
}

TEST_F(CouncilTest, EqualScoresAllStandAsTheLeader) {
    AddIssue(3, 0);
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 1);
    for (int32_t c : {0, 1, 2, 3}) {
        EXPECT_EQ(council.QueryRank(c), 1) << c;
        EXPECT_EQ(council.QueryStanding(c), 100) << c;
    }
    EXPECT_EQ(council.QueryRank(4), 0);
    EXPECT_EQ(council.QueryStanding(4), 0);
    council.Abandon(galaxy());
    // The strongest stands at 100, every other at 0.
    galaxy().QueryColony(Civ(2)->QueryHomePlanet()->QueryIndex())->AddPopulation(900);
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 1);
    EXPECT_EQ(council.QueryRank(2), 1);
    EXPECT_EQ(council.QueryStanding(2), 100);
    EXPECT_EQ(council.QueryRank(0), 2);
    EXPECT_EQ(council.QueryStanding(0), 0);
}

// Every rule's vote ends, whatever the draws give, and is an offered option: also when no option
// is of the kind a "yes" or "no" looks for.
TEST_F(CouncilTest, EveryVoteEndsWithAnOfferedOption) {
    const std::vector<std::vector<Answer>> ballots = {
        {{"Yes", 1}, {"No", 0}}, {{"Only yes", 3}}, {{"Only no", 0}, {"", 0}, {"Also no", 0}}};
    for (uint32_t rule = 0; rule <= 7; ++rule) {
        for (const auto& ballot : ballots) {
            for (uint32_t kind : {3u, 31u}) {
                galaxy().QueryTypes().FreeTypes();
                AddIssue(kind, rule, ballot);
                Reset();
                ScriptedDraw draws({}, 0);
                ASSERT_EQ(council.Open(galaxy(), draws.Draw()), 1);
                EXPECT_LE(draws.drawn, 1 + 2 * (UnitedPlanetsCouncil::kMostDraws + 1));
                for (int slot = 1; slot < 3; ++slot)
                    EXPECT_TRUE(council.IsOffered(council.QueryVote(slot))) << rule << " " << slot;
                council.VoteForPlayer(galaxy(), draws.Draw());
                EXPECT_TRUE(council.IsOffered(council.QueryVote(0)));
                council.Close(galaxy(), draws.Draw());
            }
        }
    }
}

TEST_F(CouncilTest, AnIssueWithoutAnswersIsNotPutAndTheInfluenceStays) {
    AddIssue(3, 0, {});
    EXPECT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 0);
    EXPECT_EQ(Civ(1)->QueryInfluenceTotal(), 30);
    EXPECT_EQ(Civ(3)->QueryInfluenceTotal(), 7);
}

// Kind 11: the planet offered changes only when the colony is decided; an abandoned meeting
// gives every civilization its influence back and founds nothing.
TEST_F(CouncilTest, TheNewColonyPlanetChangesOnlyOnAPassedResolution) {
    AddIssue(11, 0);
    classStar* free = world.AddStar(10, 40, 40, {5});
    classPlanet* planet = free->QueryPlanet(0);
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 1);
    ASSERT_EQ(council.QueryPlanet(galaxy()), planet);
    // The members are the answers, each worth its index.
    EXPECT_EQ(council.QueryOption(1).text, "B - Civ1");
    EXPECT_EQ(council.QueryOption(1).value, 1u);
    EXPECT_EQ(planet->QueryBaseQuality(), 5);
    council.Abandon(galaxy());
    EXPECT_EQ(planet->QueryBaseQuality(), 5);
    EXPECT_EQ(Civ(1)->QueryInfluenceTotal(), 30);
    EXPECT_EQ(Civ(3)->QueryInfluenceTotal(), 7);
    EXPECT_EQ(galaxy().QueryColony(planet->QueryIndex()), nullptr);

    // Now everyone votes for empire 1 (B), and the planet becomes its colony of quality 16..19.
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({0, 1, 1}, 0).Draw()), 1);
    council.SelectAnswer(1);
    council.Close(galaxy(), ScriptedDraw({3}, 0).Draw());
    ASSERT_NE(galaxy().QueryColony(planet->QueryIndex()), nullptr);
    EXPECT_EQ(galaxy().QueryColony(planet->QueryIndex())->QueryOwner(), 1);
    EXPECT_EQ(planet->QueryBaseQuality(), 19);
    EXPECT_EQ(free->QueryOwner(), 1);
}

TEST_F(CouncilTest, KindsThatNeedAPlanetFindNoneAndChangeNothing) {
    // No unowned planet of quality 2..9 (every planet is colonised): the meeting still ends.
    AddIssue(11, 0);
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 1);
    EXPECT_EQ(council.QueryPlanet(galaxy()), nullptr);
    council.Close(galaxy(), ScriptedDraw({}, 0).Draw());
    EXPECT_EQ(Civ(0)->QueryColonyCount(), 1);
    // Kind 13 for an empire without colonies names no planet.
    galaxy().QueryTypes().FreeTypes();
    AddIssue(13, 0);
    Reset();
    galaxy().SetColony(Civ(2)->QueryHomePlanet()->QueryIndex(), nullptr);
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({0, 2, 2}, 0).Draw()), 1);
    council.SelectAnswer(2);
    council.Close(galaxy(), ScriptedDraw({}, 0).Draw());
    EXPECT_EQ(galaxy().QueryLaw(13)->inForce, 0);
}

// Each row: the issue's kind, values and duration, the winning answer's value, and the law and
// empires afterwards.
TEST_F(CouncilTest, PassedResolutionsWriteTheirLaws) {
    struct Case {
        const char* what;
        uint32_t kind, value01, years, w;
        int32_t inForce, parameter, expiry;
        void (*before)(CouncilTest&);
        bool (*after)(CouncilTest&);
    };
    const Case cases[] = {
        {"one more route", 1, 2, 4, 1, 1, 3, 2186, nullptr,
         [](CouncilTest& t) { return t.galaxy().QueryTradeRouteAllowance() == 3; }},
        {"the allowance would reach 10", 1, 2, 4, 1, 0, 0, 0,
         [](CouncilTest& t) { t.galaxy().SetTradeRouteAllowance(8); },
         [](CouncilTest& t) { return t.galaxy().QueryTradeRouteAllowance() == 8; }},
        {"yes-or-no law", 27, 0, 0, 1, 1, 0, 0, nullptr, nullptr},
        {"yes-or-no law refused", 27, 0, 4, 0, 0, 0, 0, nullptr, nullptr},
        {"a valued law", 7, 0, 6, 3, 1, 3, 2188, nullptr, nullptr},
        {"government 5 is none", 18, 0, 4, 5, 0, 0, 0, nullptr,
         [](CouncilTest& t) { return t.Civ(1)->QueryGovernment() == 0; }},
        {"government 0 is none", 18, 0, 4, 0, 0, 0, 0, nullptr,
         [](CouncilTest& t) { return t.Civ(1)->QueryGovernment() == 0; }},
        {"government 3", 18, 0, 4, 3, 1, 2, 2186, nullptr,
         [](CouncilTest& t) { return t.Civ(0)->QueryGovernment() == 2 && t.Civ(2)->QueryGovernment() == 2; }},
        // Moved off Imperial by the council, an empire holds its first election the next month,
        // as it would after a change of its own.
        {"government 3 after Imperial brings the first election", 18, 0, 4, 3, 1, 2, 2186,
         [](CouncilTest& t) {
             t.Civ(0)->SetGovernment(0);
             t.Civ(0)->SetNextElection(-1);
         },
         [](CouncilTest& t) {
             return t.Civ(0)->QueryGovernment() == 2 &&
                    t.Civ(0)->QueryNextElection() == t.galaxy().QueryElapsedMonths() + 1;
         }},
        {"dues of 30", 26, 0, 2, 30, 1, 1, 2184,
         [](CouncilTest& t) {
             for (int32_t c : {0, 1, 2, 3})
                 t.Civ(c)->SetTreasury(100);
         },
         [](CouncilTest& t) { return t.Civ(0)->QueryTreasury() == 70 && t.Civ(2)->QueryTreasury() == 70 &&
                                     t.Civ(3)->QueryTreasury() == 100; }},
        {"an end to the members' wars", 12, 0, 0, 1, 0, 0, 0,
         [](CouncilTest& t) {
             t.Civ(1)->SetRelation(3, kRelationWar);
             t.Civ(3)->SetRelation(1, kRelationWar);
         },
         // Only the member's own side: empire 3, not met by the player, is no member and fights on.
         [](CouncilTest& t) {
             return t.Civ(1)->QueryRelation(3) == 4 && t.Civ(3)->QueryRelation(1) == kRelationWar;
         }},
        {"the leader's dues", 31, 0, 0, 40, 1, 40, 0, nullptr,
         [](CouncilTest& t) { return t.galaxy().QueryLaw(31)->empireFlag[t.council.QuerySubject()] == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        galaxy().QueryTypes().FreeTypes();
        galaxy().ResetLawsAndNotices();
        galaxy().SetTradeRouteAllowance(1);
        classUPIssueType* issue = AddIssue(c.kind, 0, {{"The answer", c.w}, {"Another", c.w}});
        issue->values[0] = c.value01;
        issue->yearsInEffect = c.years;
        Reset();
        if (c.before)
            c.before(*this);
        ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 1);
        council.SelectAnswer(0);
        council.Close(galaxy(), ScriptedDraw({}, 0).Draw());
        const UPResolution* law = galaxy().QueryLaw(int32_t(c.kind));
        EXPECT_EQ(law->inForce, c.inForce);
        EXPECT_EQ(law->parameter, c.parameter);
        EXPECT_EQ(law->expiryYear, c.expiry);
        if (c.after) {
            EXPECT_TRUE(c.after(*this));
        }
    }
}

TEST_F(CouncilTest, SharedKnowledgeAndAidNameWhomTheyReach) {
    // Kind 6 gives aid to the member chosen (empire 2), flagged in the law.
    classUPIssueType* aid = AddIssue(6, 0);
    aid->values[0] = 50;
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({0, 2, 2}, 0).Draw()), 1);
    council.SelectAnswer(2);
    council.Close(galaxy(), ScriptedDraw({}, 0).Draw());
    EXPECT_EQ(galaxy().QueryLaw(6)->inForce, 1);
    EXPECT_EQ(galaxy().QueryLaw(6)->parameter, 50);
    EXPECT_EQ(galaxy().QueryLaw(6)->empireFlag[2], 1);
    EXPECT_EQ(galaxy().QueryLaw(6)->empireFlag[0], 0);

    // Kind 22 with 51: learning without limit; the player is told whether he learnt.
    galaxy().QueryTypes().FreeTypes();
    AddIssue(22, 0, {{"All", 51}, {"All", 51}});
    QueryEventMessages().Drain();
    ASSERT_EQ(council.Open(galaxy(), ScriptedDraw({}, 0).Draw()), 1);
    council.SelectAnswer(0);
    council.Close(galaxy(), ScriptedDraw({}, 0).Draw());
    const std::vector<EventMessage> messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QueryGameText("UPLaws", "DidntGetTechs"));
    EXPECT_EQ(messages[0].picture, "gfx/Message_RobotNeutral.pcx");
}

TEST_F(CouncilTest, AMeetingWithoutAWindowIsHeldAndDescribed) {
    AddIssue(7, 0);
    std::string description;
    ASSERT_EQ(HoldCouncilMeetingWithoutWindow(galaxy(), &description, ScriptedDraw({0, 0, 0, 0}, 0).Draw()), 1);
    EXPECT_EQ(description.rfind("issue 0 (kind 7) \"Shall it be?\"; members 0 Civ0 with 10 for A, 1 Civ1 with 30 for A, "
                                "2 Civ2 with 5 for A; "
                                "verdict A - Yes with 45, law 7 in force value 1",
                                0),
              0u)
        << description;
    EXPECT_EQ(galaxy().QueryLaw(7)->inForce, 1);
}

} // namespace
