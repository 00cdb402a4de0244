#pragma once
// The standard questions, name prompts and notices of the game, each put up in the message dialog
// with its text from the string book "Dialog" (unless noted), its picture, its action code and the
// objects the action needs. A call whose objects are missing does nothing; so does every call
// while no dialog exists (the tools, the model's tests), which leaves the model's own headless
// answer standing.
#include <cstdint>

class classAnomalyType;
class classColony;
class classShipType;
class classStar;
class classStarbaseModuleType;
class classStarship;

void DialogNameStar(classStar* star);
void DialogNamePlanet(classStar* star);
void DialogNameShip(classStarship* ship);
void DialogRenameStar(classStar* star);
void DialogDeleteShip(classStarship* ship);
void DialogStartWar(classStarship* attacker, classStarship* target);
void DialogStartWarStar(classStarship* attacker, classStar* target);
void DialogStartWarInvade(classStarship* invader, classStar* target);
void DialogStartWarTerrorStar(classStarship* attacker, classStar* target);
// Queued while a blocking window is open.
void DialogHumanHonorAlliance(int32_t ally, int32_t enemy);
// The same question put up at once, over the "are you sure" picture.
void DialogHumanHonorAllianceConfirm(int32_t ally, int32_t enemy);
void DialogLeaveUP();
void DialogGovernment(int32_t government);
void DialogBuildStarbase(classStarship* constructor);
void DialogHarvestResource(classStarship* constructor);
void DialogUpgradeStarbase(classStarship* constructor, classStarship* starbase);
void DialogModuleCost(classStarship* constructor, classStarship* starbase, const classStarbaseModuleType* module);
void DialogSetMilitaryProject(const classShipType* design, classColony* colony);
// Names the design the colony builds now and the one that would replace it.
void DialogChangeMilitaryProject(const classShipType* design, classColony* colony);
void DialogAnomalyDescription(int32_t model, int32_t x, int32_t y);
void DialogModelClip(const char* text, const char* clipName, const char* animationName);
void DialogLoading(uint32_t done, uint32_t total);
// Always queued: it is raised by the AI thread's defection check.
void DialogDefectionAlien(classStar* star, int32_t civilization);

// 1 while the dialog asks for the name of the star that the star-system window shows.
int IsNamingStar(const classStar* star);
// Puts up the player's next logged message that belongs to no planet, marking it shown; when none
// is left the walk starts over and the dialog closes.
void ShowNextCivEvent();

// The star slot of a star, -1 when it is in none.
int32_t QueryStarSlot(const classStar* star);
