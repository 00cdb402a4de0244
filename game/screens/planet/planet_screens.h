#pragma once
// The planet screens' part of the program: the planet screen and the planet details window as
// window types of the game screen's field set, and the ways the rest of the game opens the planet
// screen on a colony (an event of the game screen's list, a double click on one of the player's
// stars, the end of a won invasion).
#include <cstdint>

class classColony;
class classPlanet;
class classStar;

void InstallPlanetScreens();
// The planet screen on the colony of that planet slot, in the game screen's planet-data mode; a
// slot without a colony shows the player's first colony.
void OpenPlanetScreen(int32_t planetIndex);
// The planet screen on the first colony of a star the player has just taken.
void OpenPlanetScreenForStar(classStar* star);
// The colony the game screen opens the planet screen on (it switches the mode itself).
void ShowColonyOnPlanetScreen(classColony* colony, classPlanet* planet);
