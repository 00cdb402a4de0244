#pragma once
// A picture or a movie a screen asks for that the game folder does not hold is drawn as an empty
// frame (or the screen's still); this says so in the log, once for each name, so a data set that
// lacks what its screens name shows up in the first run that opens them.
enum class MissingArt { kPicture, kMovie, kBook };

// Logs "Missing picture: <name>", "Missing movie: <name>" or "Missing book: <name>" the first
// time `name` of that kind is reported.
void ReportMissingArt(MissingArt kind, const char* name);
