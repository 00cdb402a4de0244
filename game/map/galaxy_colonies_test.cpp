/*
 * Checks how founding, removing, conquering and destroying colonies change the state around them:
 * star owners, colony counts, population totals, fog, ships in orbit or under way, icons and trade
 * routes. Each test builds its own StarWorld, adds stars with planets, founds colonies and then
 * reads the results back through the world objects. Two helpers bind themselves to program-wide
 * state for the length of a test: one records what the stars tell the screens, the other puts a
 * fresh fog layer under the fog of war. Both undo their binding on destruction, so the next test
 * starts unbound.
 */
#include "game/empire/event_message_capture.h"
#include "game/map/galaxy_colonies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/book_string_table.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/trade_route.h"
#include "game/map/fog_bytes.h"
#include "game/map/star_test_support.h"

namespace {

using star_test::Armed;
using star_test::FakeShip;
using star_test::FakeShips;
using star_test::StarWorld;

// What the stars told the screens.
class RecordingView : public StarViewLinks {
public:
    // The star view links are one global pointer, so only one recorder can listen at a time, and
    // it hears only what happens after it is made.
    RecordingView() { SetStarViewLinks(this); }
    ~RecordingView() override { SetStarViewLinks(nullptr); }
    // A copy would not be the registered listener, yet its destructor would still clear the links
    // under the original.
    RecordingView(const RecordingView&) = delete;
    RecordingView& operator=(const RecordingView&) = delete;

    // Picture and text are joined with a bar, so one string comparison checks both, as in
    // "mini_colony|FirstColony".
    void ShowEventPicture(const char* media, const char* text) override {
        pictures.push_back(std::string(media) + "|" + text);
    }
    void ShowStarOnMap(const classStar* star) override { shown.push_back(star); }
    void RemovePlanetRow(int32_t slot) override { removedRows.push_back(slot); }

    std::vector<std::string> pictures;
    std::vector<const classStar*> shown;
    std::vector<int32_t> removedRows;
};

// The program's fog of war bound to a fresh fog layer over the world's map.
class BoundFog {
public:
    // Builds a fog layer of the game map's size, marks it wholly unexplored and only then binds
    // it. It has to exist before the first colony whose sensor circle a test wants to see.
    explicit BoundFog(OVTileMap& gameMap) {
        fogMap_.SetSquarePixelSize(64, 64);
        fogMap_.SetSectorSize(12, 12);
        // Three cells a square is also the layout of the real fog layer in GalaxyLayers.
        fogMap_.SetCellsPerSquare(3, 0xFFFFFFFF);
        fogMap_.SetDefaultCodes(OVFogOfWar::FogCode(), OVFogOfWar::FogCode());
        fogMap_.NewMap(gameMap.QueryWidth(), gameMap.QueryHeight());
        const uint32_t unexplored[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        fogMap_.FillMap(unexplored, 0);
        FogOfWar().Init(&fogMap_, &gameMap);
    }
    // The destructor body runs before fogMap_ is destroyed, so the program's fog of war lets go of
    // the layer while it still exists.
    ~BoundFog() {
        FogOfWar().Init(nullptr, nullptr);
        FogOfWar().Clear();
    }
    BoundFog(const BoundFog&) = delete;
    BoundFog& operator=(const BoundFog&) = delete;
    // The tests read 1 while one sensor circle covers the square and 0 once it is explored but no
    // longer seen.
    uint8_t Byte(int32_t x, int32_t y) const { return fog::FogByteGet(fogMap_.QuerySquare(x, y), 0); }

private:
    OVTileMap fogMap_;
};

// Two colonies are founded on one star. The first has to set everything up, while the second may
// only add to the totals.
TEST(GalaxyColoniesTest, FoundingGivesTheStarItsOwnerAndRevealsTheFogOnce) {
    StarWorld world;
    BoundFog fog(world.map);
    classStar* star = world.AddStar(0, 10, 10, {8, 9});
    classColony* first = FoundColony(*world.galaxy, star->QueryPlanet(1), 0, 500);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->QueryOwner(), 0);
    EXPECT_EQ(first->QueryPopulation(), 500u);
    EXPECT_EQ(first->QueryPlanetIndex(), star->QueryPlanetSlot(1));
    // Founding records kind 1 with the current year in value 0. Later tests tell this apart from a
    // conquest, which records 2.
    EXPECT_EQ(first->QueryAcquisitionKind(), 1);
    EXPECT_EQ(first->QueryAcquisitionValue(0), world.galaxy->QueryYear());
    EXPECT_EQ(star->QueryOwner(), 0);
    EXPECT_EQ(star->QueryColonySlot(1), star->QueryPlanetSlot(1));
    // Only the settled planet gets a colony slot; its neighbour stays at -1.
    EXPECT_EQ(star->QueryColonySlot(0), -1);
    EXPECT_EQ(star->QueryPlanet(1)->QueryColonized(), 1);
    EXPECT_EQ(world.Civ(0)->QueryColonyCount(), 1);
    EXPECT_EQ(world.galaxy->QueryOwnershipChanged(), 1);
    EXPECT_EQ(fog.Byte(10, 10), 1);
    EXPECT_EQ(star->QueryLastSensorX(), 10);

    FoundColony(*world.galaxy, star->QueryPlanet(0), 0, 100);
    EXPECT_EQ(fog.Byte(10, 10), 1); // the second colony puts no second circle
    EXPECT_EQ(star->QueryNumColonies(), 2);
    EXPECT_EQ(world.Civ(0)->QueryColonyCount(), 2);
    // The empire's total follows at once, as the star's does, not a month later.
    EXPECT_EQ(world.Civ(0)->QueryPopulation(), 600);
    EXPECT_EQ(world.Civ(0)->QueryPopulation(), int32_t(star->QueryPopulation()));
    // Without a planet there is nothing to settle, and the caller gets null.
    EXPECT_EQ(FoundColony(*world.galaxy, nullptr, 0, 1), nullptr);
}

TEST(GalaxyColoniesTest, TheFirstColonyNoticeComesOnceWhenTheShipLeavesOtherThanOneColony) {
    StarWorld world;
    FakeShips ships;
    RecordingView view;
    classStar* home = world.AddStar(0, 5, 5, {10});
    classStar* other = world.AddStar(1, 20, 5, {10, 12});
    // The home colony comes first, so the ship's landing leaves two colonies rather than one,
    // which is the case that brings the notice.
    FoundColony(*world.galaxy, home->QueryPlanet(0), 0, 1000);
    FakeShip colonist;
    colonist.troops = 40;
    classStarship* ship = ships.Add(colonist);
    classColony* colony = FoundColonyFromShip(*world.galaxy, other->QueryPlanet(0), ship);
    ASSERT_NE(colony, nullptr);
    // The troops aboard become the population one for one, and the ship is used up.
    EXPECT_EQ(colony->QueryPopulation(), 40u);
    EXPECT_EQ(ships[ship].destroyed, 1);
    ASSERT_EQ(view.pictures.size(), 1u);
    EXPECT_EQ(view.pictures[0], "mini_colony|FirstColony");
    EXPECT_EQ(world.galaxy->QueryFirstTimeFlag(0), 1);
    // First-time flag 0 is now set, so a second landing adds no picture and the count stays at 1.
    FoundColonyFromShip(*world.galaxy, other->QueryPlanet(1), ships.Add(colonist));
    EXPECT_EQ(view.pictures.size(), 1u);
}

// A colony ship reaching a planet that was colonised while it flew loses none of its people.
TEST(GalaxyColoniesTest, AShipAtAColonisedPlanetJoinsItsOwnColonyAndKeepsItsColonistsFromAnother) {
    StarWorld world;
    FakeShips ships;
    classStar* star = world.AddStar(0, 10, 10, {10, 12});
    classColony* own = FoundColony(*world.galaxy, star->QueryPlanet(0), 1, 300);
    FakeShip colonist;
    colonist.owner = 1;
    colonist.troops = 40;
    classStarship* joining = ships.Add(colonist);
    // Landing on a planet the ship's own civilization holds gives back the existing colony with
    // the troops added, 300 + 40 = 340. The ship is spent, but the colony count stays at 1 because
    // nothing new was founded.
    EXPECT_EQ(FoundColonyFromShip(*world.galaxy, star->QueryPlanet(0), joining), own);
    EXPECT_EQ(own->QueryPopulation(), 340u);
    EXPECT_EQ(ships[joining].destroyed, 1);
    EXPECT_EQ(world.Civ(1)->QueryColonyCount(), 1);

    colonist.owner = 2;
    classStarship* stranger = ships.Add(colonist);
    // Another civilization's colony refuses the ship. Null comes back and neither side changes;
    // above all the ship survives, so it can still settle elsewhere.
    EXPECT_EQ(FoundColonyFromShip(*world.galaxy, star->QueryPlanet(0), stranger), nullptr);
    EXPECT_EQ(own->QueryOwner(), 1);
    EXPECT_EQ(own->QueryPopulation(), 340u);
    EXPECT_EQ(ships[stranger].destroyed, 0);
    EXPECT_EQ(world.Civ(2)->QueryColonyCount(), 0);
    EXPECT_EQ(world.Civ(1)->QueryColonyCount(), 1);
    EXPECT_EQ(star->QueryOwner(), 1);
    // The free planet of the same star still takes it.
    ASSERT_NE(FoundColonyFromShip(*world.galaxy, star->QueryPlanet(1), stranger), nullptr);
    EXPECT_EQ(world.Civ(2)->QueryColonyCount(), 1);
}

// Conquest, defection and surrender all hand a star over; the counts follow each colony.
TEST(GalaxyColoniesTest, ColonyCountsFollowTheColoniesAStarHandsOver) {
    StarWorld world;
    classStar* star = world.AddStar(0, 10, 10, {10, 12});
    classStar* other = world.AddStar(1, 30, 10, {10});
    // Civilization 1 gets two colonies on one star and one on another. A count kept per star
    // instead of per colony would go wrong at the first handover.
    FoundColony(*world.galaxy, star->QueryPlanet(0), 1, 300);
    FoundColony(*world.galaxy, star->QueryPlanet(1), 1, 300);
    FoundColony(*world.galaxy, other->QueryPlanet(0), 1, 300);
    ASSERT_EQ(world.Civ(1)->QueryColonyCount(), 3);
    // Both colonies of the star move at once, so civilization 1 falls from 3 to 1 and civilization
    // 2 rises from 0 to 2.
    star->Conquer(2);
    EXPECT_EQ(world.Civ(1)->QueryColonyCount(), 1);
    EXPECT_EQ(world.Civ(2)->QueryColonyCount(), 2);
    star->ChangeOwner(7, 1, 1, 3);
    EXPECT_EQ(world.Civ(2)->QueryColonyCount(), 0);
    EXPECT_EQ(world.Civ(7)->QueryColonyCount(), 2);
    star->ChangeOwner(7, 1, 1, -1); // handed to its own owner: nothing moves
    EXPECT_EQ(world.Civ(7)->QueryColonyCount(), 2);
    // The last colony of civilization 1 goes, which takes its count to exactly 0.
    other->ChangeOwner(2, 0, 1, 3);
    EXPECT_EQ(world.Civ(1)->QueryColonyCount(), 0);
    EXPECT_EQ(world.Civ(2)->QueryColonyCount(), 1);
}

// The star has two colonies, so the first removal must leave it owned and only the second may free
// it. The base star is there to give the ship somewhere to be rehomed.
TEST(GalaxyColoniesTest, RemovingTheLastColonyFreesTheStarAndRehomesItsShips) {
    StarWorld world;
    BoundFog fog(world.map);
    FakeShips ships;
    RecordingView view;
    classStar* base = world.AddStar(0, 5, 5, {10});
    classStar* star = world.AddStar(1, 30, 30, {10, 11});
    FoundColony(*world.galaxy, base->QueryPlanet(0), 0, 100);
    classColony* a = FoundColony(*world.galaxy, star->QueryPlanet(0), 0, 100);
    FoundColony(*world.galaxy, star->QueryPlanet(1), 0, 100);
    FakeShip based;
    based.home = star;
    classStarship* ship = ships.Add(based);
    ASSERT_EQ(star->EnterOrbit(ship), 0);
    ASSERT_EQ(fog.Byte(30, 30), 1);

    // The slot is read before the removal, because the colony must not be used through its pointer
    // afterwards.
    const int32_t slotA = a->QueryPlanetIndex();
    DestroyColony(*world.galaxy, slotA);
    EXPECT_EQ(world.galaxy->QueryColony(slotA), nullptr);
    EXPECT_EQ(star->QueryOwner(), 0); // one colony left
    EXPECT_EQ(view.removedRows, (std::vector<int32_t>{slotA}));
    // Removing an empty slot does nothing. The count stays at 2 and the population at 200, from
    // the base and the star's other colony.
    DestroyColony(*world.galaxy, slotA); // nothing left to remove
    EXPECT_EQ(world.Civ(0)->QueryColonyCount(), 2);
    EXPECT_EQ(world.Civ(0)->QueryPopulation(), 200);

    // With its last colony gone the star loses its owner and logo, its sensor circle is lifted,
    // and the ship based there leaves orbit for a new home.
    DestroyColony(*world.galaxy, star->QueryPlanetSlot(1));
    EXPECT_EQ(star->QueryOwner(), -1);
    EXPECT_EQ(star->QuerySprite(classStar::kSlotLogo), nullptr);
    EXPECT_EQ(star->QueryPlanet(1)->QueryColonized(), 0);
    EXPECT_EQ(world.Civ(0)->QueryColonyCount(), 1);
    EXPECT_EQ(fog.Byte(30, 30), 0); // explored, no longer seen
    EXPECT_EQ(ships[ship].home, base);
    EXPECT_EQ(ships[ship].orbit, nullptr);
    // The one ship that had entered gave its place back, so all 16 are free again.
    EXPECT_EQ(star->QueryNumFreeOrbitSlots(), 16);
}

// Slots 2 and 9 belong to the ship's owner, while slot 12 is higher but never colonised. The
// answer must therefore be slot 9, and slot 2 once slot 9 is destroyed.
TEST(GalaxyColoniesTest, HomeStarsAreTheOwnersHighestLivingStar) {
    StarWorld world;
    FakeShips ships;
    classStar* low = world.AddStar(2, 5, 5, {10});
    classStar* high = world.AddStar(9, 40, 5, {10});
    world.AddStar(12, 40, 40, {10});
    FoundColony(*world.galaxy, low->QueryPlanet(0), 1, 10);
    FoundColony(*world.galaxy, high->QueryPlanet(0), 1, 10);
    FakeShip owned;
    owned.owner = 1;
    classStarship* ship = ships.Add(owned);
    AssignHomeStar(*world.galaxy, ship);
    EXPECT_EQ(ships[ship].home, high);
    high->Destroy(2);
    EXPECT_EQ(ships[ship].home, low); // re-homed by the destruction
    FakeShip stray;
    stray.owner = 2;
    // The ship starts with a home star on purpose. The null checked below then shows that the old
    // link was cleared and not merely left unset.
    stray.home = low;
    classStarship* homeless = ships.Add(stray);
    AssignHomeStar(*world.galaxy, homeless);
    EXPECT_EQ(ships[homeless].home, nullptr);
}

// Destruction touches almost everything tied to a star, so the scene holds one of each: colonies,
// a ship in orbit, a ship on its way, and trade routes that do and do not end there.
TEST(GalaxyColoniesTest, ADestroyedStarKeepsItsSlotButLeavesTheMapAndItsPeople) {
    StarWorld world;
    FakeShips ships;
    RecordingView view;
    classStar* star = world.AddStar(0, 10, 10, {10, 15});
    FoundColony(*world.galaxy, star->QueryPlanet(0), 1, 300);
    FoundColony(*world.galaxy, star->QueryPlanet(1), 1, 300);
    classStarship* guard = ships.Add(Armed(5, 1, 1));
    ASSERT_EQ(star->EnterOrbit(guard), 0);
    FakeShip raider;
    raider.owner = 2;
    raider.destination = star;
    classStarship* incoming = ships.Add(raider);
    classStar* far = world.AddStar(1, 40, 40, {});
    // A made-up address that is merely not null. No ship stands behind it, so nothing in this test
    // may follow the pointer.
    auto* freighter = reinterpret_cast<classStarship*>(0x9000);
    classTradeRoute* toStar = world.Civ(2)->QueryTradeRoute(3);
    toStar->Start(freighter, far);
    // This route starts at the far star and touches the doomed one only at its other end, which
    // must be enough to cancel it. The next route has both ends at the far star and must survive.
    toStar->SetPartnerStar(star);
    classTradeRoute* elsewhere = world.Civ(2)->QueryTradeRoute(4);
    elsewhere->Start(freighter, far);
    elsewhere->SetPartnerStar(far);

    star->Destroy(2);
    EXPECT_EQ(toStar->QueryHomeStar(), nullptr); // cancelled
    EXPECT_EQ(elsewhere->QueryHomeStar(), far);
    // The galaxy keeps the star object in its slot, marked destroyed, while the map's star list
    // and star index drop it.
    EXPECT_EQ(world.galaxy->QueryStar(0), star);
    EXPECT_EQ(star->IsDestroyed(), 1);
    EXPECT_EQ(star->QueryOwner(), -1);
    EXPECT_EQ(world.map.QueryFirstStar(), far); // the only star left on the map
    EXPECT_EQ(far->QueryNext(), nullptr);
    EXPECT_EQ(world.map.QueryStarIndex().size(), 1u);
    EXPECT_EQ(star->QueryNumColonies(), 0);
    EXPECT_EQ(star->QueryPlanet(0)->QueryBaseQuality(), 1);
    EXPECT_EQ(star->QueryPlanet(1)->QueryBaseQuality(), 1);
    EXPECT_EQ(world.galaxy->QueryColony(star->QueryPlanetSlot(0)), nullptr);
    // The ship in orbit dies with the star, but the one still under way only loses its
    // destination.
    EXPECT_EQ(ships[guard].killed, 1);
    EXPECT_EQ(ships[incoming].destination, nullptr);
    // The relation between the star's owner and its destroyer becomes 1 on both sides, not just
    // for the victim.
    EXPECT_EQ(world.Civ(1)->QueryRelation(2), 1);
    EXPECT_EQ(world.Civ(2)->QueryRelation(1), 1);
    EXPECT_EQ(view.shown, (std::vector<const classStar*>{star}));
    int explosions = 0;
    // Explosions lie among the map's plain objects, so the list is walked and counted. Two
    // colonies on the star still give a single explosion.
    for (OVObject* o = world.map.QueryFirstPlainObject(); o; o = o->QueryNext())
        explosions += o->QueryKind() == map_kind::kExplosion;
    EXPECT_EQ(explosions, 1);
}

TEST(GalaxyColoniesTest, AConquestHandsOverColoniesAndShipsAndTellsThePlayer) {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture;
    StarWorld world;
    BoundFog fog(world.map);
    FakeShips ships;
    RecordingView view;
    // Messages left from earlier are thrown away, so the count of one further down belongs to this
    // conquest alone.
    QueryEventMessages().Drain();
    BookStringTable strings;
    // The template deliberately holds more placeholders than the two texts the conquest supplies,
    // which shows that the surplus is never filled in.
    const std::string text = "[TABLEALIAS Dialog]\n[HumanStarConquered]\n%s took %s %n %p %s\n[TABLEEND]\n";
    ASSERT_EQ(strings.ParseText(text.data(), uint32_t(text.size())), ERRORSTATUS_OK);
    classGalaxy::SetStringTable(&strings);
    classStar* star = world.AddStar(0, 10, 10, {10});
    star->SetName("Rigel");
    classColony* colony = FoundColony(*world.galaxy, star->QueryPlanet(0), 0, 300);
    ASSERT_EQ(fog.Byte(10, 10), 1);
    classStarship* defender = ships.Add(Armed(5, 1, 1));
    classStarship* wreck = ships.Add(Armed(0, 1, 1));
    star->EnterOrbit(defender);
    star->EnterOrbit(wreck);
    // A ship of civilization 2 is heading for a star that passes from 0 to 1. It belongs to
    // neither side, and the handover must still clear its destination.
    FakeShip lander;
    lander.owner = 2;
    lander.abilities = 4;
    lander.destination = star;
    classStarship* thirdParty = ships.Add(lander);
    // The revolt is set beforehand, so the 0 read after the conquest can only come from the
    // conquest.
    star->SetRevolt(1);

    star->Conquer(1);
    EXPECT_EQ(star->QueryOwner(), 1);
    EXPECT_EQ(colony->QueryOwner(), 1);
    EXPECT_EQ(colony->QueryAcquisitionKind(), 2);
    // Value 1 holds the previous owner, here civilization 0, the player.
    EXPECT_EQ(colony->QueryAcquisitionValue(1), 0);
    EXPECT_EQ(ships[defender].owner, 1);
    EXPECT_EQ(ships[wreck].owner, 0); // a wreck changes no hands
    EXPECT_EQ(ships[thirdParty].destination, nullptr);
    EXPECT_EQ(star->IsInRevolt(), 0);
    // The player's sensor circle goes with the star, so its square drops from 1 to 0.
    EXPECT_EQ(fog.Byte(10, 10), 0);
    const std::vector<EventMessage> messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].picture, "Gfx\\Conquered.pcx");
    // The data's template takes only the two texts given; the rest stays as written.
    EXPECT_EQ(messages[0].text, "Civ1 took Rigel %n %p %s");
    // The galaxy was given the address of a local table, so the link is cut before the table goes
    // out of scope.
    classGalaxy::SetStringTable(nullptr);
    EXPECT_EQ(messages[0].x, 10);
    EXPECT_EQ(messages[0].y, 10);
    // The player lost the last population: the end is shown.
    ASSERT_EQ(view.pictures.size(), 1u);
    // Searching from position 0 for a match at 0 tests the prefix only; the text after the bar is
    // left open.
    EXPECT_EQ(view.pictures[0].rfind("mini_fleet|", 0), 0u);
}

// The same star changes hands twice. With both middle arguments 1 the ship stays in orbit, and
// with both 0 the orbit is emptied.
TEST(GalaxyColoniesTest, HandingOverKeepsOrEmptiesTheOrbitAndRecordsTheAcquisition) {
    StarWorld world;
    FakeShips ships;
    classStar* star = world.AddStar(0, 10, 10, {10});
    classColony* colony = FoundColony(*world.galaxy, star->QueryPlanet(0), 1, 300);
    classStarship* ship = ships.Add(Armed(5, 2, 2));
    star->EnterOrbit(ship);
    star->ChangeOwner(2, 1, 1, -1);
    EXPECT_EQ(colony->QueryOwner(), 2);
    // A last argument of -1 leaves the founding record, kind 1, as it was. The second handover
    // passes 3, which becomes the new kind, with the previous owner 2 in value 1.
    EXPECT_EQ(colony->QueryAcquisitionKind(), 1);
    EXPECT_EQ(ships[ship].orbit, star);
    star->ChangeOwner(7, 0, 0, 3);
    EXPECT_EQ(star->QueryOwner(), 7);
    EXPECT_EQ(ships[ship].orbit, nullptr);
    EXPECT_EQ(star->HasDefenders(), 0);
    EXPECT_EQ(colony->QueryAcquisitionKind(), 3);
    EXPECT_EQ(colony->QueryAcquisitionValue(1), 2);
}

TEST(GalaxyColoniesTest, StarIconsFollowOneOwnerOrAll) {
    star_test::StarModels models;
    StarWorld world;
    classStar* a = world.AddStar(0, 5, 5, {10});
    classStar* b = world.AddStar(1, 30, 5, {10});
    FoundColony(*world.galaxy, a->QueryPlanet(0), 1, 10)->SetApproval(10);
    FoundColony(*world.galaxy, b->QueryPlanet(0), 2, 10)->SetApproval(10);
    // Founding may already have shown icons. Hiding them first means that a mood sprite found
    // below was put there by UpdateStarIcons.
    a->HideIcons();
    b->HideIcons();
    UpdateStarIcons(*world.galaxy, 1);
    EXPECT_NE(a->QuerySprite(classStar::kSlotMood), nullptr);
    EXPECT_EQ(b->QuerySprite(classStar::kSlotMood), nullptr);
    // Star b was passed over while only civilization 1 was asked for, and -1 now reaches it too.
    UpdateStarIcons(*world.galaxy, -1);
    EXPECT_NE(b->QuerySprite(classStar::kSlotMood), nullptr);
}

} // namespace
