#pragma once
// Making ships: one of a named type for a civilization, put on the game map, named, given a home
// star, its full hit points and moves and its owner's colour.
#include <cstdint>

class OVTileMap;
class classGalaxy;
class TileMap;
class classShipType;
class classStarship;

// A ship of the type found by record name or name in the list from `types` on: on the map when
// one is given (else on no map), with its model "<owner><type model>" or the generic owner 35's,
// named "USS <name> <n>" for the human player and "<name> <n>" for others. Null when the type is
// missing; a ship whose models are both missing is made without a picture (logged).
classStarship* CreateShipFromTypeList(classShipType* types, const char* typeName, OVTileMap* map, int32_t serial,
                                      int32_t owner);

// The galaxy's ship creation: on the layer "GameLayer" of the map list, with the galaxy's next
// serial (kept used when creation fails), a home star, and for an existing civilization its
// colour and full hit points and moves; otherwise the unowned colour. Null without that layer or
// type. The first form works for the running galaxy.
classStarship* CreateShip(TileMap* mapList, const char* typeName, int32_t civilization);
classStarship* CreateShip(classGalaxy& galaxy, TileMap* mapList, const char* typeName, int32_t civilization);

// The code of a starbase module ability name, 0 for any other text.
int32_t QueryStarbaseAbility(const char* name);
