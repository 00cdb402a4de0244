#pragma once
// For tests: a small map of stars and ships behind the galaxy's map links, for the trade routes.
// Stars and ships are plain records here; the route code only ever holds their addresses.
#include <string>
#include <vector>

#include "game/empire/galaxy.h"

namespace testing_support {

struct FakeStar {
    Vector3 position{0, 0, 0};
    int32_t owner = -1;
    uint32_t people = 0;
    std::string name;
};

struct FakeShip {
    Vector3 position{0, 0, 0};
    int32_t owner = -1;
    int32_t hitPoints = 1;
    int32_t serial = -1;
    int32_t route = -1;
    int32_t assist = 0;
    int destination = 0;
    int destroyed = 0;
    int parked = 0;
    classStar* home = nullptr;
    classStar* target = nullptr;
    // The decoration freighter that took this trade ship's place, if any.
    FakeShip* replacement = nullptr;
};

class TradeMapLinks : public GalaxyMapLinks {
public:
    static constexpr int kStars = 8, kShips = 12;

    TradeMapLinks() { classGalaxy::SetMapLinks(this); }
    ~TradeMapLinks() override { classGalaxy::SetMapLinks(nullptr); }
    TradeMapLinks(const TradeMapLinks&) = delete;
    TradeMapLinks& operator=(const TradeMapLinks&) = delete;

    classStar* Star(int i) { return reinterpret_cast<classStar*>(&stars[i]); }
    classStarship* Ship(int i) { return reinterpret_cast<classStarship*>(&ships[i]); }
    static FakeStar& Of(const classStar* s) { return *reinterpret_cast<FakeStar*>(const_cast<classStar*>(s)); }
    static FakeShip& Of(const classStarship* s) { return *reinterpret_cast<FakeShip*>(const_cast<classStarship*>(s)); }
    // A star at pixel (x, y) of an owner with people (millions).
    classStar* PlaceStar(int i, float x, float y, int32_t owner, uint32_t people = 0) {
        stars[i].position = Vector3{x, y, 0};
        stars[i].owner = owner;
        stars[i].people = people;
        stars[i].name = "Star" + std::to_string(i);
        return Star(i);
    }
    classStarship* PlaceShip(int i, classStar* home, int32_t owner) {
        ships[i].home = home;
        ships[i].owner = owner;
        ships[i].serial = 100 + i;
        ships[i].position = home ? Of(home).position : Vector3{0, 0, 0};
        return Ship(i);
    }

    int32_t QueryStarOwner(const classStar* star) override { return star ? Of(star).owner : -1; }
    uint32_t QueryStarPopulation(const classStar* star) override { return star ? Of(star).people : 0; }
    int32_t QueryStarSectorX(const classStar* star) override {
        return star ? int32_t(Of(star).position.x) / (kPixelsPerSquare * kSquaresPerSector) : -1;
    }
    int32_t QueryStarSectorY(const classStar* star) override {
        return star ? int32_t(Of(star).position.y) / (kPixelsPerSquare * kSquaresPerSector) : -1;
    }
    Vector3 QueryStarPosition(const classStar* star) override { return star ? Of(star).position : Vector3{0, 0, 0}; }
    const char* QueryStarName(const classStar* star) override { return star ? Of(star).name.c_str() : ""; }

    int32_t QueryShipOwner(const classStarship* ship) override { return ship ? Of(ship).owner : -1; }
    Vector3 QueryShipPosition(const classStarship* ship) override { return Of(ship).position; }
    int32_t QueryShipHitPoints(const classStarship* ship) override { return Of(ship).hitPoints; }
    int32_t QueryShipSerial(const classStarship* ship) override { return Of(ship).serial; }
    classStar* QueryShipHomeStar(const classStarship* ship) override { return ship ? Of(ship).home : nullptr; }
    classStar* QueryShipTargetStar(const classStarship* ship) override { return Of(ship).target; }
    int32_t ShipHasDestination(const classStarship* ship) override { return ship ? Of(ship).destination : 0; }
    int32_t QueryShipTradeAssist(const classStarship* ship) override { return Of(ship).assist; }
    void SetFreighterRoute(classStarship* ship, int32_t route) override { Of(ship).route = route; }
    void CancelShipDestination(classStarship* ship) override {
        Of(ship).destination = 0;
        Of(ship).target = nullptr;
    }
    void MoveShip(classStarship* ship, const Vector3& position) override { Of(ship).position = position; }
    void DestroyFreighter(classStarship* ship) override {
        Of(ship).destroyed = 1;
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
    void StartFreighterTowards(classStarship* ship, classStar* star) override { Head(ship, star); }
    void ResumeFreighter(classStarship* ship, classStar* end) override {
        Head(ship, end);
        resumed.push_back(ship);
    }
    void TurnFreighterTowards(classStarship* ship, classStar* star) override { Head(ship, star); }
    classStarship* ReplaceFreighter(classStarship* ship, int32_t civilization, classStar* home, int32_t) override {
        if (!ship || nextReplacement >= kShips)
            return nullptr;
        Of(ship).destroyed = 1;
        classStarship* freighter = PlaceShip(nextReplacement++, home, civilization);
        Of(ship).replacement = &Of(freighter);
        return freighter;
    }

    void Head(classStarship* ship, classStar* star) {
        Of(ship).target = star;
        Of(ship).destination = 1;
    }

    FakeStar stars[kStars];
    FakeShip ships[kShips];
    // Ships 8 and up stand in for the decoration freighters made when routes open.
    int nextReplacement = 8;
    std::vector<classStarship*> returned;
    std::vector<classStarship*> resumed;
};

} // namespace testing_support
