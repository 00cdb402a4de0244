#include <gtest/gtest.h>

#include <algorithm>

#include "game/empire/trade_route.h"
#include "game/map/arrival_test_world.h"

namespace {

using map_test::ArrivalWorld;

// The player's home star and a rival's star 300 pixels east of it.
class TradeArrival : public ArrivalWorld {
protected:
    void SetUp() override {
        ArrivalWorld::SetUp();
        galaxy_->SetTradeRouteAllowance(1);
        home_ = Star(0, 10, 10, 0, 1, 2000);
        partner_ = Star(1, 15, 10, 1, 1, 3000);
        partner_->SetPosition(home_->QueryX() + 300.0f, home_->QueryY(), 0);
        map_->IndexStar(partner_);
    }
    // A trade ship of the player based at home, one square west of the star, heading there.
    classStarship* TraderBeside(classStar* star) {
        classStarship* ship = Ship("Trader", 0, star->QueryTileX() - 1, star->QueryTileY());
        ship->SetHomeStar(home_);
        ship->SetTargetStar(star);
        ship->SetDestinationPoint(star->QueryPosition(), 0);
        return ship;
    }
    // The freighter reaches the end it heads for.
    void Reach(classStarship* freighter, classStar* end) {
        freighter->MoveTo(Vector3{end->QueryX() - 64.0f, end->QueryY(), 0});
        freighter->UpdateSectorIndex();
        ASSERT_EQ(freighter->QueryTargetStar(), end);
        Arrive(freighter, end, classStarship::kProbeQuickMove);
    }

    classStar* home_ = nullptr;
    classStar* partner_ = nullptr;
};

TEST_F(TradeArrival, ATradeShipOpensARouteOf600AndItsFreighterEarnsEveryMonth) {
    classStarship* trader = TraderBeside(partner_);
    EXPECT_EQ(Arrive(trader, partner_, classStarship::kProbeAnimationStart), 1);

    classTradeRoute* route = player_->QueryTradeRoute(0);
    ASSERT_TRUE(route->IsActive());
    EXPECT_EQ(route->QueryHomeStar(), home_);
    EXPECT_EQ(route->QueryPartnerStar(), partner_);
    EXPECT_EQ(route->QueryLength(), 600);
    EXPECT_TRUE(trader->IsDestroyed()); // the freighter took its place
    classStarship* freighter = route->QueryFreighter();
    ASSERT_NE(freighter, nullptr);
    EXPECT_TRUE(freighter->IsTradeShip());
    EXPECT_EQ(freighter->QueryTradeRoute(), 0);
    EXPECT_EQ(freighter->QueryTargetStar(), partner_);
    EXPECT_EQ(freighter->QueryTileDistance(home_, OVObject::kChebyshev), 1); // one square out
    EXPECT_GT(route->QueryValue(), 0);

    // Six months of shuttling: each end turns the freighter to the other, and the route pays by
    // the share of the round trip covered.
    std::vector<int32_t> incomes{player_->CalcTradeIncome()};
    classStar* next = partner_;
    for (int month = 0; month < 6; ++month) {
        Reach(freighter, next);
        next = next == partner_ ? home_ : partner_;
        EXPECT_EQ(freighter->QueryTargetStar(), next) << month;
        EXPECT_EQ(route->QueryCurrentEnd(), next) << month;
        EXPECT_TRUE(route->IsActive()) << month;
        incomes.push_back(player_->CalcTradeIncome());
    }
    // Half the value while the freighter has just left home, the whole value once under way; each
    // month adds the starbases' share of the value, at least 1 without a Trade module.
    EXPECT_EQ(incomes, (std::vector<int32_t>{3 + 1, 6 + 1, 6 + 1, 6 + 1, 6 + 1, 6 + 1, 6 + 1}));
}

TEST_F(TradeArrival, AtTheRouteLimitThePlayerIsToldAndBelowItNothingIsShown) {
    classStarship* first = TraderBeside(partner_);
    Arrive(first, partner_, classStarship::kProbeAnimationStart);
    ASSERT_TRUE(player_->QueryTradeRoute(0)->IsActive());
    ASSERT_EQ(player_->CountTradeRoutes(), player_->QueryMaxTradeRoutes());

    classStar* other = Star(2, 20, 20, 1);
    shown_.Saw("");
    shown_.texts.clear();
    classStarship* second = TraderBeside(other);
    Arrive(second, other, classStarship::kProbeAnimationStart);
    EXPECT_EQ(second->QueryTradeRoute(), -1);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_TRUE(shown_.Saw("TradeRouteLimit"));

    // With a route slot spare but none free (the allowance counts routes of value only) no text.
    galaxy_->SetTradeRouteAllowance(2);
    player_->QueryTradeRoute(1)->Start(first, home_);
    player_->QueryTradeRoute(1)->SetPartnerStar(other);
    shown_.Saw("");
    shown_.texts.clear();
    classStarship* third = TraderBeside(other);
    Arrive(third, other, classStarship::kProbeAnimationStart);
    EXPECT_EQ(third->QueryTradeRoute(), -1);
    EXPECT_FALSE(shown_.Saw("TradeRouteLimit"));
}

} // namespace
