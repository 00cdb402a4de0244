#pragma once
// The classes of the computer players: the generic computer player and, derived from it, the
// minor races and the four race personalities. Each is a civilization whose turn steps are its
// own; the galaxy makes them through the factory registered here.
#include <cstdint>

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
    // An enemy ship of the ship's sector, else the nearest one in range that is not covered.
    virtual int32_t FindAttackTarget(classStarship* ship);
    // An enemy ship of the ship's sector only.
    virtual int32_t FindShipToAttack(classStarship* ship);
    // The nearest free planet worth settling within the ship's range.
    virtual int32_t FindColonizeTarget(classStarship* ship);
    // A free resource, an own starbase to upgrade, or a free square near the empire (goal square).
    virtual int32_t FindStarbaseSite(classStarship* ship);
    // An own troop ship of the sector; a ship that finds none turns patrol.
    virtual int32_t FindShipToEscort(classStarship* ship);
    // A foreign troop ship of the sector to shadow (goal square); none turns the ship escort.
    virtual int32_t FindForeignTroopShip(classStarship* ship);

    // The own starbase a constructor should upgrade, weighted by where it stands and what it
    // can still take; null without starbases.
    classStarship* PickStarbaseToUpgrade();
    // Whether the own ships aimed at the target carry three times its strength.
    bool IsTargetCovered(const classStarship* target) const;
    // A troop ship of the sector within the ship's moves to stop (war may be declared for it).
    classStarship* FindTroopShipToIntercept(classStarship* ship);
    // An own troop ship of the sector nobody escorts yet.
    classStarship* FindTroopShipToJoin(classStarship* ship);
    // Sends the ship to an own star without defence, else lets it hunt.
    void FindStarToFortify(classStarship* ship);
    // Every May: colony ships without planets left, freighters past the route limit and
    // warships far weaker than the best attacker are scrapped.
    void RetireObsoleteShips() override;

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

protected:
    // An improvement for every colony without one: each candidate draws below weightFactor x its
    // AI value + 1, and a valued one is bought when the treasury holds treasuryFactor x its cost.
    void PlanImprovements(int32_t weightFactor, int32_t treasuryFactor);
    // A target ship that is still valid: 2 when it is kept as it is, 1 when its distance becomes
    // the bar a nearer target must beat; 0 when there was none or it was dropped.
    int32_t KeepOrDropTargetShip(classStarship* ship, uint32_t* bar);
    // Cancels the destination, sets the target ship and counts the ship among its pursuers.
    void AimAt(classStarship* ship, classStarship* target);
    // The nearest free planet worth settling (unclaimed unless claimedToo; inside the territory
    // only when asked) becomes the ship's target and is claimed; 0 when there is none.
    int32_t TakeNearestPlanet(classStarship* ship, bool claimedToo, bool ownTerritoryOnly, bool cancel);

    // The orders by mission that the personalities share with the generic player.
    void OrderAttackStar(classStarship* ship, bool plot);
    void OrderColonise(classStarship* ship);
    void OrderTrade(classStarship* ship);
    void OrderHunt(classStarship* ship);
    // A constructor on its goal builds; one without a goal, or whose resource was taken, asks
    // for a site (the destination cancelled first when asked; starbases too when asked).
    void OrderBuildStarbase(classStarship* ship, bool cancelFirst, bool starbasesToo);
    void OrderPatrol(classStarship* ship, int32_t huntChance);
    void OrderEscort(classStarship* ship);
    // No destination: home to the nearest own colony (decoration ships excepted).
    void OrderGoHome(classStarship* ship);
};

// Minor races fight and settle only near their own territory.
class AIMinorraces : public AIP1 {
public:
    explicit AIMinorraces(int32_t index) : AIP1(index) {}
    void OrderShips() override;
    // The nearest enemy ship within a sector of the territory; a current target is kept unless
    // the new one is much nearer.
    int32_t FindAttackTarget(classStarship* ship) override;
    // Free planets inside the territory only; a settler is re-aimed every month.
    int32_t FindColonizeTarget(classStarship* ship) override;
};

// Early defenders and freighters, many heavy warships bought with leases, and a fixed order of
// technologies for a clever empire.
class AIVorlash : public AIP1 {
public:
    explicit AIVorlash(int32_t index) : AIP1(index) {}
    void PlanMilitaryProjects() override;
    void ChooseResearch() override;
};

// An early drive for colony ships, troop ships and constructors; hunters that look after
// themselves and escort the empire's transports.
class AIQuorin : public AIP1 {
public:
    explicit AIQuorin(int32_t index) : AIP1(index) {}
    void PlanMilitaryProjects() override;
    void OrderShips() override;
};

// A weighted draw of the roles per colony, and a sparing choice of improvements.
class AISelvarin : public AIP1 {
public:
    explicit AISelvarin(int32_t index) : AIP1(index) {}
    void PlanMilitaryProjects() override;
    void PlanSocialProjects() override;
};

// A weighted draw of the roles per colony with its own weights; hunters go for the nearest enemy.
class AIBrelith : public AIP1 {
public:
    explicit AIBrelith(int32_t index) : AIP1(index) {}
    void PlanMilitaryProjects() override;
    void OrderShips() override;
    // The nearest enemy ship without a starbase, by distance alone.
    int32_t FindNearestAttackTarget(classStarship* ship);
};

// The class of a race code (1 generic, 5 minor races, 7 Vorlash, 8 Quorin, 9 Selvarin,
// 10 Brelith) for a civilization index, or null for any other race code.
classCivilization* CreateComputerPlayer(int32_t raceCode, int32_t index);
// Makes CreateComputerPlayer the galaxy's factory of computer players.
void RegisterComputerPlayers();
