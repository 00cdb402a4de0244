#pragma once
// "Anomolies.galaxy": one record per anomaly of the galaxy's slots in slot order, each the common
// map-object record followed by the name of the anomaly's type. Slots with holes save compactly
// and load back into slots 0, 1, 2 ... in the order they had.
#include <cstdint>
#include <vector>

class OVTileMap;
class classGalaxy;

inline constexpr const char* kAnomaliesFileName = "Anomolies.galaxy";
inline constexpr uint32_t kAnomalyRecordSize = 248;

// Records of versions 1 and 2 carry 46 bytes more at their end, which the reader passes over.
uint32_t QueryAnomalyFileRecordSize(int32_t saveVersion);
// The file of the galaxy's anomalies; count gets the number of records (the saved anomaly count).
std::vector<uint8_t> AnomaliesFileBytes(const classGalaxy& galaxy, int32_t* count);
// 1 when the file holds exactly `count` records of the version; 0 (logged) otherwise.
int CheckAnomaliesFile(const std::vector<uint8_t>& bytes, int32_t count, int32_t saveVersion);
// Creates the file's anomalies on the map into slots 0, 1, 2 ... and sets the galaxy's anomaly
// count to the number made. A record whose type the rules lack is left out (logged).
int32_t LoadAnomalies(classGalaxy& galaxy, OVTileMap& map, const std::vector<uint8_t>& bytes, int32_t count,
                      int32_t saveVersion);
