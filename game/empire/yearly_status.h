#pragma once
// The advisor's yearly report on one aspect of the player's empire: a topic drawn at random, its
// title and text from the "YearlyStatsWin" book filled with the player's figures and its rivals'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct YearlyStatusReport {
    // Which advisor the window shows, 0..8.
    int32_t kind = 0;
    std::string title;
    std::string text;
    std::string picture;
    // The branch taken, as the log names it ("1", "5d", "default").
    std::string branch;
};

// What shows the report (the yearly statistics window); without it the report goes to the
// player's messages. Null withdraws it.
using YearlyStatusWindow = void (*)(const YearlyStatusReport& report);
void SetYearlyStatusWindow(YearlyStatusWindow show);
// Puts a composed report up: in the window, or without one among the player's messages.
void ShowYearlyStatusReport(const YearlyStatusReport& report);

// 1 when the report is due at the start of a turn: half-way through each year after the first,
// or while the window still shows last year's.
int IsYearlyStatusDue(int32_t elapsedMonths, int windowShowing);

// The report's memory of the last topic and of the opening texts already shown: a new game starts
// it afresh, a save keeps it and a load brings it back.
void ResetYearlyStatusMemory();
// What the reports told so far, for a save, in a fixed order of kYearlyStatusMemoryValues values
// (the last topic, then 0 or 1 for each opening told); a list of another length restores nothing.
inline constexpr size_t kYearlyStatusMemoryValues = 9;
std::vector<int32_t> QueryYearlyStatusMemory();
void RestoreYearlyStatusMemory(const std::vector<int32_t>& values);
