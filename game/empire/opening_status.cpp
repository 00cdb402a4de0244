// Every text comes from the string table and is filled through the checked formatter only.
#include "game/empire/opening_status.h"

#include <string>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

constexpr const char* kBook = "YearlyStatsWin";
// The poll the report's window shows: economic strength.
constexpr int32_t kOpeningPoll = 1;
// A strongest enemy beyond the major empires (a minor race, a monster) is not named.
constexpr int32_t kLastNamedEnemy = 6;
// The comparison is strict, so a score of exactly 100 still gets the lower text, message E.
constexpr int32_t kHighTechScore = 100;

const char* Text(const char* key) {
    return QueryGameText(kBook, key);
}

// Picks one of three texts: no enemy worth naming, an enemy we outmatch, or one that outmatches
// us. An index below 0, above 6 or without a civilization behind it ends in the first.
std::string EnemyPart(const classGalaxy& galaxy, const classCivilization& player) {
    const int32_t index = player.FindStrongestEnemy();
    const classCivilization* enemy = index >= 0 && index <= kLastNamedEnemy ? galaxy.FindCivilization(index) : nullptr;
    if (!enemy)
        return Text("39_Message_A");
    // Equal power shares count as our advantage, since only a strictly larger enemy share selects
    // message C.
    const char* key = enemy->QueryPowerShare() > player.QueryPowerShare() ? "39_Message_C" : "39_Message_B";
    return FormatText(Text(key), {enemy->QueryName()});
}

std::string LeaderPart(const classGalaxy& galaxy) {
    const int32_t index = galaxy.FindLeadingCivilization();
    // Index 0 is the player, so a leading player and a failed lookup both end in message F.
    const classCivilization* leader = index != 0 ? galaxy.FindCivilization(index) : nullptr;
    if (!leader)
        return Text("39_Message_F");
    // Two neighbouring relation values share one feeling text through integer division: 0 gives
    // Feeling_0, 1 and 2 give Feeling_1, 9 and 10 give Feeling_5.
    const std::string feelingKey = "Feeling_" + std::to_string((leader->QueryRelation(0) + 1) / 2);
    return FormatText(Text("39_Message_G"), {leader->QueryName(), Text(feelingKey.c_str())});
}

} // namespace

YearlyStatusReport ComposeOpeningStatus(classGalaxy& galaxy) {
    YearlyStatusReport report;
    classCivilization* player = galaxy.FindCivilization(0);
    // The report goes back with its text still empty, which is how ShowOpeningStatus knows there
    // is nothing to show.
    if (!player)
        return report;
    const std::string year = FormatText(Text("39_Message"), {galaxy.QueryYear()});
    const std::string enemy = EnemyPart(galaxy, *player);
    const std::string tech = Text(player->QueryTechScore() > kHighTechScore ? "39_Message_D" : "39_Message_E");
    const std::string leader = LeaderPart(galaxy);
    const std::string trade = FormatText(Text("39_Message_H"), {player->QueryTradeShare()});
    report.kind = kOpeningPoll;
    report.title = Text("39_Title");
    // The order of the arguments is the order of the paragraphs on screen, and a blank line
    // separates each from the next.
    report.text = FormatText("%s \n \n%s \n \n%s \n \n%s \n \n%s", {year, enemy, tech, leader, trade});
    report.branch = "opening";
    return report;
}

int ShowOpeningStatus(classGalaxy& galaxy) {
    const YearlyStatusReport report = ComposeOpeningStatus(galaxy);
    if (report.text.empty())
        return 0;
    ShowYearlyStatusReport(report);
    return 1;
}
