#pragma once
// The galaxy's operations that found and remove colonies and keep the stars' owners, icons and
// home-star links in step with them. They stand on the map objects, so they live beside the
// stars rather than in the galaxy itself.
#include <cstdint>

class classColony;
class classGalaxy;
class classPlanet;
class classStar;
class classStarship;

// A colony of civilization c with `population` millions on the planet; its star becomes c's.
// Gives the colony (an existing one in the planet's slot is reused), null without a planet.
classColony* FoundColony(classGalaxy& galaxy, classPlanet* planet, int32_t civilization, uint32_t population);
// The same with the colony ship's owner and troops; the ship is used up.
classColony* FoundColonyFromShip(classGalaxy& galaxy, classPlanet* planet, classStarship* ship);
// Removes the colony of planet slot i; a star left without colonies loses its owner.
void DestroyColony(classGalaxy& galaxy, int32_t planetSlot);
// The ship's home star becomes the owner's star of the highest slot that is not destroyed; none
// when the owner has no star.
void AssignHomeStar(classGalaxy& galaxy, classStarship* ship);
// The status icons of every star of civilization c, or of every star for -1.
void UpdateStarIcons(classGalaxy& galaxy, int32_t civilization);
// Every living civilization cancels its trade routes that start or end at the star: all ten
// slots, or only the routes it is allowed.
void CancelTradeRoutesAtStar(classGalaxy& galaxy, const classStar* star, int allowedOnly);
// The star of the planet's slot, or null.
classStar* QueryPlanetStar(const classGalaxy& galaxy, const classPlanet* planet);
