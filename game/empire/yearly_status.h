#pragma once
// The advisor's yearly report on one aspect of the player's empire: a topic drawn at random, its
// title and text from the "YearlyStatsWin" book filled with the player's figures and its rivals'.
#include <cstdint>
#include <string>

struct YearlyStatusReport {
    // Which advisor the window shows, 0..8.
    int32_t kind = 0;
    std::string title;
    std::string text;
    std::string picture;
    // The branch taken, as the log names it ("1", "5d", "default").
    std::string branch;
};

// The report's memory of the last topic and of the opening texts already shown lasts for the
// program's run; tests start it afresh.
void ResetYearlyStatusMemory();
