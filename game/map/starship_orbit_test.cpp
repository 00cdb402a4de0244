#include <gtest/gtest.h>

#include "game/empire/colony.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/starship_star_links.h"

namespace {

// A star in galaxy slot 4 on square (6, 6) with two planets, answered by the real starships.
class StarshipOrbitTest : public map_test::ShipFixture {
protected:
    StarshipOrbitTest() {
        galaxy_->CalcPlanetCount();
        links_.SetGameMap(&map_);
        SetStarShipLinks(&links_);
        star_ = map_.CreateStar("Probe", 5);
        star_->SetPosition(6 * 64 + 32, 6 * 64 + 32, 0);
        map_.AddStar(star_);
        galaxy_->SetStar(4, star_);
        for (int32_t index : {1, 2}) {
            auto* planet = new classPlanet;
            planet->SetIndex(index);
            planet->SetStarIndex(4);
            galaxy_->SetPlanet(index, planet);
            star_->AddPlanet(index);
        }
    }
    ~StarshipOrbitTest() override {
        SetStarShipLinks(nullptr);
        galaxy_->ClearWorld();
        galaxy_->SetStar(4, nullptr);
    }

    StarshipStarLinks links_;
    classStar* star_ = nullptr;
};

TEST_F(StarshipOrbitTest, AFleetOfTwentyEnteringOrbitLeavesSixteenInOrbit) {
    std::vector<classStarship*> ships;
    for (int i = 0; i < 20; ++i)
        ships.push_back(ShipAt(6, 6));
    map_.JoinFleetAt(ships[0]);
    ASSERT_EQ(map_.QueryFleetIndex().count(ships[0]->QueryFleet()), 20u);
    EXPECT_EQ(star_->EnterOrbit(ships[0]), 1); // not every ship found a slot
    int inOrbit = 0;
    for (classStarship* ship : ships)
        inOrbit += ship->IsInOrbit();
    EXPECT_EQ(inOrbit, 16);
    EXPECT_EQ(star_->QueryNumFreeOrbitSlots(), 0);
    EXPECT_EQ(star_->QueryOrbitingShip(0), ships[0]);
    // The mates go in from the back of the fleet.
    EXPECT_EQ(star_->QueryOrbitingShip(1), ships[19]);
    EXPECT_FALSE(ships[1]->IsInOrbit());
    EXPECT_EQ(star_->EnterOrbit(ships[0]), 1); // already there
}

TEST_F(StarshipOrbitTest, AComputerShipLeavingOrbitFreesItsSlotAtTheStar) {
    classStarship* ship = ShipAt(6, 6, 3);
    ASSERT_EQ(star_->EnterOrbit(ship), 0);
    const int32_t freeSlots = star_->QueryNumFreeOrbitSlots();
    ship->LeaveOrbit();
    EXPECT_FALSE(ship->IsInOrbit());
    EXPECT_EQ(star_->QueryNumFreeOrbitSlots(), freeSlots + 1);
    for (int32_t slot = 0; slot < classStar::kOrbitSlots; ++slot)
        EXPECT_NE(star_->QueryOrbitingShip(slot), ship);
}

TEST_F(StarshipOrbitTest, TheGuardsOfAConqueredStarLeaveOrbitUnderTheirNewOwner) {
    galaxy_->CreatePlainCivilization("Winner", 4, "");
    star_->SetOwner(3);
    classStarship* guard = ShipAt(6, 6, 3);
    ASSERT_EQ(star_->EnterOrbit(guard), 0);
    const int32_t slot = guard->QueryOrbitSlot();
    ASSERT_GT(star_->QueryOrbitDefense(), 0);

    star_->Conquer(4);
    EXPECT_EQ(guard->QueryOwner(), 4);
    EXPECT_FALSE(guard->IsInOrbit());
    EXPECT_TRUE(guard->IsActive());
    EXPECT_EQ(guard->QueryTileDistance(star_, OVObject::kChebyshev), 1);
    EXPECT_EQ(star_->QueryOrbitingShip(slot), nullptr);
    EXPECT_EQ(star_->QueryOrbitDefense(), 0);

    // Once the ship is destroyed and freed, no orbit slot may still point at it.
    guard->Destroy(1);
    map_.PurgeDeadShips(1, galaxy_->QueryElapsedMonths() + 2);
    for (int32_t i = 0; i < classStar::kOrbitSlots; ++i)
        EXPECT_EQ(star_->QueryOrbitingShip(i), nullptr) << "slot " << i;
}

TEST_F(StarshipOrbitTest, TroopsAreSharedOutAmongTheStarsColoniesAndStayAboardWithoutOne) {
    classStarship* transport = ShipAt(6, 6);
    transport->SetAbilities(kShipTroops);
    transport->SetTroops(41);
    transport->UnloadTroops(star_); // no colony yet: nowhere to land
    EXPECT_EQ(transport->QueryTroops(), 41);

    classColony* first = FoundColony(*galaxy_, galaxy_->QueryPlanet(1), 3, 100);
    classColony* second = FoundColony(*galaxy_, galaxy_->QueryPlanet(2), 3, 50);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(star_->EnterOrbit(transport), 0);
    EXPECT_EQ(transport->QueryTroops(), 0);
    // Every one lands: the first colony takes the one that does not divide.
    EXPECT_EQ(first->QueryPopulation(), 121u);
    EXPECT_EQ(second->QueryPopulation(), 70u);

    // A ship without the troops ability keeps what it carries.
    classStarship* cruiser = ShipAt(6, 6);
    cruiser->SetTroops(10);
    cruiser->UnloadTroops(star_);
    EXPECT_EQ(cruiser->QueryTroops(), 10);
}

TEST_F(StarshipOrbitTest, AColonyShipSpentOnAColonyLeavesItsFleetAndOrbitAndIsPurgedLater) {
    classStarship* colonist = ShipAt(6, 6);
    classStarship* escort = ShipAt(6, 6);
    map_.JoinFleetAt(colonist);
    ASSERT_EQ(star_->EnterOrbit(colonist), 0);
    const int32_t slot = colonist->QueryOrbitSlot();
    ASSERT_EQ(star_->QueryOrbitingShip(slot), colonist);
    colonist->SetTroops(30);

    classColony* colony = FoundColonyFromShip(*galaxy_, galaxy_->QueryPlanet(1), colonist);
    ASSERT_NE(colony, nullptr);
    EXPECT_EQ(colony->QueryPopulation(), 30u);
    EXPECT_TRUE(colonist->IsDestroyed());
    EXPECT_FALSE(colonist->IsActive());
    EXPECT_EQ(colonist->QueryFleet(), -1);
    EXPECT_FALSE(colonist->IsInOrbit());
    // The star must not keep the spent ship in its orbit: it is freed with the wrecks.
    EXPECT_EQ(star_->QueryOrbitingShip(slot), nullptr);
    for (const auto& [fleet, member] : map_.QueryFleetIndex())
        EXPECT_NE(member, colonist) << "fleet " << fleet;

    // The wreck stays on the list until the purge two months on; the escort is untouched.
    bool listed = false;
    for (classStarship* ship = map_.QueryFirstShip(); ship; ship = ship->QueryNext())
        listed = listed || ship == colonist;
    EXPECT_TRUE(listed);
    map_.PurgeDeadShips(1, galaxy_->QueryElapsedMonths() + 2);
    EXPECT_EQ(map_.QueryFirstShip(), escort);
    EXPECT_EQ(escort->QueryNext(), nullptr);
    EXPECT_TRUE(escort->IsInOrbit());
}

TEST_F(StarshipOrbitTest, AStarbasesHomeDistanceIgnoresTheStarbaseItself) {
    classShipType* list = nullptr;
    classShipType* starbase = classShipType::AddToList("Starbase", &list, nullptr);
    // A starbase without hit points is a wreck, which holds no range.
    starbase->hitPoints = 60;
    classStarship* near = ShipAt(14, 14, 3, starbase); // sector (1, 1)
    classStarship* far = ShipAt(2, 2, 3, starbase);    // sector (0, 0)
    EXPECT_EQ(near->QueryHomeDistance(), 1);
    // Any other ship reads the distance stored for its sector.
    classStarship* cruiser = ShipAt(14, 2);
    galaxy_->SetRangeDistance(3, 1, 0, 7);
    EXPECT_EQ(cruiser->QueryHomeDistance(), 7);
    for (classStarship* base : {near, far}) {
        map_.RemoveShip(base);
        delete base;
    }
    delete list;
    classShipType::ResetSpecialIDs();
}

} // namespace
