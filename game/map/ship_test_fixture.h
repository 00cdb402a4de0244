#pragma once
// For ship tests: a galaxy with civilization 3 (abilities set by the test), the in-memory models,
// a 2 × 2-sector game map and ship types of speed 4 ("Cruiser") and 3 and 5 ("Slow", "Fast").
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"
#include "game/map/map_test_models.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace map_test {

class ShipFixture : public ::testing::Test {
protected:
    ShipFixture() {
        civ_ = galaxy_->CreatePlainCivilization("Tester", 3, "");
        map_.SetSquarePixelSize(64, 64);
        map_.SetSectorSize(12, 12);
        map_.NewMap(24, 24);
        type_ = MakeType(7, "Cruiser", 4);
        slow_ = MakeType(8, "Slow", 3);
        fast_ = MakeType(9, "Fast", 5);
    }
    ~ShipFixture() override {
        map_.FillMap(nullptr, 0);
        SetRaceShipTraits(3, RaceShipTraits{});
    }

    classShipType* MakeType(int32_t id, const char* name, int32_t speed) {
        types_.push_back(std::make_unique<classShipType>());
        classShipType* type = types_.back().get();
        type->id = id;
        std::strcpy(type->recordName, name);
        std::strcpy(type->name, name);
        std::strcpy(type->model, "Probe");
        type->hitPoints = 20;
        type->speed = speed;
        type->sensorRange = 2;
        type->attack = 10;
        type->defense = 6;
        type->abilities = kShipAttack;
        return type;
    }
    void SetAbility(int32_t ability, int32_t value) {
        civ_->SetBaseAbility(ability, value);
        civ_->RecalcAbility(ability);
    }
    classStarship* NewShip(int32_t owner = 3, classShipType* type = nullptr) {
        classStarship* ship = map_.CreateShipObject("Probe");
        ship->CreateFromType(type ? type : type_, owner);
        ship->PlayAnimation("Default", Model2DInstance::kLoop, 0);
        return ship;
    }
    // A ship placed, filed and active on square (x, y).
    classStarship* ShipAt(int32_t x, int32_t y, int32_t owner = 3, classShipType* type = nullptr) {
        classStarship* ship = NewShip(owner, type);
        ship->PlaceAtSquare(x, y);
        map_.AddShip(ship);
        return ship;
    }

    // An active star of the owner at the centre of square (x, y).
    classStar* StarAt(int32_t x, int32_t y, int32_t owner) {
        classStar* star = map_.CreateStar("Probe", 5);
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetOwner(owner);
        map_.AddStar(star);
        return star;
    }

    ModelFixture models_;
    testing_support::TestGalaxy galaxy_;
    classCivilization* civ_ = nullptr;
    OVTileMap map_;
    std::vector<std::unique_ptr<classShipType>> types_;
    classShipType* type_ = nullptr;
    classShipType* slow_ = nullptr;
    classShipType* fast_ = nullptr;
};

} // namespace map_test
