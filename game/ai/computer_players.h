#pragma once
// The classes of the computer players: the generic computer player and, derived from it, the
// minor races and the four race personalities. Each is a civilization whose turn steps are its
// own; the galaxy makes them through the factory registered here.
#include <cstdint>

#include "game/ai/diplomacy_memory.h"
#include "game/empire/civilization.h"

class classColony;
class classStarship;

class AIP1 : public classCivilization {
public:
    explicit AIP1(int32_t index) : classCivilization(index) {}

    // The monthly stock-taking of the empire (colony-ship targets, ships by kind), the abandoning
    // of poor colonies, then the ship and improvement projects of every colony.
    void PlanProduction() override;
    // A ship project for every colony that needs one, bought outright where the treasury allows.
    void PlanMilitaryProjects() override;
    // An improvement for every colony without one, weighted by the improvements' AI values.
    void PlanSocialProjects() override;
    // Spending rate, the distribution of production, the tax rate and, once a year, grudges and
    // destabilisation.
    void ManageEconomy() override;
    // Record name of the best known design for a role (1..14), scored at the shipyard colony.
    const char* ChooseProjectForRole(int32_t role) override;
    // A mission for every computer-controlled ship without one, from its role.
    void AssignShipMissions() override;
    // Orders for every own ship by its mission.
    void OrderShips() override;
    // A fixed order of early technologies, else a draw among the researchable ones.
    void ChooseResearch() override;

    // Maintenance of the ships as a percentage of the income.
    int32_t QueryMaintenanceShare();
    // Whether the ships in orbit of the colony's star guard its people well enough.
    static bool IsStarDefended(const classColony& colony);
    static int32_t CountColonyShipsInOrbit(const classColony& colony);

    // The single-ship target finders of its ship orders; each sets the ship's target and gives
    // 1 when it found one.
    virtual int32_t FindAttackTarget(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindShipToAttack(classStarship* /*ship*/) { return 0; }
    // The nearest free planet worth settling within the ship's range.
    virtual int32_t FindColonizeTarget(classStarship* ship);
    virtual int32_t FindStarbaseSite(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindShipToEscort(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindForeignTroopShip(classStarship* /*ship*/) { return 0; }

    // --- Diplomacy (ai_diplomacy_*.cpp) ------------------------------------------------------
    // The month's diplomacy: pacing, the border watch, then every meeting with each empire and
    // last the thought of surrender.
    void PlanDiplomacy() override;
    // One step toward war with the other when strength, distance, trade and temper allow.
    void ConsiderWarWith(classCivilization* other) override;
    // A strong major empire blackmails a weaker one.
    void DemandTribute(classCivilization* other) override;
    // At the end of a turn: joins the wars of an ally, helps a friend against its enemies.
    void RunMilitaryStep(classCivilization* friendCiv) override;
    void AdjustRelationsByTrade(classCivilization* other);
    void AdjustRelationsByAlignment(classCivilization* other);
    void ConsiderPeaceWith(classCivilization* other);
    void TradeTechnologies(classCivilization* other);
    void ProposeAgreements(classCivilization* other);
    void ConsiderSurrender();
    // The human player's ships and starbases near its colonies, watched by a clever empire.
    void WatchPlayerBorders();
    // Sums of the shares of the empires at war with it (the military one over living ones only).
    int32_t QueryEnemyMilitaryShare() const;
    int32_t QueryEnemyEconomicShare() const;
    DiplomacyMemory& QueryDiplomacyMemory() { return diplomacy_; }

private:
    DiplomacyMemory diplomacy_;
};

class AIMinorraces : public AIP1 {
public:
    explicit AIMinorraces(int32_t index) : AIP1(index) {}
};

class AIVorlash : public AIP1 {
public:
    explicit AIVorlash(int32_t index) : AIP1(index) {}
};

class AIQuorin : public AIP1 {
public:
    explicit AIQuorin(int32_t index) : AIP1(index) {}
};

class AISelvarin : public AIP1 {
public:
    explicit AISelvarin(int32_t index) : AIP1(index) {}
};

class AIBrelith : public AIP1 {
public:
    explicit AIBrelith(int32_t index) : AIP1(index) {}
};

// The class of a race code (1 generic, 5 minor races, 7 Vorlash, 8 Quorin, 9 Selvarin,
// 10 Brelith) for a civilization index, or null for any other race code.
classCivilization* CreateComputerPlayer(int32_t raceCode, int32_t index);
// Makes CreateComputerPlayer the galaxy's factory of computer players.
void RegisterComputerPlayers();
