#pragma once
// One planet of the galaxy: its name, the star it belongs to, its quality, whether a colony
// stands on it, the computer players' colonisation claims and ten signed modifiers. Planet i and
// colony slot i belong together. Planets are shown through their star and the planet screens.
#include <cstddef>
#include <cstdint>

class classColony;

inline constexpr size_t kPlanetRecordSize = 234;
inline constexpr int32_t kPlanetModifierCount = 10;
inline constexpr int32_t kPlanetClaimCount = 36;

// The modifiers by meaning: the colony adds them to its improvement statistics (shown beside
// them), the extra one stands on its own.
enum PlanetModifier : int32_t {
    kPlanetModifierTax = 1,
    kPlanetModifierQuality = 2,
    kPlanetModifierExtra = 3,
    kPlanetModifierProduction = 4,
    kPlanetModifierApproval = 7,
    kPlanetModifierResearch = 8,
    kPlanetModifierStarship = 9,
};

class classPlanet {
public:
    static constexpr size_t kNameSize = 54;

    classPlanet();

    const char* QueryName() const { return name_; }
    // Keeps at most 53 characters; the rest of the field is NULs.
    void SetName(const char* name);
    int32_t QueryIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    int32_t QueryStarIndex() const { return starIndex_; }
    void SetStarIndex(int32_t index) { starIndex_ = index; }
    int32_t QueryColonized() const { return colonized_; }
    void SetColonized(int32_t colonized) { colonized_ = colonized; }
    int32_t QueryBaseQuality() const { return quality_; }
    void SetQuality(int32_t quality) { quality_ = quality; }
    // Claims of civilization 0..35 (others read 0 and are not written).
    int32_t QueryClaim(int32_t civilization) const;
    void SetClaim(int32_t civilization, int32_t value);
    void ClearClaims();
    // Modifier 0..9 (others read 0 and are not written).
    int16_t QueryModifier(int32_t modifier) const;
    void SetModifier(int32_t modifier, int16_t value);

    // The colony in the galaxy's slot of this planet, or null.
    classColony* QueryColony() const;
    // The quality raised by the colony's quality improvements, modifier 2 and its owner's
    // planet-quality ability (a negative sum counts as 0); the base quality without a colony.
    uint32_t QueryQuality() const;
    // The name, marked with "*" when the planet's star is owned and undefended.
    const char* QueryListName();
    // "Planet00".."Planet19" by quality, "Planet20" for 20..25, "Planet26" above.
    const char* QueryGraphicName();
    // Improvements completed on its colony; 0 without one.
    int32_t CountImprovements() const;
    // Destroys `percent` of the colony's completed improvements (all of them at 100 or more),
    // chosen at random; gives how many went.
    int32_t DestroyImprovements(int32_t percent);

    // The 234-byte save image; both give 1.
    int SaveToRecord(uint8_t record[kPlanetRecordSize]) const;
    int LoadFromRecord(const uint8_t record[kPlanetRecordSize]);

private:
    char name_[kNameSize] = {};
    char listName_[kNameSize + 1] = {};
    int32_t index_ = -1;
    int32_t starIndex_ = -1;
    int32_t colonized_ = 0;
    int32_t quality_ = 0;
    int32_t claims_[kPlanetClaimCount] = {};
    int16_t modifiers_[kPlanetModifierCount] = {};
    char graphicName_[50] = {};
};
