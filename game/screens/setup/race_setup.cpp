/*
 * Runs the opponents' page of a new game, where up to five rival empires are switched on, named
 * and given an alignment and an intelligence. A static table describes the controls, and their
 * texts are read from the buffers in texts_, while the choices themselves live in choices_.
 * Messages reach HandleMessage, which passes buttons to Activate and portrait clicks to
 * ClickPicture; these change choices_, rewrite the texts and end in Refresh. The flag ready_ is
 * down while the preferences are loaded, so the same slot methods can fill the page without
 * refreshing it or refusing a change. Done fills the new game's record, saves the choices and
 * starts the departure movie.
 */
#include "game/screens/setup/race_setup.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/screens/setup/new_game_record.h"
#include "game/screens/setup/player_setup.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/movie_handler.h"
#include "game/shell/opening_menu.h"
#include "platform/profile.h"

namespace {

// Set by the constructor and cleared by the destructor; it does not own the window.
RaceSetup* g_raceSetup = nullptr;

constexpr const char* kStrings = "SetupStrings";
constexpr uint32_t kCaretColours[kSetupOpponents] = {0x2020FF, 0xFFFF20, 0x20FFFF, 0x20FF20, 0xDC20C8};
// The colony ship's departure, at whose end the new game is made.
constexpr uint32_t kDepartureMovie = 2;

using R = RaceSetup;

// A row holds the offset of its text within Texts, not an address, so one static table can serve
// any instance; the constructor passes &texts_ as the base.
#define TEXT(member) offsetof(RaceSetup::Texts, member)

// Layout names count from 01 while slots count from 0: Slot("AlignBTNL", 0) gives "AlignBTNL01".
std::string Slot(const char* stem, int32_t n) {
    return FormatText("%s%02d", {stem, n + 1});
}

// Builds the rows in one list, with each slot's controls at consecutive keys. The rest of the code
// relies on that: base key plus slot number finds a control, and key minus base finds the slot.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> rows = {
        FieldRow(kFieldLabel, "DifficultyTitle", R::kDifficultyTitle, "", kFieldAlignLeft, TEXT(difficultyTitle), 0,
                 R::kTextSize),
        FieldRow(kFieldLabel, "DifficultyValue", R::kDifficulty, "", kFieldAlignLeft, TEXT(advantage), 0, R::kTextSize),
    };
    // Adds one row per slot. The step is the distance between the slots' texts: with kTextSize
    // slot 2 reads its own buffer at data + 2 * kTextSize, with 0 all the slots share one text.
    auto family = [&](int32_t type, const char* stem, uint16_t key, uint32_t flags, uintptr_t data, size_t step,
                      uint32_t max) {
        for (int32_t n = 0; n < kSetupOpponents; ++n)
            rows.push_back(FieldRow(type, Slot(stem, n).c_str(), static_cast<uint16_t>(key + n), "", flags,
                                    data + step * size_t(n), 0, max));
    };
    family(kFieldButton, "AlignBTNL", R::kAlignDown, 0, 0, 0, 0);
    family(kFieldButton, "AlignBTNR", R::kAlignUp, 0, 0, 0, 0);
    family(kFieldButton, "IntBTNL", R::kIntDown, 0, 0, 0, 0);
    family(kFieldButton, "IntBTNR", R::kIntUp, 0, 0, 0, 0);
    family(kFieldButton, "AlignRanBTN", R::kAlignRandom, 0, 0, 0, 0);
    family(kFieldButton, "IntRanBTN", R::kIntRandom, 0, 0, 0, 0);
    family(kFieldLabel, "AlignInfo", R::kAlignInfo, kFieldAlignCentre, TEXT(alignment), R::kTextSize, R::kTextSize);
    family(kFieldLabel, "IntInfo", R::kIntInfo, kFieldAlignCentre, TEXT(intelligence), R::kTextSize, R::kTextSize);
    // These use the same layout names as the value labels above, so a slot has two labels for one
    // place and ToggleRandom shows one or the other.
    family(kFieldLabel, "AlignInfo", R::kAlignRandomLabel, kFieldAlignCentre, TEXT(random), 0, R::kTextSize);
    family(kFieldLabel, "IntInfo", R::kIntRandomLabel, kFieldAlignCentre, TEXT(random), 0, R::kTextSize);
    family(kFieldLabel, "RaceAlignText", R::kAlignText, kFieldAlignCentre, TEXT(alignmentCaption), 0, R::kTextSize);
    // The intelligence captions' graphics are named unevenly in the layout.
    static constexpr const char* kIntCaptions[kSetupOpponents] = {"RaceIntelText01", "RaceIntlText02", "RaceIntText03",
                                                                  "RaceIntText04", "RaceIntText05"};
    for (int32_t n = 0; n < kSetupOpponents; ++n)
        rows.push_back(FieldRow(kFieldLabel, kIntCaptions[n], static_cast<uint16_t>(R::kIntText + n), "",
                                kFieldAlignCentre, TEXT(intelligenceCaption), 0, R::kTextSize));
    // The rows carry no text offset; the constructor binds each entry to its name in choices_
    // instead.
    family(kFieldString, "RaceName", R::kName, kFieldAddress, 0, 0, kSetupNameSize);
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        // The portrait's group has no children. EnableSlot and DisableSlot give it its bitmap, and
        // its key is what a click is matched against.
        rows.push_back(FieldRow(kFieldGroup, Slot("RaceImage", n).c_str(), static_cast<uint16_t>(R::kPicture + n),
                                "Frame", kFieldParent));
        rows.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    rows.push_back(FieldRow(kFieldLabel, "RaceSelectedName", R::kSelectedName, "", kFieldAlignLeft, TEXT(selectedName),
                            0, R::kTextSize));
    rows.push_back(FieldRow(kFieldFormattedText, "RaceSelectedInfo", R::kReport, "", 0, TEXT(report), 0, R::kBoxSize));
    rows.push_back(FieldRow(kFieldButton, "BackBTN", R::kBack));
    rows.push_back(FieldRow(kFieldButton, "DoneBTN", R::kDone));
    rows.push_back(
        FieldRow(kFieldLabel, "RaceSetupText", R::kTitle, "", kFieldAlignCentre, TEXT(title), 0, R::kTextSize));
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        rows.push_back(FieldRow(kFieldGroup, Slot("Selected", n).c_str(), static_cast<uint16_t>(R::kMarker + n),
                                "Frame", kFieldParent));
        rows.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    // The table is handed over as a bare pointer without a count, so this end row has to stay
    // last.
    rows.push_back(FieldRow(kFieldEnd, "", 0));
    return rows;
}

#undef TEXT

// Built at the first call and kept for the rest of the run, so the pointer given to BuildControls
// stays valid.
const std::vector<MWinFieldDef>& Table() {
    static std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// The formats passed here must take exactly one long, such as "IntLevel%ld".
std::string Numbered(const char* format, long value) {
    return FormatText(format, {value});
}

} // namespace

RaceSetup* QueryRaceSetup() {
    return g_raceSetup;
}

// Builds the controls first, then their captions and fonts, and loads the opponents last, because
// loading shows, hides and repaints controls that must already exist. The window is left hidden
// until Show.
RaceSetup::RaceSetup(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, kBackground) {
    FrontWindows::Enrol(this);
    g_raceSetup = this;
    SetID(300);
    SetName("Race Setup Screen");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    BuildControls(Table().data(), kLayout, 301, &texts_);
    // The markers lie behind the portraits they frame.
    for (int32_t n = 0; n < kSetupOpponents; ++n)
        if (MWin* marker = QueryControl(static_cast<uint16_t>(kMarker + n)))
            marker->SetZOrder(0);
    CopyText(texts_.difficultyTitle, kTextSize, String(kStrings, "Difficulty"));
    CopyText(texts_.title, kTextSize, String(kStrings, "RaceSetup"));
    CopyText(texts_.intelligenceCaption, kTextSize, String(kStrings, "Intelligence"));
    CopyText(texts_.alignmentCaption, kTextSize, String(kStrings, "Alignment"));
    CopyText(texts_.random, kTextSize, String(kStrings, "Random"));
    SetButtonCaption(kBack, kStrings, "Back", "ArialLtBlue14");
    SetButtonCaption(kDone, kStrings, "Done", "ArialLtBlue14");
    SetControlFont(kDifficultyTitle, "VerdanaOrange12");
    SetControlFont(kDifficulty, "VerdanaLtBlue12");
    SetControlFont(kSelectedName, "VerdanaOrange12");
    SetControlFont(kTitle, "VerdanaOrange12B");
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        // Typing goes straight into choices_.empireName, so there is no separate step that
        // collects the names.
        fields_.BindField(static_cast<uint16_t>(kName + n), choices_.empireName[n], &group_);
        if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(static_cast<uint16_t>(kName + n)))) {
            entry->SetCaretColour(kCaretColours[n]);
            entry->SetFocusCursorVisible(1);
        }
        SetControlFont(static_cast<uint16_t>(kName + n), Numbered("Verdana%02ldRace12B", n + 1).c_str());
        for (uint16_t key : {kAlignInfo, kIntInfo, kAlignRandomLabel, kIntRandomLabel})
            SetControlFont(static_cast<uint16_t>(key + n), "VerdanaYellow12");
        for (uint16_t key : {kAlignText, kIntText})
            if (MWin* caption = QueryControl(static_cast<uint16_t>(key + n)))
                caption->SetFlags(caption->QueryFlags() | kOpaqueToParent);
        // The random labels must start hidden: ToggleRandom takes a hidden label to mean that the
        // value is not random.
        ShowControl(static_cast<uint16_t>(kAlignRandomLabel + n), false);
        ShowControl(static_cast<uint16_t>(kIntRandomLabel + n), false);
        ShowControl(static_cast<uint16_t>(kMarker + n), false);
    }
    if (auto* box = static_cast<FTDisplayWindow*>(QueryControl(kReport))) {
        box->SetDefaultColour("OV_CYAN");
        box->SetDefaultFont("VerdanaLtBlue12");
    }
    ReadOpponents();
    // The base class's Hide is called on purpose: this class's own would give back event music
    // that Show has not yet taken.
    MWin::Hide(0);
}

// The pointer is cleared only if it still names this window, so a newer instance that has replaced
// it stays reachable.
RaceSetup::~RaceSetup() {
    if (g_raceSetup == this)
        g_raceSetup = nullptr;
}

// Loads the choices and replays them slot by slot through EnableSlot and DisableSlot, so the
// pictures, controls and count come to agree with the record. One Refresh at the end replaces
// those held back while ready_ was false.
void RaceSetup::ReadOpponents() {
    ready_ = false;
    platform::Profile profile(kPreferencesFile);
    profile.Load();
    ReadOpponentChoices(profile, &choices_);
    enabledCount_ = 0;
    // The replay needs this copy because each flag in choices_ is cleared first; otherwise
    // EnableSlot would take the slot for one already on and return without counting it or showing
    // its controls.
    const OpponentChoices read = choices_;
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        choices_.enabled[n] = 0;
        if (read.enabled[n])
            EnableSlot(n);
        else
            DisableSlot(n);
    }
    SelectSlot(0);
    ready_ = true;
    Refresh();
}

// The file is loaded before the choices are written into it, since the opponents are only part of
// the preferences. A failed save is logged and nothing more.
void RaceSetup::WriteOpponents() {
    platform::Profile profile(kPreferencesFile);
    profile.Load();
    WriteOpponentChoices(profile, choices_);
    if (!profile.Save())
        DebugMessageF("Could not write %s; the opponents are kept for this run only.", kPreferencesFile);
}

// Passes the generator itself rather than a drawn number, and leaves choices_ unchanged.
void RaceSetup::ApplyNewGameSetup(NewGameSetup* setup) const {
    ApplyOpponentChoices(choices_, Random, setup);
}

// Hiding also takes away the random labels, but showing does not bring them back, so a slot
// switched on again starts with its values in view.
void RaceSetup::SetSlotControls(int32_t n, bool shown) {
    for (uint16_t key : {kAlignDown, kAlignUp, kIntDown, kIntUp, kAlignRandom, kIntRandom, kAlignInfo, kIntInfo})
        ShowControl(static_cast<uint16_t>(key + n), shown);
    if (!shown) {
        ShowControl(static_cast<uint16_t>(kAlignRandomLabel + n), false);
        ShowControl(static_cast<uint16_t>(kIntRandomLabel + n), false);
    }
}

// Switches a slot on and, through the two text setters, also selects it.
void RaceSetup::EnableSlot(int32_t n) {
    // Without this return a second call would count the same slot twice, and the count decides
    // whether a slot may be switched off.
    if (choices_.enabled[n])
        return;
    choices_.enabled[n] = 1;
    ++enabledCount_;
    if (MWin* picture = QueryControl(static_cast<uint16_t>(kPicture + n)))
        if (picture->SetBitmap(Numbered("Setup\\racesetup_image%ld.pcx", n).c_str()) == ERRORSTATUS_OK &&
            picture->QueryPicture())
            picture->QueryPicture()->ReadPalette();
    SetSlotControls(n, true);
    SetIntelligenceText(n);
    SetAlignmentText(n);
}

void RaceSetup::DisableSlot(int32_t n) {
    // At least one opponent stays: switching off the last one is refused.
    if (ready_ && enabledCount_ <= 1)
        return;
    // While loading, the count only climbs from zero through EnableSlot, so nothing may be taken
    // off it here.
    if (choices_.enabled[n] && ready_)
        --enabledCount_;
    choices_.enabled[n] = 0;
    if (MWin* picture = QueryControl(static_cast<uint16_t>(kPicture + n)))
        if (picture->SetBitmap("Setup\\racesetup_disabled.pcx") == ERRORSTATUS_OK && picture->QueryPicture())
            picture->QueryPicture()->ReadPalette();
    SetSlotControls(n, false);
    ShowControl(static_cast<uint16_t>(kMarker + n), false);
    // The slot's flag is already cleared, so the search passes it over. With slots 0, 2 and 4 on
    // and 4 selected, switching 4 off starts the search at 0 and selects 0.
    if (selected_ == n && enabledCount_ > 0)
        SelectSlot((n + 1) % kSetupOpponents);
    if (ready_)
        Refresh();
}

// Selects the first enabled slot at or after the given one, wrapping round, and moves the marker,
// name and report to it. With only slots 1 and 3 on, 2 leads to 3 and 4 leads to 1. If none is on,
// the selection stays as it was.
void RaceSetup::SelectSlot(int32_t from) {
    ShowControl(static_cast<uint16_t>(kMarker + selected_), false);
    for (int32_t i = 0; i < kSetupOpponents; ++i) {
        const int32_t n = (from + i) % kSetupOpponents;
        if (choices_.enabled[n]) {
            selected_ = n;
            break;
        }
    }
    const int32_t n = selected_;
    ShowControl(static_cast<uint16_t>(kMarker + n), true);
    CopyText(texts_.selectedName, kTextSize, choices_.empireName[n]);
    const uint32_t intelligence = choices_.intelligence[n], alignment = choices_.alignment[n];
    // Intelligence 0 to 2 is Dumb, 3 to 5 Average and above that Smart; alignment 0 to 1 is Good,
    // 2 to 3 Neutral and above that Evil. Slot 2 with alignment 3 and intelligence 6 asks for
    // "2Report_Neutral_Smart", so changing these words or limits changes which strings must exist.
    const char* clever = intelligence <= 2 ? "Dumb" : intelligence <= 5 ? "Average" : "Smart";
    const char* kind = alignment <= 1 ? "Good" : alignment <= 3 ? "Neutral" : "Evil";
    const std::string key = FormatText("%ldReport_%s_%s", {static_cast<long>(n), kind, clever});
    const std::string report =
        FormatText(String(kStrings, key.c_str()), {choices_.empireName[n], choices_.empireName[n]});
    CopyText(texts_.report, kBoxSize, report.c_str());
    if (auto* box = static_cast<FTDisplayWindow*>(QueryControl(kReport)))
        box->SetDefaultFont(Numbered("Verdana%02ldRace12B", n + 1).c_str());
}

// Selecting the slot here also rebuilds the report, which depends on the intelligence.
void RaceSetup::SetIntelligenceText(int32_t n) {
    CopyText(texts_.intelligence[n], kTextSize,
             String(kStrings, Numbered("IntLevel%ld", static_cast<long>(choices_.intelligence[n])).c_str()));
    SelectSlot(n);
    if (ready_)
        Refresh();
}

void RaceSetup::SetAlignmentText(int32_t n) {
    CopyText(texts_.alignment[n], kTextSize,
             String(kStrings, Numbered("Alignment%ld", static_cast<long>(choices_.alignment[n])).c_str()));
    SelectSlot(n);
    if (ready_)
        Refresh();
}

// Switches one value of a slot between chosen and random. The label's visibility is the only state
// consulted: a hidden label means random is being turned on now.
void RaceSetup::ToggleRandom(int32_t n, bool alignment) {
    const uint16_t label = static_cast<uint16_t>((alignment ? kAlignRandomLabel : kIntRandomLabel) + n);
    MWin* random = QueryControl(label);
    const bool nowRandom = random && random->QueryHidden();
    ShowControl(label, nowRandom);
    // The keys live in an array of their own: an initializer list chosen by ?: would outlive its values.
    const std::array<uint16_t, 3> keys = alignment ? std::array<uint16_t, 3>{kAlignDown, kAlignUp, kAlignInfo}
                                                   : std::array<uint16_t, 3>{kIntDown, kIntUp, kIntInfo};
    for (uint16_t key : keys)
        ShowControl(static_cast<uint16_t>(key + n), !nowRandom);
    if (auto* button =
            static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>((alignment ? kAlignRandom : kIntRandom) + n))))
        button->SetSelected(nowRandom ? 1 : 0);
    // The value is drawn at once, from 0 up to and including the maximum, and stored like a chosen
    // one. Turning random off therefore keeps the last draw and shows it again.
    if (nowRandom) {
        if (alignment)
            choices_.alignment[n] = static_cast<uint32_t>(Random() % (kMaxAlignment + 1));
        else
            choices_.intelligence[n] = static_cast<uint32_t>(Random() % (kMaxIntelligence + 1));
    }
    if (alignment)
        SetAlignmentText(n);
    else
        SetIntelligenceText(n);
}

void RaceSetup::UpdateAdvantage() {
    advantage_ = AdvantageLevel(choices_);
    CopyText(texts_.advantage, kTextSize, String(kStrings, Numbered("AdvantageLevel%ld", advantage_).c_str()));
}

// The advantage text has to be rewritten before the fields are updated, or they would show the
// previous level.
void RaceSetup::Refresh() {
    UpdateAdvantage();
    UpdateFields();
}

void RaceSetup::Show() {
    TakeEventMusic();
    Refresh();
    MWin::Show();
}

// Counterpart of Show: returns the event music and leaves advantage_ matching the final choices.
void RaceSetup::Hide() {
    GiveBackEventMusic();
    UpdateAdvantage();
    MWin::Hide(1);
}

// A click switches on a slot that is off, selects one that is on, and switches off the one already
// selected. With slots 0 and 1 on and 0 selected, clicking 0 leaves 1 selected; clicking 1 is then
// refused, as it is the last.
void RaceSetup::ClickPicture(int32_t n) {
    if (!choices_.enabled[n]) {
        EnableSlot(n);
        SelectSlot(n);
    } else if (n == selected_) {
        DisableSlot(n);
    } else {
        SelectSlot(n);
    }
    Refresh();
}

// The void pointer is turned back into an MWin before the downcast, so the conversion to RaceSetup
// starts from the right base.
uint32_t RaceSetup::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<RaceSetup*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// The fields see each message first and get pointers to its parts, so they may change it; the key
// and code are read only afterwards. Returning 1 means the message is handled.
uint32_t RaceSetup::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        Activate(key);
        // Back and Done hide the page inside Activate, and a hidden page needs no refresh.
        if (!QueryHidden())
            Refresh();
        return 1;
    case kEventLeftClick: {
        // A click on a picture group comes with the group's control id.
        const uint16_t clicked = fields_.QueryFieldKey(key, &group_);
        if (clicked >= kPicture && clicked < kPicture + kSetupOpponents)
            ClickPicture(clicked - kPicture);
        return 1;
    }
    case kEventFieldChanged:
        if (key >= kName && key < kName + kSetupOpponents && key - kName == selected_)
            CopyText(texts_.selectedName, kTextSize, choices_.empireName[selected_]);
        // Only the name shown under the portraits: the entry keeps its caret.
        fields_.Update(&group_, kSelectedName);
        return 1;
    case kEventKeyPress:
    case kEventKeyDown:
        // Escape goes back to the opening menu on whichever comes; a key down taken here sends no
        // key press after it.
        if ((value & 0xFFFF) == kKeyEscape) {
            // Leaving this way does not write the preferences; the choices stay in choices_.
            Hide();
            if (OpeningMenu* menu = ShellState().openingMenu)
                menu->Show();
            return 1;
        }
        // Other keys go on to the window with the focus, such as a name entry, and count as
        // handled even when there is none.
        if (MWin* focus = MWinQueryFocusWindow())
            focus->SendMessage(message, value, value2);
        return 1;
    default:
        return 0;
    }
}

// Finds the button's family by its key range and the slot by subtracting the family's first key.
// The arrows stop at the ends instead of wrapping, and even there the setter runs, so the slot
// becomes the selected one.
void RaceSetup::Activate(uint16_t key) {
    const auto in = [key](uint16_t first) { return key >= first && key < first + kSetupOpponents; };
    if (in(kIntRandom)) {
        ToggleRandom(key - kIntRandom, false);
    } else if (in(kAlignRandom)) {
        ToggleRandom(key - kAlignRandom, true);
    } else if (in(kAlignDown)) {
        uint32_t& a = choices_.alignment[key - kAlignDown];
        // The value is unsigned, so stepping down from 0 would wrap to a huge number.
        if (a > 0)
            --a;
        SetAlignmentText(key - kAlignDown);
    } else if (in(kAlignUp)) {
        uint32_t& a = choices_.alignment[key - kAlignUp];
        if (a < kMaxAlignment)
            ++a;
        SetAlignmentText(key - kAlignUp);
    } else if (in(kIntDown)) {
        uint32_t& i = choices_.intelligence[key - kIntDown];
        if (i > 0)
            --i;
        SetIntelligenceText(key - kIntDown);
    } else if (in(kIntUp)) {
        uint32_t& i = choices_.intelligence[key - kIntUp];
        if (i < kMaxIntelligence)
            ++i;
        SetIntelligenceText(key - kIntUp);
    } else if (key == kBack) {
        PlaySound("click2");
        Hide();
        if (PlayerSetup* player = QueryPlayerSetup())
            player->Show();
    } else if (key == kDone) {
        PlaySound("click2");
        // The game's screens are needed before anything is committed: if they could not be
        // created, the page stays open with the record and the preferences untouched.
        EnsureGameScreens();
        if (!ShellState().screensCreated)
            return;
        // The record must be filled before the movie starts, because the new game is made from it
        // when the movie ends.
        ApplyNewGameSetup(&QueryNewGameSetup());
        WriteOpponents();
        Hide();
        if (MovieHandler* movies = ShellState().movieHandler)
            movies->PlayMovie(kDepartureMovie);
    }
}
