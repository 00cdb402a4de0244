#include <gtest/gtest.h>

#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"
#include "game/empire/trade_route.h"

using testing_support::TestGalaxy;
using testing_support::TradeMapLinks;

namespace {

// Empire indexes are fixed: player 0, rival 1, third 2. Star owners in the tests use the same
// numbers, and index 0 is the one that gets route messages.
struct TradeFixture {
    TradeFixture() {
        galaxy->SetGalaxySize(5);
        // With no ability or law at work this gives three route slots per empire, which the slot
        // test counts on.
        galaxy->SetTradeRouteAllowance(3);
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        third = galaxy->CreatePlainCivilization("Third", 2, nullptr);
        // Drops whatever the setup queued, so a test that counts messages sees only its own.
        QueryEventMessages().Drain();
    }
    ~TradeFixture() { QueryEventMessages().Drain(); }

    // An established route in `slot` of `owner` from star `from` to star `to`, its freighter
    // (ship `ship`) on its way to the partner.
    classTradeRoute* Open(classCivilization* owner, int32_t slot, int from, int to, int ship) {
        classTradeRoute* route = owner->QueryTradeRoute(slot);
        route->Start(map.PlaceShip(ship, map.Star(from), owner->QueryIndex()), map.Star(from));
        // Sets the ends directly instead of calling RouteArrival: no message is posted, no ship is
        // replaced and no value is calculated. A test that needs a value sets it or has it
        // computed.
        route->SetPartnerStar(map.Star(to));
        route->SetCurrentEnd(map.Star(to));
        route->CalcLength();
        map.Head(map.Ship(ship), map.Star(to));
        return route;
    }

    // Declared before the map and the empire pointers, so the galaxy is built first and destroyed
    // last.
    TestGalaxy galaxy;
    TradeMapLinks map;
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
    classCivilization* third = nullptr;
};

TEST(Trade, RouteLimitByBaseAbilityLawAndSwitch) {
    struct Case {
        int32_t base, ability, capParameter, alignment, enabled, limit;
    };
    // The limit is base plus ability, at most 10: 9 + 4 gives 10, 1 + 2 gives 3. A negative
    // ability takes nothing away, so 3 with -2 stays 3. The law's cap of 2 binds at alignment 32
    // but not at 33, and a cap of 20 does not lift the limit above 10. With trade switched off the
    // limit is 0 whatever the rest says.
    const Case cases[] = {
        {3, -2, -1, 50, 1, 3}, {9, 4, -1, 50, 1, 10}, {1, 2, -1, 50, 1, 3},  {3, 0, 2, 32, 1, 2},
        {3, 0, 2, 33, 1, 3},   {3, 0, 2, 0, 1, 2},    {9, 4, 20, 10, 1, 10}, {3, 5, -1, 50, 0, 0},
    };
    for (const Case& c : cases) {
        TradeFixture f;
        f.galaxy->SetTradeRouteAllowance(c.base);
        f.rival->SetBaseAbility(19, c.ability);
        f.rival->RecalcAbility(19);
        // A cap of -1 means the law stays out of force for that case.
        if (c.capParameter >= 0) {
            f.galaxy->QueryLaw(14)->inForce = 1;
            f.galaxy->QueryLaw(14)->parameter = c.capParameter;
        }
        f.rival->SetAlignment(c.alignment);
        f.rival->SetTradeEnabled(c.enabled);
        EXPECT_EQ(f.rival->QueryMaxTradeRoutes(), c.limit) << c.base << " " << c.ability << " " << c.alignment;
    }
}

// The route is left in its slot; only the switch changes. The lookups must then answer as if there
// were none, with null, 0 or -1.
TEST(Trade, TradeOffLeavesNoRoutesToSee) {
    TradeFixture f;
    f.map.PlaceStar(0, 0, 0, 1, 5000);
    f.map.PlaceStar(1, 640, 0, 2, 5000);
    // The value is needed for the count below, which leaves out routes without one.
    f.Open(f.rival, 0, 0, 1, 0)->SetValue(9);
    EXPECT_EQ(f.rival->CountTradeRoutes(), 1);
    EXPECT_EQ(f.rival->FindRouteAtStar(f.map.Star(1), nullptr), f.rival->QueryTradeRoute(0));
    f.rival->SetTradeEnabled(0);
    EXPECT_EQ(f.rival->CountTradeRoutes(), 0);
    EXPECT_EQ(f.rival->FindRouteAtStar(f.map.Star(1), nullptr), nullptr);
    EXPECT_EQ(f.rival->FindRouteOfFreighter(f.map.Ship(0)), nullptr);
    EXPECT_EQ(f.rival->FindFreeRouteSlot(), -1);
    EXPECT_EQ(f.rival->IsTradeRouteInSector(0, 0), 0);
    EXPECT_EQ(f.rival->CalcTradeIncome(), 0);
}

// Own routes bring their assist only (empty stars), so the income is known and the levy shows.
TEST(Trade, LevyTakesAPercentageButAtLeastOne) {
    struct Case {
        int32_t income, parameter, after;
    };
    // Ten percent of 1 and of 5 both cut to 0, so the minimum of 1 is taken: 1 becomes 0 and 5
    // becomes 4. Even a rate of 0 costs 1, turning 100 into 99. An income of 0 stays 0 and does
    // not go negative.
    const Case cases[] = {{1, 10, 0}, {0, 10, 0}, {100, 10, 90}, {5, 10, 4}, {250, 50, 125}, {100, 0, 99}};
    for (const Case& c : cases) {
        TradeFixture f;
        f.map.PlaceStar(0, 0, 0, 1);
        f.map.PlaceStar(1, 64, 0, 2);
        f.Open(f.rival, 0, 0, 1, 0);
        f.map.ships[0].assist = c.income;
        // The same sum is taken before and after the law comes into force in one fixture, so the
        // second call must start afresh and not add to the first.
        EXPECT_EQ(f.rival->CalcTradeIncome(), c.income);
        f.galaxy->QueryLaw(7)->inForce = 1;
        f.galaxy->QueryLaw(7)->parameter = c.parameter;
        EXPECT_EQ(f.rival->CalcTradeIncome(), c.after) << c.income << " " << c.parameter;
        EXPECT_EQ(f.rival->QueryTradeIncome(), c.after);
    }
}

// Stars 0 (home) and 1 (partner) lie on one row: the freighter's x is its progress.
TEST(Trade, RouteValueByProgressAbilityTreasuryAndAssist) {
    // The factor is not cut to a whole number before the ability applies: half of 7 is 3.5,
    // doubled 7, whereas doubling an already cut 3 would give 6. For the long trip 2.5 * 7 + 1 =
    // 18.5 is cut to 18, and 18^0.9, about 13.5, to 13.
    struct Case {
        float progress;
        int32_t ability, treasury, assist, value;
    };
    // 5 x 5 sectors and 10000 millions at the ends: trunc(12^0.375 x 3) = 7 before the factor.
    const Case cases[] = {
        {0, 0, 0, 0, 3},         // c = 1: half
        {300, 0, 0, 0, 7},       // c = 2.48: as it is
        {6000, 0, 0, 0, 18},     // c = 10.2: 2.5 v + 1
        {6000, 0, 20000, 0, 13}, // a rich owner: 18^0.9
        {0, 100, 0, 0, 7},       // ability 10 doubles
        {0, 0, 0, 5, 8},         // starbase assist on top
        {0, -300, 0, 0, 0},      // an ability below -100 takes it to 0
    };
    for (const Case& c : cases) {
        TradeFixture f;
        f.map.PlaceStar(0, 0, 0, 1, 5000);
        f.map.PlaceStar(1, 8000, 0, 2, 5000);
        f.Open(f.rival, 0, 0, 1, 0);
        // Moves the freighter along the row without touching the route, so its position alone
        // changes the factor.
        f.map.ships[0].position = Vector3{c.progress, 0, 0};
        f.map.ships[0].assist = c.assist;
        f.rival->SetBaseAbility(10, c.ability);
        f.rival->RecalcAbility(10);
        f.rival->SetTreasury(c.treasury);
        EXPECT_EQ(f.rival->CalcRouteValue(0), c.value) << c.progress << " " << c.ability;
        EXPECT_EQ(f.rival->QueryTradeRoute(0)->QueryValue(), c.value);
    }
    TradeFixture f;
    f.map.PlaceStar(0, 0, 0, 1, 5000);
    f.map.PlaceStar(1, 8000, 0, 2, 5000);
    // The stored 4 survives the CalcRouteValue call that returns 0: once the destination is set to
    // 1, QueryRouteValue reports 4 again.
    f.Open(f.rival, 0, 0, 1, 0)->SetValue(4);
    f.map.ships[0].destination = 0;
    EXPECT_EQ(f.rival->CalcRouteValue(0), 0);
    // Started at -1 so that the zeros below prove the call wrote to both.
    int32_t a = -1, b = -1;
    EXPECT_EQ(f.rival->QueryRouteValue(0, &a, &b), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    f.map.ships[0].destination = 1;
    EXPECT_EQ(f.rival->QueryRouteValue(0, &a, &b), 1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
}

TEST(Trade, PotentialGrowsWithLength) {
    struct Case {
        float distance;
        uint32_t potential;
    };
    // The potential grows far more slowly than the distance: from 100 to 2000, twenty times as
    // far, it only goes from 4 to 7. The 4 at distance 100 is also the starting value the arrival
    // test expects.
    const Case cases[] = {{10, 2}, {100, 4}, {2000, 7}};
    for (const Case& c : cases) {
        TradeFixture f;
        f.map.PlaceStar(0, 0, 0, 1, 5000);
        f.map.PlaceStar(1, c.distance, 0, 2, 5000);
        f.Open(f.rival, 0, 0, 1, 0);
        EXPECT_EQ(f.rival->QueryRoutePotential(0), c.potential) << c.distance;
    }
}

// A route pays both the empire that runs it and the empire whose star it ends at, so the rival
// earns 10 from its own route and 4 from the third empire's.
TEST(Trade, IncomeCountsForeignRoutesEndingHere) {
    TradeFixture f;
    f.map.PlaceStar(0, 0, 0, 1);
    f.map.PlaceStar(1, 640, 0, 2);
    f.map.PlaceStar(2, 0, 640, 2);
    f.map.PlaceStar(3, 640, 640, 0);
    f.Open(f.rival, 0, 0, 1, 0);
    f.map.ships[0].assist = 10;
    f.Open(f.third, 0, 2, 0, 1); // ends at a star of the rival
    f.map.ships[1].assist = 4;
    f.Open(f.third, 1, 2, 3, 2); // ends elsewhere
    f.map.ships[2].assist = 100;
    // Working out the rival's income also stores a value on the third empire's incoming route,
    // which the next line reads.
    EXPECT_EQ(f.rival->CalcTradeIncome(), 14);
    EXPECT_EQ(f.third->QueryTradeRoute(0)->QueryValue(), 4);
    // Trade with an empire counts both directions, 10 out and 4 in, while trade to it is the 10
    // alone.
    EXPECT_EQ(f.rival->QueryTradeWith(2), 14);
    EXPECT_EQ(f.rival->QueryTradeTo(2), 10);
    EXPECT_EQ(f.rival->QueryIncomingTrade(), 4);
    EXPECT_EQ(f.third->CountTradeRoutes(), 1); // the other route has no value yet
    // Values the third empire's second route, which ends at the player's star; that is why its
    // route count rises from 1 to 2.
    EXPECT_EQ(f.player->CalcTradeIncome(), 100);
    EXPECT_EQ(f.player->QueryIncomingTrade(), 100);
    EXPECT_EQ(f.third->CountTradeRoutes(), 2);
    // 14 of the galaxy's 14 (rival) + 104 (third) + 100 (player).
    EXPECT_EQ(f.rival->QueryTradeShare(), 14 * 100 / (14 + 104 + 100 + 1));
    // Only the 4 from the eliminated empire's route falls away. The rival's own route to star 1
    // still brings its 10, although that star belongs to the eliminated empire.
    f.third->SetEliminated(1);
    EXPECT_EQ(f.rival->CalcTradeIncome(), 10);
}

TEST(Trade, SlotsForTradeShipsAndBans) {
    TradeFixture f;
    classStar* home = f.map.PlaceStar(0, 0, 0, 1);
    classStar* partner = f.map.PlaceStar(1, 640, 0, 2);
    classStarship* ship = f.map.PlaceShip(0, home, 1);
    f.Open(f.rival, 0, 0, 1, 1);
    EXPECT_EQ(f.rival->FindFreeRouteSlot(), 1);
    // Slot 0 is taken by the opened route, so the ship gets slot 1. Its route starts at the star
    // where the ship stands.
    EXPECT_EQ(f.rival->AssignTradeRoute(ship, partner), 1);
    EXPECT_EQ(f.rival->QueryTradeRoute(1)->QueryHomeStar(), home);
    EXPECT_EQ(f.rival->FindRouteOfFreighter(ship), f.rival->QueryTradeRoute(1));
    int32_t end = -1;
    // `end` tells which end was found: 1 for the partner star, 0 for the home star.
    EXPECT_EQ(f.rival->FindRouteAtStar(partner, &end), f.rival->QueryTradeRoute(0));
    EXPECT_EQ(end, 1);
    // Two routes start at this star by now; the one in the lower slot is returned.
    EXPECT_EQ(f.rival->FindRouteAtStar(home, &end), f.rival->QueryTradeRoute(0));
    EXPECT_EQ(end, 0);
    // Fills the last of the three slots, so the next call finds none and returns -1.
    EXPECT_EQ(f.rival->StartFreeRouteSlot(f.map.PlaceShip(2, home, 1), home), 2);
    EXPECT_EQ(f.rival->StartFreeRouteSlot(f.map.PlaceShip(3, home, 1), home), -1); // limit 3
    f.third->SetTradeBan(1, 1);
    EXPECT_EQ(f.rival->AssignTradeRoute(ship, partner), -1);
}

TEST(Trade, ArrivalOpensTheRouteAndTellsThePlayer) {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
    TradeFixture f;
    classStar* home = f.map.PlaceStar(0, 0, 0, 0, 5000);
    classStar* partner = f.map.PlaceStar(1, 100, 0, 1, 5000);
    classStarship* ship = f.map.PlaceShip(0, home, 0);
    // The returned slot number is the route number that RouteArrival takes below.
    ASSERT_EQ(f.player->AssignTradeRoute(ship, partner), 0);
    f.player->RouteArrival(0, partner);
    classTradeRoute* route = f.player->QueryTradeRoute(0);
    EXPECT_EQ(route->QueryPartnerStar(), partner);
    // Both ends have 5000 and lie 100 apart, the case with potential 4 in the test above.
    EXPECT_EQ(route->QueryValue(), 4);
    auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    // The text comes back as its bare key in the tests, so the key shows which message was sent.
    EXPECT_EQ(messages[0].text, "RouteEstablished");
    EXPECT_EQ(messages[0].picture, "Gfx\\TradeRouteEstablished.pcx");
    EXPECT_EQ(messages[0].sound, "");
    EXPECT_EQ(messages[0].x, -1);
    // The trade ship made way for the route's freighter, which sets off for the partner.
    EXPECT_EQ(f.map.ships[0].destroyed, 1);
    ASSERT_NE(f.map.ships[0].replacement, nullptr);
    classStarship* freighter = route->QueryFreighter();
    EXPECT_EQ(&TradeMapLinks::Of(freighter), f.map.ships[0].replacement);
    EXPECT_EQ(TradeMapLinks::Of(freighter).route, 0);
    EXPECT_EQ(TradeMapLinks::Of(freighter).target, partner);
    EXPECT_TRUE(route->IsActive());
    // At either end after that the freighter only turns round.
    f.player->RouteArrival(0, partner);
    EXPECT_EQ(TradeMapLinks::Of(freighter).target, home);
    f.player->RouteArrival(0, home);
    EXPECT_EQ(TradeMapLinks::Of(freighter).target, partner);
    EXPECT_EQ(route->QueryValue(), 4);
    EXPECT_TRUE(QueryEventMessages().Drain().empty());

    // A computer empire opening a route to one of the player's stars tells the player too.
    f.map.PlaceStar(2, 0, 640, 1, 5000);
    f.map.PlaceStar(3, 0, 740, 0, 5000);
    ASSERT_EQ(f.rival->AssignTradeRoute(f.map.PlaceShip(1, f.map.Star(2), 1), f.map.Star(3)), 0);
    f.rival->RouteArrival(0, f.map.Star(3));
    messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "AlienTradeRoute");
    // Nobody hears of routes between computer empires.
    ASSERT_EQ(f.rival->AssignTradeRoute(f.map.PlaceShip(2, f.map.Star(2), 1), partner), 1);
    // The ship was assigned to `partner`, but RouteArrival takes the star it is given as the
    // partner. The route therefore ends at star 4 of civilization 2, and neither end belongs to
    // the player.
    f.rival->RouteArrival(1, f.map.PlaceStar(4, 600, 600, 2));
    EXPECT_TRUE(QueryEventMessages().Drain().empty());
}

TEST(Trade, SectorsARouteCrosses) {
    struct Case {
        int32_t x1, y1, x2, y2; // tiles of the ends
        int32_t sx, sy;
        int32_t crosses;
    };
    // The row and column cases need a full crossing, so the sectors holding tile 40 do not count.
    // The diagonal follows another rule: meeting one edge of the sector is enough, and so sector
    // (3,3), where the line ends, does count.
    const Case cases[] = {
        {2, 5, 40, 5, 1, 0, 1},                           // along a row, through the sector from border to border
        {2, 5, 40, 5, 3, 0, 0},                           // ends inside the sector
        {2, 5, 40, 5, 1, 1, 0},                           // another row of sectors
        {5, 2, 5, 40, 0, 1, 1},                           // along a column
        {5, 2, 5, 40, 0, 3, 0},  {0, 0, 47, 47, 1, 1, 1}, // diagonal through the middle
        {0, 0, 47, 47, 1, 0, 0},                          // diagonal past the corner
        {0, 0, 47, 47, 3, 3, 1},
    };
    for (const Case& c : cases) {
        TradeFixture f;
        // Tiles are turned into pixels here, 64 to a tile, and IsTradeRouteInSector turns them
        // back.
        f.map.PlaceStar(0, c.x1 * 64.0f, c.y1 * 64.0f, 1);
        f.map.PlaceStar(1, c.x2 * 64.0f, c.y2 * 64.0f, 2);
        f.Open(f.rival, 0, 0, 1, 0);
        EXPECT_EQ(f.rival->IsTradeRouteInSector(c.sx, c.sy), c.crosses)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " in " << c.sx << "," << c.sy;
        // A route to an enemy never counts.
        f.rival->SetRelation(2, 1);
        EXPECT_EQ(f.rival->IsTradeRouteInSector(c.sx, c.sy), 0);
    }
}

TEST(Trade, WarEndsRoutesAndPeaceResumesThem) {
    TradeFixture f;
    f.map.PlaceStar(0, 0, 0, 1);
    f.map.PlaceStar(1, 640, 0, 2);
    f.map.PlaceStar(2, 0, 640, 0);
    f.Open(f.rival, 0, 0, 1, 0);
    f.Open(f.rival, 1, 0, 2, 1);
    f.Open(f.third, 0, 1, 0, 2);
    // War ends the routes between the two on both sides, here one of each, and destroys their
    // freighters. The rival's route to the player's star in slot 1 is not affected.
    f.rival->DeclareWar(2);
    EXPECT_EQ(f.rival->QueryTradeRoute(0)->QueryHomeStar(), nullptr);
    EXPECT_EQ(f.map.ships[0].destroyed, 1);
    EXPECT_EQ(f.third->QueryTradeRoute(0)->QueryHomeStar(), nullptr);
    EXPECT_EQ(f.map.ships[2].destroyed, 1);
    EXPECT_TRUE(f.rival->QueryTradeRoute(1)->IsActive());

    // Peace sends the freighters of routes still standing on their way again.
    f.Open(f.rival, 0, 0, 1, 3);
    // Cleared so that the target seen after the peace can only come from resuming the route.
    f.map.ships[3].target = nullptr;
    f.rival->MakePeace(2);
    EXPECT_EQ(f.map.ships[3].target, f.map.Star(1));
    // Exactly one: the rival's route to the player in slot 1 is not resumed, because peace was
    // made with civilization 2 only.
    ASSERT_EQ(f.map.resumed.size(), 1u);

    // The end of an empire ends its routes and those of others touching its stars.
    f.Open(f.third, 0, 1, 2, 4);
    f.Open(f.player, 0, 2, 0, 5);
    f.rival->Eliminate();
    EXPECT_FALSE(f.rival->QueryTradeRoute(0)->IsActive());
    EXPECT_FALSE(f.rival->QueryTradeRoute(1)->IsActive());
    EXPECT_TRUE(f.third->QueryTradeRoute(0)->IsActive());
    EXPECT_FALSE(f.player->QueryTradeRoute(0)->IsActive());
}

TEST(Trade, StarsChangingHandsTakeTheirRoutesAlong) {
    TradeFixture f;
    f.map.PlaceStar(0, 0, 0, 1);   // the star that passes to civilization 2
    f.map.PlaceStar(1, 640, 0, 0); // the player's
    f.map.PlaceStar(2, 0, 640, 2); // civilization 2's own
    f.Open(f.rival, 0, 0, 1, 0);
    f.Open(f.rival, 1, 0, 2, 1);
    f.Open(f.third, 0, 2, 0, 2);
    // Different values tell the routes apart later: 3 is the new owner's old route in slot 0, 6
    // the one that takes its place.
    f.third->QueryTradeRoute(0)->SetValue(3);
    f.rival->QueryTradeRoute(0)->SetValue(6);
    // First the third empire's route to star 0 ends, which frees its slot 0. Then the rival's
    // route 0 moves into that slot with its freighter and value, and route 1 is cancelled because
    // star 2 belongs to the new owner.
    f.rival->TransferRoutesFromStar(f.map.Star(0), 2);
    EXPECT_EQ(f.map.ships[2].destroyed, 1);                // the new owner's route to the star ended
    EXPECT_FALSE(f.rival->QueryTradeRoute(1)->IsActive()); // to the new owner's own star
    EXPECT_EQ(f.map.ships[1].destroyed, 1);
    EXPECT_FALSE(f.rival->QueryTradeRoute(0)->IsActive());
    classTradeRoute* taken = f.third->QueryTradeRoute(0);
    EXPECT_EQ(taken->QueryPartnerStar(), f.map.Star(1));
    EXPECT_EQ(taken->QueryValue(), 6);
    EXPECT_EQ(f.map.ships[0].owner, 2);
    EXPECT_EQ(f.map.ships[0].route, 0);

    // The player has no route yet, so this must pass over empty slots without harm.
    f.player->EndOwnRoutesFromStar(f.map.Star(1));
    f.Open(f.player, 0, 1, 2, 3);
    f.player->EndOwnRoutesFromStar(f.map.Star(1));
    EXPECT_FALSE(f.player->QueryTradeRoute(0)->IsActive());
    f.Open(f.player, 0, 1, 2, 4);
    // Set on the third empire, because EndTradeRoutesAtStar reads the relations of the empire it
    // is called on.
    f.third->SetRelation(0, 1);
    f.third->EndTradeRoutesAtStar(f.map.Star(2)); // the player is at war with it
    EXPECT_EQ(f.map.ships[4].destroyed, 1);
    f.Open(f.player, 0, 1, 2, 5);
    f.player->EndRoutesWith(2);
    EXPECT_EQ(f.map.ships[5].destroyed, 1);
}

TEST(Trade, LeavingTradeEndsEveryRouteAndThePlayersLaws) {
    TradeFixture f;
    f.map.PlaceStar(0, 0, 0, 0);
    f.map.PlaceStar(1, 640, 0, 1);
    f.Open(f.player, 0, 0, 1, 0);
    f.Open(f.rival, 0, 1, 0, 1);
    f.galaxy->QueryLaw(7)->inForce = 1;
    f.galaxy->QueryLaw(7)->parameter = 5;
    // This law is not in force and only has an expiry year, so it shows that the reset covers such
    // slots too.
    f.galaxy->QueryLaw(109)->expiryYear = 2200;
    // Ends the rival's own route and the player's route to the rival's star, so ships 1 and 0 are
    // both gone.
    f.rival->EndAllTrade();
    EXPECT_EQ(f.rival->QueryTradeEnabled(), 0);
    EXPECT_EQ(f.map.ships[1].destroyed, 1);
    EXPECT_EQ(f.map.ships[0].destroyed, 1);
    EXPECT_EQ(f.galaxy->QueryLaw(7)->inForce, 1); // a computer empire leaves the laws alone
    // The player's route has already ended, so what is left to see here is the reset of the laws.
    f.player->EndAllTrade();
    EXPECT_EQ(f.galaxy->QueryLaw(7)->inForce, 0);
    EXPECT_EQ(f.galaxy->QueryLaw(7)->parameter, 0);
    EXPECT_EQ(f.galaxy->QueryLaw(109)->expiryYear, 0);
}

} // namespace
