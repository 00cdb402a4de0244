// The trade page over the program's own galaxy map (the registered map links, real stars and a
// real freighter): the table names the stars, and Kill Route destroys the freighter on the map.
#include <gtest/gtest.h>

#include <memory>

#include "engine/windows/event_codes.h"
#include "game/empire/trade_route.h"
#include "game/map/arrival_test_world.h"
#include "game/screens/domestic/domestic_trade_screen.h"
#include "game/screens/domestic/trade_mini_map.h"
#include "game/screens/empire/tech_screens_test_ui.h"

namespace {

using S = DomesticTradeScreen;

class DomesticTradeRealMap : public map_test::ArrivalWorld {
protected:
    void SetUp() override {
        ArrivalWorld::SetUp();
        // The screen's layouts and strings come from the built game folder.
        platform::GameFiles().SetRoot(ORVANE_GAME_DIR);
        galaxy_->SetTradeRouteAllowance(3);
        home_ = Star(0, 10, 10, 0);
        partner_ = Star(1, 30, 10, 1);
        screen_ = std::make_unique<S>(&root_, nullptr, QueryUISpriteManager(), 0);
    }
    void TearDown() override {
        screen_.reset();
        ArrivalWorld::TearDown();
    }

    empire_test::GameFolderUI ui_;
    MWin root_;
    classStar* home_ = nullptr;
    classStar* partner_ = nullptr;
    std::unique_ptr<S> screen_;
};

TEST_F(DomesticTradeRealMap, TheTableNamesTheStarsAndKillRouteDestroysTheFreighter) {
    classStarship* freighter = Ship("Decoration", 0, 10, 10);
    classTradeRoute* route = player_->QueryTradeRoute(0);
    route->Start(freighter, home_);
    route->SetPartnerStar(partner_);
    route->SetCurrentEnd(partner_);
    route->SetValue(6);
    ASSERT_TRUE(route->IsActive());
    screen_->Show();
    EXPECT_STREQ(screen_->QueryCell(0, 2), "Star0");
    EXPECT_STREQ(screen_->QueryCell(0, 3), "Star1");
    EXPECT_STREQ(screen_->QueryText(S::kKeyEmpireValue), "Rival");
    ASSERT_NE(QueryTradeMiniMap(), nullptr);
    EXPECT_EQ(QueryTradeMiniMap()->CollectRoutes(0).size(), 1u);
    EXPECT_EQ(screen_->HandleMessage((uint32_t(kEventActivated) << 16) | S::kKeyKillRoute, 0, 0), 1u);
    EXPECT_FALSE(route->IsActive());
    EXPECT_EQ(route->QueryFreighter(), nullptr);
    EXPECT_LE(freighter->QueryHitPoints(), 0) << "the freighter is destroyed on the map";
    EXPECT_STREQ(screen_->QueryCell(0, 2), "");
    EXPECT_TRUE(QueryTradeMiniMap()->CollectRoutes(0).empty());
}

} // namespace
