/*
 * Sets up the shared state a starbase test needs and gives it short builders for map objects. The
 * constructor registers the star links and creates the types before a test body runs, and the
 * builders use those types, so a ship or resource needs only a square and an owner or slot.
 * StarbaseAt goes through Constructor, so both draw serial numbers from one counter. The
 * destructor undoes the registrations made outside the fixture.
 */
#pragma once
// For starbase and resource tests: the ship fixture with a "Starbase" ship type, a constructor
// type, module types made by the test, and resources of one type placed on the map and in the
// galaxy's slots.
#include <cstdio>

#include "game/empire/event_message.h"
#include "game/map/resource.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/starbase.h"
#include "game/map/starbase_hooks.h"
#include "game/map/starship_star_links.h"
#include "game/rules/resource_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"

namespace map_test {

class StarbaseFixture : public ShipFixture {
protected:
    StarbaseFixture() {
        links_.SetGameMap(&map_);
        SetStarShipLinks(&links_);
        starbaseType_ = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Starbase"));
        starbaseType_->hitPoints = 60;
        constructorType_ = MakeType(20, "Constructor", 3);
        // Must be set before a ship is made, since CreateFromType copies the type's abilities into
        // the ship.
        constructorType_->abilities = kShipStarbase;
        resourceType_.kind = 3;
        EventMessage drop;
        // Empties the queue so that a test reads only messages raised after its own setup.
        while (QueryEventMessages().PopFront(&drop)) {
        }
    }
    ~StarbaseFixture() override {
        map_.FillMap(nullptr, 0);
        // This body runs before links_ is destroyed, so the registered pointer is cleared while
        // its object still exists.
        SetStarShipLinks(nullptr);
        SetStarbaseHooks(StarbaseHooks{});
    }
    classStarbaseModuleType* Module(int32_t id, const char* ability, int32_t value, uint32_t type = 1) {
        auto* module = static_cast<classStarbaseModuleType*>(galaxy_->QueryTypes().AddStarbaseModuleType("m", id));
        if (!module) {
            // The failure is recorded but the test runs on, with null for the caller.
            ADD_FAILURE() << "no module type " << id;
            return nullptr;
        }
        std::snprintf(module->name, sizeof module->name, "Module%d", int(id));
        std::snprintf(module->localAbility, sizeof module->localAbility, "%s", ability);
        module->localAbilityValue = value;
        module->type = type;
        // Costs differ by id: id 0 costs 10, id 4 costs 50.
        module->cost = 10 * (id + 1);
        return module;
    }
    classResource* ResourceAt(int32_t x, int32_t y, int32_t slot) {
        classResource* resource = map_.CreateResource("Probe");
        resource->SetType(&resourceType_);
        resource->SetIndex(slot);
        resource->PlaceAtSquareCentre(x * 64, y * 64, 0);
        map_.IndexResource(resource);
        galaxy_->SetResource(slot, resource);
        return resource;
    }
    classStarship* Constructor(int32_t x, int32_t y, int32_t owner = 3) {
        classStarship* ship = ShipAt(x, y, owner, constructorType_);
        ship->SetSerial(nextSerial_++);
        return ship;
    }
    classStarship* StarbaseAt(int32_t x, int32_t y, int32_t owner = 3) {
        classStarship* ship = Constructor(x, y, owner);
        ship->BuildStarbase(nullptr);
        return ship;
    }
    static bool Listed(OVObject* list, const OVObject* object) {
        for (OVObject* o = list; o; o = o->QueryNext())
            if (o == object)
                return true;
        return false;
    }

    StarshipStarLinks links_;
    classShipType* starbaseType_ = nullptr;
    classShipType* constructorType_ = nullptr;
    classResourceType resourceType_{"Dilithium", 3};
    int32_t nextSerial_ = 40;
};

} // namespace map_test
