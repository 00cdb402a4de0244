/*
 * Drives a ShipList over a generated galaxy and checks its rows, totals, sorting, order icons and
 * waypoints against the ships on the map. The fixture builds the list on top of the new game and
 * keeps it in list_; the tests then change ships directly and call Refresh or UpdateShip, or a
 * single row's Refresh, before looking at the rows. Ship and row are tied by the ship's serial,
 * which is the row's key in the list box. Window types, screen hooks and star view links are
 * shared by the whole process, so the tests that rely on them take them out again in their last
 * steps.
 */
#include "game/screens/planet/ship_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "game/ai/game_model_links.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_spawn.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/planet/screen_star_view_links.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// The ship list on the data set's layouts, over a generated galaxy of a new game.
class ShipListTest : public new_game_test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so without this check
        // the list would be built on a half-made game.
        if (HasFatalFailure())
            return;
        list_ = std::make_unique<ShipList>(&root_, nullptr, &QueryFontManager());
        // The galaxy has to exist by now, because showing the list is what first fills its rows.
        root_.Show();
        list_->Show();
    }
    void TearDown() override {
        // The list is a child window of root_ and reads the galaxy, so it has to go while the base
        // fixture still holds both.
        list_.reset();
        NewGameTest::TearDown();
    }
    // Counts the expected rows without asking the list, by walking the map's chain of ships. A
    // ship that is destroyed or has no hit points left may still be on the chain, so both are
    // skipped.
    int32_t PlayerShips() const {
        int32_t n = 0;
        for (classStarship* ship = QueryGalaxyMap().QueryGameMap()->QueryFirstShip(); ship; ship = ship->QueryNext())
            if (ship->QueryOwner() == 0 && !ship->IsDestroyed() && ship->QueryHitPoints() > 0)
                ++n;
        return n;
    }

    // Takes the first colony slot that player 0 owns. The slot number also serves as the planet's
    // index, and the planet names its star. Null when the player has no colony.
    classStar* HomeStar() const {
        for (int32_t slot = 0; slot < kMaxColonies; ++slot)
            if (const classColony* colony = galaxy_->QueryColony(slot); colony && colony->QueryOwner() == 0)
                return galaxy_->QueryStar(galaxy_->QueryPlanet(slot)->QueryStarIndex());
        return nullptr;
    }
    // EnterOrbit answers 0 for success. A failed creation, a missing home star and a refused orbit
    // all come back as null, so callers assert the result before using it.
    classStarship* ShipInOrbit(const char* type) {
        classStarship* ship = CreateShipOfType(*galaxy_, type, 0);
        classStar* star = HomeStar();
        return ship && star && star->EnterOrbit(ship) == 0 ? ship : nullptr;
    }
    // Null when the ship has no row, since the cast of a null entry is null. A ship made by a test
    // has no row until the list is refreshed or told of it.
    ShipListEntry* RowOf(const classStarship* ship) const {
        return dynamic_cast<ShipListEntry*>(list_->QueryList()->FindEntry(uint32_t(ship->QuerySerial())));
    }
    // The rows by list box index, which is their current sorted order. The vector is a snapshot
    // and has to be taken again after a sort or refresh.
    std::vector<ShipListEntry*> Rows() const {
        std::vector<ShipListEntry*> rows;
        for (uint16_t i = 0; i < list_->QueryList()->QueryEntryCount(); ++i)
            rows.push_back(dynamic_cast<ShipListEntry*>(list_->QueryList()->QueryEntry(i)));
        return rows;
    }

    std::unique_ptr<ShipList> list_;
};

TEST_F(ShipListTest, ANewGameListsThePlayersShipsWithTheirFiguresAndTotals) {
    EXPECT_EQ(list_->QueryWidth(), 254);
    ASSERT_NE(list_->QueryList(), nullptr);
    ASSERT_GE(PlayerShips(), 1);
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), PlayerShips());
    EXPECT_EQ(std::string(list_->QueryTotal(ShipList::kKeyShips)), std::to_string(PlayerShips()));
    auto* row = dynamic_cast<ShipListEntry*>(list_->QueryList()->QueryEntry(0));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->QueryText(ShipListEntry::kKeyName), row->QueryShip()->QueryName());
    // The list starts on key 0, the name, before any step has been made.
    EXPECT_STREQ(list_->QuerySortTitle(), "Name");
}

TEST_F(ShipListTest, TheSortKeyWrapsAndTheDirectionTwiceRestoresTheOrderAndALostShipLeaves) {
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(CreateShipOfType(*galaxy_, "ColonyShip", 0), nullptr);
    list_->Refresh();
    ASSERT_EQ(list_->QueryList()->QueryEntryCount(), PlayerShips());
    // From key 0 a step back gives (0 + 19) % 20 = 19. The two steps forward then go from 19 to 0
    // and on to 1.
    list_->StepSortKey(-1);
    EXPECT_EQ(list_->QuerySortKey(), 19);
    EXPECT_STREQ(list_->QuerySortTitle(), "Starbases");
    list_->StepSortKey(1);
    list_->StepSortKey(1);
    EXPECT_EQ(list_->QuerySortKey(), 1);
    // Whole vectors of serials are compared, so rows that tie on key 1 have to come back to their
    // places too, not just the rows with different values.
    const std::vector<int32_t> before = list_->QueryOrder();
    list_->ToggleDirection();
    list_->ToggleDirection();
    EXPECT_EQ(list_->QueryOrder(), before);
    auto* row = dynamic_cast<ShipListEntry*>(list_->QueryList()->QueryEntry(0));
    ASSERT_NE(row, nullptr);
    // Serial and count are read before the ship is destroyed, as neither the ship nor its row may
    // be used after the refresh.
    const int32_t serial = row->QuerySerial();
    const int32_t count = list_->QueryList()->QueryEntryCount();
    QueryStarShipLinks().Destroy(row->QueryShip());
    list_->Refresh();
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), count - 1);
    EXPECT_EQ(list_->QueryList()->FindEntry(uint32_t(serial)), nullptr);
}

TEST_F(ShipListTest, EachSortKeyOrdersTheRowsBothWaysAndTiesKeepTheirOrder) {
    // Two ships alike but for their names, one of another type, in orbit and out of it.
    classStarship* a = ShipInOrbit("ColonyShip");
    classStarship* b = CreateShipOfType(*galaxy_, "ColonyShip", 0);
    classStarship* c = ShipInOrbit("Scout");
    ASSERT_TRUE(a && b && c);
    a->SetName("Able");
    b->SetName("Baker");
    c->SetName("Charlie");
    c->SetGuard(1);
    list_->Refresh();
    for (int32_t key = 0; key < ShipList::kSortKeys; ++key) {
        // Each step moves the key by one and wraps after the last, so the loop reaches the wanted
        // key from wherever the previous pass stopped.
        while (list_->QuerySortKey() != key)
            list_->StepSortKey(1);
        for (int ascending : {0, 1}) {
            if (list_->QueryAscending() != ascending)
                list_->ToggleDirection();
            const std::vector<ShipListEntry*> rows = Rows();
            for (size_t i = 1; i < rows.size(); ++i) {
                // For rows whose ships exist Compare ignores the direction, so the expected sign
                // turns with it: neighbours give 0 or less ascending and 0 or more descending.
                const int order = list_->Compare(rows[i - 1], rows[i]);
                EXPECT_TRUE(ascending ? order <= 0 : order >= 0) << "key " << key << " ascending " << ascending;
            }
        }
    }
    // Ties keep the order the rows had: by name ascending, then by cost, the two colony ships
    // (equal cost) stay Able before Baker, both ways.
    auto position = [&](const classStarship* ship) {
        // The ship's index in the list, where a smaller number is higher up. A ship without a row
        // would give the size of the list.
        const std::vector<int32_t> order = list_->QueryOrder();
        return std::find(order.begin(), order.end(), ship->QuerySerial()) - order.begin();
    };
    for (int ascending : {1, 0}) {
        // Each pass goes back to names ascending first, so that Able stands above Baker before the
        // cost key is tried.
        while (list_->QuerySortKey() != 0)
            list_->StepSortKey(1);
        if (list_->QueryAscending() != 1)
            list_->ToggleDirection();
        ASSERT_LT(position(a), position(b));
        while (list_->QuerySortKey() != 10)
            list_->StepSortKey(1);
        // The toggle sorts again on the same key. The pair compares as 0, which stays 0 when
        // negated for descending, so a toggle that merely reversed the finished list would fail
        // here.
        if (list_->QueryAscending() != ascending)
            list_->ToggleDirection();
        EXPECT_LT(position(a), position(b)) << "ascending " << ascending;
    }
    // Descending: the ships in orbit before the one in space, and ordinary ships before starbases
    // (none here has a starbase, so all compare equal).
    while (list_->QuerySortKey() != 13)
        list_->StepSortKey(1);
    if (list_->QueryAscending() != 0)
        list_->ToggleDirection();
    EXPECT_LT(position(a), position(b));
    EXPECT_LT(position(c), position(b));
    EXPECT_EQ(RowOf(a)->SortValue(19), RowOf(b)->SortValue(19));
    EXPECT_EQ(RowOf(a)->SortValue(19), 2);
    // Directive: guard 4 over orbit 1 over none 0.
    EXPECT_EQ(RowOf(c)->SortValue(12), 4);
    EXPECT_EQ(RowOf(a)->SortValue(12), 1);
    EXPECT_EQ(RowOf(b)->SortValue(12), 0);
}

TEST_F(ShipListTest, TheOrderIconShowsAutoPilotOverGuardOverSentryOverOrbit) {
    classStarship* ship = ShipInOrbit("Scout");
    ASSERT_NE(ship, nullptr);
    list_->Refresh();
    // The ship stays in orbit through all four cases, each dropping the strongest order left, so
    // the orbit icon can appear only when the three flags are clear.
    const struct {
        int autoPilot, guard, sentry;
        const char* icon;
    } cases[] = {{1, 1, 1, "Auto01"}, {0, 1, 1, "Guard01"}, {0, 0, 1, "Sentry01"}, {0, 0, 0, "Orbit01"}};
    for (const auto& c : cases) {
        ship->SetAutoPilot(c.autoPilot);
        ship->SetGuard(c.guard);
        ship->SetSentry(c.sentry);
        RowOf(ship)->Refresh();
        EXPECT_STREQ(RowOf(ship)->QueryOrderIcon(), c.icon);
        MWin* icon = RowOf(ship)->QueryControl(ShipListEntry::kKeyOrder);
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->QueryHidden()) << c.icon;
    }
    // Orbit was the last reason for an icon. With it gone the name is empty and the control has to
    // be hidden rather than keep the previous model.
    ASSERT_EQ(HomeStar()->LeaveOrbit(ship), 0);
    RowOf(ship)->Refresh();
    EXPECT_STREQ(RowOf(ship)->QueryOrderIcon(), "");
    EXPECT_TRUE(RowOf(ship)->QueryControl(ShipListEntry::kKeyOrder)->QueryHidden());
    // The statistics line: level, attack / defence / hit points, sector.
    char line[128];
    // Figures are padded to three places and sectors to two digits: level 1, figures 5, 3 and 10
    // in sector 4,7 give "Lv 1   5/  3/ 10 Sector 04,07". The casts to long match %ld whatever
    // type the getters return.
    std::snprintf(line, sizeof line, "Lv %ld %3ld/%3ld/%3ld Sector %02ld,%02ld", long(ship->QueryExperienceLevel()),
                  long(ship->QueryAttack()), long(ship->QueryDefense()), long(ship->QueryHitPoints()),
                  long(ship->QuerySectorX()), long(ship->QuerySectorY()));
    EXPECT_STREQ(RowOf(ship)->QueryText(ShipListEntry::kKeyStats), line);
}

TEST_F(ShipListTest, AShipDestroyedBetweenTurnsLeavesItsRowAtOnceThroughTheScreensLinks) {
    // These links carry the ship's own Destroy to the list; the test makes no refresh after it.
    RegisterScreenStarViewLinks();
    classStarship* ship = CreateShipOfType(*galaxy_, "Scout", 0);
    ASSERT_NE(ship, nullptr);
    // The ship's arrival on the map makes its row without a refresh of the list.
    list_->UpdateShip(ship, 1);
    ShipListEntry* row = RowOf(ship);
    ASSERT_NE(row, nullptr);
    // Id, serial and count are copied now, because Destroy takes the row away and the pointer must
    // not be used afterwards.
    const uint16_t id = row->QueryID();
    const int32_t serial = ship->QuerySerial();
    const int32_t count = list_->QueryList()->QueryEntryCount();
    ship->Destroy(0);
    EXPECT_EQ(list_->QueryList()->FindEntry(uint32_t(serial)), nullptr);
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), count - 1);
    // A click on the gone row that was still on its way finds nothing to act on.
    EXPECT_EQ(list_->SendMessage(MakeMessage(kEventListRowChosen, id), uint32_t(serial), 0), 0u);
    // The next row is not given the gone row's id.
    classStarship* next = CreateShipOfType(*galaxy_, "Scout", 0);
    ASSERT_NE(next, nullptr);
    list_->UpdateShip(next, 1);
    ASSERT_NE(RowOf(next), nullptr);
    for (ShipListEntry* other : Rows())
        EXPECT_NE(other->QueryID(), id);
    UnregisterScreenStarViewLinks();
}

TEST_F(ShipListTest, AWaypointFromARowTakesTheShipOutOfOrbitAndIsFollowedOnceCommitted) {
    RegisterShipListType();
    ASSERT_NE(QueryGameScreenOpeners().commitShipListWaypoints, nullptr);
    classStarship* ship = ShipInOrbit("Scout");
    ASSERT_NE(ship, nullptr);
    list_->Refresh();
    // Two squares from the star, towards the middle of the map.
    const int32_t middle = galaxy_->QuerySectorsPerSide() * 768 / 2;
    const int32_t sx = int32_t(HomeStar()->QueryPosition().x), y = int32_t(HomeStar()->QueryPosition().y);
    const int32_t x = sx < middle ? sx + 128 : sx - 128;
    EXPECT_EQ(list_->QueryWaypointPending(), 0);
    ASSERT_EQ(list_->PlaceWaypointAt(RowOf(ship), x, y), 1);
    EXPECT_FALSE(ship->IsInOrbit());
    EXPECT_TRUE(ship->HasDestination());
    EXPECT_EQ(list_->QueryWaypointPending(), 1);
    EXPECT_EQ(list_->QueryPendingWaypoints(), std::vector<int32_t>{ship->QuerySerial()});
    // Placing the waypoint only sets the destination and notes the serial. The ship does not start
    // to follow it until the commit below.
    EXPECT_EQ(ship->QueryAutoPilot(), 0);
    QueryGameScreenOpeners().commitShipListWaypoints();
    EXPECT_EQ(ship->QueryAutoPilot(), 1);
    EXPECT_EQ(list_->QueryWaypointPending(), 0);
    EXPECT_TRUE(list_->QueryPendingWaypoints().empty());
    // Cancelling the orders drops the destination.
    list_->CancelOrders(RowOf(ship));
    EXPECT_FALSE(ship->HasDestination());
    ProvideGameWindowType(kTypeShipList, nullptr);
    QueryGameScreenOpeners().commitShipListWaypoints = nullptr;
}

// A row's Go is the player's pick of a destination by the view: the ship's locator marker comes up
// where the sector map is looking, which the player moved near the home star, and not at the
// galaxy's top-left corner; moving the view and pressing Go again moves the marker there.
TEST_F(ShipListTest, GoPutsTheShipsMarkerWhereTheMapIsLookingAndFollowsTheView) {
    RegisterShipListType();
    // The map makes itself the one QuerySectorMap returns, which the row's button needs to find
    // the view. As a local it is destroyed before TearDown, while root_ still exists.
    SectorMap map(&root_, nullptr, nullptr, QueryUISpriteManager());
    ASSERT_EQ(QuerySectorMap(), &map);
    ASSERT_NE(map.SyncMapList(), nullptr);
    classStarship* ship = ShipInOrbit("Scout");
    ASSERT_NE(ship, nullptr);
    list_->Refresh();
    ShipListEntry* row = RowOf(ship);
    ASSERT_NE(row, nullptr);
    MWin* go = row->QueryControl(ShipListEntry::kKeyWaypoint);
    ASSERT_NE(go, nullptr);
    const int32_t middle = galaxy_->QuerySectorsPerSide() * 768 / 2;
    const int32_t sx = int32_t(HomeStar()->QueryPosition().x), sy = int32_t(HomeStar()->QueryPosition().y);
    const int32_t step = sx < middle ? 128 : -128;
    // The offsets are 128 * 2 / 2 = 128 and 128 * 3 / 2 = 192 units, negative when the star lies
    // right of the middle. The second pass starts with the ship already out of orbit and on its
    // way, so it checks that an existing marker moves.
    for (int32_t squares : {2, 3}) {
        SCOPED_TRACE(squares);
        const int32_t x = sx + step * squares / 2, y = sy;
        map.ScrollTo(x, y);
        // Confirms that the view was not held back at an edge, since the marker is compared with x
        // and y below.
        ASSERT_EQ(map.QueryViewX(), x);
        ASSERT_EQ(map.QueryViewY(), y);
        // An activation carrying the button's id stands for a press, so the test goes through the
        // row's message handling and not straight to PlaceWaypoint.
        row->SendMessage(MakeMessage(kEventActivated, go->QueryID()), 0, 0);
        EXPECT_FALSE(ship->IsInOrbit());
        ASSERT_TRUE(ship->HasDestination());
        const OVObject* marker = ship->QueryDestinationMarker();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->IsActive());
        EXPECT_EQ(int32_t(marker->QueryPosition().x), x);
        EXPECT_EQ(int32_t(marker->QueryPosition().y), y);
        // After the second press the serial must still be there just once.
        EXPECT_EQ(list_->QueryPendingWaypoints(), std::vector<int32_t>{ship->QuerySerial()});
    }
    QueryGameScreenOpeners().commitShipListWaypoints();
    EXPECT_EQ(ship->QueryAutoPilot(), 1);
    ProvideGameWindowType(kTypeShipList, nullptr);
    QueryGameScreenOpeners().commitShipListWaypoints = nullptr;
}

TEST_F(ShipListTest, TheGameScreensFieldSetMakesTheListThroughItsType) {
    RegisterShipListType();
    EXPECT_NE(QueryGameWindowType(kTypeShipList), nullptr);
    // The fixture made its list directly, without the type, and that list is the one the global
    // query has to return.
    EXPECT_EQ(QueryShipList(), list_.get());
    ProvideGameWindowType(kTypeShipList, nullptr);
}

} // namespace
