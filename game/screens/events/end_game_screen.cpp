/*
 * Shows the end of a game as pages over one set of controls: a story, tables of figures by empire
 * and a timeline graph. The layout table ties text controls to offsets in texts_, so a page change
 * fills that block, shows or hides controls and then calls UpdateFields. Show takes the empires
 * from the galaxy and opens the overview; button messages switch page or series. Done hides the
 * screen and hands the finished game to the score submission window. Creation also registers the
 * hooks through which the turn sequence reaches the screen.
 */
#include "game/screens/events/end_game_screen.h"

#include <optional>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/widgets/line_graph.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/movie_handler.h"
#include "game/shell/submit_screen.h"
#include "game/shell/ui_layer.h"

using namespace end_game;

namespace {

// The one screen the hooks lead to; null before creation and after destruction, so the functions
// below test it.
EndGameScreen* g_screen = nullptr;

// The two arrays run in parallel, and the position also picks the graphic: key 12 is first, so it
// takes Btn01 and the word OverviewBtn. Except for Done, the keys double as page numbers for
// ShowPage.
constexpr uint16_t kPageButtonKeys[] = {12, 6, 7, 8, 9, 10, 11, EndGameScreen::kDone};
constexpr const char* kPageButtonWords[] = {"OverviewBtn", "SummaryBtn", "TechnologyBtn", "MilitaryBtn",
                                            "EconomyBtn",  "SocialBtn",  "TimelineBtn",   "DoneBtn"};
constexpr uint32_t kText = kFieldTransparent;
constexpr uint16_t kEscape = 256;

// Lists every control of the layout. Text rows hold byte offsets into EndScreenTexts, not
// pointers, so one table serves any block of that type. The local name buffer is reused for each
// row, which relies on FieldRow keeping its own copy.
std::vector<MWinFieldDef> BuildTable() {
    using S = EndGameScreen;
    std::vector<MWinFieldDef> table;
    char graphic[32];
    for (size_t i = 0; i < std::size(kPageButtonKeys); ++i) {
        std::snprintf(graphic, sizeof graphic, "Btn%02zu", i + 1);
        table.push_back(FieldRow(kFieldButton, graphic, kPageButtonKeys[i]));
    }
    for (uint16_t i = 0; i < S::kGraphButtons; ++i) {
        std::snprintf(graphic, sizeof graphic, "GraphBtn%02u", unsigned(i + 1));
        table.push_back(FieldRow(kFieldButton, graphic, static_cast<uint16_t>(S::kFirstGraphButton + i)));
    }
    for (int32_t k = 0; k < kFigures; ++k) {
        std::snprintf(graphic, sizeof graphic, "Labels%d", int(k + 1));
        // Each label takes 150 bytes, so label 2 starts 300 bytes into the array. The stride, the
        // row's size and the array in EndScreenTexts must agree.
        table.push_back(FieldRow(kFieldFormattedText, graphic, S::kLabelKeys[k], "", kText,
                                 offsetof(EndScreenTexts, labels) + 150 * size_t(k), 0, 150));
    }
    for (int32_t r = 0; r < kShownEmpires; ++r)
        for (int32_t k = 0; k < kFigures; ++k) {
            std::snprintf(graphic, sizeof graphic, "race%dstat%d", int(r), int(k));
            // The two-dimensional figures are addressed as one run, row by row: figure 1 of empire
            // 1 is item kFigures + 1, each item 150 bytes.
            table.push_back(FieldRow(kFieldFormattedText, graphic, S::StatKey(r, k), "", kText,
                                     offsetof(EndScreenTexts, stats) + 150 * size_t(r * kFigures + k), 0, 150));
        }
    table.push_back(
        FieldRow(kFieldFormattedText, "StoryBox", S::kStory, "", kText, offsetof(EndScreenTexts, story), 0, 9999));
    table.push_back(FieldRow(kFieldLabel, "GraphDate", S::kDate, "", kText | kFieldAlignRight,
                             offsetof(EndScreenTexts, date), 0, 150));
    table.push_back(FieldRow(kFieldLabel, "GraphTopValue", S::kTopValue, "", kText | kFieldAlignLeft,
                             offsetof(EndScreenTexts, topValue), 0, 150));
    table.push_back(FieldRow(kFieldLabel, "ScreenTitle", S::kTitle, "", kText | kFieldAlignCentre,
                             offsetof(EndScreenTexts, title), 0, 150));
    for (int32_t r = 0; r < kShownEmpires; ++r) {
        std::snprintf(graphic, sizeof graphic, "race%dLogo", int(r));
        table.push_back(FieldRow(static_cast<int32_t>(0x574C444D), graphic, static_cast<uint16_t>(S::kFirstLogo + r)));
    }
    // Opens a group and closes it at once, so these rows become plain panels with no nested
    // fields.
    auto group = [&](const char* name, uint16_t key, const char* text = "") {
        table.push_back(FieldRow(kFieldGroup, name, key, text, kFieldParent));
        table.push_back(FieldRow(kFieldEndNested, "", 0));
    };
    for (int32_t r = 0; r < kShownEmpires; ++r) {
        std::snprintf(graphic, sizeof graphic, "race%dStatsBar", int(r));
        group(graphic, static_cast<uint16_t>(S::kFirstBar + r));
    }
    group("TimelineGraph", S::kTimelineGraph);
    group("TimelineBG", S::kTimelineBG);
    group("StoryBG", S::kStoryBG);
    group("Background", S::kBackground, "Frame");
    table.push_back(FieldRow(kFieldEnd, "", 0));
    return table;
}

// Built on first use and kept for the rest of the run, because group_.table points into it for as
// long as the screen lives.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

void ShowScreen() {
    if (g_screen)
        g_screen->Show();
}

MWin* Screen() {
    return g_screen;
}

} // namespace

EndGameScreen* QueryEndGameScreen() {
    return g_screen;
}

// Creates every control once and leaves the window hidden. Controls are reached through
// QueryControl and tested for null, so a missing layout or a single missing control leaves a
// screen that does less but still works.
EndGameScreen::EndGameScreen(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites, FTDataManager* fonts)
    : MWin(parent), fields_(sprites) {
    FrontWindows::Enrol(this);
    // -1 marks a row without an empire.
    shown_.fill(-1);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetID(800);
    SetName("EndScreen");
    SetRGBColours(1);
    SetDrawStyle(0);
    SetMessageCallback(Callback);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // The logo controls are later cast to ModelMWin, so the type has to be registered before
    // Create meets their rows.
    RegisterModelMWinType(&fields_);
    // The block must be set before Create and stay in place, as the table's offsets are counted
    // from it.
    group_.block = &texts_;
    group_.parent = this;
    group_.table = Table().data();
    int16_t y = 0, next = kFirstControlId;
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("EndScreen - Unable to find sprite sizing graphic");
    for (size_t i = 0; i < std::size(kPageButtonKeys); ++i)
        if (auto* button = static_cast<MWinButton*>(QueryControl(kPageButtonKeys[i]))) {
            button->SetText(Words(kBook, kPageButtonWords[i]));
            button->SetFontByName("ArialLtBlue14");
            button->SetTextOffsets(0, 3);
        }
    for (uint16_t i = 0; i < kGraphButtons; ++i)
        if (auto* button = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kFirstGraphButton + i)))) {
            button->SetFontByName("VerdanaLtBlue11");
            button->SetHoverHighlight(0);
        }
    for (int32_t k = 0; k < kFigures; ++k) {
        SafeStrNCpy(texts_.labels[k], FormatText("Title%02d", {int(k + 1)}));
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kLabelKeys[k]))) {
            text->SetDefaultColour("RGB_RED");
            text->SetDefaultFont("VerdanaOrange12B");
        }
    }
    for (int32_t r = 0; r < kShownEmpires; ++r)
        for (int32_t k = 0; k < kFigures; ++k)
            if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(StatKey(r, k)))) {
                text->SetDefaultColour("RGB_RED");
                text->SetDefaultFont("VerdanaLtBlue12");
            }
    if (auto* story = static_cast<FTDisplayWindow*>(QueryControl(kStory))) {
        story->SetDefaultColour("RGB_RED");
        story->SetDefaultFont("Arial02Race16");
        story->SetTextMargins(5, 20);
    }
    if (MWin* holder = QueryControl(kTimelineGraph)) {
        // The graph fills its holder, and showing or hiding the holder is what ShowTimeline does.
        // Without a holder graph_ is not made, so later code tests it.
        graph_ = new classLineGraph(holder, canvas, sprites);
        graph_->SetPosition(0, 0);
        graph_->SetSize(holder->QueryWidth(), holder->QueryHeight());
        if (fonts && fonts->FindFont("VerdanaOrange12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
            graph_->SetLabelFont(font);
        graph_->SetName("Graph");
        graph_->SetSeriesCount(kShownEmpires);
        graph_->SetCaption("");
        graph_->SetPointCount(3);
    }
    FillTimeline();
    UpdateFields();
    MWin::Hide(0);
}

// Clearing the global here covers a screen deleted by something other than DestroyEndGameScreen,
// which would otherwise leave it dangling. The children go while texts_ and fields_ still exist.
EndGameScreen::~EndGameScreen() {
    if (g_screen == this)
        g_screen = nullptr;
    DeleteAllChildren();
}

MWin* EndGameScreen::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void EndGameScreen::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key))
        shown ? control->Show() : control->Hide(0);
}

// Changes to texts_ reach the controls only through this call, so code that edits the block has to
// end here.
void EndGameScreen::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

// Prepares everything afresh for the galaxy as it stands, then shows the window. The lock is held
// until the function returns, so the figures, story and timeline all come from the same state.
void EndGameScreen::Show() {
    classGalaxy* galaxy = QueryGalaxy();
    // The figures are read from the empires, which the workers may still be updating.
    std::optional<GalaxyLock> hold;
    if (galaxy)
        hold.emplace(*galaxy);
    shown_.fill(-1);
    int32_t next = 0;
    // Packs the occupied slots to the top so the tables have no gaps: with only slots 0 and 2
    // taken, shown_ starts 0, 2 and stays -1 after that.
    for (int32_t slot = 0; galaxy && slot < kShownEmpires; ++slot)
        if (galaxy->FindCivilization(slot))
            shown_[next++] = slot;
    for (int32_t r = 0; r < kShownEmpires; ++r) {
        if (shown_[r] >= 0)
            for (int32_t k = 0; k < kFigures; ++k)
                if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(StatKey(r, k)))) {
                    text->SetDefaultColour("OV_CYAN");
                    // The font goes by the empire's slot, not its row, so the empire in slot 3
                    // gets Verdana03Race12B wherever it is listed.
                    text->SetDefaultFont(
                        FormatText("Verdana%02luRace12B", {static_cast<unsigned long>(shown_[r])}).c_str());
                    text->SetTextMargins(0, 5);
                    text->SetForeColour(0xFFFFFF);
                }
        if (auto* logo = static_cast<ModelMWin*>(QueryControl(static_cast<uint16_t>(kFirstLogo + r)))) {
            // SetModel returns 0 on success. An empty row or a model that fails to load releases
            // the old model and hides the logo, so no logo from an earlier showing remains.
            if (shown_[r] >= 0 &&
                logo->SetModel(FormatText("Logo%02lu", {static_cast<unsigned long>(shown_[r])}).c_str()) == 0) {
                logo->PlayAnimation("Star", 0x22);
                logo->Show();
            } else {
                logo->ReleaseModel();
                logo->Hide(0);
            }
        }
    }
    overallRating_ = galaxy ? OverallRating(*galaxy) : 0;
    // An outcome without a story key leaves the story text as it was.
    if (galaxy && StoryKey(galaxy->QueryGameOutcome()))
        SafeStrNCpy(texts_.story, FormatStory(*galaxy));
    // The page comes before the timeline: SetupTimeline fills the graph, and FillTimeline would
    // put the series name in the title if page_ still said timeline from an earlier showing.
    ShowPage(kPageOverview);
    SetupTimeline();
    SetRepaintAfterShow(1);
    MWin::Show();
}

void EndGameScreen::ShowStatistics(int shown) {
    for (uint16_t key : kLabelKeys)
        ShowControl(key, shown);
    for (int32_t r = 0; r < kShownEmpires; ++r) {
        ShowControl(static_cast<uint16_t>(kFirstBar + r), shown);
        for (int32_t k = 0; k < kFigures; ++k)
            ShowControl(StatKey(r, k), shown);
    }
}

void EndGameScreen::ShowTimeline(int shown) {
    ShowControl(kTimelineBG, shown);
    ShowControl(kTimelineGraph, shown);
    ShowControl(kDate, shown);
    ShowControl(kTopValue, shown);
    // The layout has room for kGraphButtons buttons, but those beyond the last series stay hidden
    // even when the timeline is shown.
    for (uint16_t i = 0; i < kGraphButtons; ++i)
        ShowControl(static_cast<uint16_t>(kFirstGraphButton + i), shown && i < kSeriesKinds);
}

// Sets the texts and visibility for one page and pushes them to the controls. Pages share
// controls, so each branch also hides what the others show. An unknown number keeps the current
// page and only refreshes.
void EndGameScreen::ShowPage(int32_t page) {
    if (page == kPageOverview) {
        page_ = page;
        SafeStrNCpy(texts_.title, PageTitle(page));
        ShowControl(kStoryBG, 1);
        ShowControl(kStory, 1);
        ShowTimeline(0);
        ShowStatistics(0);
    } else if (page == kPageTimeline) {
        page_ = page;
        SafeStrNCpy(texts_.title, PageTitle(page));
        ShowControl(kStory, 0);
        ShowControl(kStoryBG, 1);
        ShowTimeline(1);
        ShowStatistics(0);
        // Comes after page_ is set, since FillTimeline writes the series into the title only on
        // this page, replacing the general title above.
        FillTimeline();
    } else if (page >= kPageSummary && page <= kPageSocial) {
        page_ = page;
        ShowControl(kStoryBG, 0);
        ShowControl(kStory, 0);
        ShowTimeline(0);
        ShowStatistics(1);
        SafeStrNCpy(texts_.title, PageTitle(page));
        const auto labels = PageLabels(page);
        for (int32_t k = 0; k < kFigures; ++k)
            SafeStrNCpy(texts_.labels[k], labels[k]);
        FillRows(page);
    }
    UpdateFields();
}

// Rows follow shown_, not the slot numbers. A row without an empire gets empty strings, which
// wipes the figures of the previous page or game.
void EndGameScreen::FillRows(int32_t page) {
    const classGalaxy* galaxy = QueryGalaxy();
    for (int32_t r = 0; r < kShownEmpires; ++r) {
        const classCivilization* civ = galaxy && shown_[r] >= 0 ? galaxy->FindCivilization(shown_[r]) : nullptr;
        const auto figures = civ ? PageFigures(*galaxy, *civ, page) : std::array<std::string, kFigures>{};
        for (int32_t k = 0; k < kFigures; ++k)
            SafeStrNCpy(texts_.stats[r][k], figures[k]);
    }
}

// Names the series buttons, gives the graph its colours and selects the first series. Buttons are
// left hidden here; ShowTimeline brings them up with the page.
void EndGameScreen::SetupTimeline() {
    for (uint16_t i = 0; i < kGraphButtons; ++i) {
        auto* button = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kFirstGraphButton + i)));
        if (!button)
            continue;
        if (i < kSeriesKinds)
            button->SetText(SeriesName(i));
        button->Hide(0);
    }
    const classGalaxy* galaxy = QueryGalaxy();
    // Graph series are numbered by civilization slot, unlike the packed table rows, so an empty
    // slot keeps its number and is hidden.
    for (int32_t i = 0; graph_ && i < kShownEmpires; ++i) {
        const classCivilization* civ = galaxy ? galaxy->FindCivilization(i) : nullptr;
        if (civ) {
            graph_->SetSeriesColour(i, civ->QueryColour(1));
            graph_->SetSeriesSecondColour(i, civ->QueryColour(2));
        }
        graph_->SetSeriesHidden(i, civ ? 0 : 1);
    }
    SelectTimelineSeries(0);
}

// A number outside the known series is ignored, which covers the spare buttons.
void EndGameScreen::SelectTimelineSeries(int32_t series) {
    if (series < 0 || series >= kSeriesKinds)
        return;
    // The old button is released before the new one is set, so choosing the current series again
    // leaves it selected.
    if (auto* old = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kFirstGraphButton + series_))))
        old->SetSelected(0);
    if (auto* now = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kFirstGraphButton + series))))
        now->SetSelected(1);
    series_ = series;
    FillTimeline();
    UpdateFields();
}

// Rebuilds the graph and its captions for series_. Without a galaxy the old contents stay. It
// changes only the text block, so the caller must follow with UpdateFields.
void EndGameScreen::FillTimeline() {
    const classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const Timeline timeline = BuildTimeline(*galaxy, series_);
    if (graph_) {
        graph_->Clear();
        // The count is set after clearing and before the values go in. Values are copied for at
        // most 200 points: with 250, points 0 to 199 are set.
        graph_->SetPointCount(timeline.points);
        for (int32_t i = 0; i < kShownEmpires; ++i)
            if (galaxy->FindCivilization(i))
                for (int32_t j = 0; j < timeline.points && j < 200; ++j)
                    graph_->SetValue(i, j, timeline.values[i][j]);
        graph_->Invalidate();
    }
    SafeStrNCpy(texts_.date, FormatText("%s %lu", {galaxy->QueryMonthName(galaxy->QueryMonth()),
                                                   static_cast<unsigned long>(galaxy->QueryYear())}));
    // The largest value labels the top of the graph. Population has its own format; the other
    // series show a plain number followed by the word for points.
    if (series_ == kPopulation) {
        char population[64];
        classGalaxy::FormatPopulation(timeline.largest, population, sizeof population);
        SafeStrNCpy(texts_.topValue, population);
    } else {
        SafeStrNCpy(texts_.topValue,
                    FormatText("%lu %s", {static_cast<unsigned long>(timeline.largest), Words(kBook, "pts")}));
    }
    // The title names the series on the timeline page only: the end shows the overview first, and
    // the timeline is filled for later meanwhile.
    if (page_ == kPageTimeline)
        SafeStrNCpy(texts_.title, FormatText("%s %s", {SeriesName(series_), Words(kBook, "TimelineBtn")}));
}

void EndGameScreen::Done() {
    MWin::Hide(1);
    classGalaxy* galaxy = QueryGalaxy();
    // The ranking takes the galaxy's final score, not the ratings this screen shows.
    FinishedGame game{};
    // The lock lasts only for this block, so it is released before the submission window opens.
    // Without a galaxy the zeroed result is passed on.
    if (galaxy) {
        GalaxyLock hold(*galaxy);
        game = FinishedGameOf(*galaxy);
    }
    if (SubmitScreen* submit = ShellState().submitScreen)
        submit->Open(game);
    else
        LogUnavailableOnce("The score submission window");
}

uint32_t EndGameScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t) {
    return static_cast<EndGameScreen*>(window)->HandleMessage(message, value);
}

// Works on copies, because the fields get the message first and may rewrite it. The code and key
// are therefore read from m afterwards, not from the argument.
uint32_t EndGameScreen::HandleMessage(uint32_t message, MWinValue value) {
    uint32_t m = message;
    MWinValue v = value;
    uint32_t v2 = 0;
    if (haveControls_)
        if (const uint32_t result = fields_.ProcessMessage(&group_, &m, &v, &v2))
            return result;
    const uint16_t code = MessageCode(m);
    const uint16_t key = static_cast<uint16_t>(m & 0xFFFF);
    if (code == kEventActivated) {
        if (key == kDone) {
            Done();
            return 1;
        }
        // Page keys are the page numbers themselves, so the key goes straight to ShowPage.
        if (key >= kPageSummary && key <= kPageOverview) {
            ShowPage(key);
            return 1;
        }
        // The offset from the first graph button is the series: the third button gives 2. A press
        // on a button without a series still counts as handled.
        if (key >= kFirstGraphButton && key < kFirstGraphButton + kGraphButtons) {
            SelectTimelineSeries(key - kFirstGraphButton);
            return 1;
        }
        return 0;
    }
    // Keys stop here whether or not they do anything. The hidden test keeps Escape from running
    // Done again, and with it the score submission, once the screen is closed.
    if (code == kEventKeyPress || code == kEventKeyDown) {
        if ((static_cast<uint32_t>(v) & 0xFFFF) == kEscape && !QueryHidden())
            Done();
        return 1;
    }
    return 0;
}

void ShowGameEnding(int32_t outcome, int32_t movie) {
    DebugMessageF("The game has ended (%d)", int(outcome));
    // The game screen's map repaints on every frame: left shown under the ending it would paint
    // over it and over the score window and the menu that follow.
    QueryEventWindowLinks().HideGameScreen();
    // When there is a movie and a handler, the movie is started and this function leaves the
    // screen hidden; a negative number means no movie.
    if (movie >= 0 && ShellState().movieHandler) {
        ShellState().movieHandler->PlayMovie(static_cast<uint32_t>(movie));
        return;
    }
    ShowScreen();
}

// Only registers the maker; the window is made when the registered makers run.
void InstallEndGameScreen() {
    AddOtherScreenMaker(CreateEndGameScreen);
}

// A second call does nothing, so there is one screen at most.
void CreateEndGameScreen() {
    if (g_screen)
        return;
    g_screen = new EndGameScreen(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                                 &QueryFontManager());
    // The hooks are read, changed and written back, so entries set by other screens survive. The
    // turn hooks below are handled the same way.
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.endGameScreen = Screen;
    hooks.showEndGameScreen = ShowScreen;
    SetEventScreenHooks(hooks);
    TurnScreenHooks turn = QueryTurnSequence().QueryScreenHooks();
    turn.gameEnded = ShowGameEnding;
    QueryTurnSequence().SetScreenHooks(turn);
}

// The hooks are cleared before the screen is deleted, so they no longer lead to it while it is
// being taken down.
void DestroyEndGameScreen() {
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.endGameScreen = nullptr;
    hooks.showEndGameScreen = nullptr;
    SetEventScreenHooks(hooks);
    delete g_screen;
    g_screen = nullptr;
}
