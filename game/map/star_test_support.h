/*
 * Builds and tears down the surroundings a star needs when it is drawn or attacked in a test.
 * StarModels and FakeShips each install themselves behind a global pointer in the constructor and
 * reset it to null in the destructor, so one of each should live at a time and must outlast the
 * code that uses it. FakeShips hands out invented ship addresses and turns them back into table
 * rows, so game code can ask about ships that do not exist. StarWorld owns a galaxy and a map, and
 * AddStar enters each star in both, along with its planets.
 */
#pragma once
// For star tests: the models a star draws ("Star01", "Logo00".."Logo02", "LogoUnknown" and the
// "Icons" frames), ships answered from a table, and a galaxy with civilizations, planets and
// stars placed on a small game map.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/model2d.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"

namespace star_test {

// Book of each model, so a test can tell the sprites apart.
inline constexpr uint16_t kStarBook = 1, kLogoBook = 2, kUnknownLogoBook = 3, kIconsBook = 4;
// Frame slot of each icon in the "Icons" book.
inline const std::map<std::string, uint16_t>& IconFrames() {
    // Built on the first call and shared from then on, so StarModels and the tests read the same
    // slots. Iteration goes by name, not by slot: "Econ" (5) comes first.
    static const std::map<std::string, uint16_t> frames = {
        {"Shield", 1}, {"Revolt", 2}, {"Unhappy", 3}, {"Homeworld", 4}, {"Econ", 5}, {"Prod", 6}, {"Tech", 7}};
    return frames;
}

class StarModels {
public:
    StarModels() : manager_(nullptr) {
        Add("Star01", {{"Default", 10}}, kStarBook);
        // The logos share one book and one frame, so the book tells a logo from the other models
        // but not one logo from another.
        for (const char* logo : {"Logo00", "Logo01", "Logo02", "Logo07"})
            Add(logo, {{"Star", 20}}, kLogoBook);
        Add("LogoUnknown", {{"Star", 30}}, kUnknownLogoBook);
        // The map's pairs have const keys, so they are copied into the plain pairs that Add takes.
        std::vector<std::pair<std::string, uint16_t>> icons(IconFrames().begin(), IconFrames().end());
        Add("Icons", icons, kIconsBook);
        SetMapObjectModelManager(&manager_);
    }
    ~StarModels() {
        // The global pointer goes first, so nothing can look up a model through it while the
        // manager is being emptied.
        SetMapObjectModelManager(nullptr);
        manager_.Clear();
    }
    // A copy would reset the global pointer when it died, while the first object was still in use.
    StarModels(const StarModels&) = delete;
    StarModels& operator=(const StarModels&) = delete;

private:
    // Each pair becomes an animation with a single frame. The model is handed to manager_ and not
    // deleted here; Clear in the destructor is the only cleanup.
    void Add(const char* name, const std::vector<std::pair<std::string, uint16_t>>& animations, uint16_t book) {
        Model2D* model = new Model2D(name);
        for (const auto& [animation, frame] : animations) {
            Model2DAnimation* a = model->AddAnimation(animation.c_str(), "Book");
            a->AddFrame(frame, 0);
            a->SetSpriteBook(book);
        }
        manager_.AddModels(model);
    }

    Model2DManager manager_;
};

// A ship is any address; its answers come from the table.
struct FakeShip {
    int32_t hitPoints = 10;
    float attack = 0, defense = 0;
    uint32_t abilities = 0;
    int32_t owner = 0;
    int32_t troops = 0;
    int active = 1;
    classStar* destination = nullptr;
    classStar* home = nullptr;
    classStar* orbit = nullptr;
    // -1 goes with a null orbit: the ship is in no orbit.
    int32_t orbitSlot = -1;
    // Kill and Destroy only set these marks. The ship stays in the table, keeps answering and is
    // still visited by the loops over ships.
    int killed = 0;
    int destroyed = 0;
    int starbase = 0;
    int32_t sectorX = -1, sectorY = -1;
    // Nothing derives this key from sectorX and sectorY, so a test that needs both must set both.
    uint32_t sectorKey = 0xFFFFFFFFu;
    std::vector<classStarship*> fleet;
};

// The other fields keep their defaults, so the ship is active, belongs to owner 0 and carries no
// troops.
inline FakeShip Armed(int32_t hitPoints, float attack, float defense, uint32_t abilities = 0) {
    FakeShip ship;
    ship.hitPoints = hitPoints;
    ship.attack = attack;
    ship.defense = defense;
    ship.abilities = abilities;
    return ship;
}

class FakeShips : public StarShipLinks {
public:
    FakeShips() { SetStarShipLinks(this); }
    ~FakeShips() override { SetStarShipLinks(nullptr); }
    FakeShips(const FakeShips&) = delete;
    FakeShips& operator=(const FakeShips&) = delete;

    classStarship* Add(FakeShip ship) {
        // The table keeps its own copy, so later changes must go through operator[]. Each ship is
        // allocated separately, which keeps a reference from operator[] valid when the vector
        // grows.
        ships_.push_back(std::make_unique<FakeShip>(ship));
        return Id(ships_.size() - 1);
    }
    // There is no range check: the address must be one that Add of this same object returned.
    FakeShip& operator[](classStarship* ship) { return *ships_[Index(ship)]; }

    int32_t QueryHitPoints(const classStarship* s) override { return Of(s).hitPoints; }
    float QueryAttack(const classStarship* s) override { return Of(s).attack; }
    float QueryDefense(const classStarship* s) override { return Of(s).defense; }
    // One shared bit is enough: abilities 6 with mask 4 gives 1, with mask 8 gives 0.
    int HasAbility(const classStarship* s, uint32_t mask) override { return (Of(s).abilities & mask) ? 1 : 0; }
    int32_t QueryOwner(const classStarship* s) override { return Of(s).owner; }
    int32_t QueryTroops(const classStarship* s) override { return Of(s).troops; }
    int IsActive(const classStarship* s) override { return Of(s).active; }
    classStar* QueryDestinationStar(const classStarship* s) override { return Of(s).destination; }
    classStar* QueryHomeStar(const classStarship* s) override { return Of(s).home; }
    void SetHomeStar(classStarship* s, classStar* star) override { Of(s).home = star; }
    std::vector<classStarship*> QueryFleetMates(classStarship* s) override { return Of(s).fleet; }
    // Arriving also ends the journey, so the destination is cleared along with setting the orbit.
    void EnterOrbit(classStarship* s, classStar* star, int32_t slot) override {
        Of(s).orbit = star;
        Of(s).orbitSlot = slot;
        Of(s).destination = nullptr;
    }
    void LeaveOrbit(classStarship* s, classStar*) override {
        Of(s).orbit = nullptr;
        Of(s).orbitSlot = -1;
    }
    void CancelDestination(classStarship* s) override { Of(s).destination = nullptr; }
    void ChangeOwner(classStarship* s, int32_t owner) override { Of(s).owner = owner; }
    void Kill(classStarship* s) override { Of(s).killed = 1; }
    void Destroy(classStarship* s) override { Of(s).destroyed = 1; }
    void ForEachShip(const std::function<void(classStarship*)>& visit) override {
        // The size is read again on each round, so a ship added by the visitor is visited too.
        for (size_t i = 0; i < ships_.size(); ++i)
            visit(Id(i));
    }
    void ForEachShipInSector(uint32_t key, const std::function<void(classStarship*)>& visit) override {
        for (size_t i = 0; i < ships_.size(); ++i)
            if (ships_[i]->sectorKey == key)
                visit(Id(i));
    }
    int IsStarbase(const classStarship* s) override { return Of(s).starbase; }
    void QuerySector(const classStarship* s, int32_t* x, int32_t* y) override {
        *x = Of(s).sectorX;
        *y = Of(s).sectorY;
    }

private:
    // Index 2 becomes 0x1020, and Index turns 0x1020 back into 2. The address is only a key and is
    // never dereferenced here.
    static classStarship* Id(size_t i) { return reinterpret_cast<classStarship*>(0x1000 + 0x10 * i); }
    static size_t Index(const classStarship* s) { return (reinterpret_cast<uintptr_t>(s) - 0x1000) / 0x10; }
    FakeShip& Of(const classStarship* s) { return *ships_[Index(s)]; }

    std::vector<std::unique_ptr<FakeShip>> ships_;
};

// A galaxy with civilizations 0, 1, 2 and 7, and stars made on a 5 × 5-sector game map, each with
// planets of the given qualities.
class StarWorld {
public:
    StarWorld() {
        // 60 squares a side in sectors of 12 give the 5 sectors each way.
        map.SetSquarePixelSize(64, 64);
        map.SetSectorSize(12, 12);
        map.NewMap(60, 60);
        galaxy->CalcPlanetCount();
        for (int32_t index : {0, 1, 2, 7})
            galaxy->CreatePlainCivilization(("Civ" + std::to_string(index)).c_str(), index, "");
    }
    // The star slots are emptied while both members still exist. Afterwards map goes first, being
    // declared after galaxy, and galaxy then holds no star pointers.
    ~StarWorld() {
        galaxy->ClearWorld();
        for (int32_t slot = 0; slot < kMaxStars; ++slot)
            galaxy->SetStar(slot, nullptr);
    }
    StarWorld(const StarWorld&) = delete;
    StarWorld& operator=(const StarWorld&) = delete;

    // Star slot `slot` at square (x, y) with planets of those qualities.
    classStar* AddStar(int32_t slot, int32_t x, int32_t y, std::vector<int32_t> qualities) {
        classStar* star = map.CreateStar("Star01", slot + 1);
        // This is the middle of the square, and the next call uses one pixel less: for x = 2 they
        // are 160 and 159, both within the square's pixels 128 to 191.
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetStarPosition(x * 64 + 31, y * 64 + 31);
        map.AddStar(star);
        galaxy->SetStar(slot, star);
        for (int32_t quality : qualities) {
            auto* planet = new classPlanet;
            // Planet numbers run on across stars: if the first star gets two planets, 1 and 2, the
            // next star starts at 3.
            planet->SetIndex(nextPlanet_);
            planet->SetStarIndex(slot);
            planet->SetQuality(quality);
            galaxy->SetPlanet(nextPlanet_, planet);
            // The number moves on only here, after the planet, the galaxy slot and the star have
            // all been given the same one.
            star->AddPlanet(nextPlanet_++);
        }
        return star;
    }
    classCivilization* Civ(int32_t index) { return galaxy->FindCivilization(index); }

    testing_support::TestGalaxy galaxy;
    OVTileMap map;

private:
    int32_t nextPlanet_ = 1;
};

} // namespace star_test
