/*
 * Answers the galaxy's map queries from two fixed arrays of records and notes the orders it
 * receives, so that a test can set up a situation and check what was asked of the map. The address
 * of a record, cast to the star or ship type, serves as the handle, and Of casts it back when a
 * call arrives; a handle must never be used as a real star or ship. TradeMapLinks registers itself
 * with the galaxy while it lives. MapFixture joins it to a galaxy with three civilizations, and
 * its AddStar enters a star on both sides.
 */
#pragma once
// For tests: a small map of stars and ships behind the galaxy's map links, for the trade routes
// and the empires' lookups. Stars and ships are plain records here; the empire code only ever
// holds their addresses.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"

namespace testing_support {

// An empty name marks a slot that was never placed, and CollectSectorOwners passes over it. The
// planets are only pointed to, not owned.
struct FakeStar {
    Vector3 position{0, 0, 0};
    int32_t owner = -1;
    uint32_t people = 0;
    std::string name;
    int active = 1;
    int hidden = 0;
    int32_t influence = 0;
    int32_t defence = 0;
    std::vector<classPlanet*> planets;
    std::string picture;
};

// By default a ship has one hit point, no owner and no place in the ship list. Destroying it sets
// a flag and leaves it listed, so code that walks the list still meets it and has to ask
// IsShipDestroyed.
struct FakeShip {
    Vector3 position{0, 0, 0};
    int32_t owner = -1;
    int32_t hitPoints = 1;
    int32_t serial = -1;
    int32_t route = -1;
    int32_t assist = 0;
    int destination = 0;
    int destroyed = 0;
    // Set only by ParkFreighter, so a test can tell parking from a plain move to the same star.
    int parked = 0;
    int32_t attack = 0;
    int hidden = 0;
    int decoration = 0;
    // The order given to DestroyShip; -1 while none was given.
    int32_t order = -1;
    // Counts the calls of RunStandingOrder.
    int standingOrders = 0;
    // In the map's ship list (ships are listed in index order).
    int listed = 0;
    classStarship* targetShip = nullptr;
    classStar* home = nullptr;
    classStar* target = nullptr;
    // The decoration freighter that took this trade ship's place, if any.
    FakeShip* replacement = nullptr;
};

class TradeMapLinks : public GalaxyMapLinks {
public:
    // The arrays never grow or move, so a handle stays valid as long as this object.
    static constexpr int kStars = 8, kShips = 12;

    // Registers its own address, so a copy would not be the object the galaxy calls; hence no
    // copying.
    TradeMapLinks() { classGalaxy::SetMapLinks(this); }
    ~TradeMapLinks() override { classGalaxy::SetMapLinks(nullptr); }
    TradeMapLinks(const TradeMapLinks&) = delete;
    TradeMapLinks& operator=(const TradeMapLinks&) = delete;

    // The index is not checked: it must be below kStars, and below kShips for Ship.
    classStar* Star(int i) { return reinterpret_cast<classStar*>(&stars[i]); }
    classStarship* Ship(int i) { return reinterpret_cast<classStarship*>(&ships[i]); }
    // Null must be ruled out before calling this. Const is dropped so that one helper serves
    // queries and changes alike; the records themselves are not const.
    static FakeStar& Of(const classStar* s) { return *reinterpret_cast<FakeStar*>(const_cast<classStar*>(s)); }
    static FakeShip& Of(const classStarship* s) { return *reinterpret_cast<FakeShip*>(const_cast<classStarship*>(s)); }
    // A star at pixel (x, y) of an owner with people (millions).
    classStar* PlaceStar(int i, float x, float y, int32_t owner, uint32_t people = 0) {
        stars[i].position = Vector3{x, y, 0};
        stars[i].owner = owner;
        stars[i].people = people;
        // The name also marks the slot as placed.
        stars[i].name = "Star" + std::to_string(i);
        return Star(i);
    }
    // Sets only the fields below; anything else keeps its value when a slot is placed again.
    classStarship* PlaceShip(int i, classStar* home, int32_t owner) {
        ships[i].home = home;
        ships[i].owner = owner;
        // Serials run from 100 to 111 and never equal a slot index, so code that confuses the two
        // finds nothing.
        ships[i].serial = 100 + i;
        ships[i].position = home ? Of(home).position : Vector3{0, 0, 0};
        // From here on the ship turns up in the ship list and among the sector owners.
        ships[i].listed = 1;
        return Ship(i);
    }
    // Counts records from the start of the array, so the handle must come from this map's ships.
    int IndexOf(const classStarship* ship) const { return int(&Of(ship) - ships); }

    // Queries that test for null answer it with -1, zero, null or empty text; those without the
    // test need a real handle.
    int32_t QueryStarOwner(const classStar* star) override { return star ? Of(star).owner : -1; }
    uint32_t QueryStarPopulation(const classStar* star) override { return star ? Of(star).people : 0; }
    int32_t QueryStarSectorX(const classStar* star) override {
        // Positions are in pixels. The division drops the remainder, so a star one pixel short of
        // a border still belongs to the sector before it.
        return star ? int32_t(Of(star).position.x) / (kPixelsPerSquare * kSquaresPerSector) : -1;
    }
    int32_t QueryStarSectorY(const classStar* star) override {
        return star ? int32_t(Of(star).position.y) / (kPixelsPerSquare * kSquaresPerSector) : -1;
    }
    Vector3 QueryStarPosition(const classStar* star) override { return star ? Of(star).position : Vector3{0, 0, 0}; }
    // The text belongs to the record and is good until its name changes.
    const char* QueryStarName(const classStar* star) override { return star ? Of(star).name.c_str() : ""; }

    int32_t QueryShipOwner(const classStarship* ship) override { return ship ? Of(ship).owner : -1; }
    Vector3 QueryShipPosition(const classStarship* ship) override { return Of(ship).position; }
    int32_t QueryShipHitPoints(const classStarship* ship) override { return Of(ship).hitPoints; }
    int32_t QueryShipSerial(const classStarship* ship) override { return Of(ship).serial; }
    classStar* QueryShipHomeStar(const classStarship* ship) override { return ship ? Of(ship).home : nullptr; }
    classStar* QueryShipTargetStar(const classStarship* ship) override { return Of(ship).target; }
    int32_t ShipHasDestination(const classStarship* ship) override { return ship ? Of(ship).destination : 0; }
    int32_t QueryShipTradeAssist(const classStarship* ship, int32_t) override { return Of(ship).assist; }
    void SetFreighterRoute(classStarship* ship, int32_t route) override { Of(ship).route = route; }
    void CancelShipDestination(classStarship* ship) override {
        // Undoes both halves of Head, so that flag and target agree.
        Of(ship).destination = 0;
        Of(ship).target = nullptr;
    }
    void MoveShip(classStarship* ship, const Vector3& position) override { Of(ship).position = position; }
    void DestroyFreighter(classStarship* ship) override {
        Of(ship).destroyed = 1;
        // DestroyShip, in contrast, leaves the hit points as they were.
        Of(ship).hitPoints = 0;
    }
    void ChangeFreighterOwner(classStarship* ship, int32_t civilization) override { Of(ship).owner = civilization; }
    void ReturnShipToMap(classStarship* ship) override { returned.push_back(ship); }
    void ParkFreighter(classStarship* ship, classStar* home) override {
        CancelShipDestination(ship);
        Of(ship).position = Of(home).position;
        Of(ship).hitPoints = 1;
        Of(ship).parked = 1;
    }
    // Only the heading changes. Nothing travels on this map: a ship stays where it is until
    // MoveShip, ParkFreighter or the test itself moves it.
    void StartFreighterTowards(classStarship* ship, classStar* star) override { Head(ship, star); }
    void ResumeFreighter(classStarship* ship, classStar* end) override {
        Head(ship, end);
        // Noted so that a test can tell a resumed trip from a started or turned one, which leave
        // the same heading.
        resumed.push_back(ship);
    }
    void TurnFreighterTowards(classStarship* ship, classStar* star) override { Head(ship, star); }
    classStarship* ReplaceFreighter(classStarship* ship, int32_t civilization, classStar* home, int32_t) override {
        // Slots 8 to 11 allow four replacements. A fifth gives null and leaves the old ship
        // undestroyed.
        if (!ship || nextReplacement >= kShips)
            return nullptr;
        Of(ship).destroyed = 1;
        classStarship* freighter = PlaceShip(nextReplacement++, home, civilization);
        Of(ship).replacement = &Of(freighter);
        return freighter;
    }

    int32_t IsStarActive(const classStar* star) override { return star ? Of(star).active : 0; }
    int32_t QueryStarPlanetCount(const classStar* star) override { return int32_t(Of(star).planets.size()); }
    classPlanet* QueryStarPlanet(const classStar* star, int32_t slot) override {
        // The sign is checked before the cast, as a negative slot would become a huge index.
        return slot >= 0 && size_t(slot) < Of(star).planets.size() ? Of(star).planets[size_t(slot)] : nullptr;
    }
    int32_t QueryStarInfluence(const classStar* star) override { return Of(star).influence; }
    int32_t QueryStarDefence(const classStar* star) override { return Of(star).defence; }
    int32_t QueryStarHiddenByFog(const classStar* star) override { return Of(star).hidden; }
    void SetStarOwner(classStar* star, int32_t civilization) override { Of(star).owner = civilization; }
    void ChangeStarOwner(classStar* star, int32_t civilization) override {
        Of(star).owner = civilization;
        // Counted only here, so a test can tell a hand-over from SetStarOwner, which leaves the
        // same owner.
        ++handOvers;
    }
    void SetStarPicture(classStar* star, const char* model) override { Of(star).picture = model; }
    classColony* FoundColony(classPlanet* planet, int32_t civilization, uint32_t population) override {
        // The founding is only noted. No colony comes into being, and the caller gets null.
        founded.push_back({planet, civilization, population});
        return nullptr;
    }
    classStarship* QueryFirstShip() override { return NextListed(0); }
    // Continues by slot index, so the walk goes on even when the current ship was destroyed
    // meanwhile.
    classStarship* QueryNextShip(const classStarship* ship) override { return NextListed(IndexOf(ship) + 1); }
    int32_t QueryShipAttack(const classStarship* ship) override { return Of(ship).attack; }
    int32_t QueryShipHiddenByFog(const classStarship* ship) override { return Of(ship).hidden; }
    int32_t IsShipDestroyed(const classStarship* ship) override { return Of(ship).destroyed; }
    int32_t IsDecorationShip(const classStarship* ship) override { return Of(ship).decoration; }
    classStarship* QueryShipTargetShip(const classStarship* ship) override { return Of(ship).targetShip; }
    void DestroyShip(classStarship* ship, int32_t order) override {
        // -1 stands for no order and does not wipe one noted earlier.
        if (order != -1)
            Of(ship).order = order;
        Of(ship).destroyed = 1;
    }
    void RunStandingOrder(classStarship* ship) override { ++Of(ship).standingOrders; }
    Vector3 QueryObjectPosition(const OVObject* object) override {
        // Reads the object as a ship record, so it must come from ObjectAt or be one of this map's
        // ships.
        return object ? reinterpret_cast<const FakeShip*>(object)->position : Vector3{0, 0, 0};
    }
    // Adds one entry for each star and then each ship in the sector, so an owner can appear
    // several times and an unowned one adds -1. Destroyed ships are included while listed.
    void CollectSectorOwners(int32_t x, int32_t y, std::vector<int32_t>* owners) override {
        const float sector = float(kPixelsPerSquare * kSquaresPerSector);
        auto in = [&](const Vector3& p) { return int32_t(p.x / sector) == x && int32_t(p.y / sector) == y; };
        for (const FakeStar& star : stars)
            if (!star.name.empty() && in(star.position))
                owners->push_back(star.owner);
        for (const FakeShip& ship : ships)
            if (ship.listed && in(ship.position))
                owners->push_back(ship.owner);
    }
    void CollectSectorStarbases(int32_t x, int32_t y, std::vector<StarbaseAssist>& out) override {
        for (const FakeStarbase& starbase : starbases)
            if (starbase.sectorX == x && starbase.sectorY == y)
                out.push_back({starbase.owner, 0});
    }
    void RebuildFog() override { ++fogRebuilds; }
    // What the sensors of `sighter` cover is set by the test in `sightings`.
    void CollectSightings(int32_t civilization, uint64_t owners, std::vector<SensorSighting>* out) override {
        // Keeps the mask of the latest call for the test to check.
        askedOwners = owners;
        // Bit n of the mask lets through sightings of civilization n: a mask of 5 passes owners 0
        // and 2. The shift needs owners from 0 to 63.
        for (const auto& [sighter, sighting] : sightings)
            if (sighter == civilization && ((owners >> sighting.owner) & 1u))
                out->push_back(sighting);
    }

    // The first listed ship at or after the slot, or null past the last one.
    classStarship* NextListed(int from) {
        for (int i = std::max(from, 0); i < kShips; ++i)
            if (ships[i].listed)
                return Ship(i);
        return nullptr;
    }
    // A ship object standing for any map object at (x, y).
    const OVObject* ObjectAt(int i, float x, float y) {
        // Only the position is set. The slot is not listed, so the object stays out of the ship
        // list and the sector owners.
        ships[i].position = Vector3{x, y, 0};
        return reinterpret_cast<const OVObject*>(&ships[i]);
    }

    void Head(classStarship* ship, classStar* star) {
        // Target and flag are set together, as code may ask for either one.
        Of(ship).target = star;
        Of(ship).destination = 1;
    }

    FakeStar stars[kStars];
    FakeShip ships[kShips];
    // Ships 8 and up stand in for the decoration freighters made when routes open.
    int nextReplacement = 8;
    std::vector<classStarship*> returned;
    std::vector<classStarship*> resumed;
    struct Founding {
        classPlanet* planet;
        int32_t civilization;
        uint32_t population;
    };
    std::vector<Founding> founded;
    struct FakeStarbase {
        int32_t owner, sectorX, sectorY;
    };
    std::vector<FakeStarbase> starbases;
    int handOvers = 0;
    int fogRebuilds = 0;
    // The first of each pair is the civilization whose sensors see, the second what they see.
    std::vector<std::pair<int32_t, SensorSighting>> sightings;
    uint64_t askedOwners = 0;
};

// Three empires (the player, 1 and 2) on a galaxy of 4 x 4 sectors over the fake map.
struct MapFixture {
    MapFixture() {
        galaxy->SetGalaxySize(4);
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        third = galaxy->CreatePlainCivilization("Third", 2, nullptr);
        // Drops the messages waiting after the setup, so that a test finds only those it causes
        // itself.
        QueryEventMessages().Drain();
    }
    // The message queue is not part of the fixture, so leftovers would reach the next test.
    ~MapFixture() { QueryEventMessages().Drain(); }

    // Star i in galaxy slot i with one planet, galaxy planet i.
    classStar* AddStar(int i, float x, float y, int32_t owner) {
        classStar* star = map.PlaceStar(i, x, y, owner);
        // The new planet is handed to the galaxy; the fixture keeps a plain pointer and does not
        // delete it.
        galaxy->SetPlanet(i, new classPlanet());
        planets[i] = galaxy->QueryPlanet(i);
        // Star and planet share index i, so the planet's star index and the star's planet list
        // point at each other.
        planets[i]->SetStarIndex(i);
        // Replaces the list, so the star has exactly this one planet.
        map.stars[i].planets = {planets[i]};
        galaxy->SetStar(i, star);
        return star;
    }

    // Declared before the map: members go in reverse order, so the links are withdrawn before the
    // galaxy is taken down.
    TestGalaxy galaxy;
    TradeMapLinks map;
    classPlanet* planets[TradeMapLinks::kStars] = {};
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
    classCivilization* third = nullptr;
};

} // namespace testing_support
