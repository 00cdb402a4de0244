#pragma once
// For the computer players' rule tests: a small galaxy (ship types, technologies, one colony on
// its star, the treasury) with one computer player of a chosen race code, and a scripted sequence
// of random draws, so that one planning step can be replayed draw by draw.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/empire/civ_records.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/star.h"
#include "game/rules/ship_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

namespace ai_rules_harness {

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

// Ship stats of a test design: attack, defence, hit points, cost, maintenance, capacity, ability.
struct Design {
    const char* name;
    int32_t attack, defence, hits, cost, maintenance, capacity;
    uint32_t abilities;
    int32_t tech = 0;
};

// The star's free orbit slots and whether it is defended are the test's to say.
class HarnessLinks : public TestMapLinks {
public:
    int32_t QueryNumFreeOrbitSlots(const classStar* star) override { return star ? freeSlots : 0; }
    int32_t CalcShipMaintenance(int32_t) override { return maintenance; }
    int32_t maintenance = 0;
    int32_t freeSlots = 16;
};

// Draws the rules take are served from the script, then 0.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int32_t> draws) : draws_(std::move(draws)) {
        SetAIDraw([this] { return next_ < draws_.size() ? draws_[next_++] : 0; });
    }
    ~ScriptedDraws() { SetAIDraw(nullptr); }
    size_t Taken() const { return next_; }

private:
    std::vector<int32_t> draws_;
    size_t next_ = 0;
};

class Harness {
public:
    // A galaxy size other than 0 is set first: setting it later clears the galaxy's world.
    explicit Harness(int32_t raceCode = 1, int32_t sectors = 0) {
        if (sectors > 0)
            galaxy_->SetGalaxySize(sectors);
        RegisterComputerPlayers();
        civ_ = static_cast<AIP1*>(galaxy_->CreateCivilization("Tester", 1, raceCode, ""));
        civ_->SetClass(kCivMajorEmpire);
        civ_->SetIntelligence(60);
        star_ = std::make_unique<classStar>();
        star_->SetOwner(1);
        galaxy_->SetStar(0, star_.get());
        auto* planet = new classPlanet();
        planet->SetIndex(0);
        planet->SetStarIndex(0);
        planet->SetQuality(20);
        planet->SetColonized(1);
        galaxy_->SetPlanet(0, planet);
        colony_ = new classColony();
        galaxy_->SetColony(0, colony_);
        colony_->SetPlanet(0);
        colony_->SetOwner(1);
        colony_->SetApproval(60);
        colony_->SetPopulation(1000);
    }
    ~Harness() { galaxy_->SetStar(0, nullptr); }

    void AddDesigns(const std::vector<Design>& designs) {
        for (const Design& d : designs) {
            auto* type = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType(d.name));
            type->attack = d.attack;
            type->defense = d.defence;
            type->hitPoints = d.hits;
            type->cost = d.cost;
            type->maintenance = d.maintenance;
            type->maxCapacity = d.capacity;
            type->abilities = d.abilities;
            type->techRequirement = d.tech;
        }
    }
    void AddTech(int32_t id, const char* name, int32_t ai = 3, int32_t alignment = 50) {
        auto* tech = static_cast<classTechType*>(galaxy_->QueryTypes().AddTechType(name, id));
        std::strcpy(tech->name, name);
        tech->aiValue = ai;
        tech->alignmentCategory = alignment;
        tech->researchCost = 100;
    }
    void ResetTechs() { civ_->ResetTechs(galaxy_->QueryHighestTechID()); }
    void Know(int32_t id) { civ_->SetTechState(id, kTechKnown); }
    int32_t DesignId(const char* name) const {
        const classShipType* type = galaxy_->FindShipTypeByName(name);
        return type ? type->QueryID() : -1;
    }
    std::string Project() const { return colony_->QueryMilitaryProjectName(); }

    HarnessLinks links_;
    TestGalaxy galaxy_;
    AIP1* civ_ = nullptr;
    std::unique_ptr<classStar> star_;
    classColony* colony_ = nullptr;
};

// One design per role, each of its own cost: the cost tells which was ordered.
struct RoleDesign {
    int32_t role;
    Design design;
};
const RoleDesign kRoleDesigns[] = {
    {1, {"Guard", 2, 4, 20, 100, 1, 0, 0}},
    {2, {"Lancer", 4, 2, 15, 200, 1, 0, 0}},
    {3, {"Lugger", 0, 1, 10, 150, 1, 4, kShipTroops}},
    {4, {"Corvette", 3, 2, 12, 120, 1, 0, 0}},
    {5, {"Bulwark", 9, 8, 60, 500, 1, 0, 0}},
    {7, {"Settler", 0, 1, 12, 90, 1, 0, kShipColonize}},
    {8, {"Hauler", 0, 3, 20, 80, 1, 0, kShipTrade}},
    {10, {"Builder", 0, 2, 14, 110, 1, 0, kShipStarbase}},
    {11, {"Fort", 5, 9, 40, 130, 1, 0, 0}},
    {14, {"Striker", 12, 3, 30, 400, 1, 0, kShipMissile}},
};

// The state a case sets; everything else stays as the harness makes it.
struct Figures {
    std::vector<int32_t> roles;         // roles with a cached design
    int32_t treasury = 1000;            // TR
    int32_t targets = 0;                // T
    int32_t defenders = 1;              // HASDEF
    int32_t orbitDefence = 0;           // DEF when above 5: the defence of the ships in orbit
    int32_t enemy = 0;                  // E
    int32_t might = 0;                  // M; m = 2 x (100 M / (M + rival + 1)) with one major empire
    int32_t rival = 0;                  // the strength of a minor race beside it
    int32_t rivalClass = kCivMinorRace; // a major empire raises the share's multiplier to 3
    int32_t rivalCount = 1;             // rivals of that class and strength
    int32_t maintenance = 0;            // UP = 100 x maintenance while there is no income
    int32_t year = 2200;
    int32_t free = 16; // FREE
    int32_t constructors = 0, freighters = 0, colonyShips = 0, resources = 0, troops = 0, foreign = 0;
    int32_t intelligence = 60;                      // I
    int32_t sectors = 5;                            // SPS
    const char* last = nullptr;                     // LAST
    const char* project = nullptr;                  // a project under way, with no progress
    bool humanAtWar = false;                        // the player is at war with it
    std::vector<std::pair<int32_t, int32_t>> costs; // (role, cost) of designs made cheaper or dearer
};

class TroopLinks : public HarnessLinks {
public:
    int32_t CountTroopShips(int32_t) override { return troops; }
    int32_t troops = 0;
};

// One guard in the star's orbit, a ship without a design whose defence the case sets.
class GuardLinks : public StarShipLinks {
public:
    int32_t QueryHitPoints(const classStarship*) override { return 10; }
    float QueryDefense(const classStarship*) override { return float(defence); }
    classStarship* Guard() { return &guard; }
    classStarship guard;
    int32_t defence = 0;
};

struct Outcome {
    std::string design;
    int32_t role = 0;
    int32_t progress = 0;
    int32_t treasury = 0;
    int32_t targets = 0;
    size_t draws = 0;
};

// A copy of the figures with one change made, for the tables of cases.
template <class Change> Figures Also(Figures f, Change change) {
    change(f);
    return f;
}

// The design a plan left (with a design, its role code), its progress and the draws it took.
inline void ExpectPlanned(const Outcome& o, const char* design, int32_t role, int32_t progress, size_t draws) {
    EXPECT_EQ(o.design, design);
    if (design[0] != '\0') {
        EXPECT_EQ(o.role, role);
    }
    EXPECT_EQ(o.progress, progress);
    EXPECT_EQ(o.draws, draws);
}

class RuleRun {
public:
    RuleRun(int32_t raceCode, const Figures& f) : h_(raceCode, f.sectors) {
        // The harness's links give way to ones that also count troop ships.
        classGalaxy::SetMapLinks(&links_);
        links_.troops = f.troops;
        links_.maintenance = f.maintenance;
        links_.freeSlots = f.free;
        links_.starDefended = f.defenders;
        for (const RoleDesign& d : kRoleDesigns) {
            Design design = d.design;
            for (const auto& [role, cost] : f.costs)
                if (role == d.role)
                    design.cost = cost;
            h_.AddDesigns({design});
        }
        for (int32_t role : f.roles)
            for (const RoleDesign& d : kRoleDesigns)
                if (d.role == role)
                    h_.civ_->SetBestDesign(role, h_.DesignId(d.design.name));
        classGalaxy& galaxy = *h_.galaxy_;
        galaxy.SetDate(f.year, 2);
        galaxy.SetTradeRouteAllowance(2);
        if (f.humanAtWar) {
            classCivilization* human = galaxy.CreatePlainCivilization("Player", 0, "");
            human->SetRelation(1, kRelationWar);
        }
        AIP1& civ = *h_.civ_;
        civ.SetIntelligence(f.intelligence);
        civ.SetTreasury(f.treasury);
        civ.SetEnemyStrength(f.enemy);
        civ.SetMilitaryStrength(f.might);
        for (int32_t i = 0; (f.rival > 0 || f.rivalClass != kCivMinorRace) && i < f.rivalCount; ++i) {
            classCivilization* rival = galaxy.CreatePlainCivilization("Rival", 2 + i, "");
            rival->SetClass(f.rivalClass);
            rival->SetMilitaryStrength(f.rival);
        }
        civ.SetShipPlan(kShipPlanTargetPlanets, f.targets);
        civ.SetShipPlan(kShipPlanConstructors, f.constructors);
        civ.SetShipPlan(kShipPlanFreighters, f.freighters);
        civ.SetShipPlan(kShipPlanColonyShips, f.colonyShips);
        civ.SetShipPlan(kShipPlanFreeResources, f.resources);
        civ.SetEnemyStarUnguarded(f.foreign);
        civ.CountTroopShips();
        if (f.last) {
            // Ordering a design that does not exist clears the project and keeps the last name.
            h_.colony_->SetMilitaryProject(f.last, 1, 1);
            h_.colony_->SetMilitaryProject("No such design", 1);
        }
        if (f.project)
            h_.colony_->SetMilitaryProject(f.project, 1);
        if (f.orbitDefence > 0) {
            guards_.defence = f.orbitDefence;
            SetStarShipLinks(&guards_);
            h_.star_->EnterOrbit(guards_.Guard());
        }
    }
    ~RuleRun() { SetStarShipLinks(nullptr); }
    RuleRun(const RuleRun&) = delete;
    RuleRun& operator=(const RuleRun&) = delete;

    Outcome Plan(const std::vector<int32_t>& script) {
        ScriptedDraws draws(script);
        h_.civ_->PlanMilitaryProjects();
        Outcome o;
        o.design = h_.Project();
        o.role = h_.colony_->QueryMilitaryRole();
        o.progress = h_.colony_->QueryMilitaryProgress();
        o.treasury = h_.civ_->QueryTreasury();
        o.targets = h_.civ_->QueryShipPlan(kShipPlanTargetPlanets);
        o.draws = draws.Taken();
        return o;
    }

    int32_t LeaseFirst(int32_t offer, int32_t base) const {
        LeaseRecord lease;
        h_.civ_->CalcLeaseOffer(base, offer - 1, &lease);
        return lease.firstAmount;
    }
    AIP1& Civ() { return *h_.civ_; }
    classColony& Colony() { return *h_.colony_; }

private:
    TroopLinks links_;
    GuardLinks guards_;
    Harness h_;
};

} // namespace ai_rules_harness
