#pragma once
// One settled planet: its population, approval, production and the three outputs, tax income
// and upkeep, the build state of its military project (a ship design) and of its improvements,
// and a few counters. A colony sits in the galaxy's slot of its planet and belongs to one
// civilization by index. The monthly update and the projects build on this record.
#include <cstddef>
#include <cstdint>
#include <vector>

class classCivilization;
class classPlanet;
class classStar;
class classStarship;

inline constexpr size_t kColonyRecordSize = 1010;
inline constexpr int32_t kColonyImprovementSlots = 200;
inline constexpr int32_t kColonyProjectNameSize = 50;

class classColony {
public:
    classColony();

    uint32_t QueryPopulation() const { return population_; }
    void SetPopulation(uint32_t population) { population_ = population; }
    void AddPopulation(int32_t millions) { population_ += static_cast<uint32_t>(millions); }
    // Not below 0.
    void RemovePopulation(uint32_t millions) { population_ = millions > population_ ? 0 : population_ - millions; }
    int32_t QueryApproval() const { return approval_; }
    void SetApproval(int32_t approval) { approval_ = approval; }
    int32_t QueryTaxIncome() const { return taxIncome_; }
    int32_t QueryUpkeep() const { return upkeep_; }

    int32_t QueryPlanetIndex() const { return planetIndex_; }
    classPlanet* QueryPlanet() const { return planet_; }
    // Binds the galaxy's planet of slot i; a slot outside the table or without a planet is
    // refused (1, logged) and leaves the colony unbound.
    int SetPlanet(int32_t slot);
    int32_t QueryOwner() const { return owner_; }
    void SetOwner(int32_t owner) { owner_ = owner; }
    int32_t QueryIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    int32_t QueryProduction() const { return production_; }
    void SetProduction(int32_t production) { production_ = production; }

    int32_t QuerySocialProject() const { return socialProject_; }
    void SetSocialProject(int32_t type) { socialProject_ = type; }
    int32_t QueryMilitaryProgress() const { return militaryProgress_; }
    int32_t QueryMilitaryProjectCost() const { return militaryCost_; }
    const char* QueryMilitaryProjectName() const { return militaryProject_; }
    // Sets the design being built, its cost and the computer player's role for it.
    void SetMilitaryProject(const char* design, int32_t cost, int32_t role);
    int HasMilitaryProject() const { return militaryProject_[0] != '\0' ? 1 : 0; }
    int32_t QueryMilitaryRole() const { return militaryRole_; }
    int32_t QueryMilitaryProduction() const { return militaryOutput_; }
    int32_t QuerySocialProduction() const { return socialOutput_; }
    int32_t QueryResearchProduction() const { return researchOutput_; }
    int32_t QueryBuildList() const { return buildList_; }
    void SetBuildList(int32_t list) { buildList_ = list; }
    // The prop level the player sets on the planet details window, 0 to 100: a saved word
    // outside it reads as the nearest end (and is written back as it came).
    int32_t QueryPropLevel() const { return propLevel_ < 0 ? 0 : propLevel_ > 100 ? 100 : propLevel_; }
    void SetPropLevel(int32_t level);
    // What the prop level is worth at the colony's population.
    int32_t QueryPropValue() const;
    classStarship* QueryPendingShip() const { return pendingShip_; }
    void SetPendingShip(classStarship* ship) { pendingShip_ = ship; }

    int32_t QueryRankValue() const { return rankValue_; }
    // production + population / 100 + (approval ^ 2), not below 0; stored.
    int32_t CalcRankValue();

    void SetAcquisition(int16_t kind, int32_t first, int32_t second);
    int16_t QueryAcquisitionKind() const { return acquisitionKind_; }
    int32_t QueryAcquisitionValue(int32_t i) const { return i >= 0 && i < 2 ? acquisitionValue_[i] : -1; }

    // The star of its planet and what the map says of it.
    classStar* QueryStar() const;
    int32_t QuerySectorX() const;
    int32_t QuerySectorY() const;
    int32_t HasOrbitDefense() const;
    uint32_t QueryStarPopulation() const;
    uint32_t QueryPlanetQuality() const;

    // Progress put into improvement type i (0 outside the table).
    int32_t QueryImprovementProgress(int32_t type) const;
    void SetImprovementProgress(int32_t type, int32_t points);
    void ClearImprovement(int32_t type) { SetImprovementProgress(type, 0); }
    // 1 when type i exists and its progress has reached the type's cost.
    int32_t HasImprovement(int32_t type) const;
    // Sum of one bonus column (0 manufacturing .. 7 planet quality) over the completed types.
    int32_t SumImprovementStat(int32_t column) const;
    void ResetImprovements(int32_t typeCount);
    int32_t QueryImprovementTypeCount() const { return improvementTypeCount_; }
    const char* QuerySocialProjectName() const;
    // Cost of the current improvement minus its progress, -1 without one.
    int32_t QueryRemainingSocialCost() const;

    // Planet modifier plus the matching improvement column, for the screens.
    int32_t QueryResearchDisplayBonus() const;
    int32_t QueryApprovalDisplayBonus() const;
    int32_t QueryQualityDisplayBonus() const;
    int32_t QueryTaxDisplayBonus() const;
    int32_t QueryStarshipDisplayBonus() const;
    // What the colony's improvements add, in percent, to the attack and defence of the ships
    // it built.
    int32_t QueryShipQualityBonus() const;
    // What the colony holds while a game runs and its record has no room for: the research it
    // ever made, its rank value, what it bought this month and the design it built last (a
    // ship-type id, -1 none). A longer list restores nothing; a shorter one (an earlier layout)
    // leaves what it lacks as loaded.
    static constexpr size_t kRunningValueCount = 4;
    std::vector<int32_t> QueryRunningValues() const;
    void RestoreRunningValues(const std::vector<int32_t>& values);
    int32_t QueryPlanetExtraModifier() const;

    // --- The month ------------------------------------------------------------------------
    // Production, unrest, approval, growth, the three outputs fed into the projects and the
    // research, and the tax income, in that order. Runs on the planning thread under the lock.
    void UpdateMonth();
    // Each formula stores what it computes where its comment says; screens call them for forecasts.
    int32_t CalcProduction(); // stores production
    int32_t CalcUnrestLoss() const;
    void ApplyUnrest();     // stores the unrest total and the tax income
    int32_t CalcApproval(); // stores approval, moves the unrest months
    int32_t CalcGrowth() const;
    int32_t CalcMilitaryOutput(); // stores the military output
    int32_t CalcSocialOutput();   // stores the social output
    int32_t CalcResearchOutput(); // stores the research output
    int32_t CalcResearchBonus() const;
    int32_t CalcManufacturing() const;
    int32_t CalcStarbaseAssist(int32_t amount) const;
    int32_t CalcTaxIncome(); // stores the tax income
    float CalcMonsterParkBonus(float tax) const;
    int32_t CalcUpkeep() const;
    int32_t CalcColonySpending(); // stores the upkeep
    int32_t QueryProductionDisplayBonus() const;
    // Months to pay `remaining` points: kind 1 military, 2 social; -1 without output, 10000 for
    // any other kind.
    int32_t QueryTurnsToBuild(int32_t kind, int32_t remaining) const;
    int32_t QueryMilitaryTurnsLeft() const;
    int32_t QuerySocialTurnsLeft() const;
    uint32_t QueryUnrestMonths() const { return unrestMonths_; }
    void SetUnrestMonths(uint32_t months) { unrestMonths_ = months; }
    uint32_t QueryUnrestTotal() const { return unrestTotal_; }
    void SetUnrestTotal(uint32_t total) { unrestTotal_ = total; }
    int32_t QueryResearchTotal() const { return researchTotal_; }
    int32_t QueryApprovalThisMonth() const { return approvalThisMonth_; }

    // --- Projects -------------------------------------------------------------------------
    // A design the galaxy knows, with a free orbit slot at the star: cost, name and role set, 1.
    // An unknown design clears the project (0); a full star changes nothing (0).
    int SetMilitaryProject(const char* design, int32_t role);
    void AddMilitaryProduction(int32_t points);
    // The computer players' purchases set the progress outright (it may pass the cost).
    void SetMilitaryProgress(int32_t points) { militaryProgress_ = points; }
    // The design last ordered here, "" when none.
    const char* QueryLastMilitaryProject() const { return lastMilitaryProject_; }
    void BuyMilitaryProject();
    int32_t QueryBoughtThisMonth() const { return boughtThisMonth_; }
    // Builds the paid design at the colony's star (month advance, user-interface thread); the
    // new ship while it waits for an orbit slot, else null.
    classStarship* CompleteMilitaryProject();
    // Puts the waiting ship into orbit; 1 while the star is full.
    int PlacePendingShip();
    // By name or display name; socialProject -1 and 0 when none has it.
    int SetSocialProject(const char* improvement);
    // 1 when the improvement was completed by these points.
    int AddSocialProduction(int32_t points);
    void BuySocialProject();
    // The first entry of the colony's build order not yet complete here, or -1.
    int32_t FindNextSocialProject() const;

    // The 1010-byte save record.
    void ToSaveRecord(uint8_t record[kColonyRecordSize]) const;
    // Reads a record of the given save version (`size` bytes available, at least the version's
    // length); binds the stored planet. 1 (logged) when the record is short, the version unknown
    // or the planet index bad: the colony is then left unbound to any planet.
    int FromSaveRecord(const uint8_t* record, size_t size, int32_t version);
    // Bytes that records of an older save version lack.
    static size_t QueryRecordSizeDelta(int32_t version);

private:
    int32_t PlanetModifier(int32_t modifier) const;
    classCivilization* QueryOwnerCivilization() const;
    // 1 when the United Planets law of that kind is in force and names this colony.
    int LawNamesColony(int32_t kind) const;
    // Repeats the finished design (the human player's AutoBuild) or clears the project.
    void RepeatOrClearMilitaryProject(classStarship* ship);
    // Drops improvement `type` from the other colonies building it (all owners, or only this
    // colony's own with sameOwnerOnly).
    void DropProjectElsewhere(int32_t type, int sameOwnerOnly) const;

    uint32_t population_ = 0;
    int32_t approval_ = 0;
    int32_t reserved_ = 0;
    int32_t taxIncome_ = 0;
    int32_t upkeep_ = 0;
    int32_t planetIndex_ = -1;
    int32_t owner_ = -1;
    int32_t index_ = 0;
    int32_t production_ = 0;
    int32_t socialProject_ = -1;
    int32_t improvementProgress_[kColonyImprovementSlots] = {};
    int32_t researchTotal_ = 0;
    classStarship* pendingShip_ = nullptr;
    int32_t spare_ = 0;
    char militaryProject_[kColonyProjectNameSize] = {};
    char lastMilitaryProject_[kColonyProjectNameSize] = {};
    int32_t militaryProgress_ = 0;
    int32_t militaryCost_ = 0;
    int32_t approvalThisMonth_ = 0;
    int32_t militaryOutput_ = 0;
    int32_t socialOutput_ = 0;
    int32_t researchOutput_ = 0;
    int32_t improvementTypeCount_ = 0;
    int32_t spare2_ = 0;
    // Set once the design name is the colony's own military project (after a load).
    bool hasDesignName_ = false;
    int32_t militaryRole_ = 0;
    int32_t buildList_ = 1;
    int16_t acquisitionKind_ = 0;
    int32_t acquisitionValue_[2] = {-1, -1};
    // Saved in the record's word after the acquisition, which no save used for anything else.
    int32_t propLevel_ = 0;
    uint32_t unrestMonths_ = 0;
    uint32_t unrestTotal_ = 0;
    classPlanet* planet_ = nullptr;
    int32_t boughtThisMonth_ = 0;
    int32_t rankValue_ = 0;
    int32_t spare4_ = 0;
};
