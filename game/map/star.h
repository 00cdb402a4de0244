#pragma once
// A star system on the galaxy map: a map object of kind STAR with up to five planets and their
// colonies (galaxy planet slots, -1 for empty), up to sixteen ships in orbit, an owning
// civilization (-1 for none) whose logo and status icons are drawn beside the star's picture,
// and the influence and loyalty with which it holds its territory. Ownership of territory
// changes here: founding, conquering, handing over and destroying. A destroyed star keeps its
// galaxy slot but is off the map for good.
#include <cstdint>
#include <vector>

#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_object.h"

class classColony;
class classPlanet;
class OVTileMap;
class classStarship;

class classStar : public OVObject {
public:
    static constexpr int32_t kPlanetSlots = 5;
    static constexpr int32_t kOrbitSlots = 16;
    static constexpr int32_t kCivilizationMarks = 36;
    static constexpr uint32_t kRecordSize = 430;
    // 31 characters of the name, the "*" and the terminator.
    static constexpr uint32_t kListNameSize = 33;
    // Sprite slots.
    enum : int32_t {
        kSlotPicture = 0,
        kSlotLogo = 1,
        kSlotShield = 2,
        kSlotMood = 3,
        kSlotManufacturing = 4,
        kSlotEconomic = 5,
        kSlotTechnological = 6,
        kSlotHomeworld = 7,
    };
    // Picture type of a star with a rich planet.
    static constexpr int32_t kRichType = 10;

    classStar();
    ~classStar() override;

    uint32_t SubmitSprites(GfxManager* gfx) override;
    int32_t QueryOwner() const override { return owner_; }
    classStar* QueryNext() const { return static_cast<classStar*>(OVObject::QueryNext()); }

    // The generator's pixel position (square × 64 + 31) and the sector it lies in.
    void SetStarPosition(int32_t x, int32_t y) {
        positionX_ = x;
        positionY_ = y;
    }
    int32_t QueryStarX() const { return positionX_; }
    int32_t QueryStarY() const { return positionY_; }
    int32_t QuerySectorX() const { return positionX_ / 768; }
    int32_t QuerySectorY() const { return positionY_ / 768; }
    int32_t QueryType() const { return type_; }
    void SetType(int32_t type) { type_ = type; }

    // --- Planets and colonies ------------------------------------------------------------
    int32_t QueryPlanetCount() const { return planetCount_; }
    // Appends a galaxy planet slot; the star slot it took, or -1 when all five are used.
    int32_t AddPlanet(int32_t planetSlot);
    // Galaxy planet slot of star slot 0..4, -1 for an empty one (and outside).
    int32_t QueryPlanetSlot(int32_t slot) const;
    int32_t QueryColonySlot(int32_t slot) const;
    void SetColonySlot(int32_t slot, int32_t planetSlot);
    // The star slot listing the galaxy planet slot among the planets, -1 when none does.
    int32_t FindPlanetSlot(int32_t planetSlot) const;
    classPlanet* QueryPlanet(int32_t slot) const;
    classColony* QueryColony(int32_t slot) const;
    classPlanet* QueryFirstColonizedPlanet() const;
    classColony* QueryFirstColony() const;
    int32_t QueryNumColonies() const;
    int HasColony() const { return QueryNumColonies() > 0 ? 1 : 0; }
    // Millions living in the colonies.
    uint32_t QueryPopulation() const;
    // Mean approval of the colonies, 0 without colonies.
    int32_t QueryApproval() const;
    int32_t CalcUnhappyCitizens(int32_t percent) const;
    int32_t SumColonyDefenseBonus() const;
    int32_t SumColonyValue() const;
    // Each colony loses the amount times its share of the star's population. Nothing happens on
    // a star without population.
    void RemovePopulation(uint32_t amount);
    // Each colony gains amount / colonies, after being emptied when `reset`. Nothing happens on a
    // star without colonies.
    void AddPopulation(uint32_t amount, int reset);

    // --- Orbit -----------------------------------------------------------------------------
    // Null for a free slot and for slots outside 0..15.
    classStarship* QueryOrbitingShip(int32_t slot) const;
    int32_t QueryNumFreeOrbitSlots() const;
    // Puts the ship (and its fleet mates) into orbit: 0 when every one found a slot, 1 when the
    // ship was in orbit already or the slots ran out.
    int EnterOrbit(classStarship* ship);
    int LeaveOrbit(classStarship* ship);
    // A loaded ship takes back its own orbit slot; 0 when the slot is out of range or taken.
    int RestoreOrbit(classStarship* ship, int32_t slot);
    // Every colony offers its finished, waiting ship the free slots.
    void ReleaseWaitingShips();
    // The orbit's strength as last counted (a ship entering or leaving the orbit, a battle):
    // its ships' strengths change in between without a count.
    int32_t QueryOrbitDefense() const { return defenseStrength_; }
    // A loaded game's count as the saved game last made it.
    void RestoreOrbitDefense(int32_t strength) { defenseStrength_ = strength; }
    int HasDefenders() const { return defenseStrength_ != 0 ? 1 : 0; }
    int HasOrbitingShipWithAbility(uint32_t mask) const;
    classStarship* QueryStrongestDefender() const;
    // Defence plus half the attack of every living ship in orbit; stored.
    int32_t CalcDefenseStrength();

    // --- Owner, name and icons -------------------------------------------------------------
    void SetOwner(int32_t civilization);
    // Renames the planets "<name> <numeral>" too.
    void SetName(const char* name);
    // The name, with "*" appended for an owned star without defenders.
    const char* QueryListName();
    void ShowShieldIcon(int mode);
    void UpdateIcons();
    void HideIcons();
    // Puts the player's sensor circle on the fog of war (or takes it off with `remove`).
    void RevealArea(int remove);
    int IsHomeworld() const { return homeworld_; }
    int IsEconomicCapital() const { return economicCapital_; }
    int IsManufacturingCapital() const { return manufacturingCapital_; }
    int IsTechnologicalCapital() const { return technologicalCapital_; }

    // --- Territory -------------------------------------------------------------------------
    int32_t CalcInfluence() const;
    int32_t CalcLoyalty();
    int32_t QueryInfluenceBase() const { return influenceBase_; }
    void SetInfluenceBase(int32_t base) { influenceBase_ = base; }
    int32_t QueryLoyaltyBase() const { return loyaltyBase_; }
    void SetLoyaltyBase(int32_t base) { loyaltyBase_ = base; }
    // 1 once a defection of the star was foreshadowed. The defection check runs with the
    // computer players' work, and the flag is saved as the record's computer-player mark.
    int32_t QueryWarned() const { return warned_; }
    void SetWarned(int32_t warned) { warned_ = warned; }
    int IsInRevolt() const { return revolt_; }
    void SetRevolt(int revolt) { revolt_ = revolt; }
    int IsDestroyed() const { return destroyed_; }
    void Destroy(int32_t destroyer);
    void Conquer(int32_t conqueror);
    void ChangeOwner(int32_t newOwner, int keepOrbit, int tally, int32_t acquisition);

    // --- Computer players' marks and the sensor ------------------------------------------------
    // Civilization 0..35 (others read 0 and are not written).
    int32_t QueryCivilizationMark(int32_t civilization) const;
    void SetCivilizationMark(int32_t civilization, int32_t value);
    int32_t QuerySensorRadius() const { return sensorRadius_; }
    void SetSensorRadius(int32_t radius) { sensorRadius_ = radius; }
    int32_t QueryLastSensorX() const { return lastSensorX_; }
    int32_t QueryLastSensorY() const { return lastSensorY_; }

    // --- Save record ---------------------------------------------------------------------------
    // Both take a buffer of kRecordSize bytes (a load reads only the bytes of its version); 1 when
    // done, 0 for a missing buffer.
    int SaveToRecord(uint8_t* record) const;
    int LoadFromRecord(const uint8_t* record, int32_t saveVersion);
    int32_t QueryRecordSizeDelta(int32_t saveVersion) const override;

private:
    void SetIcon(int32_t slot, const char* frame);
    void UpdateCapitalFlags();
    // The planet-list and ship-list rows of a colony whose owner changed from o to n.
    void HandColoniesTo(int32_t former, int32_t owner);

    char listName_[kListNameSize] = {};
    int32_t owner_ = -1;
    int32_t colonySlots_[kPlanetSlots];
    int32_t planetSlots_[kPlanetSlots];
    int32_t positionX_ = 0;
    int32_t positionY_ = 0;
    int32_t type_ = 0;
    int32_t planetCount_ = 0;
    int32_t influenceBase_ = 0;
    int32_t defenseStrength_ = 0;
    int32_t loyaltyBase_ = 0;
    int revolt_ = 0;
    int32_t warned_ = 0;
    int32_t civilizationMarks_[kCivilizationMarks] = {};
    classStarship* orbit_[kOrbitSlots] = {};
    int32_t sensorRadius_ = 5;
    int32_t lastSensorX_ = -1;
    int32_t lastSensorY_ = -1;
    int destroyed_ = 0;
    int homeworld_ = 0;
    int economicCapital_ = 0;
    int manufacturingCapital_ = 0;
    int technologicalCapital_ = 0;
};

// The sensor circles of the player's stars on the map and of the player's ships, for a rebuild of
// the fog of war.
std::vector<FogSensor> CollectPlayerSensors(const OVTileMap* map);
