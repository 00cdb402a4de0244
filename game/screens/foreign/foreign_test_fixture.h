#pragma once
// For the foreign policy pages' tests: the data set's layouts, strings and fonts, a galaxy of the
// test's own with the player's empire, and the foreign policy screen with its pages made through
// its field set as the game makes them.
#include <memory>
#include <vector>

#include "game/empire/colony.h"
#include "game/empire/planet.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/foreign/foreign_minor_races_screen.h"
#include "game/screens/foreign/foreign_policy_screen.h"

namespace foreign_test {

class ForeignTest : public events_test::EventWindowTest {
protected:
    void TearDown() override {
        hub_.reset();
        EventWindowTest::TearDown();
    }
    // The screen is made once the test's galaxy stands, as the game makes it for a game.
    ForeignPolicyScreen& Hub() {
        if (!hub_)
            hub_ = std::make_unique<ForeignPolicyScreen>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
        return *hub_;
    }
    // A civilization in the slot, met by the player (relation 5 both ways) unless told otherwise,
    // with a home colony of the population on a planet of its own.
    classCivilization* Race(int32_t slot, uint32_t population, bool met = true, bool home = true) {
        classCivilization* race = galaxy_->CreatePlainCivilization(Name(slot), slot, nullptr);
        if (met) {
            player_->SetRelation(slot, 5);
            race->SetRelation(0, 5);
        }
        if (home)
            Colony(slot, population);
        return race;
    }
    void Colony(int32_t owner, uint32_t population) {
        const int32_t slot = nextSlot_++;
        auto* planet = new classPlanet();
        planet->SetName(Name(owner));
        galaxy_->SetPlanet(slot, planet);
        auto* colony = new classColony();
        colony->SetPlanet(slot);
        colony->SetOwner(owner);
        colony->SetPopulation(population);
        galaxy_->SetColony(slot, colony);
        colonies_[owner] = colony;
    }
    static const char* Name(int32_t slot) {
        static const char* const names[] = {"Terra", "Vorlash", "Selvarin", "Quorin", "Brelith", "Zek",
                                            "Omber", "Drusov",  "Pellun",   "Ostrev", "Harrow",  "Kesh",
                                            "Anwe",  "Pirates", "Tolme",    "Ruvan",  "Istra",   "Monsters"};
        return slot >= 0 && slot < 18 ? names[slot] : "Other";
    }
    std::vector<int32_t> Order() {
        std::vector<int32_t> order;
        for (int p = 0; p < ForeignPolicyScreen::kRaceSlots; ++p)
            order.push_back(Hub().QueryRaceAt(p));
        return order;
    }
    void Press(uint16_t key) { Hub().HandleMessage(Activated(key), 0, 0); }
    bool Shown(uint16_t key) {
        MWin* control = Hub().QueryControl(key);
        return control && !control->QueryHidden();
    }

    std::unique_ptr<ForeignPolicyScreen> hub_;
    int32_t nextSlot_ = 0;
    classColony* colonies_[36] = {};
};

} // namespace foreign_test
