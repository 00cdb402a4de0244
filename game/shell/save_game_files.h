#pragma once
// The texts of a saved game that the save-game manager owns: the summary file beside the save
// folder ("Data\SaveGames\<name>.sav": the name, then the time it was made), the settings file
// inside it (the format version, then the options block), and the rules a typed save name must
// pass. Everything read here comes from disk and is untrusted: every parse is bounded.
#include <cstdint>
#include <string>
#include <string_view>

struct GameOptions;

// When a save was made, as its summary file says.
struct SaveTime {
    uint16_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
};

// "Data\SaveGames\<name>.sav".
std::string SaveSummaryPath(std::string_view name);
// The summary file's text: the name, then "Time: month-day-year hour:minute:second", unpadded.
std::string SaveSummaryText(std::string_view name, const SaveTime& time);
// The local time now.
SaveTime CurrentSaveTime();
// Reads a summary line "Time: M-D-Y h:m:s"; false (the time untouched) for anything else.
bool ParseSaveTime(std::string_view line, SaveTime* time);
// Newest first: > 0 when a is newer than b, 0 when alike. A line that does not read counts as
// older than every line that does, so a damaged summary sinks to the bottom of the list.
int CompareSaveTimes(std::string_view a, std::string_view b);
// The second line of a summary file, without its line end; empty when there is none.
std::string ReadSummaryTimeLine(std::string_view summaryPath);

// The options block of the settings file (the lines after the version), in its fixed order.
std::string SaveOptionsBlock(const GameOptions& options, int32_t musicVolumePercent);
// The version of a settings file's text. The whole file must read: at most the version and the
// options block, each line one number (the battle speed a decimal one). False with the reason.
bool ReadSaveSettingsVersion(std::string_view text, int32_t* version, std::string* reason);

// The characters a save name may hold: letters, digits, space, '-' and '_'.
bool IsSaveNameCharacter(unsigned char c);
// What the name entry lets through as typed: printable characters other than the ones that
// name files and folders (<, >, :, ", /, \, %, ?, | and the full stop).
int IsFileNameCharacter(unsigned char c);
// A typed name made ready to save under: surrounding blanks dropped, cut to the longest a save
// name may be. Empty when the name holds a character other than the whitelist or nothing is left.
std::string CleanSaveName(std::string_view typed);
