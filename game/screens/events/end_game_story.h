#pragma once
// What the end-of-game screen says, computed from the galaxy alone so it can be checked without
// a window: the story of the ending, the five figures per empire on each statistics page, the
// overall rating handed to the score submission and the timeline's series.
#include <array>
#include <cstdint>
#include <string>

#include "game/shell/score_submit_form.h"

class classCivilization;
class classGalaxy;

namespace end_game {

inline constexpr const char* kBook = "EndScreen";
inline constexpr int32_t kShownEmpires = 6;
inline constexpr int32_t kFigures = 5;

// The pages, by the keys of their buttons.
enum Page : int32_t {
    kPageSummary = 6,
    kPageTechnology = 7,
    kPageMilitary = 8,
    kPageEconomy = 9,
    kPageSocial = 10,
    kPageTimeline = 11,
    kPageOverview = 12,
};

// The timeline's series kinds.
enum Series : int32_t { kMilitary = 0, kPopulation = 1, kResearch = 2, kManufacturing = 3, kInfluence = 4 };
inline constexpr int32_t kSeriesKinds = 5;

// The four ratings of an empire's records.
struct Ratings {
    uint32_t society = 0, technology = 0, economy = 0, military = 0;
    uint32_t Sum() const { return society + technology + economy + military; }
};
Ratings QueryRatings(const classCivilization& civ);
// The player's four ratings averaged (0 without a player).
int32_t OverallRating(const classGalaxy& galaxy);

// What the score window takes from a finished game: the galaxy's final score for the player, with
// the figures behind it, the ending and the values that mark an implausible result.
FinishedGame FinishedGameOf(const classGalaxy& galaxy);

// The key of the story for an end type, null for an end type without one.
const char* StoryKey(int32_t endType);
// The story of the ending: the player's names, or the deciding empire's ("?" when it is gone).
// Empty for an end type without a story.
std::string FormatStory(const classGalaxy& galaxy);

// Technologies the empire could research now, all their prerequisites known: the discoveries it
// is credited with at the end, on top of its stored tally. Computed, never stored, so showing the
// screen again does not count them twice.
int32_t CountOpenTechs(const classCivilization& civ, const classGalaxy& galaxy);

// The title and five column labels of a statistics page, and one empire's five figures on it.
std::string PageTitle(int32_t page);
std::array<std::string, kFigures> PageLabels(int32_t page);
std::array<std::string, kFigures> PageFigures(const classGalaxy& galaxy, const classCivilization& civ, int32_t page);

// The timeline of one kind: every step-th month from 0, at most 200 points, with the largest
// value of all visited months (also one beyond the points).
struct Timeline {
    int32_t step = 1;
    int32_t points = 0;
    uint32_t largest = 0;
    // [empire slot][point]
    std::array<std::array<uint32_t, 200>, kShownEmpires> values{};
};
Timeline BuildTimeline(const classGalaxy& galaxy, int32_t kind);
// "Military", "Population", ... of book "DomesticGraphs".
const char* SeriesName(int32_t kind);

// A text of the game's string books (the key itself when missing).
const char* Words(const char* book, const char* key);

} // namespace end_game
