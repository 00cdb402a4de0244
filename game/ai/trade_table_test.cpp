#include "game/ai/trade_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/book_string_table.h"
#include "game/ai/deal_total.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

// A galaxy of the player and one major empire, with the default data set's texts, two
// technologies only the partner knows and one only the player knows.
struct TradeFixture {
    TradeFixture() {
        std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str");
        std::stringstream text;
        text << file.rdbuf();
        const std::string all = text.str();
        strings.ParseText(all.data(), uint32_t(all.size()));
        classGalaxy::SetStringTable(&strings);
        const char* names[] = {"", "Lasers", "Optics", "Masers"};
        for (int32_t id = 1; id <= 3; ++id) {
            auto* tech = static_cast<classTechType*>(galaxy->QueryTypes().AddTechType(names[id], id));
            std::snprintf(tech->name, sizeof tech->name, "%s", names[id]);
            tech->researchCost = 1000 * id;
            tech->aiValue = id == 3 ? 30 : 3;
        }
        player = galaxy->CreatePlainCivilization("Humans", 0, nullptr);
        partner = galaxy->CreatePlainCivilization("Zorgons", 1, nullptr);
        for (classCivilization* c : {player, partner}) {
            c->SetClass(kCivMajorEmpire);
            c->ResetTechs(galaxy->QueryHighestTechID());
            c->SetTreasury(1000);
            c->SetInfluenceTotal(10000);
            c->SetMilitaryStrength(100);
            c->SetGrudge(1 - c->QueryIndex(), 1.0f);
        }
        player->SetRelation(1, 5);
        partner->SetRelation(0, 5);
        partner->SetTechState(1, kTechKnown);
        partner->SetTechState(3, kTechKnown);
        player->SetTechState(2, kTechKnown);
        table.SetRandom([this] { return draw; });
        table.SetPartner(1);
    }
    ~TradeFixture() {
        classGalaxy::SetStringTable(nullptr);
        QueryEventMessages().Drain();
    }
    bool HasKey(const std::string& key) { return strings.QueryString("Diplomacy", key.c_str(), 1, 0) != nullptr; }

    TestGalaxy galaxy;
    BookStringTable strings;
    classCivilization* player = nullptr;
    classCivilization* partner = nullptr;
    TradeTable table;
    int32_t draw = 0;
};

// Before the final adjustment the gain is raised to a power of 1 here: both sides have the same
// diplomacy, so the ratio is 1.
TEST(TradeTable, DealsArePricedByTheirItems) {
    struct Item {
        int32_t side;
        uint16_t kind;
        int32_t id;
        int32_t amount;
        int32_t months;
    };
    struct Case {
        const char* name;
        std::vector<Item> items;
        int32_t result;
        uint64_t gain;
        uint64_t cost;
    } cases[] = {
        {"nothing on the table", {}, kDealEmpty, 0, 0},
        {"100 bc once", {{0, kTradeMoney, 0, 100, 0}}, kDealAccept, 100, 0},
        {"100 bc for 3 more months", {{0, kTradeMoney, 0, 100, 3}}, kDealAccept, 400, 0},
        // Months stop at 50: 100 + 100 x 50.
        {"100 bc for 150 months", {{0, kTradeMoney, 0, 100, 150}}, kDealAccept, 5100, 0},
        {"5000 influence", {{0, kTradeMoney, 1, 5000, 0}}, kDealAccept, 500, 0},
        // Never worth less than a smaller gift: 500 + sqrt(4).
        {"5004 influence", {{0, kTradeMoney, 1, 5004, 0}}, kDealAccept, 502, 0},
        // The partner's money: 2 x 100, at intelligence 0.
        {"their 100 bc for ours", {{1, kTradeMoney, 0, 100, 0}, {0, kTradeMoney, 0, 100, 0}}, kDealReject, 100, 200},
        {"their 100 bc for 300 of ours",
         {{1, kTradeMoney, 0, 100, 0}, {0, kTradeMoney, 0, 300, 0}},
         kDealAccept,
         300,
         200},
        // Their influence: 2 x 10; ours: 300 / 10.
        {"their influence", {{1, kTradeMoney, 1, 10, 0}, {0, kTradeMoney, 1, 300, 0}}, kDealAccept, 30, 20},
        // An alliance costs the partner its strength + 20 and gains it the player's.
        {"alliance",
         {{1, kTradeTreaty, kTreatyAlliance << 16, 0, 0}, {0, kTradeTreaty, (kTreatyAlliance << 16) | 1, 0, 0}},
         kDealReject,
         100,
         120},
        // Technology 3: c = its cost, a = 30: (30 / 10) x truncated(sqrt(31) x truncated(c^0.7 + 30)).
        {"their technology", {{1, kTradeTech, 3, 1, 1}}, kDealReject, 0, 0},
        {"our technology", {{0, kTradeTech, 2, 1, 1}}, kDealAccept, 0, 0},
    };
    for (const Case& c : cases) {
        TradeFixture f;
        for (const Item& item : c.items) {
            if (item.kind == kTradeMoney && item.id == 0)
                f.table.AddMoneyOffer(item.amount, item.months, item.side);
            else if (item.kind == kTradeMoney)
                f.table.AddInfluenceOffer(item.amount, item.side);
            else if (item.kind == kTradeTech)
                f.table.AddTechOffer(item.id, item.side);
            else
                f.table.AddOfferEntry(item.side, item.kind, item.id, "item");
        }
        uint64_t gain = c.gain, cost = c.cost;
        if (std::string(c.name) == "their technology") {
            const float tc = float(f.partner->QueryTechCost(3));
            cost =
                std::min<uint64_t>(3 * uint64_t(std::sqrt(31.0f) * float(uint64_t(std::pow(tc, 0.7f) + 30.0f))), 50000);
        } else if (std::string(c.name) == "our technology") {
            const float tc = float(f.player->QueryTechCost(2));
            gain = std::min<uint64_t>(uint64_t(std::sqrt(4.0f) * float(uint64_t(std::pow(tc, 0.7f) + 25.0f))), 5000);
        }
        EXPECT_EQ(f.table.EvaluateDeal(), c.result) << c.name;
        EXPECT_EQ(f.table.QueryEvaluatedGain(), gain) << c.name;
        EXPECT_EQ(f.table.QueryEvaluatedCost(), cost) << c.name;
        if (c.result == kDealAccept) {
            EXPECT_EQ(f.table.QueryLastGain(), gain) << c.name;
            EXPECT_EQ(f.table.QueryLastCost(), cost) << c.name;
        }
    }
}

TEST(TradeTable, PeaceIsPricedOnceAndWarMultipliesTheCost) {
    TradeFixture f;
    f.player->SetRelation(1, kRelationWar);
    f.partner->SetRelation(0, kRelationWar);
    f.table.SetPartner(1);
    // At war without a peace on the table, the partner's cost is five times its price.
    f.table.AddMoneyOffer(100, 0, TradeTable::kPartnerSide);
    f.table.AddMoneyOffer(1000, 0, TradeTable::kPlayerSide);
    EXPECT_EQ(f.table.EvaluateDeal(), kDealAccept);
    EXPECT_EQ(f.table.QueryEvaluatedCost(), 1000u);
    // A peace stands in both offers; only the partner's entry is priced, and it marks the table.
    f.table.ClearOffers();
    f.table.Refresh();
    f.table.AddPeaceBothSides();
    ASSERT_EQ(f.table.QueryOffer(0).size(), 1u);
    ASSERT_EQ(f.table.QueryOffer(1).size(), 1u);
    EXPECT_EQ(f.table.QueryOffer(0)[0].itemId, (kTreatyPeace << 16) | 1);
    EXPECT_EQ(f.table.QueryOffer(1)[0].itemId, kTreatyPeace << 16);
    f.table.EvaluateDeal();
    // d is the months since the war began (0 here): hs = 100, ps = 120, ps / (hs + 1) = 1.
    // cost: 2 x 120 (d < 16), + 1.5 x 120, + 120, + 170, x grudge 1, x 10 (d < 8).
    EXPECT_EQ(f.table.QueryEvaluatedCost(), uint64_t((240 + 180 + 120 + 170) * 10));
    // gain: 100 / 1 + 100, and the player's peace entry adds nothing.
    EXPECT_EQ(f.table.QueryEvaluatedGain(), 200u);
    EXPECT_TRUE(f.table.QueryTalkFlags() & kTalkPeaceOnTable);
    // Removing the peace from one offer removes it from both, and both rows come back.
    f.table.RemoveOfferEntry(TradeTable::kPlayerSide, 0);
    EXPECT_TRUE(f.table.QueryOffer(0).empty());
    EXPECT_TRUE(f.table.QueryOffer(1).empty());
    for (int32_t side = 0; side < 2; ++side) {
        int peaceRows = 0;
        for (const TradeCategoryRow& row : f.table.QueryCategoryList(side, kTradeTreaty))
            peaceRows += row.key == kTreatyPeace;
        EXPECT_EQ(peaceRows, 1) << side;
    }
}

// Penalties of millions, scaled again and again, stay large: a deal made dear is refused.
TEST(TradeTable, HugeCostsNeverWrapSmall) {
    TradeFixture f;
    // Intelligence 180 raises the partner's money to the third power: 2600^3 is above 2^32.
    f.partner->SetIntelligence(180);
    f.partner->SetTreasury(1000000);
    f.table.Refresh();
    f.table.AddMoneyOffer(1000, 0, TradeTable::kPartnerSide);
    f.table.AddMoneyOffer(1000, 50, TradeTable::kPlayerSide);
    EXPECT_EQ(f.table.EvaluateDeal(), kDealReject);
    EXPECT_GT(f.table.QueryEvaluatedCost(), uint64_t(1) << 32);
    EXPECT_EQ(DealMultiply(kDealCeiling / 2, 10), kDealCeiling);
    EXPECT_EQ(DealAdd(kDealCeiling - 1, 5), kDealCeiling);
    EXPECT_EQ(DealTruncate(1e300), kDealCeiling);
    EXPECT_EQ(DealTruncate(std::nan("")), kDealCeiling);
    EXPECT_EQ(DealTruncate(-5.0), 0u);
}

TEST(TradeTable, DemandsAreRefusedByTheStrongAndNotRepeatedSoon) {
    TradeFixture f;
    f.table.AddMoneyOffer(500, 0, TradeTable::kPartnerSide);
    f.table.ComposePlayerLine();
    EXPECT_EQ(f.table.QueryTalkMode(), kTalkPlayerDemand);
    // Equal military shares: twice the partner's exceeds the player's, so the demand is refused.
    EXPECT_EQ(f.table.EvaluateDeal(), kDealReject);
    // Much weaker, the partner yields.
    f.partner->SetMilitaryStrength(1);
    EXPECT_EQ(f.table.EvaluateDeal(), kDealAccept);
    f.table.SpeakPartnerLine();
    EXPECT_EQ(f.player->QueryTreasury(), 1500);
    EXPECT_EQ(f.partner->QueryTreasury(), 500);
    // Asked again within two years: refused without a look at the offer.
    f.table.AddMoneyOffer(100, 0, TradeTable::kPartnerSide);
    f.table.SetTalkMode(kTalkPlayerDemand);
    f.table.SpeakPartnerLine();
    EXPECT_EQ(f.table.QueryPartnerLine().key.rfind("BlackmailReject_", 0), 0u) << f.table.QueryPartnerLine().key;
    EXPECT_EQ(f.partner->QueryTreasury(), 500);
}

TEST(TradeTable, AmountsAreKeptInRange) {
    TradeFixture f;
    auto money = [&f](int32_t side) { return f.table.FindOfferEntry(side, kTradeMoney, kTradeItemMoney); };
    f.table.AddMoneyOffer(-5, 3, TradeTable::kPlayerSide);
    EXPECT_EQ(money(0), nullptr);
    f.table.AddMoneyOffer(2000000000, 999, TradeTable::kPlayerSide);
    ASSERT_NE(money(0), nullptr);
    EXPECT_EQ(money(0)->amount, 1000);
    EXPECT_EQ(money(0)->months, 50u);
    // A second offer replaces the first; the list keeps one money row.
    f.table.AddMoneyOffer(7, 2, TradeTable::kPlayerSide);
    EXPECT_EQ(f.table.QueryOffer(0).size(), 1u);
    EXPECT_EQ(money(0)->amount, 7);
    EXPECT_EQ(f.table.QueryCategoryList(0, kTradeMoney).size(), 2u);
    f.table.RemoveMoneyOffer(0);
    EXPECT_EQ(f.table.QueryCategoryList(0, kTradeMoney).size(), 2u);
    // In debt, nothing can be given; the row shows 0.
    f.partner->SetTreasury(-300);
    f.table.Refresh();
    EXPECT_EQ(f.table.QueryCategoryList(1, kTradeMoney)[0].amount, 0);
    f.table.AddMoneyOffer(50, 0, TradeTable::kPartnerSide);
    EXPECT_EQ(money(1)->amount, 0);
    f.partner->SetTreasury(5000);
    f.table.Refresh();
    EXPECT_EQ(f.table.QueryCategoryList(1, kTradeMoney)[0].amount, 100);
    f.table.AddInfluenceOffer(20000, TradeTable::kPlayerSide);
    EXPECT_EQ(f.table.FindOfferEntry(0, kTradeMoney, kTradeItemInfluence)->amount, 10000);
    // Typed amounts: digits only, at most the limit, whatever the text.
    EXPECT_EQ(ReadTypedAmount("-500", 1000), 0);
    EXPECT_EQ(ReadTypedAmount("99999999999999999999", 1000), 1000);
    EXPECT_EQ(ReadTypedAmount("12abc", 1000), 12);
    EXPECT_EQ(ReadTypedAmount("", 1000), 0);
    EXPECT_EQ(ReadTypedAmount("40", -10), 0);
}

TEST(TradeTable, AcceptedDealsMoveMoneyTechnologyAndInfluence) {
    TradeFixture f;
    f.table.AddMoneyOffer(100, 3, TradeTable::kPlayerSide);
    f.table.AddTechOffer(1, TradeTable::kPartnerSide);
    f.table.AddInfluenceOffer(50, TradeTable::kPartnerSide);
    // The partner spends its points elsewhere before the deal is carried out.
    f.partner->SetInfluenceTotal(20);
    f.table.CarryOutDeal();
    EXPECT_EQ(f.player->QueryTreasury(), 900);
    EXPECT_EQ(f.partner->QueryTreasury(), 1100);
    ASSERT_NE(f.player->QueryFirstTribute(), nullptr);
    EXPECT_EQ(f.player->QueryFirstTribute()->amount, -100);
    EXPECT_EQ(f.player->QueryFirstTribute()->months, 3);
    ASSERT_NE(f.partner->QueryFirstTribute(), nullptr);
    EXPECT_EQ(f.partner->QueryFirstTribute()->amount, 100);
    EXPECT_TRUE(f.player->HasTech(1));
    EXPECT_EQ(f.partner->QueryInfluenceTotal(), 0);
    EXPECT_EQ(f.player->QueryInfluenceTotal(), 10020);
    EXPECT_TRUE(f.table.QueryOffer(0).empty());
    EXPECT_EQ(f.table.QueryPlayerLine().key, "Human_Accept");
}

TEST(TradeTable, GenerousDealsRaiseRelationsBelowSevenOnly) {
    for (int32_t relation : {5, 7, kRelationWar}) {
        TradeFixture f;
        f.draw = 32767;
        f.partner->SetRelation(0, relation);
        f.player->SetRelation(1, relation);
        f.table.AddMoneyOffer(1000, 50, TradeTable::kPlayerSide);
        ASSERT_EQ(f.table.EvaluateDeal(), kDealAccept);
        f.table.CarryOutDeal();
        EXPECT_EQ(f.partner->QueryRelation(0), relation == 5 ? 6 : relation) << relation;
    }
}

TEST(TradeTable, PendingTalksSkipThePlayer) {
    TradeTable table;
    table.SetPendingTalk(0, kTalkGreeting);
    EXPECT_EQ(table.HasPendingTalk(), 0);
    table.SetPendingTalk(35, kTalkTributeDemand);
    EXPECT_EQ(table.FindPendingTalk(), 35);
    table.SetPendingTalk(36, kTalkGift);
    table.SetPendingTalk(4, kTalkGift);
    EXPECT_EQ(table.FindPendingTalk(), 4);
    table.ClearPendingTalks();
    EXPECT_EQ(table.HasPendingTalk(), 0);
}

// Every talk mode, in peace and war, strong and weak, with low and high draws, speaks lines whose
// keys the default data set holds.
TEST(TradeTable, EveryLineKeyIsInTheStringTable) {
    std::set<std::string> seen;
    const int32_t modes[] = {1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 3};
    for (int32_t mode : modes)
        for (int32_t war : {0, 1})
            for (int32_t strong : {0, 1})
                for (int32_t draw : {0, 1, 2, 5, 11, 32767}) {
                    TradeFixture f;
                    f.draw = draw;
                    f.partner->SetRelation(0, war ? kRelationWar : 5 + strong * 3);
                    f.player->SetRelation(1, war ? kRelationWar : 5);
                    f.partner->SetMilitaryStrength(strong ? 1000 : 5);
                    f.partner->SetGrudge(0, strong ? 2.5f : 1.0f);
                    f.player->SetAlignment(strong ? 95 : 5);
                    f.table.SetPartner(1);
                    if (mode == 2 || mode == 6)
                        f.table.AddMoneyOffer(100, 0, TradeTable::kPlayerSide);
                    if (mode == 2 || mode == 4)
                        f.table.AddMoneyOffer(100, 0, TradeTable::kPartnerSide);
                    f.table.SetTalkMode(mode);
                    const SpokenLine partner = f.table.SpeakPartnerLine();
                    const SpokenLine player = f.table.ComposePlayerLine();
                    for (const SpokenLine* line : {&partner, &player}) {
                        if (line->key.empty())
                            continue;
                        seen.insert(line->key);
                        EXPECT_TRUE(f.HasKey(line->key)) << "mode " << mode << ": " << line->key;
                    }
                }
    // A fair spread of the lines was spoken.
    EXPECT_GT(seen.size(), 60u);
}

TEST(TradeTable, TributeDemandsOfMinorRacesUseTheirOwnNumber) {
    TradeFixture f;
    classCivilization* minor = f.galaxy->CreatePlainCivilization("Minor", 8, nullptr);
    minor->SetRelation(0, 5);
    f.table.SetPartner(8);
    f.table.SetTalkMode(kTalkTributeDemand);
    f.draw = 0;
    EXPECT_EQ(f.table.SpeakPartnerLine().key, "10_TributeDemand_1");
    EXPECT_EQ(f.table.IsProposalLocked(), 1);
    // R = 0 + 100, asked of the player's offer.
    ASSERT_EQ(f.table.QueryOffer(0).size(), 1u);
    EXPECT_EQ(f.table.QueryOffer(0)[0].amount, 100);
    // Larger than the treasury: a technology and a fifth of a random part of the demand.
    f.player->SetTreasury(10);
    f.table.SetPartner(1);
    f.table.SetTalkMode(kTalkTributeDemand);
    EXPECT_EQ(f.table.SpeakPartnerLine().key, "1_TributeDemand_4");
    ASSERT_NE(f.table.FindOfferEntry(0, kTradeTech, 2), nullptr);
}

} // namespace

namespace {

TEST(TradeTable, TreatyTargetsLeaveOutThePlayerThePartnerAndTheHiddenSlots) {
    TradeFixture f;
    for (int32_t i : {2, 3, 13, 17}) {
        classCivilization* c = f.galaxy->CreatePlainCivilization("Other", i, nullptr);
        c->SetRelation(1, i == 3 ? kRelationWar : 4);
        c->SetRelation(0, 4);
    }
    f.table.SetPartner(1);
    EXPECT_EQ(f.table.ListTreatyTargets(TradeTable::kPartnerSide, kTreatyAttack), std::vector<int32_t>{2});
    EXPECT_EQ(f.table.ListTreatyTargets(TradeTable::kPartnerSide, kTreatyMakePeace), std::vector<int32_t>{3});
    EXPECT_EQ(f.table.ListTreatyTargets(TradeTable::kPlayerSide, kTreatyAttack), (std::vector<int32_t>{2, 3}));
    // At peace with everybody: no one to make peace with.
    EXPECT_TRUE(f.table.ListTreatyTargets(TradeTable::kPlayerSide, kTreatyMakePeace).empty());
    // The same target twice is one entry.
    EXPECT_EQ(f.table.AddTargetedTreaty(TradeTable::kPartnerSide, kTreatyAttack, 2), 1);
    EXPECT_EQ(f.table.AddTargetedTreaty(TradeTable::kPartnerSide, kTreatyAttack, 2), 0);
    EXPECT_EQ(f.table.QueryOffer(1).size(), 1u);
    EXPECT_EQ(f.table.QueryOffer(1)[0].itemId, (kTreatyAttack << 16) | 2);
}

} // namespace
