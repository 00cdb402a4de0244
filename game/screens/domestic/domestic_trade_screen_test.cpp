// The trade page of the domestic hub over a small map of stars and freighters: its table, the
// selected route's details, Kill Route and the mini map's choice of routes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/windows/event_codes.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"
#include "game/empire/trade_route.h"
#include "game/screens/domestic/domestic_trade_screen.h"
#include "game/screens/domestic/trade_mini_map.h"
#include "game/screens/empire/tech_screens_test_ui.h"

namespace {

using S = DomesticTradeScreen;

// Star 0 belongs to the player, stars 1 and 3 to the rival, star 4 to the third empire, and star 2
// to nobody. The tests rely on this ownership for partner names and for deciding which foreign
// routes touch the player.
class DomesticTradeTest : public testing::Test {
protected:
    void SetUp() override {
        galaxy_->SetGalaxySize(5);
        // Three slots are allowed, so the table numbers rows 0 to 2 and leaves row 3 empty.
        galaxy_->SetTradeRouteAllowance(3);
        player_ = galaxy_->CreatePlainCivilization("Player", 0, nullptr);
        rival_ = galaxy_->CreatePlainCivilization("Rival", 1, nullptr);
        third_ = galaxy_->CreatePlainCivilization("Third", 2, nullptr);
        map_.PlaceStar(0, 100, 100, 0, 5000);
        // Squares are 64 pixels wide, which puts this star exactly 20 squares from star 0.
        map_.PlaceStar(1, 100 + 64 * 20, 100, 1, 5000);
        map_.PlaceStar(2, 100, 100 + 64 * 30, -1, 5000);
        map_.PlaceStar(3, 2000, 2000, 1, 5000);
        map_.PlaceStar(4, 2600, 2000, 2, 5000);
        screen_ = std::make_unique<S>(&root_, nullptr, QueryUISpriteManager(), 0);
    }
    void TearDown() override {
        // The page goes first, while its parent window, the galaxy and the map still exist; the
        // event queue is emptied after that, so messages left by one test do not carry over to the
        // next.
        screen_.reset();
        QueryEventMessages().Drain();
    }
    // An established route in `slot` of `owner` from star `from` to star `to`, its freighter (ship
    // `ship`) on its way to the partner.
    classTradeRoute* Open(classCivilization* owner, int32_t slot, int from, int to, int ship) {
        // Starting the route comes before setting its partner and current end. The ship is placed
        // at the home star under the owner's index and then headed for the partner, so each open
        // route needs a ship number of its own.
        classTradeRoute* route = owner->QueryTradeRoute(slot);
        route->Start(map_.PlaceShip(ship, map_.Star(from), owner->QueryIndex()), map_.Star(from));
        route->SetPartnerStar(map_.Star(to));
        route->SetCurrentEnd(map_.Star(to));
        route->CalcLength();
        map_.Head(map_.Ship(ship), map_.Star(to));
        map_.ships[ship].decoration = 1;
        return route;
    }
    // The event code goes in the high half of the message and the field key in the low half, as
    // the page's handler splits them.
    uint32_t Activate(uint16_t key) { return screen_->HandleMessage((uint32_t(kEventActivated) << 16) | key, 0, 0); }
    uint32_t PressRow(int row) {
        // A press is identified by the control's id and not by its key, so the id is looked up
        // from the row area first.
        MWin* area = screen_->QueryControl(uint16_t(S::kFirstRowArea + row));
        return screen_->HandleMessage((uint32_t(kEventLeftDown) << 16) | (area ? area->QueryID() : 0), 0, 0);
    }
    std::string Text(uint16_t key) const { return screen_->QueryText(key); }

    empire_test::GameFolderUI ui_;
    testing_support::TestGalaxy galaxy_;
    testing_support::TradeMapLinks map_;
    MWin root_;
    classCivilization* player_ = nullptr;
    classCivilization* rival_ = nullptr;
    classCivilization* third_ = nullptr;
    std::unique_ptr<S> screen_;
};

TEST_F(DomesticTradeTest, TheTableListsThePlayersRouteSlotsWithProgressValueAndPartner) {
    classTradeRoute* route = Open(player_, 0, 0, 1, 0);
    route->SetValue(7);
    // With a destination of 1 the route's value counts; the next test leaves it at 0 and gets N/A
    // for the same cell.
    map_.ships[0].destination = 1;
    screen_->Show();
    // The expected text is computed from the route and then pinned to a literal, so a mistake
    // shared by the page and the route would still show. One way is 1280 pixels, the round trip
    // 2560, and 2560 / 64 is 40.
    const std::string turns =
        std::to_string(route->CalcProgress() / 64) + "/" + std::to_string(route->CalcLength() / 64);
    EXPECT_EQ(turns, "0/40") << "a fresh freighter on a 20-tile route";
    const char* expected[] = {"#1", "N/A", "Star0", "Star1", "0/40", "7 bc"};
    for (int c = 0; c < S::kColumns; ++c)
        EXPECT_STREQ(screen_->QueryCell(0, c), expected[c]) << "column " << c;
    // The other slots below the limit of three show only their rank, those above it nothing.
    EXPECT_STREQ(screen_->QueryCell(1, 0), "#2");
    EXPECT_STREQ(screen_->QueryCell(1, 2), "");
    EXPECT_STREQ(screen_->QueryCell(2, 0), "#3");
    EXPECT_STREQ(screen_->QueryCell(3, 0), "");
    EXPECT_EQ(Text(S::kKeyEmpireValue), "Rival");
    EXPECT_EQ(Text(S::kKeyTotalValue), "7 bc");
    // Established, upkeep and levy are N/A even for an active route; the value is not among these
    // seven lines but in the separate total.
    EXPECT_EQ(Text(S::kKeyStatsValues), "#1\nN/A\nStar0\nStar1\n0/40\nN/A\nN/A\n");
    EXPECT_EQ(Text(S::kKeyStatsTitles), "Rank\nEstablished\nOrigin\nDestination\nRound trip\nUpkeep\nLevy\n");
    EXPECT_EQ(Text(S::kFirstColumnTitle + 11 * 3), "Destination");
    EXPECT_EQ(screen_->IsControlShown(S::kFirstRowLight), 1);
    EXPECT_EQ(screen_->IsControlShown(S::kFirstRowLight + 1), 0);
}

TEST_F(DomesticTradeTest, ARouteWithoutAValueOrAnOwnerShowsNotAvailableAndUnclaimed) {
    // The route has a value of 5, yet the cell must read N/A because of the ship's destination of
    // 0, which shows that a stored value alone is not enough. Star 2 has no owner and supplies the
    // unclaimed case.
    Open(player_, 0, 0, 2, 0)->SetValue(5);
    map_.ships[0].destination = 0;
    screen_->Show();
    EXPECT_STREQ(screen_->QueryCell(0, 5), "N/A") << "the freighter has not set out";
    EXPECT_EQ(Text(S::kKeyEmpireValue), "Unclaimed");
    EXPECT_STREQ(screen_->QueryCell(0, 3), "Star2");
}

TEST_F(DomesticTradeTest, KillRouteEndsTheSelectedRouteAndDestroysItsFreighterAtOnce) {
    Open(player_, 0, 0, 1, 0)->SetValue(7);
    Open(player_, 1, 0, 2, 1)->SetValue(3);
    // Both ships are under way, so both rows have a value and the total can tell which one is
    // selected.
    map_.ships[0].destination = map_.ships[1].destination = 1;
    screen_->Show();
    // Selecting returns 0 although it changes the page, whereas the button press below returns 1.
    EXPECT_EQ(PressRow(1), 0u);
    EXPECT_EQ(screen_->QuerySelectedRoute(), 1);
    EXPECT_EQ(Text(S::kKeyTotalValue), "3 bc");
    EXPECT_EQ(screen_->IsControlShown(S::kFirstRowLight + 1), 1);
    EXPECT_EQ(screen_->IsControlShown(S::kFirstRowLight), 0);
    EXPECT_EQ(Activate(S::kKeyKillRoute), 1u);
    EXPECT_EQ(map_.ships[1].destroyed, 1);
    EXPECT_EQ(map_.ships[0].destroyed, 0) << "only the selected route";
    EXPECT_FALSE(player_->QueryTradeRoute(1)->IsActive());
    EXPECT_TRUE(player_->QueryTradeRoute(0)->IsActive());
    // Slot 1 is still within the limit of three, so its rank remains while the route's own cells
    // are cleared.
    EXPECT_STREQ(screen_->QueryCell(1, 0), "#2");
    EXPECT_STREQ(screen_->QueryCell(1, 2), "") << "the row is empty again";
    EXPECT_EQ(player_->CountTradeRoutes(), 1);
}

TEST_F(DomesticTradeTest, TheMiniMapShowsThePlayersRoutesOrAllThatTouchThePlayersStars) {
    Open(player_, 0, 0, 1, 0);
    Open(player_, 1, 0, 2, 1);
    Open(rival_, 0, 1, 0, 2); // ends at the player's star
    Open(rival_, 1, 3, 4, 3); // far from the player
    Open(third_, 0, 4, 0, 4); // ends at the player's star
    screen_->Show();
    TradeMiniMap* map = screen_->QueryMiniMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, QueryTradeMiniMap());
    auto routes = map->CollectRoutes(screen_->QuerySelectedRoute());
    // Before the switch only the player's two routes are collected, in slot order.
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].colour, 0xFFFFFFu) << "the selected route in white";
    EXPECT_EQ(routes[1].colour, player_->QueryColour(1));
    EXPECT_EQ(Activate(S::kKeyShowAll), 1u);
    EXPECT_EQ(map->QueryShowAll(), 1);
    routes = map->CollectRoutes(screen_->QuerySelectedRoute());
    // Four of the five open routes: the rival's second one runs between stars 3 and 4 and is left
    // out. The player's routes stay in front, so indexes 0 and 1 keep their meaning.
    ASSERT_EQ(routes.size(), 4u);
    EXPECT_EQ(routes[2].civilization, 1);
    EXPECT_EQ(routes[2].slot, 0);
    EXPECT_EQ(routes[2].colour, rival_->QueryColour(1));
    EXPECT_EQ(routes[3].civilization, 2);
    // Changing the selection must leave the show-all choice alone and only move the white colour
    // from the first route to the second.
    PressRow(1);
    routes = map->CollectRoutes(screen_->QuerySelectedRoute());
    EXPECT_EQ(routes[1].colour, 0xFFFFFFu);
    EXPECT_EQ(routes[0].colour, player_->QueryColour(1));
    EXPECT_EQ(Activate(S::kKeyShowAll), 1u);
    EXPECT_EQ(map->QueryShowAll(), 0);
}

TEST(TradeMiniMapMarkers, TheMarkerSizeFollowsTheSectorsShownAcross) {
    // Pairs of sectors across and expected size. The size shrinks as more sectors are shown, and 6
    // gives 0, so a count between two listed ones is not rounded to a neighbour.
    const int32_t sizes[][2] = {{4, 5}, {5, 5}, {8, 3}, {12, 3}, {16, 1}, {24, 1}, {6, 0}, {0, 0}};
    for (const auto& s : sizes)
        EXPECT_EQ(TradeMiniMap::MarkerSize(s[0]), s[1]) << s[0];
}

} // namespace
