/*
 * Announces a finished technology with its description, a movie of it, an anchor movie chosen by
 * the player's alignment, and a list of what it makes possible. QueueTech copies the texts into
 * buffers that the constructor bound to the controls, and Show then puts the window up.
 * Technologies that arrive while one is being announced wait by id in pending_. Done or Escape
 * runs ShowNext, which either fills the same window with a waiting technology or hides it and
 * leads on to a government dialog and the research screen. isShowing_ says whether the buffers are
 * taken, which can be so before the window is visible.
 */
#include "game/screens/events/research_news_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/event_screens.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using W = classResearchNewsWin;
// Set by the constructor and cleared by the destructor, so it is null while no window exists.
classResearchNewsWin* g_window = nullptr;

constexpr uint32_t kLabelLeft = kFieldAddress | kFieldAlignLeft, kLabelCentre = kFieldAddress | kFieldAlignCentre;

// Each group row needs its own kFieldEndNested row, even with nothing inside it, and kFieldEnd
// closes the table. The rows with kFieldAddress show text from the buffers that the constructor
// binds to their keys.
const MWinFieldDef kTable[] = {
    FieldRow(kBinkWindowFieldType, "ResEventBink", W::kKeyTechMovie),
    FieldRow(kBinkWindowFieldType, "ResRobotBink", W::kKeyAnchorMovie),
    FieldRow(kFieldGroup, "ResRobotBink", W::kKeyAnchorFrame, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldLabel, "ImprovementTitle", W::kKeyImprovementTitle, "", kLabelCentre, 0, 0, W::kTitleSize),
    FieldRow(kFieldLabel, "Title", W::kKeyTitle, "", kLabelCentre, 0, 0, W::kTitleSize),
    FieldRow(kFieldLabel, "Completed", W::kKeyCompleted, "", kLabelLeft, 0, 0, W::kTitleSize),
    FieldRow(kFieldFormattedText, "ResEvent", W::kKeyDescription, "", kFieldAddress, 0, 0, W::kDescriptionSize),
    FieldRow(kFieldFormattedText, "Improvements", W::kKeyImprovements, "", kFieldAddress, 0, 0, 1000),
    FieldRow(kFieldButton, "Done", W::kKeyDone),
    FieldRow(kFieldGroup, "EventResearchBottom", 7, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "EventResearchHolo", 8, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "EventResearchLeftBar", 9, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "EventResearchTop", 10, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "EventResearchTopRight", 11, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "ResSmallBinkArea", 12, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// Stands in when a technology's own movie does not open, and is the movie for ShowText.
constexpr const char* kDefaultMovie = "Gfx\\tech_000.bik";

// The player's alignment; a window shown with no game reads the middle.
int32_t PlayerAlignment() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 50;
    // The next news of a queue comes from a key, while the worker threads may run.
    GalaxyLock hold(*galaxy);
    const classCivilization* player = galaxy->FindCivilization(0);
    // A galaxy without a player also reads 50, which AnchorMovieFor turns into the middle movie.
    return player ? player->QueryAlignment() : 50;
}

} // namespace

classResearchNewsWin* QueryResearchNewsWin() {
    return g_window;
}

// Builds the window and its controls, then leaves it hidden. With no sprites, or when the layout
// fails, haveControls_ stays false and QueryControl returns null, which is why every use of a
// control tests for it first.
classResearchNewsWin::classResearchNewsWin(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites,
                                           FTDataManager* fonts)
    : MWin(parent), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetName("Research news");
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetBackColour(0x100804);
    SetDrawStyle(kStyleFill);
    _FontDef font;
    if (fonts && fonts->FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // The first two rows of kTable are of this type, so it is registered before Create reads the
    // table.
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    // Create returns 0 on success, and it is not called at all without sprites.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("Research news - Unable to find sprite sizing graphic");
    SafeStrNCpy(improvementTitle_, QueryUIString(kBook, "NewImprovements"));
    SafeStrNCpy(completedText_, QueryUIString(kBook, "ResearchComplete"));
    fields_.BindField(kKeyImprovementTitle, improvementTitle_, &group_);
    fields_.BindField(kKeyCompleted, completedText_, &group_);
    fields_.BindField(kKeyTitle, title_, &group_);
    fields_.BindField(kKeyDescription, description_, &group_);
    fields_.BindField(kKeyImprovements, improvements_, &group_);
    for (auto [key, name] : {std::pair{kKeyImprovementTitle, "ArialLtBlueB12"}, std::pair{kKeyTitle, "VerdanaOrange12"},
                             std::pair{kKeyCompleted, "ArialLtBlueB12"}})
        if (auto* label = static_cast<MWinTextLabel*>(QueryControl(key)))
            label->SetFontByName(name);
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kKeyDescription))) {
        text->SetDefaultColour("LIGHT_BLUE");
        text->SetDefaultFont("ArialLtBlueB12");
    }
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kKeyImprovements))) {
        text->SetDefaultColour("OV_ORANGE");
        text->SetDefaultFont("VerdanaOrange12");
    }
    if (auto* done = static_cast<MWinButton*>(QueryControl(kKeyDone))) {
        done->SetText(QueryUIString("Common", "Done"));
        done->SetFontByName("ArialLtBlue14");
        done->SetTextOffsets(0, 3);
    }
    g_window = this;
    // The test captures nothing and goes through g_window, so it answers 0 once the window is
    // gone.
    SetModalTest(ModalRow::ResearchNews, [] { return g_window && !g_window->QueryHidden() ? 1 : 0; });
    Refresh();
    // With nothing pending this brings the window to its resting state: empty description,
    // isShowing_ 0, movies closed, hidden.
    ShowNext();
}

classResearchNewsWin::~classResearchNewsWin() {
    // If a later window has taken over g_window, its pointer and its modal test are left alone.
    if (g_window == this) {
        SetModalTest(ModalRow::ResearchNews, nullptr);
        g_window = nullptr;
    }
    DeleteAllChildren();
}

MWin* classResearchNewsWin::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// Takes up a technology at once when the buffers are free, otherwise puts it aside. It only fills
// the buffers; Show, or PlayMovies when called from ShowNext, brings them to the screen. A null
// technology is ignored.
void classResearchNewsWin::QueueTech(const classTechType* tech) {
    if (!tech)
        return;
    if (isShowing_) {
        AddPending(tech->QueryID());
        return;
    }
    currentTech_ = tech->QueryID();
    classGalaxy* galaxy = QueryGalaxy();
    // A technology that has to wait is not appended until ShowNext passes it here again, so the
    // list follows the order of announcement.
    if (galaxy)
        galaxy->AppendResearchedTech(static_cast<uint32_t>(tech->QueryID()));
    // Set before the window is visible, so that a second technology arriving before Show waits
    // instead of overwriting these texts.
    isShowing_ = 1;
    SafeStrNCpy(description_, tech->QueryDescription());
    SafeStrNCpy(title_, tech->QueryName());
    SafeStrNCpy(techMovie_, art::Name(art::kTechMovie, tech->QueryID()).c_str());
    // What the technology makes possible: its ship types first, then its improvements.
    std::string lines;
    // One count serves both loops, so ship types use up the room first: once they reach
    // kMaxUnlockLines, no improvement is listed.
    int count = 0;
    auto add = [&](const char* name) {
        if (count < kMaxUnlockLines) {
            lines += std::string("-") + name + "\n";
            ++count;
        }
    };
    if (galaxy) {
        for (const classShipType* ship = galaxy->QueryFirstShipType(); ship && count < kMaxUnlockLines;
             ship = ship->QueryNext())
            if (ship->QueryTechRequirement() == tech->QueryID())
                add(ship->QueryName());
        for (int32_t i = 0; i < galaxy->QueryTypes().QueryImprovementCount() && count < kMaxUnlockLines; ++i)
            if (const classImprovementType* type = galaxy->QueryImprovement(i);
                type && type->QueryTechRequirement() == tech->QueryID())
                add(type->QueryName());
    }
    SafeStrNCpy(improvements_, lines.c_str());
}

// An id that is already waiting is not added twice: 7, 7, 9 leaves 7 and 9.
void classResearchNewsWin::AddPending(int32_t tech) {
    if (std::find(pending_.begin(), pending_.end(), tech) == pending_.end())
        pending_.push_back(tech);
}

// Takes the newest id first, so 4 and then 9 come out as 9 and then 4. Ids that the present galaxy
// has no technology for are dropped on the way, and without a galaxy the whole list is emptied and
// null returned.
const classTechType* classResearchNewsWin::TakePending() {
    classGalaxy* galaxy = QueryGalaxy();
    while (!pending_.empty()) {
        const int32_t id = pending_.back();
        pending_.pop_back();
        if (const classTechType* tech = galaxy ? galaxy->QueryTech(id) : nullptr)
            return tech;
    }
    return nullptr;
}

// A currentTech_ of -1 means that no technology is being announced.
const classTechType* classResearchNewsWin::QueryCurrentTech() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && currentTech_ >= 0 ? galaxy->QueryTech(currentTech_) : nullptr;
}

void classResearchNewsWin::Show() {
    SuspendMusicForEventWindow(1);
    // An empty description means there is no news. Clearing isShowing_ lets the next QueueTech
    // fill the buffers instead of adding to the waiting list.
    if (!description_[0]) {
        ShellState().betweenTurns.newResearch = 0;
        isShowing_ = 0;
        return;
    }
    PlayMovies();
    QueryEventWindowLinks().HideGameScreen();
    MWin::Show();
    DebugMessageF("Research news: shown (%.60s).", title_);
    if (haveControls_)
        fields_.Update(&group_);
}

// The limits belong to the lower band: 71 gives the first movie, 70 and 31 the second, 30 and
// below the third.
const char* classResearchNewsWin::AnchorMovieFor(int32_t alignment) {
    if (alignment > 70)
        return "Gfx\\\\resnews_02.bik";
    if (alignment > 30)
        return "Gfx\\\\resnews_00.bik";
    return "Gfx\\\\resnews_01.bik";
}

// Closes both movies before opening the new ones. Open returns 0 on success; on failure the
// technology falls back to the default movie and the anchor to a still picture.
void classResearchNewsWin::PlayMovies() {
    auto* tech = static_cast<BinkWindow*>(QueryControl(kKeyTechMovie));
    auto* anchor = static_cast<BinkWindow*>(QueryControl(kKeyAnchorMovie));
    if (tech)
        tech->Close();
    if (anchor)
        anchor->Close();
    if (tech && tech->Open(techMovie_, 30, 1, 0) != 0)
        tech->Open(kDefaultMovie, 30, 1, 0);
    if (anchor && anchor->Open(AnchorMovieFor(PlayerAlignment()), 30, 1, 0) != 0) {
        anchor->SetBitmap("GFX//resnews_default.pcx");
        DebugMessage("Error playing bink movie for research win");
    }
    // ShowNext relies on this to bring the texts of the next technology to the controls, as it
    // does not update them itself.
    Refresh();
}

// Copies the buffers to the controls. Without a galaxy or a player it first empties the
// description, the list and the movie name, and an empty description makes a later Show decline.
void classResearchNewsWin::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !galaxy->FindCivilization(0)) {
        description_[0] = improvements_[0] = techMovie_[0] = '\0';
    }
    if (haveControls_)
        fields_.Update(&group_);
}

// Only fills the buffers, so Show has to follow. Setting isShowing_ makes technologies that arrive
// meanwhile wait.
void classResearchNewsWin::ShowText(const char* text) {
    SafeStrNCpy(description_, text);
    SafeStrNCpy(techMovie_, kDefaultMovie);
    isShowing_ = 1;
}

// Ends the present announcement and moves on to the next, or closes the window when none is left.
void classResearchNewsWin::ShowNext() {
    SuspendMusicForEventWindow(0);
    if (SoundSystem* sound = ShellState().sound)
        sound->FadeOutEventMusic(1);
    description_[0] = '\0';
    // This must come before QueueTech below, which would otherwise find the window taken and put
    // the technology straight back into pending_.
    isShowing_ = 0;
    for (uint16_t key : {kKeyTechMovie, kKeyAnchorMovie})
        if (auto* movie = static_cast<BinkWindow*>(QueryControl(key)))
            movie->Close();
    // The window stays up and only its contents change. Returning here puts off hiding it, the
    // government dialogs and the research screen until nothing is waiting.
    if (const classTechType* next = TakePending()) {
        QueueTech(next);
        PlayMovies();
        DebugMessageF("Research news: shown (%.60s).", title_);
        return;
    }
    MWin::Hide(1);
    if (const classTechType* shown = QueryCurrentTech()) {
        // The three government technologies offer their government.
        const char* name = shown->QueryRecordName();
        // The comparison uses the record name, not the name shown in the title.
        if (std::strcmp(name, "Diplomacy") == 0)
            DialogGovernment(1);
        else if (std::strcmp(name, "StarDemocracy") == 0)
            DialogGovernment(2);
        else if (std::strcmp(name, "StarFederation") == 0)
            DialogGovernment(3);
    }
    // Cleared only after the test above has read it. If it were kept, closing a later ShowText,
    // which sets no technology, would offer the same government again.
    currentTech_ = -1;
    // With a game on the map the player picks the next research.
    if (HasGalaxyMap()) {
        ShellState().betweenTurns.newResearch = 0;
        // Undoes the HideGameScreen of Show before the research screen is opened.
        QueryEventWindowLinks().ShowGameScreen();
        QueryEventWindowLinks().OpenResearchScreen();
    }
}

// The pointer arrives as void*, so it is cast to MWin first and only then down to this class.
uint32_t classResearchNewsWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<classResearchNewsWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void classResearchNewsWin::Paint(MWin* window) {
    DefaultPaint(window);
}

// The controls see each message first and may change it, as they get its address, so the code is
// read only afterwards. Returns 1 when the message was used and 0 when not.
uint32_t classResearchNewsWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (haveControls_ && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t code = MessageCode(message);
    // An activation holds the control's key in its low 16 bits, while a key message holds the key
    // in value. Escape counts as Done in either form of key message.
    if ((code == kEventActivated && (message & 0xFFFF) == kKeyDone) ||
        ((code == kEventKeyPress || code == kEventKeyDown) && static_cast<uint16_t>(value) == kKeyEscape)) {
        ShowNext();
        return 1;
    }
    return 0;
}
