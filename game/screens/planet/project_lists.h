#pragma once
// The two lists a colony's build projects are chosen from, shared by the planet screen and the
// quick project list: the ship designs the civilization may build and the improvements still open
// to this colony, each sorted by its text under a "BuildNothing" row at the head.
#include <cstdint>

class EFListBox;
class classCivilization;
class classColony;
class classGalaxy;
class classImprovementType;
class classShipType;

// The key of the "BuildNothing" row.
inline constexpr uint32_t kNoProjectKey = 0xFFFFFFFFu;

// How an improvement that stands in the colony's governor build order shows its place there.
enum class BuildOrderMark {
    kAfterName,  // "Name (3)"
    kBeforeName, // "3 - Name "
};

// Not yet complete on the colony, not an achievement, wonder or trade good already built, and its
// technology known.
bool MayBuildImprovement(const classGalaxy& galaxy, const classCivilization& civ, const classColony& colony,
                         const classImprovementType& type);
// Every ship type but "Decoration" whose technology the civilization knows, keyed by type id.
void FillShipProjectList(EFListBox* list, const classGalaxy* galaxy, int32_t civilization);
// The improvements the civilization may build on the colony, keyed by improvement id; names cut to
// 24 characters.
void FillImprovementProjectList(EFListBox* list, const classGalaxy* galaxy, int32_t civilization,
                                const classColony* colony, BuildOrderMark mark);
// The ship type of a list key, null for the nothing row or an unknown id.
const classShipType* FindShipTypeOfKey(const classGalaxy& galaxy, uint32_t key);
