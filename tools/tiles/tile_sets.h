#pragma once
// Writes one tile set of the default data set into a resource library: its "Space" palette
// ("PAL_"), and a "TILE" book of the pattern's tiles tagged as a stamp brush of the set's name,
// or (FOWEdges) a sprite book of 48 fog-edge frames tagged as a sprite brush. The file is read
// back afterwards as the game reads it.
#include <string>

// Sets: "Space01", "StarLayer01", "FOWEdges". False with a reason.
bool MakeTileSet(const std::string& path, const std::string& set, std::string* error);
