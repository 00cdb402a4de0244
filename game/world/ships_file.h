#pragma once
// "Ships.galaxy": the number of ships not destroyed in decimal, with nothing after it, then one
// ship record per such ship in the order of the map's ship list. A ship's name may begin with a
// digit, so the reader takes the count whose digits and records add up to the file's length.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

class OVTileMap;

inline constexpr const char* kShipsFileName = "Ships.galaxy";
// More ships than any game holds: a file counting more is not ours.
inline constexpr int64_t kMostSavedShips = 100000;

// Writes the file of the map's ships into the folder; 1 when it was written whole.
int SaveShipsFile(const std::string& folder, const OVTileMap& map,
                  const platform::Files& files = platform::GameFiles());
// The file's bytes with the count found in them.
struct ShipsFileImage {
    std::vector<uint8_t> bytes;
    int64_t count = 0;
};

// Reads the folder's file without touching any game: 0 when there is none (no ships), 1 with
// its bytes and count, -1 when it is refused (logged: a length that fits no count).
int ReadShipsFile(const std::string& folder, int32_t saveVersion, ShipsFileImage* image,
                  const platform::Files& files = platform::GameFiles());
// Creates, loads and files every ship of a file read by ReadShipsFile on the map, each starbase
// with its starbase file from the folder; the number of ships made.
int32_t LoadShips(const ShipsFileImage& image, int32_t saveVersion, OVTileMap& map, const std::string& folder,
                  const platform::Files& files = platform::GameFiles());
// Creates, loads and files every ship of the folder's file on the map. The number of ships made,
// or -1 when the file is refused (logged: missing count, or a length that fits no count); a
// record naming a ship type the rules lack is skipped (logged). Target ships named by serial are
// linked once all are loaded, and the map's next serial passes the highest one read.
int32_t LoadShipsFile(const std::string& folder, int32_t saveVersion, OVTileMap& map,
                      const platform::Files& files = platform::GameFiles());
// The count of a file's bytes: the one number of leading digits whose value times the record
// size plus the digits gives the length; -1 when none does.
int64_t FindShipCount(const uint8_t* data, size_t size, uint32_t recordSize);
