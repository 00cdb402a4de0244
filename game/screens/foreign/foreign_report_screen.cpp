/*
 * Shows the description of the hub's current race and lets a quick bar of five places change that
 * race. The constructor binds the text controls to buffers in the screen object, and Refresh
 * rewrites the buffers before it updates the controls. Refresh runs on construction, on every
 * Show, after a quick bar choice and when a field changes. The selection itself lives in the hub,
 * so this page only asks for it and passes choices on.
 */
#include "game/screens/foreign/foreign_report_screen.h"

#include <vector>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "game/empire/civilization.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using R = ForeignReportScreen;
// Points to the screen constructed last and is null when that one is gone.
ForeignReportScreen* g_screen = nullptr;
constexpr const char* kBook = "ForeignReport";

// Lists the text boxes and titles first, then the quick bar and the background. Group rows are
// each closed by kFieldEndNested, and kFieldEnd closes the table.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    t.push_back(FieldRow(kFieldFormattedText, "CurrentEventsBox", R::kKeyNotes, "", kFieldAddress, 0, 0, 9999));
    t.push_back(FieldRow(kFieldFormattedText, "ReportBox", R::kKeyReport, "", kFieldAddress, 0, 0, 9999));
    t.push_back(FieldRow(kFieldLabel, "CurrentEventsTitle", R::kKeyNotesTitle, "", kFieldAddress | kFieldAlignCentre, 0,
                         0, R::kTitleSize));
    t.push_back(FieldRow(kFieldLabel, "StardateTitle", R::kKeyStardate, "", kFieldAddress | kFieldAlignLeft, 0, 0,
                         R::kTitleSize));
    // The two passes use the same five graphics under different keys: 2 to 6 for the places that
    // take clicks and 22 to 26 for the markers. A sixth place would run into key 7, the notes box.
    for (uint16_t base : {R::kKeyQuickBar, R::kKeyMarker})
        for (int p = 0; p < 5; ++p) {
            t.push_back(FieldRow(kFieldGroup, FormatText("QuickBar%02d", {p + 1}).c_str(),
                                 static_cast<uint16_t>(base + p), "Frame", kFieldParent));
            t.push_back(FieldRow(kFieldEndNested, "", 0));
        }
    t.push_back(FieldRow(kFieldGroup, "Background", R::kKeyBackground, "Frame", kFieldParent));
    t.push_back(FieldRow(kFieldEndNested, "", 0));
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

// One table serves every screen, and as a static it outlives them, so the pointer given to Build
// stays valid.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

} // namespace

ForeignReportScreen* QueryForeignReportScreen() {
    return g_screen;
}

// The caller receives a bare pointer from new. The unnamed arguments play no part.
MWin* CreateForeignReportScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                                const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignReportScreen(parent, sprites, book, states);
    screen->SetID(id);
    return screen;
}

// Build comes before the binding and styling, which look up its controls by key. The bound buffers
// are members, so they last as long as the screen.
ForeignReportScreen::ForeignReportScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states)
    : ForeignSubScreen(parent, sprites, book, states, "Foreign policy") {
    SetMessageCallback(Callback);
    Build(Table().data(), nullptr, kLayout, "VerdanaOrange12B", "Foreign Report Screen");
    SafeStrNCpy(notesTitle_, QueryUIString(kBook, "CurrentEvents"), kTitleSize);
    if (HaveControls()) {
        fields_.BindField(kKeyNotes, notes_, &group_);
        fields_.BindField(kKeyReport, report_, &group_);
        fields_.BindField(kKeyNotesTitle, notesTitle_, &group_);
        fields_.BindField(kKeyStardate, stardate_, &group_);
    }
    for (uint16_t key : {kKeyNotes, kKeyReport})
        if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            box->SetDefaultColour("DARK_GREEN");
            box->SetDefaultFont("VerdanaLtBlue12B");
            box->SetTextMargins(6, 6);
        }
    g_screen = this;
    Refresh();
}

// Clears the pointer only if it still names this screen, so a newer one stays reachable.
ForeignReportScreen::~ForeignReportScreen() {
    if (g_screen == this)
        g_screen = nullptr;
}

void ForeignReportScreen::Show() {
    Refresh();
    MWin::Show();
}

// Without a hub nothing is touched. A missing race and the player's own, index 0, both give the
// NoRace text, so the page never describes the player.
void ForeignReportScreen::Refresh() {
    ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
    if (!hub)
        return;
    const classCivilization* race = hub->QueryCurrentRace();
    if (!race) {
        SafeStrNCpy(report_, QueryUIString(kBook, "NoRace"), kReportSize);
    } else {
        SafeStrNCpy(notes_, QueryUIString(kBook, "NoEvents"), kReportSize);
        // CopyDescription is told the full buffer size of 10000. The text goes in as it stands,
        // without passing through a formatter.
        if (race->QueryIndex() == 0)
            SafeStrNCpy(report_, QueryUIString(kBook, "NoRace"), kReportSize);
        else
            race->CopyDescription(report_, static_cast<uint32_t>(kReportSize));
    }
    ShowQuickBar(kKeyQuickBar, kKeyMarker);
    UpdateFields();
}

uint32_t ForeignReportScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignReportScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// The bound fields get the message first and can end the handling with a nonzero result. The
// switch sees whatever they leave in message.
uint32_t ForeignReportScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (HaveControls()) {
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    switch (MessageCode(message)) {
    case kEventLeftClick: {
        const uint16_t key = QueryFieldKey(message);
        ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
        // Only keys 2 to 6 count, so the markers at 22 to 26 are turned away with 0. Key 4 selects
        // the race at position 2 of the hub's order.
        if (key < kKeyQuickBar || key >= kKeyQuickBar + 5 || !hub)
            return 0;
        hub->SelectRace(hub->QueryRaceAt(key - kKeyQuickBar));
        Refresh();
        return 1;
    }
    case ModelMWin::kClicked:
        return 1;
    case kEventFieldChanged:
        Refresh();
        return 1;
    default:
        return 0;
    }
}
