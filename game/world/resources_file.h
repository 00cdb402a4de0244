#pragma once
// "Resources.galaxy": one 206-byte record per space resource of the galaxy's slots (mined ones
// too), the resource's common map-object record followed by its type's kind and id. Records of
// saves before version 5 lack the id.
#include <cstdint>
#include <string>

#include "platform/files.h"

class OVTileMap;
class classGalaxy;

inline constexpr const char* kResourcesFileName = "Resources.galaxy";
inline constexpr uint32_t kResourceRecordSize = 206;

uint32_t ResourceRecordSizeDelta(int32_t saveVersion);
// Writes the file into the folder; 1 when written whole.
int SaveResourcesFile(const std::string& folder, const classGalaxy& galaxy,
                      const platform::Files& files = platform::GameFiles());
// 1 when the folder's file is missing or holds whole records, no more than the table has room for;
// otherwise 0 (logged), so the load can be refused before the current game is touched.
int CheckResourcesFile(const std::string& folder, int32_t saveVersion,
                       const platform::Files& files = platform::GameFiles());
// Empties the galaxy's resource slots and makes the folder's resources on the map, each in the
// slot its record names. A missing file leaves no resources. Records past the galaxy's resource
// count, cut short, or naming a slot outside the table, a slot already taken or a place off the
// map are dropped (logged). The number of resources made.
int32_t LoadResourcesFile(const std::string& folder, int32_t saveVersion, classGalaxy& galaxy, OVTileMap& map,
                          const platform::Files& files = platform::GameFiles());
