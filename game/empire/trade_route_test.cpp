/*
 * Checks the trade route against a fake map: length and progress, clearing with its nudge,
 * launching in peace and war, cancelling, handing over, resuming, and the save record. Each test
 * builds its own fixture, drives the route through its public methods and reads the effects from
 * the route and from the fake ship's fields.
 */
#include "game/empire/trade_route.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"

using testing_support::TestGalaxy;
using testing_support::TradeMapLinks;

namespace {

// The stars lie 300 pixels apart on one axis, which gives the length of 600 used below. Home
// belongs to civilization 1, the partner to civilization 2.
struct RouteFixture {
    RouteFixture() {
        home = map.PlaceStar(0, 1000, 1000, 1);
        partner = map.PlaceStar(1, 1300, 1000, 2);
        freighter = map.PlaceShip(0, home, 1);
        galaxy->CreatePlainCivilization("One", 1, nullptr);
        galaxy->CreatePlainCivilization("Two", 2, nullptr);
        galaxy->SetStar(0, home);
        galaxy->SetStar(1, partner);
    }

    TestGalaxy galaxy;
    TradeMapLinks map;
    classStar* home = nullptr;
    classStar* partner = nullptr;
    classStarship* freighter = nullptr;
    // Declared last and so destroyed first, while the galaxy and map still stand for the calls its
    // destructor makes through the map links.
    classTradeRoute route;
};

TEST(TradeRoute, LengthAndProgressFollowTheFreighter) {
    RouteFixture f;
    EXPECT_EQ(f.route.Start(f.freighter, f.home), -1); // no partner yet
    EXPECT_FALSE(f.route.IsActive());
    f.route.SetPartnerStar(f.partner);
    EXPECT_TRUE(f.route.IsActive());
    EXPECT_EQ(f.route.CalcLength(), 600);
    EXPECT_EQ(f.route.CalcProgress(), 0); // no target star
    auto& ship = TradeMapLinks::Of(f.freighter);
    // Heading out, 100 pixels short of the partner: 600 / 2 - 100 = 200. Heading home from 1100,
    // again 100 pixels short: 600 - 100 = 500.
    ship.target = f.partner;
    ship.position = Vector3{1200, 1000, 0};
    EXPECT_EQ(f.route.CalcProgress(), 200);
    ship.target = f.home;
    ship.position = Vector3{1100, 1000, 0};
    EXPECT_EQ(f.route.CalcProgress(), 500);
    // A target that is neither end counts nothing but keeps the distance.
    ship.target = f.map.PlaceStar(2, 1100, 1400, -1);
    EXPECT_EQ(f.route.CalcProgress(), 0);
    EXPECT_EQ(f.route.QueryProgress(), 400);
}

TEST(TradeRoute, ClearingNudgesAFreighterOffAnEndStar) {
    RouteFixture f;
    f.route.Start(f.freighter, f.home);
    f.route.SetPartnerStar(f.partner);
    f.route.SetValue(12);
    auto& ship = TradeMapLinks::Of(f.freighter);
    ship.route = 3;
    ship.destination = 1;
    // The ship still stands on the home star, at distance 0, so it is placed relative to (1000,
    // 1000).
    f.route.Clear();
    const Vector3& step = QueryDirectionVector(0);
    EXPECT_FLOAT_EQ(ship.position.x, 1000 + 64 * step.x);
    EXPECT_FLOAT_EQ(ship.position.y, 1000 + 64 * step.y);
    EXPECT_EQ(ship.route, -1);
    EXPECT_EQ(ship.destination, 0);
    EXPECT_EQ(f.route.QueryHomeStar(), nullptr);
    EXPECT_EQ(f.route.QueryFreighter(), nullptr);
    EXPECT_EQ(f.route.QueryValue(), 0);

    // Half-way between the ends the freighter stays where it is.
    f.route.Start(f.freighter, f.home);
    f.route.SetPartnerStar(f.partner);
    // 150 pixels from either star, beyond the nudge distance of 64.
    ship.position = Vector3{1150, 1000, 0};
    f.route.Clear();
    EXPECT_FLOAT_EQ(ship.position.x, 1150);
}

TEST(TradeRoute, LaunchHeadsForThePartnerOnlyAtPeace) {
    RouteFixture f;
    EXPECT_EQ(f.route.LaunchFreighter(), 0); // nothing to launch
    f.route.Start(f.freighter, f.home);
    f.route.SetPartnerStar(f.partner);
    auto& ship = TradeMapLinks::Of(f.freighter);
    ship.position = Vector3{5, 5, 0};
    EXPECT_EQ(f.route.LaunchFreighter(), 1);
    EXPECT_EQ(ship.parked, 1);
    EXPECT_EQ(ship.target, f.partner);
    EXPECT_EQ(f.route.QueryCurrentEnd(), f.partner);

    f.galaxy->FindCivilization(1)->DeclareWar(2);
    // Current end, target and parked flag are reset, so the checks below see only what the second
    // launch does: at war it parks and sets no course.
    f.route.SetCurrentEnd(nullptr);
    ship.target = nullptr;
    ship.parked = 0;
    EXPECT_EQ(f.route.LaunchFreighter(), 1);
    EXPECT_EQ(ship.parked, 1);
    EXPECT_EQ(ship.target, nullptr);
    EXPECT_EQ(f.route.QueryCurrentEnd(), nullptr);

    // Without a living empire at home nothing moves.
    TradeMapLinks::Of(f.home).owner = 9;
    ship.parked = 0;
    // No civilization 9 exists, so the launch stops before parking.
    EXPECT_EQ(f.route.LaunchFreighter(), 0);
    EXPECT_EQ(ship.parked, 0);
}

TEST(TradeRoute, CancelDestroysTakeOverHandsOverResumeGoesOn) {
    RouteFixture f;
    f.route.Start(f.freighter, f.home);
    f.route.SetPartnerStar(f.partner);
    f.route.SetCurrentEnd(f.partner);
    f.route.SetValue(7);
    classTradeRoute taken;
    taken.TakeOver(f.route, 2, 4);
    auto& ship = TradeMapLinks::Of(f.freighter);
    EXPECT_EQ(taken.QueryHomeStar(), f.home);
    EXPECT_EQ(taken.QueryPartnerStar(), f.partner);
    EXPECT_EQ(taken.QueryValue(), 7);
    // The old route never recalculated its length after the partner was set; this value comes from
    // the CalcLength inside TakeOver.
    EXPECT_EQ(taken.QueryLength(), 600);
    EXPECT_EQ(ship.owner, 2);
    EXPECT_EQ(ship.route, 4);
    EXPECT_EQ(f.route.QueryHomeStar(), nullptr);
    EXPECT_EQ(f.route.QueryFreighter(), nullptr);

    // Works because TakeOver carried the current end over as well.
    EXPECT_EQ(taken.Resume(), 1);
    EXPECT_EQ(ship.target, f.partner);
    taken.SetCurrentEnd(nullptr);
    EXPECT_EQ(taken.Resume(), 0);
    EXPECT_EQ(taken.QueryHomeStar(), nullptr);
    ASSERT_EQ(f.map.returned.size(), 1u);
    EXPECT_EQ(f.map.returned[0], f.freighter);

    // The same ship can serve again, since the other route let go of it when it was cleared.
    f.route.Start(f.freighter, f.home);
    f.route.Cancel();
    EXPECT_EQ(ship.destroyed, 1);
    EXPECT_EQ(ship.route, -1);
    EXPECT_EQ(f.route.QueryFreighter(), nullptr);
}

TEST(TradeRoute, RecordsKeepTheirSlotAndRefuseForeignStars) {
    RouteFixture f;
    f.route.Start(f.freighter, f.home);
    f.route.SetPartnerStar(f.partner);
    f.route.SetValue(33);
    // The filler makes the zero at byte 20, the first of the ship part, proof that ToRecord wrote
    // there.
    std::vector<uint8_t> record(classTradeRoute::kRecordSize, 0xAB);
    ASSERT_EQ(f.route.ToRecord(record.data(), uint32_t(record.size()), 3), 1);
    RecordReader in(record.data(), record.size());
    EXPECT_EQ(in.GetInt32(), 1); // home: slot 0 + 1
    EXPECT_EQ(in.GetInt32(), 2);
    EXPECT_EQ(in.GetInt32(), 100); // the freighter's serial
    EXPECT_EQ(in.GetInt32(), 33);
    EXPECT_EQ(in.GetInt32(), 3);
    EXPECT_EQ(record[20], 0); // no ship record written by the fake: zeros
    EXPECT_EQ(classTradeRoute::QueryRecordSlot(record.data(), uint32_t(record.size())), 3);

    classTradeRoute loaded;
    ASSERT_EQ(loaded.FromRecord(record.data(), uint32_t(record.size()), 22), 1);
    EXPECT_EQ(loaded.QueryHomeStar(), f.home);
    EXPECT_EQ(loaded.QueryPartnerStar(), f.partner);
    EXPECT_EQ(loaded.QueryValue(), 33);
    EXPECT_EQ(loaded.QueryLength(), 600);
    EXPECT_EQ(loaded.QueryFreighter(), nullptr); // on the map: the ships file binds it

    // A valid of 1 marks a record that loads, 0 one that FromRecord refuses, and -1 a slot number
    // that QueryRecordSlot rejects, in which case loading is not tried.
    struct Case {
        int32_t home, partner, slot;
        int valid;
    };
    // Star indices are slot + 1. Home 3 names slot 2, which the fixture leaves empty; partner -1
    // means none and loads, while 0 is no valid index. Slots 9 and 10 lie on either side of the
    // upper limit.
    const Case cases[] = {
        {1, -1, 0, 1},   {1, 2, 9, 1}, {0, 2, 0, 0},    {-1, 2, 0, 0},  {3, 2, 0, 0},
        {1001, 2, 0, 0}, {1, 0, 0, 0}, {1, 5000, 0, 0}, {1, 2, 10, -1}, {1, 2, -1, -1},
    };
    for (const Case& c : cases) {
        // Only the first 20 bytes are rewritten. The serial of -1 keeps FromRecord from restoring
        // a freighter out of the rest.
        RecordWriter out(record.data(), record.size());
        out.PutInt32(c.home);
        out.PutInt32(c.partner);
        out.PutInt32(-1);
        out.PutInt32(5);
        out.PutInt32(c.slot);
        const int32_t slot = classTradeRoute::QueryRecordSlot(record.data(), uint32_t(record.size()));
        if (c.valid < 0) {
            EXPECT_EQ(slot, -1) << c.slot;
            continue;
        }
        EXPECT_EQ(slot, c.slot);
        classTradeRoute target;
        EXPECT_EQ(target.FromRecord(record.data(), uint32_t(record.size()), 22), c.valid) << c.home << " " << c.partner;
        EXPECT_EQ(target.QueryValue(), c.valid ? 5 : 0);
    }
    classTradeRoute target;
    EXPECT_EQ(target.FromRecord(record.data(), 100, 22), 0);
    // One byte short of the five 32-bit fields.
    EXPECT_EQ(classTradeRoute::QueryRecordSlot(record.data(), 19), -1);
}

} // namespace
