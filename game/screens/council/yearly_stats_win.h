#pragma once
// The yearly report window: the advisor's report of the year with its title and picture, and a
// poll that ranks up to seven of the civilizations the player knows by one figure.
#include <cstdint>
#include <string>

#include "game/screens/empire/field_screen.h"

class classGalaxy;
struct YearlyStatusReport;

class YearlyStatsWin : public FieldScreen {
public:
    static constexpr const char* kLayout = "YearlyStats";
    static constexpr const char* kBook = "YearlyStatsWin";
    static constexpr uint16_t kFirstControlId = 4000;
    static constexpr int kRanks = 7;
    static constexpr int32_t kPollKinds = 9;
    static constexpr size_t kReportSize = 5000, kTextSize = 500;
    static constexpr uint16_t kKeyReport = 30, kKeyScreenTitle = 10, kKeyPollTitle = 11, kKeyReportTitle = 12,
                              kKeyFirstRank = 13, kKeyFirstName = 20, kKeyDone = 35, kKeyPicture = 2;

    explicit YearlyStatsWin(MWin* parent);
    ~YearlyStatsWin() override;

    // Shows the report; without a picture the neutral advisor's.
    using MWin::Show;
    void Show(int32_t pollKind, const std::string& title, const std::string& text, const std::string& picture);
    void Close();

    // The civilizations the poll ranks, best first, at most seven (-1 for an empty row): only those
    // the player has met, alive, of a major class, and never slots 13 and 17; equal values keep the
    // lower slot first. An unknown poll kind ranks nobody.
    static void RankCivilizations(classGalaxy& galaxy, int32_t pollKind, int32_t ranking[kRanks]);
    // A civilization's figure for a poll kind; reading it changes nothing.
    static int64_t PollValue(classGalaxy& galaxy, int32_t civilization, int32_t pollKind);

    int32_t QueryRanked(int row) const { return row >= 0 && row < kRanks ? ranking_[row] : -1; }
    const std::string& QueryPicture() const { return picture_; }
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void FillPoll();

    int32_t pollKind_ = 0;
    int32_t ranking_[kRanks] = {-1, -1, -1, -1, -1, -1, -1};
    std::string picture_;
};

YearlyStatsWin* QueryYearlyStatsWin();
// Makes the window with the other game windows and has the galaxy show its yearly report in it.
void InstallYearlyStatsWin();
