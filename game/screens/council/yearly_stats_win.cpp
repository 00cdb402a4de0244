/*
 * Shows the year's report next to a poll that ranks civilizations by one figure. Installing
 * registers a maker and a remover for the window; the constructor then publishes it in g_window
 * and hooks ShowReport up to receive yearly reports. A report runs from ShowReport to Show, which
 * fills the texts and picture and has FillPoll rank the civilizations through RankCivilizations
 * and PollValue. Closing clears the shell's yearly mark and hides the window, which is kept for
 * the next report.
 */
#include "game/screens/council/yearly_stats_win.h"

#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using Y = YearlyStatsWin;
// Set by the constructor and cleared by the destructor; the report hook and the modal test both go
// through it, so they cope with the window being absent.
YearlyStatsWin* g_window = nullptr;

constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
// Marks a slot that takes no part in the ranking. It shares the range of real figures, so a poll
// whose figure could be -9999 would lose that civilization.
constexpr int64_t kExcluded = -9999;
constexpr const char* kDefaultPicture = "Gfx\\Message_RobotNeutral.pcx";

// Makes the two labels of one poll row, with n counted from 1: row 1 gets keys 13 and 20, row 7
// gets 19 and 26. An eighth rank would land on key 20, the first name, so more rows need new key
// ranges as well as a larger kRanks.
#define RANK_ROW(n)                                                                                                \
    FieldRow(kFieldLabel, "PollIndex" #n, Y::kKeyFirstRank + n - 1, "", kFieldAddress | kFieldAlignRight, 0, 0,   \
             Y::kTextSize),                                                                                        \
        FieldRow(kFieldLabel, "PollValue" #n, Y::kKeyFirstName + n - 1, "", kLabel, 0, 0, Y::kTextSize)

const MWinFieldDef kTable[] = {
    FieldRow(kFieldFormattedText, "ParagraphBox", Y::kKeyReport, "", kFieldAddress, 0, 0, Y::kReportSize),
    FieldRow(kFieldLabel, "ScreenTitle", Y::kKeyScreenTitle, "", kCentred, 0, 0, Y::kTextSize),
    FieldRow(kFieldLabel, "PollTitle", Y::kKeyPollTitle, "", kCentred, 0, 0, Y::kTextSize),
    FieldRow(kFieldLabel, "ParagraphTitle", Y::kKeyReportTitle, "", kCentred, 0, 0, Y::kTextSize),
    RANK_ROW(1),
    RANK_ROW(2),
    RANK_ROW(3),
    RANK_ROW(4),
    RANK_ROW(5),
    RANK_ROW(6),
    RANK_ROW(7),
    FieldRow(kFieldButton, "DoneBtn", Y::kKeyDone),
    FieldRow(kFieldGroup, "ContextImage", Y::kKeyPicture, "", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Background", 1, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

#undef RANK_ROW

const char* Text(const char* key) {
    return QueryUIString(Y::kBook, key);
}

// The pointer from new is not lost: the constructor stores it in g_window, which also stops a
// second call from making another window.
void CreateYearlyStatsWin() {
    if (!g_window)
        new YearlyStatsWin(&ShellRootWindow);
}

void DestroyYearlyStatsWin() {
    delete g_window;
}

void ShowReport(const YearlyStatusReport& report) {
    if (g_window)
        g_window->Show(report.kind, report.title, report.text, report.picture);
}

} // namespace

YearlyStatsWin* QueryYearlyStatsWin() {
    return g_window;
}

// The flag keeps repeated calls from registering the maker and remover twice.
void InstallYearlyStatsWin() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddOtherScreenMaker(CreateYearlyStatsWin);
    AddScreenRemover(DestroyYearlyStatsWin);
}

YearlyStatsWin::YearlyStatsWin(MWin* parent) : FieldScreen(parent, "YearlyStatsWin") {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    Build(kTable, kLayout, "Background", "VerdanaLtBlue12", nullptr, nullptr, 0, "Yearly Stats Window",
          kFirstControlId);
    for (uint16_t key : {kKeyScreenTitle, kKeyPollTitle, kKeyReportTitle})
        SetFont(key, "VerdanaOrange12");
    for (int row = 0; row < kRanks; ++row) {
        SetFont(static_cast<uint16_t>(kKeyFirstRank + row), "VerdanaLtBlue12B");
        SetFont(static_cast<uint16_t>(kKeyFirstName + row), "VerdanaLtBlue12B");
    }
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(kKeyReport))) {
        text->SetDefaultColour("OV_CYAN");
        text->SetDefaultFont("VerdanaLtBlue11");
        text->SetTextMargins(0, 5);
    }
    SetButtonLabel(kKeyDone, Text("Done"), "ArialLtBlue14", 0, 3);
    // Published before the two hooks below, since both of them read g_window.
    g_window = this;
    SetYearlyStatusWindow(ShowReport);
    SetModalTest(ModalRow::YearlyStatistics, [] { return g_window && !g_window->QueryHidden() ? 1 : 0; });
    // Shown over the game screen, whose sector map repaints on every frame beneath it: painted
    // only when it changed, the window would be painted over.
    SetAlwaysRedraw(1);
    MWin::Hide(0);
}

// An instance that is no longer the published one leaves the hooks alone, as they serve its
// successor.
YearlyStatsWin::~YearlyStatsWin() {
    if (g_window != this)
        return;
    SetModalTest(ModalRow::YearlyStatistics, nullptr);
    SetYearlyStatusWindow(nullptr);
    g_window = nullptr;
}

void YearlyStatsWin::Show(int32_t pollKind, const std::string& title, const std::string& text,
                          const std::string& picture) {
    classGalaxy* galaxy = QueryGalaxy();
    SetText(kKeyReportTitle, title.c_str());
    SetText(kKeyReport, text.c_str());
    SetText(kKeyScreenTitle,
            galaxy ? FormatText(Text("ScreenTitle"), {galaxy->QueryMonthName(0), int(galaxy->QueryYear())}).c_str()
                   : "");
    // The report names a bare file, so the folder is put in front; the default already has it. A
    // picture that fails to load is logged and the report still shows.
    picture_ = picture.empty() ? kDefaultPicture : "Gfx\\" + picture;
    if (MWin* frame = QueryControl(kKeyPicture))
        if (frame->SetBitmap(picture_.c_str()) != ERRORSTATUS_OK)
            DebugMessageF("Yearly Stats Window: no picture %s", picture_.c_str());
    // Stored before FillPoll, which reads the kind from the member.
    pollKind_ = pollKind;
    FillPoll();
    UpdateFields();
    MWin::Show();
    DebugMessage("Yearly statistics window: shown.");
}

void YearlyStatsWin::Close() {
    ShellState().betweenTurns.yearlyStatusDue = 0;
    Hide(0);
}

// Slot 0 is the player. Empty slots, the eliminated, class 5, slots 13 and 17 and those without a
// relation to the player give kExcluded, as does an unknown poll kind.
int64_t YearlyStatsWin::PollValue(classGalaxy& galaxy, int32_t slot, int32_t pollKind) {
    classCivilization* c = galaxy.QueryCivilizationSlot(slot);
    if (!c || slot == 13 || slot == 17 || c->QueryEliminated() || c->QueryClass() == 5)
        return kExcluded;
    if (slot != 0 && c->QueryRelation(0) == 0)
        return kExcluded;
    switch (pollKind) {
    case 0:
        return c->CalcMilitaryStrength();
    case 1:
        return c->CalcEconomicStrength();
    case 2:
        return c->QueryAverageApproval();
    case 3:
        return c->CalcPopulation();
    case 4: {
        // The points after one more month's gain, the civilization's own left as they were.
        const int32_t influence = c->QueryInfluence(), total = c->QueryInfluenceTotal();
        // UpdateInfluence changes the civilization as well as returning the figure. Without
        // putting both values back, looking at this poll would hand out a month's points.
        const int64_t after = c->UpdateInfluence();
        c->SetInfluence(influence);
        c->SetInfluenceTotal(total);
        return after;
    }
    case 5:
        return c->QueryAlignment();
    case 6:
        // Turned round so that the lowest alignment ranks first: 20 and 70 become -20 and -70, and
        // -20 is the greater. Widening before the minus keeps the smallest 32-bit value from
        // overflowing.
        return -int64_t(c->QueryAlignment());
    case 7:
        return c->QueryManufacturing();
    case 8:
        return c->CalcTradeIncome();
    default:
        return kExcluded;
    }
}

// Picks the greatest remaining value once per row and strikes it out by overwriting it with
// kExcluded. Values 5, 9, 9 in slots 0, 1, 2 give 1, 2, 0 and then -1 for the rows left over; the
// strict comparison is what keeps slot 1 ahead of slot 2.
void YearlyStatsWin::RankCivilizations(classGalaxy& galaxy, int32_t pollKind, int32_t ranking[kRanks]) {
    int64_t values[kMaxCivilizations];
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        values[slot] = PollValue(galaxy, slot, pollKind);
    for (int row = 0; row < kRanks; ++row) {
        int32_t best = -1;
        for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
            if (values[slot] != kExcluded && (best < 0 || values[slot] > values[best]))
                best = slot;
        ranking[row] = best;
        if (best >= 0)
            values[best] = kExcluded;
    }
}

// The rows are emptied first, so a shorter poll leaves no names from the one before it, and
// without a galaxy they stay empty.
void YearlyStatsWin::FillPoll() {
    for (int row = 0; row < kRanks; ++row) {
        ranking_[row] = -1;
        SetText(static_cast<uint16_t>(kKeyFirstRank + row), "");
        SetText(static_cast<uint16_t>(kKeyFirstName + row), "");
    }
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    RankCivilizations(*galaxy, pollKind_, ranking_);
    int ranked = 0;
    for (int row = 0; row < kRanks; ++row) {
        const classCivilization* c = ranking_[row] >= 0 ? galaxy->QueryCivilizationSlot(ranking_[row]) : nullptr;
        if (!c)
            continue;
        ++ranked;
        char rank[16];
        std::snprintf(rank, sizeof rank, "%d.", row + 1);
        SetText(static_cast<uint16_t>(kKeyFirstRank + row), rank);
        SetText(static_cast<uint16_t>(kKeyFirstName + row), FormatText(Text("PollValue"), {c->QueryName()}).c_str());
    }
    char key[24];
    // Kind 4 looks up "Poll4Title". That text and the number of rows filled go into the poll's
    // heading.
    std::snprintf(key, sizeof key, "Poll%dTitle", int(pollKind_));
    SetText(kKeyPollTitle, FormatText(Text("PollTitle"), {ranked, Text(key)}).c_str());
}

uint32_t YearlyStatsWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The fields get the message first and by address, so they may alter it; the code and key are
    // therefore taken apart afterwards.
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    const uint16_t pressed = static_cast<uint16_t>(value & 0xFFFF);
    switch (code) {
    case kEventGameTimer:
        return 0;
    case kEventLeftClick:
        return 1;
    case kEventActivated:
        QueryDialogLinks().PlaySound("click5");
        if (key == kKeyDone || pressed == kKeyEscape)
            Close();
        return 1;
    // Keys are reported as used whether or not they close the window, so they stop here while the
    // report is up.
    case kEventKeyPress:
    case kEventKeyDown:
        if (pressed == kKeyEscape)
            Close();
        return 1;
    default:
        return 0;
    }
}
