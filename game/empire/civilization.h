#pragma once
// One empire of the galaxy: the human player's, a computer empire's, a minor race's, or one of
// the powers outside politics (monsters, pirates). Every figure the screens show of an empire
// lives here: treasury, relations, abilities, technology states, history series and records.
// Its virtual operations are the computer player's turn steps; the plain civilization has none
// to take, and the computer players derive from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/empire/civ_records.h"
#include "game/empire/diplomacy_memory.h"

class classColony;
class classSenate;
class classTechType;
class classTradeRoute;
class classInvTacticType;
class OVObject;
class classPlanet;
class classStar;
class classStarship;

// What the map knows of a star under invasion: the summed quality of its colonized planets, the
// empty improvement slots of their colonies, the star's defence value and its average approval.
struct InvasionTarget {
    int32_t planetQuality = 0;
    int32_t freeImprovementSlots = 0;
    int32_t defenceValue = 0;
    int32_t averageApproval = 0;
};

// A text of the game's string books, or the key itself when the book or key is missing.
const char* QueryGameText(const char* book, const char* key);

inline constexpr int32_t kCivNameSize = 32;
inline constexpr int32_t kCivDescriptionSize = 5000;
inline constexpr int32_t kCivAbilityCount = 28;
inline constexpr int32_t kCivSlots = 36;
static_assert(DiplomacyMemory::kSlots == kCivSlots);
inline constexpr int32_t kCivTradeGoods = 50;
inline constexpr int32_t kCivTradeRoutes = 10;
inline constexpr int32_t kCivEventEntries = 1000;
// The in-use value of an event-log entry once the player has been shown it.
inline constexpr int32_t kCivEventShown = 3;
// The news of one month that the news screen keeps.
inline constexpr size_t kCivNewsEntries = 1000;
inline constexpr int32_t kCivHistoryMonths = 10000;
inline constexpr int32_t kCivHistorySeries = 11;
inline constexpr int32_t kCivColourCount = 6;
inline constexpr int32_t kCivStartValues = 7;
inline constexpr int32_t kBestDesignSlots = 15;
// The entries of the computer player's colony-planning counts.
enum ShipPlanEntry : int32_t {
    kShipPlanTargetPlanets = 0,
    kShipPlanConstructors = 1,
    kShipPlanFreighters = 2,
    kShipPlanColonyShips = 3,
    kShipPlanFreeResources = 4,
};
// The civilization's save files: Player.civ's record, a trade good's and an event's record.
inline constexpr size_t kCivPlayerRecordSize = 81775;
inline constexpr size_t kCivTradeGoodRecordSize = 275;
inline constexpr size_t kCivEventRecordSize = 793;
inline constexpr uint32_t kTechKnown = 0xFFFFFFFF;
// Relation codes between two civilizations (0..9): at war, one's own slot, allied.
inline constexpr int32_t kRelationWar = 1;
inline constexpr int32_t kRelationSelf = 5;
inline constexpr int32_t kRelationAlliance = 9;
// "Every civilization" for the budget and fee operations.
inline constexpr int32_t kAllCivilizations = -1;

// The history series by elapsed month.
enum CivHistory : int32_t {
    kHistoryEconomic = 0,
    kHistoryMilitary = 1,
    kHistoryPopulation = 2,
    kHistoryResearch = 3,
    kHistoryManufacturing = 4,
    kHistoryInfluence = 5,
    kHistoryApprovalShare = 6,
    kHistoryPopularityShare = 8,
    kHistoryDiplomacyShare = 9,
    kHistoryTreasuryShare = 10,
};

// The kinds of civilization.
enum CivClass : int32_t {
    kCivMinorRace = 1,
    kCivEventRace = 2,
    kCivEventRace2 = 3,
    kCivMajorEmpire = 4,
    kCivMonster = 5,
};

class classCivilization {
public:
    explicit classCivilization(int32_t index);
    classCivilization(const classCivilization&) = delete;
    classCivilization& operator=(const classCivilization&) = delete;
    // Virtual, so a computer player deleted through the galaxy's slot ends as what it is.
    virtual ~classCivilization();

    // The computer player's turn steps, in their fixed order. The planning thread runs
    // PlanDiplomacy, PlanEmpire, DirectShips and PlanProduction for every living computer
    // player; the human player's are never run. The bodies here sequence the other steps; the
    // computer players replace the rest.
    virtual void PlanMilitaryProjects() {}
    virtual void DemandTribute(classCivilization* /*other*/) {}
    // Keeps its place in the order; nothing calls it.
    virtual void ReservedPlan() {}
    // The best design of each role the planning uses, kept as ship type ids.
    virtual void CacheBestProjects();
    virtual void PlanSocialProjects() {}
    virtual void ManageEconomy() {}
    // AssignShipMissions, then OrderShips; 0.
    virtual int32_t DirectShips();
    // The design cache when it is empty, then the ship and improvement projects.
    virtual void PlanProduction();
    // Research, shipyard, designs and government when nothing is researched; the economy every
    // month; then the troop ship count.
    virtual void PlanEmpire();
    virtual void PlanDiplomacy() {}
    // Record name of the best design for a role, or null.
    virtual const char* ChooseProjectForRole(int32_t /*role*/) { return nullptr; }
    virtual void AssignShipMissions() {}
    virtual void OrderShips() {}
    virtual void ChooseResearch() {}
    virtual void ConsiderWarWith(classCivilization* /*other*/) {}
    // The end of every turn asks each computer player whether it comes to the aid of the
    // civilization in each slot (null for an empty one, or itself).
    virtual void RunMilitaryStep(classCivilization* /*other*/) {}
    // Every May the computer players scrap the ships they no longer need.
    virtual void RetireObsoleteShips() {}

    // The colony whose production times the design choice: the first own colony whose military
    // production lies near the empire's average, else the last one.
    void ChooseShipyardColony();
    // One step up the governments once the technology for the next is known, while the
    // colonies approve (average above 29); the first change schedules the first election.
    void ChooseGovernment();
    // Own ships with hit points and the troop ability, stored.
    int32_t CountTroopShips();
    int32_t QueryTroopShipCount() const { return planValue_; }
    // Destroys the ships in orbit of the colony's star whose mission code is 2.
    void CleanUpShipsInOrbit(classColony* colony);
    // The computer player's counts for its colony planning (kShipPlan...), 0 outside.
    int32_t QueryShipPlan(int32_t entry) const { return entry >= 0 && entry < 5 ? aiShipPlan_[entry] : 0; }
    void SetShipPlan(int32_t entry, int32_t value) {
        if (entry >= 0 && entry < 5)
            aiShipPlan_[entry] = value;
    }
    // Set while some star of another empire stands undefended and few own ships go for it.
    int32_t QueryEnemyStarUnguarded() const { return enemyStarUnguarded_; }
    void SetEnemyStarUnguarded(int32_t flag) { enemyStarUnguarded_ = flag; }
    // The computer player's count of incursions by each empire.
    int32_t QueryBorderIncidents(int32_t c) const { return c >= 0 && c < kCivSlots ? aiThreat_[c] : 0; }
    void SetBorderIncidents(int32_t c, int32_t count) {
        if (c >= 0 && c < kCivSlots)
            aiThreat_[c] = count;
    }
    // 0..10, how threatened the computer player feels.
    int32_t QueryThreatLevel() const { return aiMood_; }
    void SetThreatLevel(int32_t level) { aiMood_ = level; }
    // Ship type id of the best design of role 1..14, -1 for none.
    int32_t QueryBestDesign(int32_t role) const {
        return role >= 1 && role < kBestDesignSlots ? bestDesign_[role] : -1;
    }
    void SetBestDesign(int32_t role, int32_t typeId) {
        if (role >= 1 && role < kBestDesignSlots)
            bestDesign_[role] = typeId;
    }

    // The reset at the start of a new game and of a load: statistics, abilities, trade goods,
    // relations and agreements cleared in place (the old leases and tributes are freed).
    void InitStatistics();

    // --- Identity ----------------------------------------------------------------------------
    int32_t QueryIndex() const { return index_; }
    const char* QueryName() const { return name_; }
    // Cut to 31 characters.
    void SetName(const char* name);
    const char* QueryLeaderName() const { return raceName_; }
    void SetLeaderName(const char* name);
    const char* QueryDescription() const { return description_; }
    void SetDescription(const char* text);
    // Copies the description into a buffer of `size` characters.
    void CopyDescription(char* buffer, uint32_t size) const;
    int32_t QueryClass() const { return civClass_; }
    // The race code of the computer player it was made as, 0 for a plain civilization; a save
    // keeps it, so a loaded game has the same players.
    int32_t QueryRaceCode() const { return raceCode_; }
    void SetRaceCode(int32_t code) { raceCode_ = code; }
    void SetClass(int32_t civClass) { civClass_ = civClass; }
    int32_t QueryEliminated() const { return eliminated_; }
    // Set while it leads culturally and is at war with another living major empire.
    int32_t QueryVictoryFlag() const { return victoryFlag_; }
    void SetVictoryFlag(int32_t flag) { victoryFlag_ = flag; }
    void SetEliminated(int32_t eliminated) { eliminated_ = eliminated; }
    // Colour 1..6 as 0x00BBGGRR; 0 for any other number.
    uint32_t QueryColour(int32_t number) const;
    void SetColour(int32_t number, uint32_t colour);

    // --- Economy -----------------------------------------------------------------------------
    int32_t QueryTreasury() const { return treasury_; }
    void SetTreasury(int32_t treasury) { treasury_ = treasury; }
    int32_t QueryIncome() const { return totalIncome_; }
    int32_t QuerySpending() const { return totalExpenses_; }
    int32_t QueryLeasePayments() const { return leasePayments_; }
    int32_t QueryColonyIncome() const { return colonyIncome_; }
    void SetColonyIncome(int32_t income) { colonyIncome_ = income; }
    int32_t QueryTradeIncome() const { return tradeIncome_; }
    void SetTradeIncome(int32_t income) { tradeIncome_ = income; }
    // Colony income plus trade income, also stored.
    int32_t CalcEconomicStrength();
    int32_t QueryEconomicStrength() const { return economicStrength_; }
    // The strength of its active ships as the map counts it, also stored.
    int32_t CalcMilitaryStrength();
    int32_t QueryMilitaryStrength() const { return militaryStrength_; }
    int32_t QueryDistribution(int32_t i) const { return i >= 0 && i < 3 ? distribution_[i] : 0; }
    void SetDistribution(int32_t i, int32_t value);
    int32_t QueryTaxRate() const { return taxRate_; }
    void SetTaxRate(int32_t rate) { taxRate_ = rate; }
    int32_t QuerySpendingRate() const { return spendingRate_; }
    void SetSpendingRate(int32_t rate) { spendingRate_ = rate; }
    int32_t QueryMilitaryOutput() const { return militaryOutput_; }
    int32_t QuerySocialOutput() const { return socialOutput_; }
    int32_t QueryResearchSpending() const { return researchOutput_; }
    int32_t QueryManufacturing() const { return militaryOutput_ + socialOutput_; }
    int32_t QueryOutputExtra() const { return outputExtra_[1]; }
    // Leases and tributes, newest first.
    void AddLease(LeaseRecord* lease);
    void AddTribute(LeaseRecord* tribute);
    LeaseRecord* QueryFirstLease() const { return leases_; }
    LeaseRecord* QueryFirstTribute() const { return tributes_; }
    // A tribute agreement: positive amounts are received, negative ones paid.
    void AddTribute(int32_t partner, int32_t months, int32_t amount);
    int32_t SumTributeAmounts() const;
    // Financing offer of a kind 0..3 for a base amount into `lease`; 1 for another kind.
    int CalcLeaseOffer(int32_t base, int32_t kind, LeaseRecord* lease) const;
    // Takes offer 1..4: the first amount is paid now, the lease joins the list; any other offer
    // is refused (logged).
    void TakeLease(int32_t offer, int32_t base);
    // Monthly: lease payments summed, terms counted down, finished agreements deleted.
    void UpdateLeases();
    void UpdateTributes();
    int32_t CalcColonyIncome();
    int32_t CalcOtherIncome();
    // The money the galaxy's laws bring in this month.
    int32_t CalcRuleIncome() const;
    // Star fee this empire owes `receiver` under the star-fee law (kAllCivilizations: in all).
    int32_t CalcStarFeeOwed(int32_t receiver) const;
    int32_t CalcIncome();
    int32_t CalcPayments();
    int32_t QueryPayments() const { return payments_; }
    int32_t QueryOtherIncome() const { return otherIncome_; }
    // Budget towards one civilization, or in all with kAllCivilizations (shares of missing or
    // eliminated civilizations are cleared on the way for espionage).
    int32_t EspionageSpendingOn(int32_t civilization);
    int32_t DestabilizeSpendingOn(int32_t civilization);
    int32_t QueryEspionageShare(int32_t c) const { return c >= 0 && c < kCivSlots ? espionageShare_[c] : 0; }
    void SetEspionageShare(int32_t c, int16_t share) {
        if (c >= 0 && c < kCivSlots)
            espionageShare_[c] = share;
    }
    int32_t QueryDestabilizeShare(int32_t c) const { return c >= 0 && c < kCivSlots ? destabilizeShare_[c] : 0; }
    void SetDestabilizeShare(int32_t c, int16_t share) {
        if (c >= 0 && c < kCivSlots)
            destabilizeShare_[c] = share;
    }
    // Points the spies gathered to unsettle civilization c.
    int32_t QueryDestabilizePoints(int32_t c) const { return c >= 0 && c < kCivSlots ? destabilizePoints_[c] : 0; }
    void SetDestabilizePoints(int32_t c, int32_t points) {
        if (c >= 0 && c < kCivSlots)
            destabilizePoints_[c] = points;
    }
    int32_t CalcExpenses();
    // Improvement maintenance and unrest losses of its colonies, as the economy screen shows them.
    int32_t QueryColonyUpkeep() const;
    int32_t QueryNetIncome() const { return totalIncome_ - totalExpenses_; }
    // The monthly settlement: income, expenses, spies' points, treasury, first-debt warning, records.
    void UpdateEconomy();
    // Adds (or takes) millions evenly over the colonies; nothing without colonies.
    void SpreadPopulation(int32_t millions);
    int32_t QueryTradeEnabled() const { return tradeEnabled_; }
    void SetTradeEnabled(int32_t enabled) { tradeEnabled_ = enabled; }
    const TradeGoodRecord* QueryTradeGood(int32_t slot) const;
    TradeGoodRecord* QueryTradeGood(int32_t slot);
    classTradeRoute* QueryTradeRoute(int32_t slot) const;

    // --- Trade routes --------------------------------------------------------------------------
    // Routes this empire may run (0 with trade off); loops over own routes stop there.
    int32_t QueryMaxTradeRoutes() const;
    // First slot without a home star, -1 when none.
    int32_t FindFreeRouteSlot() const;
    // Starts the first unused slot with the freighter from the star; its number or -1.
    int32_t StartFreeRouteSlot(classStarship* freighter, classStar* star);
    // The first route with the star as its home (end 0) or partner (end 1), null when none.
    classTradeRoute* FindRouteAtStar(const classStar* star, int32_t* end) const;
    classTradeRoute* FindRouteOfFreighter(const classStarship* ship) const;
    // A trade ship bound for the star gets the first slot that is not active; -1 when the star's
    // owner bans this empire's routes or no slot is left.
    int32_t AssignTradeRoute(classStarship* freighter, const classStar* star);
    // 1 with the value of an established route on its way, else 0 and both outs 0.
    int32_t QueryRouteValue(int32_t route, int32_t* value, int32_t* value2) const;
    // Routes with a value (0 with trade off), also stored.
    int32_t CountTradeRoutes();
    int32_t QueryTradeRouteCount() const { return tradeRouteCount_; }
    // Stored values of the routes between this empire and civilization i, both ways (QueryTradeTo:
    // this empire's only), and of every foreign route ending here; each left as trade income.
    int32_t QueryTradeWith(int32_t civilization);
    int32_t QueryTradeTo(int32_t civilization);
    int32_t QueryIncomingTrade();
    // Percentage of the galaxy's trade income.
    int32_t QueryTradeShare();
    // What a route is worth when it opens, by its length and the ends' people.
    uint32_t QueryRoutePotential(int32_t route) const;
    // This month's value of a route, by the freighter's progress; stored in the route.
    int32_t CalcRouteValue(int32_t route);
    // Own routes and foreign routes touching own stars, less the trade levy; stored.
    int32_t CalcTradeIncome();
    // The route's freighter reached a star: the route opens there, or the freighter turns round.
    void RouteArrival(int32_t route, classStar* star);
    // 1 when an own route at peace runs through sector (x, y).
    int32_t IsTradeRouteInSector(int32_t x, int32_t y) const;
    // A star changes hands: routes to it end, routes from it pass to the new owner where they can.
    void TransferRoutesFromStar(const classStar* star, int32_t newOwner);
    // This empire and its enemies end their routes to the star.
    void EndTradeRoutesAtStar(const classStar* star);
    void EndOwnRoutesFromStar(const classStar* star);
    // Own routes with an end at a star of civilization i end.
    void EndRoutesWith(int32_t civilization);
    // Trade off for good: every route here and to here ends (for the human player, every law too).
    void EndAllTrade();
    void SetTradeBan(int32_t civilization, int32_t ban);

    // --- Politics ----------------------------------------------------------------------------
    int32_t QueryRelation(int32_t civilization) const;
    int IsAtWarWith(int32_t civilization) const { return QueryRelation(civilization) == kRelationWar ? 1 : 0; }
    // Codes 0..9; others (and civilizations outside 0..35) are ignored.
    void SetRelation(int32_t civilization, int32_t code);
    // One step within 1..8 (the codes gradual change reaches).
    void ImproveRelation(int32_t civilization);
    void WorsenRelation(int32_t civilization);
    // Moves the code by `steps` within 1..8 (an alliance, 9, only falls); no contact (0) is left
    // as it is, since a step neither makes contact nor breaks it. Reaching 1 declares no war.
    void StepRelation(int32_t civilization, int32_t steps);
    int32_t QueryAlignment() const { return alignment_; }
    void SetAlignment(int32_t alignment) { alignment_ = alignment; }
    int32_t QueryIntelligence() const { return intelligence_; }
    void SetIntelligence(int32_t intelligence) { intelligence_ = intelligence; }
    int32_t QueryParty() const { return party_; }
    void SetParty(int32_t party) { party_ = party; }
    int32_t QueryGovernment() const { return government_; }
    void SetGovernment(int32_t government) { government_ = government; }
    int32_t QueryGovernmentLevel() const { return government_ + 1; }
    classSenate* QuerySenate() const { return senate_; }
    // The own party takes effect: it rules and holds all 100 seats, its bonuses follow.
    void ApplyParty();
    int32_t QueryStartValue() const { return startValues_[1]; }
    int32_t QueryStartValue(int32_t i) const { return i >= 0 && i < kCivStartValues ? startValues_[i] : 0; }
    void SetStartValue(int32_t i, int32_t value);
    // The military strength of the living empires at war with it, also stored; QueryEnemyStrength
    // gives the stored sum.
    int32_t CalcEnemyStrength();
    int32_t QueryEnemyStrength() const { return enemyStrength_; }
    void SetEnemyStrength(int32_t strength) { enemyStrength_ = strength; }
    int32_t QueryMilitaryLevel() const { return militaryLevel_; }
    void SetMilitaryLevel(int32_t level) { militaryLevel_ = level; }
    int32_t QueryEconomicLevel() const { return economicLevel_; }
    void SetEconomicLevel(int32_t level) { economicLevel_ = level; }
    int32_t QueryWarMonth(int32_t civilization) const;
    // 1 when talks may open (the translator is known); else the player is told they cannot.
    int32_t SpeakTo(int32_t civilization);
    // First contact at map tile (x, y): relation 5 both ways and the greeting to the player.
    void MeetCivilization(int32_t civilization, int32_t x, int32_t y);
    int32_t HasMinorContact() const;
    int32_t AllMinorsGone();
    void BreakAlliance(int32_t civilization);
    // 1 when war was declared; nothing (0) against a missing, eliminated or warring empire.
    int32_t DeclareWar(int32_t civilization);
    void MakePeace(int32_t civilization);
    void Eliminate();
    // Monthly: first contact with the civilizations whose ships and stars this one sees: the
    // player through his fog of war, a computer player through its own sensors.
    void UpdateContacts();
    // Every star passes to civilization i, every ship goes, and the empire ends.
    void SurrenderTo(int32_t civilization);
    // Stars of civilization i break away to this empire (at least one); 0 when i has none.
    int32_t BreakAwayStarsOf(int32_t civilization);
    // Own ships (route freighters excepted) pursuing a ship of civilization i give up.
    void CancelShipsAimedAt(int32_t civilization);
    int32_t CheckEliminated();
    // The civilization a computer ally went to war with, for the player's alliance question; -1 none.
    int32_t TakeAllianceCall() {
        const int32_t call = allianceCallPending_;
        allianceCallPending_ = -1;
        return call;
    }
    // A change of government; the first one schedules the first election for the next month.
    void ChangeGovernment(int32_t government);
    // The own party rules with all seats (when there is a senate).
    void SetupSenateForParty();
    // Average approval of the colonies, at most 100; 0 for an empire of no people.
    int32_t QueryAverageApproval() const;
    // The party a new computer empire favours by its bonuses.
    int32_t PickFavouredParty();
    // Refills the senate's 100 seats.
    void HoldElection();
    // 1 while the player's elections are held in the senate's window, not by the month's update.
    static void SetPlayerElectionsShown(int shown);
    static int ArePlayerElectionsShown();
    void SetNextElection(int32_t month) { nextElection_ = month; }
    static const char* QueryAlignmentKey(int32_t alignment);
    void QueryAlignmentName(char* buffer, uint32_t size) const;
    // Moves the alignment within 0..100; 1 when the human player's alignment name changed.
    int32_t ChangeAlignment(int32_t delta);
    int32_t QueryTradeBan(int32_t civilization) const;

    // --- Abilities ---------------------------------------------------------------------------
    // The stored total of ability 0..27 (0 outside).
    int32_t QueryAbility(int32_t ability) const;
    int32_t QueryBaseAbility(int32_t ability) const;
    void SetBaseAbility(int32_t ability, int32_t value);
    void AddBaseAbility(int32_t ability, int32_t value);
    // Base value + held trade goods + the senate's party modifier + starbase modules; stored.
    int32_t RecalcAbility(int32_t ability);
    void RecalcAbilities();
    void AddTechAbilities(const classTechType* tech);

    // --- Technologies ------------------------------------------------------------------------
    // Clears every technology state for technologies 0..count; a count other than 0 makes
    // technology 0 known.
    void ResetTechs(int32_t count);
    int32_t QueryTechBound() const { return techBound_; }
    // 1 for a known technology (technology 0 always is), 0 for unknown ids too. Points that
    // reached the cost are marked known on the way.
    int32_t HasTech(int32_t id) const;
    // By internal or display name, from technology 1 up.
    int32_t HasTechNamed(const char* name) const;
    // 1 when every prerequisite is known.
    int32_t CanResearchTech(int32_t id) const;
    // Makes an unknown technology the current research; gives HasTech of it.
    int32_t SetResearch(int32_t id);
    // Makes the cheapest unknown technology whose prerequisites are known the current research;
    // 0 when none is left.
    int32_t SetCheapestOpenResearch();
    int32_t QueryResearchPercent(int32_t id) const;
    // Months left at the present research output; 1000 when nothing is produced.
    uint32_t QueryTurnsToResearch(int32_t id) const;
    // The scaled cost of a technology for this empire, 0 without the type.
    uint32_t QueryTechCost(int32_t id) const;
    int32_t QueryTechScore() const;
    // Adds points to the current research; 1 when it was completed.
    int32_t AddResearch(int32_t points);
    // Marks a technology known with its abilities; gives its id, 0 without the type.
    int32_t CompleteTech(int32_t id);
    // 1 when a technology known to the victim was taken.
    int32_t StealTech(int32_t victim);
    // At most one theft a month, from an empire the spies know well (over 1789 points).
    void TryEspionageTheft();
    // Gives every other living major empire what this one knows (at most limit each, 0 = all).
    void ShareTechs(int32_t limit);
    // The reverse: learns from every other living major empire 0..5 the technologies of slots
    // 0..199 it knows and this one does not, at most `limit` from each (0 = all).
    void LearnTechsFromOthers(int32_t limit);
    void CopyTechsOf(const classCivilization* other);
    classTechType* FindTechToOffer(const classCivilization* other) const;
    // The human player's technologies completed since the last call, for the research news.
    std::vector<int32_t> TakeNewTechs();
    int32_t QueryResearchMonths() const { return researchMonths_; }
    void SetResearchOutput(int32_t output) { researchOutput_ = output; }
    void SetBonusResearch(int32_t bonus) { bonusResearch_ = bonus; }
    int32_t QueryBonusResearch() const { return bonusResearch_; }
    void AddBonusResearch(int32_t points) { bonusResearch_ += points; }
    int32_t QueryEspionagePoints(int32_t civilization) const;
    void SetEspionagePoints(int32_t civilization, int32_t points);
    // The state of a technology (all bits = known, else research points), 0 outside the table.
    uint32_t QueryTechState(int32_t id) const;
    void SetTechState(int32_t id, uint32_t state);
    int32_t QueryCurrentResearch() const { return currentResearch_; }
    void SetCurrentResearch(int32_t id) { currentResearch_ = id; }

    // --- Statistics ---------------------------------------------------------------------------
    int32_t CalcPopulation();
    // Sum of the relation codes the other living major empires hold towards this one.
    int32_t QueryPopularity() const;
    int32_t CountOwnedSectors() const;
    // Shares of the galaxy's total among the counted empires (alive, not monsters).
    uint32_t QueryMilitaryShare() const;
    uint32_t QueryInfluenceShare() const;
    uint32_t QueryEconomicShare() const;
    uint32_t QueryApprovalShare() const;
    uint32_t QueryPopularityShare() const;
    // 0 in debt.
    uint32_t QueryTreasuryShare() const;
    // Never negative.
    int32_t QueryDiplomacyShare() const;
    uint32_t QueryTechShare() const;
    int32_t QueryResearchShare() const;
    uint32_t QueryPowerShare() const;
    // The strongest living empire at war with this one, -1 for none.
    int32_t FindStrongestEnemy() const;
    float QueryDiplomacyRatio(const classCivilization* other) const;
    float QueryInfluenceRatio(const classCivilization* other) const;
    // The history series of an elapsed month (months past the series are refused).
    void RecordStatistics(int32_t month);
    // The nine ranking values, then the ranks among the living major empires (1 best; ties
    // share the worse rank).
    void CalcRankValues();
    void CalcRanks();
    int32_t QueryRankValue(int32_t i) const { return i >= 0 && i < 9 ? rankValue_[i] : 0; }
    void SetRankValue(int32_t i, int32_t value) {
        if (i >= 0 && i < 9)
            rankValue_[i] = value;
    }
    int32_t QueryRank(int32_t i) const { return i >= 0 && i < 9 ? rank_[i] : 0; }
    // The rank of an own colony (slot 0..999) among the empire's colonies, 0 when unranked.
    int32_t QueryColonyRating(int32_t slot) const { return slot >= 0 && slot < 1000 ? colonyRating_[slot] : 0; }
    void SetColonyRating(int32_t slot, int32_t rank) {
        if (slot >= 0 && slot < 1000)
            colonyRating_[slot] = rank;
    }
    void ClearColonyRatings();
    // 0..100 from the relations the living major empires hold towards this one.
    int32_t ReputationFactor() const;
    // Monthly end-of-game records: average approval and the four tallies.
    void UpdateTallies();
    int32_t QueryInfluence() const { return influence_; }
    void SetInfluence(int32_t influence) { influence_ = influence; }
    // Influence on sector (x, y): the empire's reach fading with the distance to its stars and
    // starbases, plus what its stars and starbases in the sector add; never negative.
    float CalcInfluenceInSector(int32_t x, int32_t y) const;
    // Membership of the United Planets is what lets an empire trade: leaving ends all trade
    // (EndAllTrade), and the save keeps it with the trade switch.
    int32_t QueryUPMember() const { return tradeEnabled_; }
    void SetUPMember(int32_t member) { tradeEnabled_ = member ? 1 : 0; }
    // Monthly: the influence of the own stars, weighed by reputation, added to the total.
    int32_t UpdateInfluence();
    int32_t QueryInfluenceTotal() const { return influenceTotal_; }
    void SetInfluenceTotal(int32_t total) { influenceTotal_ = total; }
    void SetMilitaryStrength(int32_t strength) { militaryStrength_ = strength; }

    // --- Invasion and lookups ------------------------------------------------------------------
    // The computer attacker's tactic index (0, the first, by default and with fewer than two).
    int32_t ChooseInvasionTactic(int32_t attackerTroops, int32_t defenderTroops, int32_t attack, int32_t defence,
                                 const InvasionTarget& target) const;
    int32_t ScoreInvasionTactic(const classInvTacticType& tactic, int32_t attack, int32_t defence,
                                int32_t defenderTroops, const InvasionTarget& target) const;
    // Planet of the first own colony in slot order; null without colonies.
    classPlanet* QueryHomePlanet() const;
    classPlanet* PickRandomPlanet() const;
    int32_t CountOwnedStars() const;
    // A new empire's home colony on a free star with planets, away from the other major empires
    // (class 4 only); the star, or null when no star of the galaxy qualifies.
    classStar* PlaceHomeColony(int32_t quality);
    // A warship (attack above 4) drawn as the ship list is walked; may be null even when some exist.
    classStarship* PickRandomWarship() const;
    int32_t HasObjectInSector(int32_t x, int32_t y) const;
    // 1 when an object of another civilization (index below 36) lies in the sector.
    int32_t HasForeignObjectInSector(int32_t x, int32_t y) const;
    // Squares (Chebyshev) to the nearest own active star, written to `star`; the largest value and
    // null without one.
    uint32_t FindNearestOwnStar(const OVObject* object, classStar** star) const;
    // Reads the range distance of sector (n, n) and gives 0.
    int32_t QuerySectorRange(int32_t n) const;
    // The human player's ships (route freighters excepted) act on their standing orders.
    void RunPlayerStandingOrders();

    // --- History and records -----------------------------------------------------------------
    // The value of a series in an elapsed month 0..9999; 0 outside.
    int32_t QueryHistory(int32_t series, int32_t month) const;
    // Records a value; months and series outside the table are refused (0 written, result 1).
    int SetHistory(int32_t series, int32_t month, int32_t value);
    int32_t QueryMilitaryHistory(int32_t m) const { return QueryHistory(kHistoryMilitary, m); }
    int32_t QueryPopulationHistory(int32_t m) const { return QueryHistory(kHistoryPopulation, m); }
    int32_t QueryResearchHistory(int32_t m) const { return QueryHistory(kHistoryResearch, m); }
    int32_t QueryManufacturingHistory(int32_t m) const { return QueryHistory(kHistoryManufacturing, m); }
    int32_t QueryInfluenceHistory(int32_t m) const { return QueryHistory(kHistoryInfluence, m); }
    int32_t QueryEconomicHistory(int32_t m) const { return QueryHistory(kHistoryEconomic, m); }
    int32_t QueryApprovalShareHistory(int32_t m) const { return QueryHistory(kHistoryApprovalShare, m); }
    int32_t QueryPopularityShareHistory(int32_t m) const { return QueryHistory(kHistoryPopularityShare, m); }
    int32_t QueryDiplomacyShareHistory(int32_t m) const { return QueryHistory(kHistoryDiplomacyShare, m); }
    int32_t QueryTreasuryShareHistory(int32_t m) const { return QueryHistory(kHistoryTreasuryShare, m); }
    CivRecordsBlock& QueryRecords() { return records_; }
    const CivRecordsBlock& QueryRecords() const { return records_; }
    int32_t QueryTally(int32_t i) const { return i >= 0 && i < 6 ? tally_[i] : 0; }
    int32_t QueryAchievement(int32_t i) const { return i >= 0 && i < 100 ? achievement_[i] : 0; }
    void SetAchievement(int32_t i, int32_t value);
    int32_t QueryEconomyBonus(int32_t i) const { return i >= 0 && i < 10 ? economyBonus_[i] : 0; }
    void SetEconomyBonus(int32_t i, int32_t value) {
        if (i >= 0 && i < 10)
            economyBonus_[i] = value;
    }
    int32_t QueryColonyCount() const { return colonyCount_; }
    void SetColonyCount(int32_t count) { colonyCount_ = count; }
    int32_t QueryPopulation() const { return population_; }
    void SetPopulation(int32_t population) { population_ = population; }
    int32_t QueryEventCount() const { return eventCount_; }
    const CivEventEntry* QueryEventEntry(int32_t i) const;
    // Each takes the first free slot (1 and nothing when none is free or a text is missing).
    int AddEventLogEntry(int32_t kind, int32_t planet, int32_t improvement, const char* text);
    int AddEventLogText(const char* text, const char* text2, int32_t kind, const char* picture);
    int CopyEventLogEntry(const CivEventEntry& entry);
    // An entry in use is marked as put before the player (its in-use value becomes kCivEventShown).
    void MarkEventEntryShown(int32_t i);
    // The player has dealt with the entry: its slot is free again. 1 for a slot that holds none.
    int ReleaseEventEntry(int32_t slot);
    // Monthly: entries age, those three months old are freed.
    void AgeEventLog();
    // The human player's entries for the news screen since the last monthly step: the log slot and
    // the improvement index (kind 1) or ship type id (kind 2), at most kCivNewsEntries.
    struct NewsEntry {
        int32_t slot = -1;
        int32_t value = 0;
    };
    const std::vector<NewsEntry>& QueryNewsEntries() const { return newsEntries_; }
    float QueryGrudge(int32_t civilization) const;
    // Civilizations outside 0..35 are ignored.
    void SetGrudge(int32_t civilization, float grudge);
    // What the civilization holds while a game runs and no save file has room for, in a fixed
    // order of RunningValueCount() values (civilization_running_state.cpp). A list shorter than
    // format 2's layout or longer than this one restores nothing; one between leaves the values
    // it lacks as a new civilization has them.
    std::vector<int32_t> QueryRunningValues() const;
    static size_t RunningValueCount();
    void RestoreRunningValues(const std::vector<int32_t>& values);
    // A computer player's diplomacy between months (a plain civilization's stays as made).
    DiplomacyMemory& QueryDiplomacyMemory() { return diplomacyMemory_; }
    const DiplomacyMemory& QueryDiplomacyMemory() const { return diplomacyMemory_; }
    // The computer player's shipyard colony, kept by its slot: none once that colony is gone.
    classColony* QueryAITargetColony() const;
    int32_t QueryAITargetColonySlot() const { return aiTargetColony_; }
    // A slot outside the colonies' table sets none.
    void SetAITargetColonySlot(int32_t slot);
    // Called when the colony of that slot is destroyed.
    void ForgetAITargetColony(int32_t slot);
    int32_t QueryNextElection() const { return nextElection_; }
    int32_t QueryMonthsInDebt() const { return monthsInDebt_; }
    void SetMonthsInDebt(int32_t months) { monthsInDebt_ = months; }
    // The computer player's three social project lists (50, 100 and 100 entries).
    int32_t QueryAISocialPlan(int32_t list, int32_t i) const;
    void SetAISocialPlan(int32_t list, int32_t i, int32_t value);
    int32_t QueryAIRegard(int32_t c) const { return c >= 0 && c < kCivSlots ? aiRegard_[c] : 0; }
    void SetAIRegard(int32_t c, int32_t value) {
        if (c >= 0 && c < kCivSlots)
            aiRegard_[c] = value;
    }

    // --- Save files ----------------------------------------------------------------------------
    // Writes slot n's seven files into "Data\SaveGames\<folder>\"; a file with nothing to hold
    // (no events, leases, tributes or routes) is not written and an old one is removed. 1 when
    // every file was written, 0 (logged) when one could not be.
    int Save(const char* folderName, uint32_t slot) const;
    // Reads slot n's files from a folder path, records of older versions too. Missing files are
    // skipped; 1, or 0 (logged) when a file is damaged (a record of the wrong length, counts that
    // disagree with the file) and was not read.
    int Load(const char* folderPath, uint32_t slot, int32_t version);
    // Reads slot n's files as Load would without changing anything: 1 when Load would read every
    // one, 0 (logged) when one is damaged. A whole-game load checks every file first.
    static int CheckSaveFiles(const char* folderPath, uint32_t slot, int32_t version);
    // Bytes an older version's Player.civ record lacks before its last 112 bytes.
    static uint32_t QueryPlayerRecordShortfall(int32_t version);
    // The Player.civ record of kCivPlayerRecordSize bytes.
    void ToPlayerRecord(std::vector<uint8_t>* record) const;

private:
    void FreeAgreements();
    // A computer player's contact step: what its own ships and stars have in sensor range.
    void MeetSightedCivilizations();
    // Cancels, among the first `slots` routes, those with the partner star (or with either end,
    // when bothEnds) owned by civilization `owner`.
    void CancelRoutesTouching(int32_t owner, int32_t slots, int bothEnds);
    // Resumes, within the route limit, the routes whose partner star civilization `owner` holds.
    void ResumeRoutesTo(int32_t owner);
    // Reads a whole-length record; gives the technology count it was saved with.
    uint32_t FromPlayerRecord(const std::vector<uint8_t>& record, const char* fileName);
    void SaveTradeRoutes(std::vector<uint8_t>* bytes) const;
    bool LoadTradeRoutes(const std::vector<uint8_t>& bytes, int32_t version, const char* fileName);
    // The espionage level reached towards a civilization this month, told to the player.
    void ReportEspionageLevel(int32_t civilization, int32_t before);
    CivEventEntry* TakeFreeEventEntry();

    int32_t index_;
    char name_[kCivNameSize] = {};
    char raceName_[kCivNameSize] = {};
    uint32_t colour_[kCivColourCount] = {};
    int32_t treasury_ = 0;
    int32_t civClass_ = 0;
    int32_t raceCode_ = 0;
    int32_t techBound_ = 0;
    int32_t population_ = 0;
    // Mutable: a knowledge test marks points that reached the cost as known.
    mutable std::vector<uint32_t> techState_;
    std::vector<int32_t> newTechs_;
    std::vector<NewsEntry> newsEntries_;
    int32_t allianceCallPending_ = -1;
    int32_t currentResearch_ = -1;
    int32_t researchMonths_ = 0;
    int32_t bonusResearch_ = 0;
    int32_t colonyCount_ = 0;
    int32_t eventCount_ = 0;
    int32_t planValue_ = 0;
    int32_t enemyStrength_ = 0;
    int32_t projectCache_[1000];
    int32_t relation_[kCivSlots] = {};
    int32_t tally_[6] = {};
    int32_t warMonth_[kCivSlots] = {};
    int32_t reserved36_[kCivSlots] = {};
    TradeGoodRecord tradeGoods_[kCivTradeGoods];
    int32_t victoryFlag_ = 0;
    CivRecordsBlock records_;
    int32_t rankValue_[9] = {};
    int32_t rank_[9] = {};
    int32_t colonyRating_[1000] = {};
    int32_t distribution_[3] = {33, 33, 34};
    int32_t taxRate_ = 33;
    int32_t spendingRate_ = 50;
    int32_t economyBonus_[10] = {};
    int32_t baseAbility_[kCivAbilityCount] = {};
    int32_t achievement_[100] = {};
    int32_t monthsInDebt_ = 0;
    int32_t leasePayments_ = 0;
    int32_t colonyIncome_ = 0;
    int32_t totalExpenses_ = 0;
    int32_t totalIncome_ = 0;
    int32_t otherIncome_ = 0;
    int32_t payments_ = 0;
    int32_t government_ = 0;
    int32_t party_ = 0;
    int16_t espionageShare_[kCivSlots] = {};
    int16_t destabilizeShare_[kCivSlots] = {};
    int32_t tradeBan_[kCivSlots] = {};
    int32_t espionagePoints_[kCivSlots] = {};
    int32_t destabilizePoints_[kCivSlots] = {};
    int32_t influenceTotal_ = 0;
    int32_t influence_ = 0;
    int32_t destabilizeSpending_ = 0;
    int32_t espionageSpending_ = 0;
    int32_t intelligence_ = 0;
    int32_t alignment_ = 50;
    // Slots are made as they are first taken, up to kCivEventEntries; a slot not made yet is free.
    std::vector<CivEventEntry> eventLog_;
    int32_t eliminated_ = 0;
    classTradeRoute* tradeRoutes_[kCivTradeRoutes] = {};
    int32_t tradeIncome_ = 0;
    int32_t tradeRouteCount_ = 0;
    int32_t tradeEnabled_ = 1;
    int32_t militaryLevel_ = 0;
    int32_t economicLevel_ = 0;
    classSenate* senate_ = nullptr;
    char description_[kCivDescriptionSize] = {};
    int32_t nextElection_ = -1;
    int32_t ability_[kCivAbilityCount] = {};
    LeaseRecord* leases_ = nullptr;
    LeaseRecord* tributes_ = nullptr;
    int32_t aiShipPlan_[5] = {1, 0, 0, 0, 0};
    int32_t aiRegard_[kCivSlots] = {};
    int32_t startValues_[kCivStartValues] = {};
    // Ship type ids by role (entry 0 unused); -1 none.
    int32_t bestDesign_[kBestDesignSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t aiSocialPlanFirst_[50] = {};
    int32_t aiSocialPlanSecond_[100] = {};
    int32_t aiSocialPlanThird_[100] = {};
    int32_t aiTargetColony_ = -1;
    int32_t enemyStarUnguarded_ = 0;
    int32_t aiThreat_[kCivSlots] = {};
    float grudge_[kCivSlots] = {};
    int32_t aiMood_ = 0;
    DiplomacyMemory diplomacyMemory_;
    // Each series grows with the months recorded; months past its end read as 0.
    std::vector<int32_t> history_[kCivHistorySeries];
    int32_t militaryStrength_ = 0;
    int32_t economicStrength_ = 0;
    int32_t militaryOutput_ = 0;
    int32_t socialOutput_ = 0;
    int32_t researchOutput_ = 0;
    int32_t outputExtra_[3] = {};
};

// 1 for a civilization that exists and is not eliminated.
inline int IsLivingCivilization(const classCivilization* civilization) {
    return civilization && !civilization->QueryEliminated() ? 1 : 0;
}
