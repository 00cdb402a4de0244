/*
 * Writes the small texts that go with a saved game and reads them back strictly. For the summary,
 * SaveSummaryText writes the name and time, ReadSummaryTimeLine fetches the time line, and
 * CompareSaveTimes orders two such lines through ParseSaveTime. For the settings file,
 * SaveOptionsBlock writes the lines that follow the version, and ReadSaveSettingsVersion accepts
 * the text only if every line has the right form. The parsers hand out a result only on success.
 * CleanSaveName applies the stricter of the two character rules to a typed name.
 */
#include "game/shell/save_game_files.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "game/empire/save_folder.h"
#include "game/shell/game_options.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// The settings file holds the version line and at most this many option lines.
constexpr size_t kOptionLines = 26;
// The line that holds the battle speed, a decimal number, counted from the version line as 0.
constexpr size_t kBattleSpeedLine = 16;
// A summary line longer than this is not one this program wrote.
constexpr size_t kMaxSummaryLine = 499;

// Takes a number off the front of the text. Parsing into an unsigned type refuses a sign or a
// leading blank, and the limit of 65535 keeps the later cast to 16 bits exact. On failure the text
// is not advanced.
bool ReadNumber(std::string_view& text, uint32_t* value) {
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, *value);
    if (error != std::errc() || *value > 0xFFFF)
        return false;
    text.remove_prefix(size_t(next - text.data()));
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// One line of the settings file: a whole-number line, or for the battle speed a decimal one.
bool IsNumberLine(std::string_view line, bool decimal) {
    // The caller splits at line feeds only, so a file with CR LF line ends leaves the carriage
    // return here.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!line.empty() && line.front() == '-')
        line.remove_prefix(1);
    if (line.empty() || line.size() > 24)
        return false;
    // At least one digit is required: on the speed line ".5" passes and "." does not. A lone "-"
    // is already empty by now and was refused above.
    bool digits = false, point = false;
    for (char c : line) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && decimal && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

} // namespace

std::string SaveSummaryPath(std::string_view name) {
    return SaveFolderName(name) + ".sav";
}

std::string SaveSummaryText(std::string_view name, const SaveTime& t) {
    // Ample room: six numbers of up to five digits, the word, five separators and the line feed
    // make at most 42 characters.
    char time[96];
    std::snprintf(time, sizeof time, "Time: %u-%u-%u %u:%u:%u\n", unsigned(t.month), unsigned(t.day), unsigned(t.year),
                  unsigned(t.hour), unsigned(t.minute), unsigned(t.second));
    return std::string(name) + "\n" + time;
}

SaveTime CurrentSaveTime() {
    const platform::LocalTime now = platform::CurrentClock().QueryLocalTime();
    return SaveTime{uint16_t(now.month), uint16_t(now.day),    uint16_t(now.year),
                    uint16_t(now.hour),  uint16_t(now.minute), uint16_t(now.second)};
}

bool ParseSaveTime(std::string_view line, SaveTime* time) {
    constexpr std::string_view kWord = "Time: ";
    if (line.size() > kMaxSummaryLine || !line.starts_with(kWord))
        return false;
    line.remove_prefix(kWord.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    uint32_t v[6];
    // The separator that must follow each number; the 0 after the seconds means none. In "2-1-2004
    // 9:5:3" the loop takes 2 and '-', 1 and '-', 2004 and the blank, and so on up to the 3.
    const char separators[6] = {'-', '-', ' ', ':', ':', 0};
    for (int i = 0; i < 6; ++i)
        if (!ReadNumber(line, &v[i]) || (separators[i] && !Expect(line, separators[i])))
            return false;
    // Anything left after the seconds spoils the line. The result is stored only past this point,
    // so a failed read leaves the caller's time as it was.
    if (!line.empty())
        return false;
    *time = SaveTime{uint16_t(v[0]), uint16_t(v[1]), uint16_t(v[2]), uint16_t(v[3]), uint16_t(v[4]), uint16_t(v[5])};
    return true;
}

int CompareSaveTimes(std::string_view a, std::string_view b) {
    SaveTime ta, tb;
    const bool readA = ParseSaveTime(a, &ta), readB = ParseSaveTime(b, &tb);
    // With one line unreadable the readable one wins: 1 - 0 gives 1 for a, 0 - 1 gives -1 for b,
    // and two unreadable lines tie at 0.
    if (!readA || !readB)
        return int(readA) - int(readB);
    // The line starts with the month, but the comparison must start with the year: 1-1-2005 is
    // newer than 12-31-2004. The values are widened to int, so the difference below cannot wrap.
    const int pairs[6][2] = {{ta.year, tb.year}, {ta.month, tb.month},   {ta.day, tb.day},
                             {ta.hour, tb.hour}, {ta.minute, tb.minute}, {ta.second, tb.second}};
    for (const auto& pair : pairs)
        if (pair[0] != pair[1])
            return pair[0] - pair[1];
    return 0;
}

std::string ReadSummaryTimeLine(std::string_view summaryPath) {
    // Opened as binary, so a carriage return may survive and is trimmed below. A file that cannot
    // be opened gives an empty line, which CompareSaveTimes ranks as unreadable.
    std::FILE* file = platform::GameFiles().Open(summaryPath, "rb");
    if (!file)
        return {};
    char buffer[kMaxSummaryLine + 1];
    std::string line;
    // The first line is the name; the second the time.
    if (std::fgets(buffer, sizeof buffer, file) && std::fgets(buffer, sizeof buffer, file))
        line = buffer;
    std::fclose(file);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string SaveOptionsBlock(const GameOptions& o, int32_t musicVolumePercent) {
    const int32_t values[] = {musicVolumePercent,
                              o.autoTurn,
                              o.autoBuild,
                              o.disableSfx,
                              o.disableMusic,
                              o.gnn,
                              o.viewAttacks,
                              o.watchEnemyShips,
                              o.watchAutoPilot,
                              o.drawGrid,
                              o.showShipBattles,
                              o.showShipDamage,
                              o.showExplosions,
                              o.turnsBeforeAutoSaving,
                              o.loseRemainingMoves};
    const int32_t after[] = {o.promptToBuildStarbase,    o.promptToUpgradeStarbase,  o.autoSave,
                             o.hyperthreadEnhancement,   o.threadedInitialLoading,   o.activeGovernorsIgnoreGNN,
                             o.promptToHarvestResource,  o.showAIShipBattles,        o.showAnomalyPopup,
                             o.animateShipData};
    std::string text;
    for (int32_t value : values)
        text += std::to_string(value) + "\n";
    char speed[32];
    // Written with six decimals, 1.2 becomes "1.200000"; this is the one line allowed a decimal
    // point when read back.
    std::snprintf(speed, sizeof speed, "%f\n", double(o.shipBattleSpeed));
    text += speed;
    for (int32_t value : after)
        text += std::to_string(value) + "\n";
    return text;
}

bool ReadSaveSettingsVersion(std::string_view text, int32_t* version, std::string* reason) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a line feed the rest of the text is the last line; a line feed at the very end
        // adds no empty line.
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Tested inside the loop so that a huge file is given up at its 28th line instead of being
        // split whole.
        if (lines.size() > kOptionLines + 1) {
            *reason = "it has more lines than a version and the options";
            return false;
        }
    }
    if (lines.empty()) {
        *reason = "it is empty";
        return false;
    }
    // The option lines are checked as well, although only the version is returned, so a file
    // damaged further down is refused.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsNumberLine(lines[i], i == kBattleSpeedLine)) {
            *reason = "line " + std::to_string(i + 1) + " is not a number";
            return false;
        }
    }
    int32_t read = 0;
    std::string_view first = lines[0];
    // Stops by itself before a carriage return. A number too big for 32 bits passed the line check
    // but is reported as an error here.
    const auto [next, error] = std::from_chars(first.data(), first.data() + first.size(), read);
    (void)next;
    if (error != std::errc() || read < kOldestSaveFormatVersion || read > kSaveFormatVersion) {
        *reason = "it names a version this program does not read";
        return false;
    }
    *version = read;
    return true;
}

bool IsSaveNameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
}

int IsFileNameCharacter(unsigned char c) {
    // Drops control characters, DEL and every byte above it, so accented letters cannot be typed.
    if (c < 32 || c >= 127)
        return 0;
    return std::string_view("<>:\"/\\%?|.").find(char(c)) == std::string_view::npos ? 1 : 0;
}

std::string CleanSaveName(std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ')
        typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ')
        typed.remove_suffix(1);
    // The whole name is checked before it is cut, so a forbidden character beyond the length limit
    // still refuses it.
    for (unsigned char c : typed)
        if (!IsSaveNameCharacter(c))
            return {};
    std::string name(typed.substr(0, kMaxSaveNameLength));
    // The cut can fall right after a blank in the middle of the name and leave a new one at the
    // end.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // The few names a plain save may still not take (devices) are refused as well.
    return IsPlainSaveName(name) ? name : std::string();
}
