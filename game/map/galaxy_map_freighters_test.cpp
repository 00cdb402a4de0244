/*
 * Follows trade route freighters through saving and loading. Two tests write a route's record,
 * remove the saved ship and read the record into another slot, which makes the ship again or
 * leaves the route without one. The third puts ships with route numbers on the map and lets
 * BindRouteFreighters match them to routes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/empire/trade_route.h"
#include "game/map/arrival_test_world.h"

namespace {

using map_test::ArrivalWorld;

class RouteFreighters : public ArrivalWorld {
protected:
    void SetUp() override {
        ArrivalWorld::SetUp();
        galaxy_->SetTradeRouteAllowance(3);
        home_ = Star(0, 10, 10, 0);
        partner_ = Star(1, 20, 10, 1);
    }
    classTradeRoute* Route(int32_t slot, classStarship* freighter) {
        classTradeRoute* route = player_->QueryTradeRoute(slot);
        route->Start(freighter, home_);
        route->SetPartnerStar(partner_);
        route->SetValue(8);
        return route;
    }
    // The route's save record, read back into slot `slot` once the saved ship is gone.
    classTradeRoute* SaveAndLoad(classTradeRoute* route, int32_t slot) {
        std::vector<uint8_t> record(classTradeRoute::kRecordSize);
        EXPECT_EQ(route->ToRecord(record.data(), uint32_t(record.size()), slot), 1);
        classStarship* saved = route->QueryFreighter();
        // The route lets go of the ship before the ship is killed, so it never points at a dead
        // one.
        route->SetFreighter(nullptr);
        route->Clear();
        if (saved)
            map_->KillShip(saved);
        classTradeRoute* loaded = player_->QueryTradeRoute(slot);
        EXPECT_EQ(loaded->FromRecord(record.data(), uint32_t(record.size()), 22), 1);
        return loaded;
    }

    classStar* home_ = nullptr;
    classStar* partner_ = nullptr;
};

TEST_F(RouteFreighters, AFreighterOffTheMapIsMadeAgainFromItsTypesRecordName) {
    classStarship* freighter = Ship("Decoration", 0, 11, 10);
    freighter->SetTradeRoute(0);
    // RestoreFreighter refuses the record of an active ship, so the freighter must be inactive
    // when it is saved.
    freighter->SetActive(0);
    classTradeRoute* loaded = SaveAndLoad(Route(0, freighter), 1);
    classStarship* restored = loaded->QueryFreighter();
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsTradeShip());
    EXPECT_FALSE(restored->IsActive());
    EXPECT_EQ(map_->FindShip(restored->QuerySerial()), nullptr); // kept off the map's lists until relaunched
    // The stars are 10 squares of 64 units apart, which is 640, and the length is twice that.
    EXPECT_EQ(loaded->QueryLength(), 2 * 640);
    restored->ReturnToMap(); // the map frees it with its lists
}

TEST_F(RouteFreighters, ARecordWhoseFreighterIsNoFreighterTypeLeavesTheRouteWithout) {
    classStarship* cruiser = Ship("Cruiser", 0, 11, 10);
    // Being inactive leaves the ship's type as the only reason to refuse the record.
    cruiser->SetActive(0);
    classTradeRoute* loaded = SaveAndLoad(Route(0, cruiser), 1);
    EXPECT_EQ(loaded->QueryFreighter(), nullptr);
    EXPECT_EQ(loaded->QueryHomeStar(), home_);
}

TEST_F(RouteFreighters, LoadedFreightersFindTheirRoutesOnlyWhereARouteAwaitsThem) {
    Route(0, nullptr);
    classStarship* first = Ship("Decoration", 0, 11, 10);
    classStarship* second = Ship("Decoration", 0, 12, 10);
    classStarship* stray = Ship("Decoration", 0, 13, 10);
    first->SetTradeRoute(0);
    second->SetTradeRoute(0); // the route has its freighter by then
    stray->SetTradeRoute(5);  // an empty slot
    // The second ship shares neither identity nor serial with the route's freighter, so it is not
    // taken for a saved copy and loses its route number.
    BindRouteFreighters(*map_);
    EXPECT_EQ(player_->QueryTradeRoute(0)->QueryFreighter(), first);
    EXPECT_EQ(first->QueryTradeRoute(), 0);
    EXPECT_EQ(second->QueryTradeRoute(), -1);
    EXPECT_EQ(stray->QueryTradeRoute(), -1);
    EXPECT_EQ(player_->QueryTradeRoute(5)->QueryFreighter(), nullptr);
}

} // namespace
