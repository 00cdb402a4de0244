#pragma once
// The sector map's reach of a selected ship: 1 in every sector within the range of the player's
// ship (its fleet's when it sails in one) from the nearest own star or starbase, else 0.
class classGalaxy;
class classStarship;

void UpdateShipRangeGrid(classGalaxy& galaxy, const classStarship* ship);
