// The peoples of a new game: the human player, the computer empires with their home systems and
// first ships, the monsters, the pirates and the minor races; then the player's first ships.
#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/world/galaxy_generation.h"

namespace {

// Indexed by the opponent's place in the setup, not by civilization index: place 0 becomes
// civilization 1 with race code 7, place 4 becomes civilization 5 with race code 1.
const int32_t kEmpireRaceCodes[kSetupOpponents] = {7, 9, 8, 10, 1};
const char* const kMinorRaceNames[] = {"Omberites", "Drusovi", "Pellunar", "Ostrevi", "Harrowen"};
constexpr int32_t kMinorRaceRaceCode = 5;
constexpr int32_t kHomeStarInfluence = 20;

// Every people's home comes from the one placement the random events use too.
classStar* SettleHome(classCivilization* civilization, int32_t quality) {
    // A full map is no error: the civilization stays in the game without a home, so callers must
    // test the result before they use the star.
    classStar* home = civilization->PlaceHomeColony(quality);
    if (!home)
        DebugMessageF("Generator: no home star left for %s", civilization->QueryName());
    return home;
}

// Declared ahead because CreatePlayer rolls a personality too, while the body stands beside
// SetEmpireAbilities, whose values it adds to.
void RollPersonality(classCivilization* c, int32_t n);

void CreatePlayer(GalaxyGeneration& g) {
    const char* description = "The Humans are Wacky!";
    // Race code 0 stands for a player without a race. Both calls use index 0, which the player's
    // ships and planet are given as their owner.
    classCivilization* human =
        g.setup.playerRaceCode ? g.galaxy.CreateCivilization(g.setup.empireName, 0, g.setup.playerRaceCode, description)
                               : g.galaxy.CreatePlainCivilization(g.setup.empireName, 0, description);
    if (!human)
        return;
    human->SetLeaderName(g.setup.leaderName);
    human->InitStatistics();
    human->SetTreasury(1000);
    human->SetClass(kCivMajorEmpire);
    human->SetParty(g.setup.politicalParty);
    human->ApplyParty();
    // The player doesn't go through SettleHome: planet 0 is handed over directly, so Sol's planets
    // must exist before the civilizations are made.
    FoundColony(g.galaxy, g.galaxy.QueryPlanet(0), 0, 1000);
    // Ability 3 is counted in tens in the setup: a 2 there adds 20, while a 2 in another ability
    // adds 2. RecalcAbilities has to follow the whole loop to take in the sums.
    for (int32_t ability = 0; ability < kCivAbilityCount; ++ability)
        human->AddBaseAbility(ability, ability == 3 ? g.setup.abilities[ability] * 10 : g.setup.abilities[ability]);
    human->RecalcAbilities();
    // A computer player who plays the player's empire thinks as well as the cleverest opponent.
    if (g.setup.playerRaceCode) {
        // Starts at 0, so a game without opponents gives 0. Opponents of 10, 55 and 32 give 55,
        // which is also enough for the ability bonuses in RollPersonality.
        int32_t n = 0;
        for (int32_t i = 0; i < kSetupOpponents; ++i)
            if (g.setup.opponentPresent[i])
                n = std::max(n, g.setup.opponentIntelligence[i]);
        human->SetIntelligence(n);
        RollPersonality(human, n);
    }
}

// A first ship next to its home star, full of troops.
classStarship* LaunchShip(GalaxyGeneration& g, const char* type, int32_t owner, classStar* home, const char* name,
                          int32_t role, int32_t troops) {
    // An unknown type name gives null, and callers pass that on as a missing ship instead of
    // stopping the generation.
    classStarship* ship = CreateShipOfType(g.galaxy, type, owner);
    if (!ship)
        return nullptr;
    ship->SetActive(1);
    ship->SetHomeStar(home);
    ship->SetName(name);
    ship->SetAIControlled(1);
    // A negative role leaves the ship's role untouched. The player's ships pass -1, the empires'
    // ships 7 and 6.
    if (role >= 0)
        ship->SetAIRole(role);
    // Takes a free square beside the star and marks it, so the next ship launched from the same
    // home lands on another one.
    PlaceShipNearStar(ship, home);
    ship->SetTroops(troops);
    return ship;
}

// These calls overwrite the base values, so they must come before RollPersonality, which adds to
// them. Divisions drop the remainder: intelligence 80 gives 4 for ability 1, 26 for ability 10 and
// 31 for ability 0.
void SetEmpireAbilities(classCivilization* c, int32_t n) {
    c->SetBaseAbility(1, n / 20);
    c->SetBaseAbility(2, n / 10);
    // A jump, not a slope: up to 90 the value stays 5, at 91 it is 18.
    c->SetBaseAbility(18, n > 90 ? n / 5 : 5);
    c->SetBaseAbility(9, n / 4);
    c->SetBaseAbility(10, n / 3);
    c->SetBaseAbility(17, n / 10);
    c->SetBaseAbility(12, n / 10);
    c->SetBaseAbility(11, n / 5);
    c->SetBaseAbility(8, n / 4 + 10);
    c->SetBaseAbility(4, n / 3);
    c->SetBaseAbility(0, n / 3 + 5);
    // The two thresholds add up: 65 gives one point of ability 19, 71 gives two.
    if (n > 60)
        c->AddBaseAbility(19, 1);
    if (n > 70)
        c->AddBaseAbility(19, 1);
}

// Reads the alignment, so that must be set first. An alignment below 50 costs one more random
// draw, which shifts the draws of everything generated afterwards.
void RollPersonality(classCivilization* c, int32_t n) {
    for (int32_t k = 0; k < kCivStartValues; ++k)
        c->SetStartValue(k, Random() % 10);
    // Adds 0 to 3 on top of the 0 to 9 just drawn, so start value 1 can reach 12 and passes the
    // bonus test below more often.
    if (c->QueryAlignment() < 50)
        c->SetStartValue(1, c->QueryStartValue(1) + Random() % 4);
    if (n > 50) {
        // Maps a start value to the ability it strengthens; -1 marks a value without one.
        const int32_t abilityOfValue[kCivStartValues] = {11, 12, 9, 10, -1, 8, -1};
        for (int32_t k = 0; k < kCivStartValues; ++k) {
            // A start value of 5 earns nothing, 6 earns the full 10. At intelligence 80 ability 11
            // starts at 16 and becomes 26.
            if (abilityOfValue[k] >= 0 && c->QueryStartValue(k) > 5)
                c->AddBaseAbility(abilityOfValue[k], 10);
        }
    }
}

// Opponent i becomes civilization i + 1, since index 0 is the player's. Intelligence and alignment
// come first, then abilities, then personality, as the later steps build on the earlier ones.
void CreateEmpire(GalaxyGeneration& g, int32_t i) {
    const char* name = g.setup.opponentEmpireNames[i];
    const std::string description = FormatEnemyReport(i + 1);
    classCivilization* c = g.galaxy.CreateCivilization(name, i + 1, kEmpireRaceCodes[i], description.c_str());
    if (!c)
        return;
    c->InitStatistics();
    c->SetLeaderName(g.setup.opponentLeaderNames[i]);
    c->SetDescription(description.c_str());
    const int32_t n = g.setup.opponentIntelligence[i];
    DebugMessageF("%s: Intellence -> %d", c->QueryName(), n);
    c->SetIntelligence(n);
    // The setup draws 0..99; empires hold 1..100 like the minor races.
    c->SetAlignment(g.setup.opponentAlignment[i] + 1);
    c->SetTreasury(n * 20 + 500);
    SetEmpireAbilities(c, n);
    RollPersonality(c, n);
    c->SetClass(kCivMajorEmpire);
    c->SetParty(2);
    c->ApplyParty();
    c->RecalcAbilities();
    c->SetParty(c->PickFavouredParty());
    classStar* home = SettleHome(c, 16);
    // Without a home star there is nowhere to launch from, so such an empire starts with neither
    // ship.
    if (home) {
        home->SetInfluenceBase(kHomeStarInfluence);
        const std::string colonyName = FormatText("%s Colony", {c->QueryName()});
        LaunchShip(g, "ColonyShip", i + 1, home, colonyName.c_str(), 7, 100);
        const std::string flagshipName = FormatText("%s Flagship", {c->QueryName()});
        classStarship* survey = LaunchShip(g, "SurveyShip", i + 1, home, flagshipName.c_str(), 6, 100);
        if (survey)
            survey->UpdateSensorFog(0);
        home->RevealArea(0);
    }
    // Star 0 is the player's home and gets the same base as the empires' homes. It stands outside
    // the test above, so an empire without a home sets it too; a repeat writes the same value.
    g.galaxy.QueryStar(0)->SetInfluenceBase(kHomeStarInfluence);
    c->DirectShips();
}

void CreateOutlaws(GalaxyGeneration& g, const char* name, int32_t index, const char* description, const char* leader) {
    classCivilization* c = g.galaxy.CreatePlainCivilization(name, index, description);
    if (!c)
        return;
    c->SetLeaderName(leader);
    c->InitStatistics();
    c->SetClass(kCivMonster);
    // Runs over all indexes, also those without a civilization so far: the minor races are created
    // after the outlaws.
    for (int32_t other = 0; other < kMaxCivilizations; ++other)
        c->DeclareWar(other);
}

// Takes index k + 6, right behind the five indexes kept for empires, so k from 0 to 3 fills 6 to
// 9.
void CreateMinorRace(GalaxyGeneration& g, int32_t k) {
    const char* name = kMinorRaceNames[k];
    const std::string description = FormatMinorRaceReport(name);
    classCivilization* c = g.galaxy.CreateCivilization(name, k + 6, kMinorRaceRaceCode, description.c_str());
    if (!c)
        return;
    c->SetLeaderName(name);
    c->SetClass(kCivMinorRace);
    c->InitStatistics();
    // The average is cut to a whole number before the draw is added: 42.6 gives 42 to 61.
    c->SetIntelligence(Random() % 20 + static_cast<int32_t>(g.galaxy.QueryAverageIntelligence()));
    if (classStar* home = SettleHome(c, 20))
        home->SetInfluenceBase(kHomeStarInfluence);
    c->SetAlignment(Random() % 100 + 1);
    c->SetTreasury(5000);
    c->DirectShips();
    c->SetBaseAbility(0, 100);
}

} // namespace

// The order matters: minor races measure themselves by the average intelligence, so the empires
// must exist by then. An absent opponent leaves a gap in the indexes: if just the third is
// present, it is still civilization 3.
void CreateGalaxyCivilizations(GalaxyGeneration& g) {
    CreatePlayer(g);
    for (int32_t i = 0; i < kSetupOpponents; ++i) {
        if (g.setup.opponentPresent[i])
            CreateEmpire(g, i);
    }
    CreateOutlaws(g, "Space Sharks", 17, "Monsters!!!!!!", "Space shark");
    CreateOutlaws(g, "Pirates", 13, "Pirates!", "Pirates");
    // The root is cut down: 8 sectors give 2 minor races, 9 give 3, 16 and more give 4.
    int32_t minors = static_cast<int32_t>(std::sqrt(static_cast<double>(g.sectors)));
    if (minors > 4)
        minors = 4;
    for (int32_t k = 0; k < minors; ++k)
        CreateMinorRace(g, k);
}

void CreatePlayerShips(GalaxyGeneration& g) {
    classStar* sol = g.galaxy.QueryStar(0);
    classStarship* colony = LaunchShip(g, "ColonyShip", 0, sol, "USS Discovery", -1, 100);
    if (colony) {
        // The colony ship becomes the current ship; if it could not be made, the current ship is
        // left as it was.
        g.galaxy.SetCurrentShip(colony);
        colony->UpdateSectorIndex();
        colony->UpdateSensorFog(0);
    }
    classStarship* survey = LaunchShip(g, "SurveyShip", 0, sol, "USS Hero", -1, 1);
    if (survey) {
        survey->UpdateSectorIndex();
        survey->UpdateSensorFog(0);
    }
    sol->RevealArea(0);
}
