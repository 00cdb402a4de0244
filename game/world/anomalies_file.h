#pragma once
// "Anomolies.galaxy": one record per anomaly of the galaxy's slots, in the order of the map's
// anomaly list (the order the computer players' surveys count them in), each the common
// map-object record followed by the name of the anomaly's type. Slots with holes save compactly
// and load into slots 0, 1, 2 ...; the resume file names the slots they had, which the load
// gives back (RestoreAnomalySlots), so a new anomaly takes the slot it would have taken.
#include <cstdint>
#include <vector>

class OVTileMap;
class classGalaxy;

inline constexpr const char* kAnomaliesFileName = "Anomolies.galaxy";
inline constexpr uint32_t kAnomalyRecordSize = 248;

// Records of versions 1 and 2 carry 46 bytes more at their end, which the reader passes over.
uint32_t QueryAnomalyFileRecordSize(int32_t saveVersion);
// The galaxy's slots that hold an anomaly, in the order the file holds them: those on the map's
// list (null: none) in its order, then the others in slot order.
std::vector<int32_t> SavedAnomalySlots(const classGalaxy& galaxy, const OVTileMap* map);
// The file of the galaxy's anomalies; count gets the number of records (the saved anomaly count).
std::vector<uint8_t> AnomaliesFileBytes(const classGalaxy& galaxy, const OVTileMap* map, int32_t* count);
// 1 when the file holds exactly `count` records of the version; 0 (logged) otherwise.
int CheckAnomaliesFile(const std::vector<uint8_t>& bytes, int32_t count, int32_t saveVersion);
// Creates the file's anomalies on the map into slots 0, 1, 2 ... and sets the galaxy's anomaly
// count to the number made. A record whose type the rules lack is left out (logged).
int32_t LoadAnomalies(classGalaxy& galaxy, OVTileMap& map, const std::vector<uint8_t>& bytes, int32_t count,
                      int32_t saveVersion);
// After LoadAnomalies: the anomaly of each record goes back to the slot the save names for it
// and the galaxy's slot count to the saved one. 0 (logged, the anomalies keep their slots) when
// the slots are not those of the records loaded.
int RestoreAnomalySlots(classGalaxy& galaxy, const std::vector<int32_t>& slots, int32_t slotCount);
