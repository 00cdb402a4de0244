#pragma once
// For arrival tests: a galaxy of 4 × 4 sectors on the program's map (with the arrivals
// installed), the player (0) and a rival (1) at peace and in the United Planets, the in-memory
// models, and ship types named after what they do: "Cruiser", "Colony", "Trader", "Transport"
// (MaxCapacity 300), "Surveyor" and the freighter type "Decoration".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/string_utils.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/map_test_models.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace map_test {

// Keeps the texts of the messages shown to the player (texts are their keys without a string
// table).
class ShownTexts : public EventMessageDialog {
public:
    ShownTexts() {
        SetInterfaceThread();
        QueryEventMessages().Drain();
        SetEventMessageDialog(this);
    }
    ~ShownTexts() override {
        SetEventMessageDialog(nullptr);
        QueryEventMessages().Drain();
    }
    int IsModalWindowOpen() override { return 0; }
    void ShowMessage(const EventMessage& message) override { texts.push_back(message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}

    // The texts shown and queued so far.
    bool Saw(const std::string& text) {
        for (EventMessage& message : QueryEventMessages().Drain())
            texts.push_back(message.text);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::vector<std::string> texts;
};

class ArrivalWorld : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        SetShipProbeHandlers(ShipProbeHandlers{});
        InstallGalaxyMap();
        ASSERT_EQ(galaxy_->SetGalaxySize(4), 0);
        map_ = QueryGalaxyMap().QueryGameMap();
        ASSERT_NE(map_, nullptr);
        player_ = galaxy_->CreatePlainCivilization("Player", 0, "");
        rival_ = galaxy_->CreatePlainCivilization("Rival", 1, "");
        for (classCivilization* civ : {player_, rival_}) {
            civ->SetUPMember(1);
            civ->SetRelation(civ == player_ ? 1 : 0, 5);
        }
        Type("Cruiser", 0, -1, 10);
        Type("Colony", kShipColonize, -1, 0);
        Type("Trader", kShipTrade, -1, 0);
        Type("Transport", kShipTroops, 300, 0);
        Type("Surveyor", kShipSurvey, -1, 0);
        Type("Decoration", kShipTrade, -1, 0);
    }
    void TearDown() override {
        QueryGalaxyMap().ClearMap();
        SetShipProbeHandlers(ShipProbeHandlers{});
        classGalaxy::SetMapLinks(nullptr);
        platform::GameFiles().SetRoot(old_);
    }

    classShipType* Type(const char* name, uint32_t abilities, int32_t capacity, int32_t attack) {
        auto* type = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType(name));
        SafeStrNCpy(type->name, name, sizeof type->name);
        SafeStrNCpy(type->model, "Probe", sizeof type->model);
        type->hitPoints = 20;
        type->speed = 4;
        type->sensorRange = 2;
        type->attack = attack;
        type->defense = 2;
        type->abilities = abilities;
        type->maxCapacity = capacity;
        return type;
    }
    // A star in galaxy slot `slot` on square (x, y), with `planets` planets; with an owner, its
    // first planet is colonised with `population` millions.
    classStar* Star(int32_t slot, int32_t x, int32_t y, int32_t owner, int32_t planets = 1, uint32_t population = 100) {
        classStar* star = map_->CreateStar(nullptr, 1);
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetStarPosition(x * 64 + 31, y * 64 + 31);
        map_->AddStar(star);
        galaxy_->SetStar(slot, star);
        char name[16];
        std::snprintf(name, sizeof name, "Star%d", int(slot));
        star->SetName(name);
        for (int32_t i = 0; i < planets; ++i) {
            auto* planet = new classPlanet;
            const int32_t index = slot * 5 + i;
            planet->SetIndex(index);
            planet->SetStarIndex(slot);
            planet->SetQuality(10);
            galaxy_->SetPlanet(index, planet);
            star->AddPlanet(index);
        }
        if (owner >= 0 && planets > 0)
            FoundColony(*galaxy_, galaxy_->QueryPlanet(slot * 5), owner, population);
        return star;
    }
    // An active ship of the type on square (x, y), filed on the map.
    classStarship* Ship(const char* type, int32_t owner, int32_t x, int32_t y) {
        classShipType* t = galaxy_->FindShipTypeByName(type);
        classStarship* ship = map_->CreateShipObject("Probe");
        ship->CreateFromType(t, owner);
        ship->PlayAnimation("Default", Model2DInstance::kLoop, 0);
        ship->PlaceAtSquare(x, y);
        ship->SetActive(1);
        ship->SetMovesLeft(4);
        map_->IndexShip(ship);
        return ship;
    }
    // The ship's probes of the star square it is about to enter, in a probe mode.
    int Arrive(classStarship* ship, classStar* star, int32_t mode) {
        ship->SetProbeMode(mode);
        ship->SetEncounterFlags(0);
        ship->ArriveAtStar(star);
        return (ship->QueryEncounterFlags() & classStarship::kEncounterBlocked) ? 1 : 0;
    }

    ModelFixture models_;
    ShownTexts shown_;
    testing_support::TestGalaxy galaxy_;
    testing_support::TempDir dir_;
    std::filesystem::path old_;
    OVTileMap* map_ = nullptr;
    classCivilization* player_ = nullptr;
    classCivilization* rival_ = nullptr;
};

} // namespace map_test
