/*
 * Runs the window of the United Planets council, from the offer of a meeting to the verdict. The
 * between-turns step calls OfferMeeting, which opens the window once no other blocking window is
 * up; Open then fills seats, answers, members and question from the council object. The council
 * object holds the votes and the stage, and the window only mirrors them: an answer makes Submit
 * appear, Submit brings the verdict, and the same button then closes the meeting. Game data is
 * read and changed under GalaxyLock. The one window is reached through g_window, which its
 * constructor sets and its destructor clears.
 */
#include "game/screens/council/united_planets_win.h"

#include <optional>
#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/up_issue_type.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/widgets/paragraph_helper.h"
#include "game/screens/widgets/pie_chart.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/ui_layer.h"

namespace {

using U = UnitedPlanetsWin;
// Null until a window is built and again after it is destroyed, so the free functions below test
// it before use.
UnitedPlanetsWin* g_window = nullptr;

// kLineSize is one less than the council's text size, the same length to which ShowVerdict cuts
// its line.
constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
constexpr uint32_t kLineSize = UnitedPlanetsCouncil::kTextSize - 1, kMemberTextSize = 40;

// Opens a group and ends it at once, so one use adds two rows to the table. A parent with no
// children in the table needs its end row too, or the rows after it would be nested inside it.
#define FRAME(name, key) FieldRow(kFieldGroup, name, key, "", kFieldParent), FieldRow(kFieldEndNested, "", 0)
// Names count from 1 and keys from 0, hence the n - 1: SEAT(3) makes "RaceBink03" with the key
// kKeyFirstMovie + 2. The movie and the still share one layout name, so they take the same place
// and ShowSeats shows one or the other.
#define SEAT(n)                                                                                                        \
    FieldRow(kBinkWindowFieldType, "RaceBink0" #n, U::kKeyFirstMovie + n - 1),                                         \
        FRAME("RaceBink0" #n, U::kKeyFirstStill + n - 1), FRAME("AlienAbove0" #n, U::kKeyFirstAbove + n - 1),          \
        FRAME("AlienBelow0" #n, U::kKeyFirstBelow + n - 1)
#define ANSWER(n)                                                                                                      \
    FieldRow(kFieldButton, "AnswerBtn0" #n, U::kKeyFirstAnswerButton + n - 1),                                         \
        FieldRow(kFieldLabel, "Answer0" #n, U::kKeyFirstAnswer + n - 1, "", kLabel, 0, 0, kLineSize)
// The answer field needs room for only a "?" or an option letter.
#define MEMBER(n)                                                                                                      \
    FieldRow(kFieldLabel, "RaceInfluence0" #n, U::kKeyFirstRaceInfluence + n - 1, "", kLabel, 0, 0, kMemberTextSize),  \
        FieldRow(kFieldLabel, "RaceAnswer0" #n, U::kKeyFirstRaceAnswer + n - 1, "", kCentred, 0, 0, 4)

// The keys in each numbered group must run without gaps, because the methods reach them by
// counting up from the first with Key.
const MWinFieldDef kTable[] = {
    SEAT(1),
    SEAT(2),
    SEAT(3),
    SEAT(4),
    SEAT(5),
    FRAME("TopVertical01", U::kKeyFirstPillar),
    FRAME("TopVertical02", U::kKeyFirstPillar + 1),
    FRAME("TopVertical03", U::kKeyFirstPillar + 2),
    FRAME("TopVertical04", U::kKeyFirstPillar + 3),
    FRAME("TopVertical05", U::kKeyFirstPillar + 4),
    FRAME("TopVertical06", U::kKeyFirstPillar + 5),
    FRAME("TopBorder", U::kKeyFirstBorder),
    FRAME("BotBorder", U::kKeyFirstBorder + 1),
    FRAME("LeftBorder", U::kKeyFirstBorder + 2),
    FRAME("RightBorder", U::kKeyFirstBorder + 3),
    ANSWER(1),
    ANSWER(2),
    ANSWER(3),
    ANSWER(4),
    ANSWER(5),
    ANSWER(6),
    MEMBER(1),
    MEMBER(2),
    MEMBER(3),
    MEMBER(4),
    MEMBER(5),
    MEMBER(6),
    FieldRow(kFieldButton, "DoneBtn", U::kKeyDone),
    FieldRow(kFieldButton, "LeaveBtn", U::kKeyLeave),
    FieldRow(kFieldLabel, "InfluVoteTitle", U::kKeyInfluenceTitle, "", kCentred, 0, 0, kLineSize),
    FieldRow(kFieldLabel, "TotalInfluTitle", U::kKeyTotalTitle, "", kCentred, 0, 0, kLineSize),
    FieldRow(kFieldLabel, "VerdictTitle", U::kKeyVerdictTitle, "", kCentred, 0, 0, kLineSize),
    FieldRow(kFieldLabel, "VerdictValue", U::kKeyVerdict, "", kLabel, 0, 0, kLineSize),
    FieldRow(kFieldFormattedText, "Question", U::kKeyQuestion, "", kFieldAddress, 0, 0, U::kQuestionSize),
    FRAME("PieChart", U::kKeyPie),
    FRAME("PieOverlay", U::kKeyPieOverlay),
    FieldRow(kFieldGroup, "Background", U::kKeyBackground, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

#undef MEMBER
#undef ANSWER
#undef SEAT
#undef FRAME

const char* Text(const char* key) {
    return QueryUIString(U::kBook, key);
}

// Does no range check; the callers keep i within the group that begins at first.
uint16_t Key(uint16_t first, int i) {
    return static_cast<uint16_t>(first + i);
}

// Handed to Build, so that the movie type is known to the fields when the seat rows are made.
void RegisterMovieType(MWinEditFields* fields) {
    fields->RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
}

void CreateUnitedPlanetsWin() {
    // The new window is not stored here because the constructor puts itself in g_window; a second
    // call finds it there and does nothing.
    if (!g_window)
        new UnitedPlanetsWin(&ShellRootWindow);
}

void DestroyUnitedPlanetsWin() {
    // The destructor clears g_window, and deleting a null pointer does nothing, so a repeated call
    // has no effect.
    delete g_window;
}

// The between-turns sequence's council step: the meeting opens when the window is free and no
// other blocking window is up; until then the galaxy keeps it due.
int OfferMeeting() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !g_window || !g_window->QueryHidden() || IsModalWindowOpenNow())
        return 0;
    {
        // Testing and clearing the due flag under one hold keeps another thread from changing it
        // in between. The hold ends with this block, and Open takes its own.
        GalaxyLock hold(*galaxy);
        if (!galaxy->QueryUPVoteDue())
            return 0;
        galaxy->SetUPVoteDue(0);
    }
    return g_window->Open();
}

// The player left the United Planets while the meeting was open: it ends undecided.
void AbandonOpenMeeting(int left) {
    // A hidden window has no meeting to end, so leaving the United Planets at other times does
    // nothing here.
    if (left && g_window && !g_window->QueryHidden())
        g_window->Abandon();
}

MWin* Window() {
    return g_window;
}

} // namespace

UnitedPlanetsWin* QueryUnitedPlanetsWin() {
    return g_window;
}

void InstallUnitedPlanetsWin() {
    // Keeps a second call from registering the maker and the remover twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddOtherScreenMaker(CreateUnitedPlanetsWin);
    AddScreenRemover(DestroyUnitedPlanetsWin);
}

UnitedPlanetsWin::UnitedPlanetsWin(MWin* parent) : FieldScreen(parent, "UnitedPlanetsWin") {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    Build(kTable, kLayout, "Background", "VerdanaLtBlue12B", nullptr, nullptr, 0, "UnitedPlanetsWin", kFirstControlId,
          RegisterMovieType);
    SetFont(kKeyVerdict, "VerdanaOrange12B");
    for (uint16_t key : {kKeyInfluenceTitle, kKeyTotalTitle, kKeyVerdictTitle})
        SetFont(key, "VerdanaOrange12B");
    SetText(kKeyInfluenceTitle, Text("InfluenceVote"));
    SetText(kKeyTotalTitle, Text("TotInfluence"));
    SetText(kKeyVerdictTitle, Text("Verdict"));
    for (int i = 0; i < UnitedPlanetsCouncil::kOptions; ++i) {
        SetFont(Key(kKeyFirstAnswer, i), "VerdanaLtBlue12");
        SetButtonLabel(Key(kKeyFirstAnswerButton, i), UnitedPlanetsCouncil::OptionLetter(i), "ArialLtBlue14", 0, 3);
    }
    // The cast gives null if the layout yields no such control or one of another kind, and the
    // styling is then skipped.
    if (auto* question = dynamic_cast<FTDisplayWindow*>(QueryControl(kKeyQuestion))) {
        question->SetDefaultColour("OV_CYAN");
        question->SetDefaultFont("VerdanaOrange12B");
        question->SetTextMargins(4, 5);
    }
    // Without the frame pie_ stays unset, which ShowMembers checks for before drawing slices.
    if (MWin* frame = QueryControl(kKeyPie)) {
        pie_ = new classPieChart(frame, QueryMainCanvas(), QueryUISpriteManager());
        pie_->SetPosition(2, 2);
        // Leaves a margin of 2 on each side: a frame 100 wide holds a pie 96 wide, with a radius
        // of 51.
        pie_->SetSize(static_cast<int16_t>(frame->QueryWidth() - 4), static_cast<int16_t>(frame->QueryHeight() - 4));
        pie_->SetRadius(frame->QueryWidth() / 2 + 1);
        frame->SetAlwaysRedraw(0);
    }
    // The overlay's ring is drawn into the pie's frame; its own window would cover the slices.
    ShowControl(kKeyPieOverlay, 0);
    SetButtonLabel(kKeyLeave, Text("Leave"), "ArialLtBlue14", 0, 3);
    SetButtonLabel(kKeyDone, Text("Submit"), "ArialLtBlue14", 0, 3);
    g_window = this;
    SetCouncilWindow(OfferMeeting);
    AddUnitedPlanetsLeftListener(AbandonOpenMeeting);
    // The hooks are read, changed in one place and written back, so those set by other screens
    // stay as they are.
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.councilWindow = Window;
    SetEventScreenHooks(hooks);
    // Makes an open meeting count as a blocking window. The test goes through g_window instead of
    // capturing this object.
    SetModalTest(ModalRow::Council, [] { return g_window && !g_window->QueryHidden() ? 1 : 0; });
    // The window starts hidden, which OfferMeeting takes as the sign that it is free.
    MWin::Hide(0);
}

UnitedPlanetsWin::~UnitedPlanetsWin() {
    // Only the window that is registered may undo the registrations; another instance would
    // otherwise cut off the live one.
    if (g_window != this)
        return;
    SetModalTest(ModalRow::Council, nullptr);
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.councilWindow = nullptr;
    SetEventScreenHooks(hooks);
    SetCouncilWindow(nullptr);
    g_window = nullptr;
}

std::string UnitedPlanetsWin::InfluenceText(uint32_t influence, const char* name) {
    // A null name counts as empty, so an influence of 120 without a name reads "120 ()".
    std::string shown = name ? name : "";
    if (shown.size() >= kNameShown)
        shown = shown.substr(0, kNameShown) + "..";
    return FormatText("%lu (%s)", {static_cast<unsigned long>(influence), shown.c_str()});
}

int UnitedPlanetsWin::Open() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    {
        GalaxyLock hold(*galaxy);
        // If the council cannot open, the window returns 0 before it has changed any control or
        // hidden the game screen.
        if (!council_.Open(*galaxy))
            return 0;
        // Undoes what the last verdict left behind: its text, the button renamed to Done and the
        // hidden Leave button.
        SetText(kKeyVerdict, "");
        SetButtonLabel(kKeyDone, Text("Submit"), "ArialLtBlue14", 0, 3);
        ShowControl(kKeyLeave, 1);
        ShowSeats();
        ShowAnswers();
        ShowMembers();
        ShowQuestion();
    }
    // Submit waits for the player's answer.
    ShowControl(kKeyDone, 0);
    // Leave reverses this pair when the meeting ends, so the two must stay matched.
    QueryEventWindowLinks().HideGameScreen();
    QueryEventWindowLinks().SetEventWindowUp(1);
    UpdateFields();
    MWin::Show();
    DebugMessageF("United Planets: the council meets on issue %d.", static_cast<int>(council_.QueryIssueSlot()));
    return 1;
}

void UnitedPlanetsWin::ShowSeats() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    char path[64];
    for (int seat = 0; seat < kSeats; ++seat) {
        // The seats belong to the empires after the player, so seat 0 is empire 1. For seat 2,
        // empire 3, the files are UPRace03_00.bik, then UPRace03_00.pcx if the movie will not
        // open, and UPEmpty03.pcx if the empire is dead or unmet.
        const int32_t empire = seat + 1;
        const classCivilization* c = galaxy ? galaxy->FindCivilization(empire) : nullptr;
        const bool met = IsLivingCivilization(c) && player && player->QueryRelation(empire) != 0;
        auto* movie = dynamic_cast<BinkWindow*>(QueryControl(Key(kKeyFirstMovie, seat)));
        MWin* still = QueryControl(Key(kKeyFirstStill, seat));
        if (met) {
            std::snprintf(path, sizeof path, "Gfx\\UPRace%02d_00.bik", static_cast<int>(empire));
            // Open returns 0 on success. The seat is then finished, and its still is hidden so as
            // not to cover the movie.
            if (movie && movie->Open(path, 15, 1, 0) == 0) {
                ShowControl(Key(kKeyFirstStill, seat), 0);
                continue;
            }
            std::snprintf(path, sizeof path, "Gfx\\UPRace%02d_00.pcx", static_cast<int>(empire));
        } else {
            std::snprintf(path, sizeof path, "Gfx\\UPEmpty%02d.pcx", static_cast<int>(empire));
        }
        // A movie from an earlier meeting may still be loaded in this seat, so it is closed before
        // the still takes its place.
        if (movie)
            movie->CloseAndRestore();
        if (still) {
            if (still->SetBitmap(path) != ERRORSTATUS_OK)
                DebugMessageF("UnitedPlanetsWin: no picture %s", path);
            ShowControl(Key(kKeyFirstStill, seat), 1);
        }
    }
}

void UnitedPlanetsWin::ShowAnswers() {
    for (int i = 0; i < UnitedPlanetsCouncil::kOptions; ++i) {
        // Each answer's text line is shown either way; only the button depends on whether the
        // option is on offer. Selections from the last meeting are cleared.
        const int offered = council_.IsOffered(i);
        SetText(Key(kKeyFirstAnswer, i), council_.QueryOption(i).text.c_str());
        ShowControl(Key(kKeyFirstAnswer, i), 1);
        ShowControl(Key(kKeyFirstAnswerButton, i), offered);
        SetSelected(Key(kKeyFirstAnswerButton, i), 0);
    }
}

void UnitedPlanetsWin::ShowMembers() {
    classGalaxy* galaxy = QueryGalaxy();
    int members = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        // A negative index means an empty slot. Its two lines are blanked so that no member of an
        // earlier meeting remains.
        const int32_t index = council_.QueryMember(slot);
        const classCivilization* c = galaxy && index >= 0 ? galaxy->FindCivilization(index) : nullptr;
        const uint16_t influence = Key(kKeyFirstRaceInfluence, slot), answer = Key(kKeyFirstRaceAnswer, slot);
        if (!c) {
            SetText(influence, "");
            SetText(answer, "");
            continue;
        }
        ++members;
        SetText(influence, InfluenceText(council_.QueryInfluence(slot), c->QueryName()).c_str());
        // The vote stays hidden behind a "?" until the player answers or the verdict is given.
        SetText(answer, "?");
        char font[32];
        // The font goes by the empire's index, not by its slot, so a member keeps its own font
        // wherever it is listed.
        std::snprintf(font, sizeof font, "Verdana%02dRace12B", static_cast<int>(index));
        SetFont(influence, font);
        SetFont(answer, font);
    }
    if (!pie_)
        return;
    pie_->SetSliceCount(members);
    // Slices are packed while text rows keep their slots: members in slots 0, 2 and 3 become
    // slices 0, 1 and 2, matching the count set above.
    for (int slot = 0, slice = 0; slot < kSlots && galaxy; ++slot) {
        const classCivilization* c = galaxy->FindCivilization(council_.QueryMember(slot));
        if (!c)
            continue;
        pie_->SetSliceColour(slice, c->QueryColour(1));
        pie_->SetSliceEdgeColour(slice, c->QueryColour(2));
        pie_->SetSliceSideColour(slice, c->QueryColour(2));
        // Influence is unsigned and a slice value signed, so 3,000,000,000 is capped at
        // 2,147,483,647 instead of turning negative.
        pie_->SetSliceValue(slice, static_cast<int32_t>(std::min<uint32_t>(council_.QueryInfluence(slot), INT32_MAX)));
        ++slice;
    }
    pie_->Invalidate();
}

void UnitedPlanetsWin::ShowQuestion() {
    classGalaxy* galaxy = QueryGalaxy();
    const classUPIssueType* issue = council_.QueryIssue();
    if (!issue || !galaxy) {
        SetText(kKeyQuestion, "");
        return;
    }
    // The issue supplies four item codes; the fifth entry is a fixed 0 after them.
    const uint32_t codes[5] = {uint32_t(issue->questionItems[0]), uint32_t(issue->questionItems[1]),
                               uint32_t(issue->questionItems[2]), uint32_t(issue->questionItems[3]), 0};
    const classPlanet* planet = council_.QueryPlanet(*galaxy);
    ParagraphSources sources;
    // Without a subject the text is filled in for civilization 0, the player.
    sources.civilization = council_.QuerySubject() >= 0 ? council_.QuerySubject() : 0;
    sources.text = planet ? planet->QueryName() : "";
    SetText(kKeyQuestion, ParagraphFill(issue->question, codes, sources).c_str());
}

void UnitedPlanetsWin::SelectAnswer(int option) {
    // Read first, because the council's SelectAnswer replaces the vote. Going from option 1 to 3
    // then clears button 1 and selects 3; picking the same option again clears and reselects it. A
    // negative value means there was no earlier answer.
    const int32_t before = council_.QueryVote(0);
    if (!council_.SelectAnswer(option))
        return;
    QueryDialogLinks().PlaySound("click5");
    if (before >= 0)
        SetSelected(Key(kKeyFirstAnswerButton, before), 0);
    SetSelected(Key(kKeyFirstAnswerButton, option), 1);
    SetText(kKeyFirstRaceAnswer, UnitedPlanetsCouncil::OptionLetter(option));
    // Submit was hidden by Open and appears only now, so the button cannot bring a verdict before
    // the player has voted.
    ShowControl(kKeyDone, 1);
    UpdateFields();
}

void UnitedPlanetsWin::ShowVerdict() {
    // A verdict is given only while the meeting is open, so a repeated call changes nothing.
    if (council_.QueryStage() != UnitedPlanetsCouncil::Stage::Open)
        return;
    council_.GiveVerdict();
    // Leaves just the button of the player's own choice on show.
    for (int i = 0; i < UnitedPlanetsCouncil::kOptions; ++i)
        ShowControl(Key(kKeyFirstAnswerButton, i), i == council_.QueryVote(0) ? 1 : 0);
    // Starts at 1 because slot 0 is the player, whose letter SelectAnswer has already written.
    for (int slot = 1; slot < kSlots; ++slot)
        if (council_.QueryMember(slot) >= 0)
            SetText(Key(kKeyFirstRaceAnswer, slot), UnitedPlanetsCouncil::OptionLetter(council_.QueryVote(slot)));
    const UnitedPlanetsCouncil::Option& winner = council_.QueryOption(council_.QueryLeading());
    std::string verdict =
        FormatText(Text("VerdictRaw"), {winner.text.c_str(), static_cast<unsigned long long>(winner.votes)});
    if (verdict.size() > UnitedPlanetsCouncil::kTextSize - 1)
        verdict.resize(UnitedPlanetsCouncil::kTextSize - 1);
    SetText(kKeyVerdict, verdict.c_str());
    // After the verdict the player can no longer leave by the button. The key that read Submit now
    // reads Done, and pressing it leads to Close because the stage is no longer Open.
    ShowControl(kKeyLeave, 0);
    SetButtonLabel(kKeyDone, Text("Done"), "ArialLtBlue14", 0, 3);
    UpdateFields();
}

void UnitedPlanetsWin::Close() {
    if (classGalaxy* galaxy = QueryGalaxy()) {
        GalaxyLock hold(*galaxy);
        council_.Close(*galaxy);
    }
    Leave();
}

// Ends the meeting through the council's own Abandon instead of Close; the window is put away in
// the same way.
void UnitedPlanetsWin::Abandon() {
    if (classGalaxy* galaxy = QueryGalaxy()) {
        GalaxyLock hold(*galaxy);
        council_.Abandon(*galaxy);
    }
    Leave();
}

// Puts the window away for both endings. It is not what the Leave button runs: that one calls
// DialogLeaveUP.
void UnitedPlanetsWin::Leave() {
    for (int seat = 0; seat < kSeats; ++seat)
        if (auto* movie = dynamic_cast<BinkWindow*>(QueryControl(Key(kKeyFirstMovie, seat))))
            movie->CloseAndRestore();
    QueryEventWindowLinks().SetEventWindowUp(0);
    QueryEventWindowLinks().ShowGameScreen();
    Hide(0);
}

void UnitedPlanetsWin::PressKey(uint16_t pressed) {
    const bool open = council_.QueryStage() == UnitedPlanetsCouncil::Stage::Open;
    // Lower case is folded to upper case, so "c" becomes "C" and then option 2.
    if (pressed >= 'a' && pressed < 'a' + UnitedPlanetsCouncil::kOptions)
        pressed = static_cast<uint16_t>(pressed - 'a' + 'A');
    if (pressed >= 'A' && pressed < 'A' + UnitedPlanetsCouncil::kOptions) {
        SelectAnswer(pressed - 'A');
    } else if (pressed == kKeyEnter && open && council_.QueryVote(0) >= 0) {
        QueryDialogLinks().PlaySound("click5");
        ShowVerdict();
    } else if ((pressed == kKeyEnter || pressed == kKeyEscape) && !open) {
        QueryDialogLinks().PlaySound("click5");
        Close();
    } else {
        return;
    }
    InvalidateAll(0);
}

uint32_t UnitedPlanetsWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // The fields get the message first and by pointer, so they may alter it; code and key are
    // therefore read only afterwards.
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventGameTimer:
        return 0;
    case kEventLeftClick:
        return 1;
    case kEventActivated:
        if (key >= kKeyFirstAnswerButton && key < kKeyFirstAnswerButton + UnitedPlanetsCouncil::kOptions) {
            SelectAnswer(key - kKeyFirstAnswerButton);
        } else if (key == kKeyDone) {
            QueryDialogLinks().PlaySound("click5");
            // One button serves both steps, and the council's stage decides whether a press
            // submits or closes.
            if (council_.QueryStage() == UnitedPlanetsCouncil::Stage::Open)
                ShowVerdict();
            else
                Close();
        } else if (key == kKeyLeave) {
            QueryDialogLinks().PlaySound("click5");
            DialogLeaveUP();
        } else {
            return 0;
        }
        InvalidateAll(0);
        return 1;
    case kEventKeyDown:
        // Once for each press: the key's press message that follows is taken without a second go.
        PressKey(static_cast<uint16_t>(value & 0xFFFF));
        return 1;
    case kEventKeyPress:
        return 1;
    default:
        return 0;
    }
}
