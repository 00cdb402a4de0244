/*
 * Fills and drives five rows of race details taken from the galaxy and from the race order that
 * the foreign policy screen, called the hub here, keeps. A static field table describes the
 * controls, and the constructor binds them to buffers inside the screen object, so a refresh
 * rewrites the buffers and then updates the fields. UpdateRaceRows is the path for that: it fills
 * or clears each row, adds the military and economy classes, then updates the controls. It runs on
 * construction, before showing, after a row click and when a field changes. A file-level pointer
 * lets other screens find the page.
 */
#include "game/screens/foreign/foreign_relations_screen.h"

#include <vector>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using R = ForeignRelationsScreen;
// Names the screen constructed last. It is null before the first one and again once that screen is
// destroyed.
ForeignRelationsScreen* g_screen = nullptr;
constexpr int32_t kModelType = 0x574C444D; // "MDLW"
constexpr const char* kBook = "ForeignPolicy";

// Keys are a base plus a row number from 0, while graphic names count from 01: row 2 of the
// sliders is key 3 and "Slider03". The bases leave room for exactly five rows. Military values
// take keys 11 to 15 and relation values start at 16, so a sixth row would collide.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    auto name = [](const char* base, int r) { return FormatText("%s%02d", {base, r + 1}); };
    auto key = [](uint16_t base, int r) { return static_cast<uint16_t>(base + r); };
    const uint32_t label = kFieldAddress | kFieldAlignLeft;
    for (int r = 0; r < R::kRows; ++r) {
        // Each row has two groups with the same RaceBG graphic. This transparent one, keys 441 to
        // 445, is what a click is matched against; the one at 41 to 45 further down gets the
        // sprite that marks the selection. Each group row is followed at once by its
        // kFieldEndNested.
        t.push_back(FieldRow(kFieldGroup, name("RaceBG", r).c_str(), key(R::kKeyClickArea, r), "Frame",
                             kFieldTransparent | kFieldParent));
        t.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    for (int r = 0; r < R::kRows; ++r)
        t.push_back(FieldRow(kFieldSlider, name("Slider", r).c_str(), key(R::kKeySlider, r), "",
                             kFieldAddress | kFieldReadOnly, 0, 0, 10));
    // Each entry becomes five labels: "EconValue" gives EconValue01 to EconValue05 with keys 206
    // to 210. The size passed with them equals that of the Row and caption buffers they are bound
    // to.
    const struct {
        const char* graphic;
        uint16_t key;
    } labels[] = {{"EconomyText", R::kKeyEconomyText},     {"EconValue", R::kKeyEconomyValue},
                  {"MilitaryText", R::kKeyMilitaryText},   {"MilitaryValue", R::kKeyMilitaryValue},
                  {"RelationsText", R::kKeyRelationsText}, {"RelationsValue", R::kKeyRelationsValue}};
    for (const auto& l : labels)
        for (int r = 0; r < R::kRows; ++r)
            t.push_back(
                FieldRow(kFieldLabel, name(l.graphic, r).c_str(), key(l.key, r), "", label, 0, 0, R::kTextSize));
    for (int r = 0; r < R::kRows; ++r)
        t.push_back(FieldRow(kFieldFormattedText, name("RaceName", r).c_str(), key(R::kKeyRaceName, r), "",
                             kFieldAddress, 0, 0, R::kNameSize));
    for (int r = 0; r < R::kRows; ++r)
        t.push_back(FieldRow(kModelType, name("Logo", r).c_str(), key(R::kKeyLogo, r)));
    for (int r = 0; r < R::kRows; ++r) {
        t.push_back(
            FieldRow(kFieldGroup, name("RaceBG", r).c_str(), key(R::kKeyRowBackground, r), "Frame", kFieldParent));
        t.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    t.push_back(FieldRow(kFieldGroup, "Background", R::kKeyBackground, "Frame", kFieldParent));
    t.push_back(FieldRow(kFieldEndNested, "", 0));
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

// Built on the first call and kept for the rest of the program, so the pointer from data() that
// Build receives stays valid however many screens are made.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// Level 3 and whatever lies outside 1 to 5 read as Average, so an unexpected level still gives a
// text.
const char* ClassText(int32_t level) {
    switch (level) {
    case 5:
        return QueryUIString(kBook, "Strongest");
    case 1:
        return QueryUIString(kBook, "Weakest");
    case 2:
        return QueryUIString(kBook, "Weak");
    case 4:
        return QueryUIString(kBook, "Strong");
    default:
        return QueryUIString(kBook, "Average");
    }
}

} // namespace

ForeignRelationsScreen* QueryForeignRelationsScreen() {
    return g_screen;
}

// Allocates with new and hands the bare pointer to the caller. The memory manager, the field row
// and the next id are accepted but not used.
MWin* CreateForeignRelationsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                                   const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignRelationsScreen(parent, sprites, book, states);
    screen->SetID(id);
    return screen;
}

// Levels 0, 3 and 6, like those below 0 or above 9, take the light blue default. Level 6 lies
// between levels that share a font, so the cases can't be folded into a range from 5 to 9.
const char* ForeignRelationsScreen::RelationFont(int32_t level) {
    switch (level) {
    case 1:
        return "Verdana01Race12B";
    case 2:
        return "Verdana03Race12B";
    case 4:
        return "Verdana00Race12B";
    case 5:
    case 7:
    case 8:
    case 9:
        return "Verdana04Race12B";
    default:
        return "VerdanaLtBlue12B";
    }
}

// The order matters: Build makes the controls from the table, the binding then finds them by key,
// and the first UpdateRaceRows writes values into buffers that are already bound.
ForeignRelationsScreen::ForeignRelationsScreen(MWin* parent, SpriteManager* sprites, uint16_t book,
                                               const int16_t* states)
    : ForeignSubScreen(parent, sprites, book, states, "Foreign policy") {
    SetMessageCallback(Callback);
    Build(Table().data(), nullptr, kLayout, "VerdanaLtBlue12B", "Foreign Relations Screen");
    SafeStrNCpy(captions_[0], QueryUIString(kBook, "Economy"), kTextSize);
    SafeStrNCpy(captions_[1], QueryUIString(kBook, "Military"), kTextSize);
    SafeStrNCpy(captions_[2], QueryUIString(kBook, "Relations"), kTextSize);
    if (HaveControls())
        for (int r = 0; r < kRows; ++r) {
            // The fields keep working on addresses inside this object, so rows_ and captions_ must
            // not move while they are bound. The five rows share the same three captions.
            fields_.BindField(static_cast<uint16_t>(kKeySlider + r), &rows_[r].relation, &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyEconomyText + r), captions_[0], &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyMilitaryText + r), captions_[1], &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyRelationsText + r), captions_[2], &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyEconomyValue + r), rows_[r].economy, &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyMilitaryValue + r), rows_[r].military, &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyRelationsValue + r), rows_[r].relationText, &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyRaceName + r), rows_[r].name, &group_);
            // The cast gives null when the control is absent or of another window type, and the
            // styling is then skipped.
            if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(static_cast<uint16_t>(kKeyRaceName + r)))) {
                box->SetDefaultColour("DARK_GREEN");
                box->SetDefaultFont("ArialYellowB12");
                box->SetDrawStyle(0);
                box->SetFlags(box->QueryFlags() | kOpaqueToParent);
            }
            if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(static_cast<uint16_t>(kKeyLogo + r))))
                logo->SetBroadcastList(&ShellState().timerBroadcastList);
        }
    g_screen = this;
    UpdateRaceRows();
}

// A newer screen may have taken over the pointer. The test keeps the end of an older one from
// clearing it.
ForeignRelationsScreen::~ForeignRelationsScreen() {
    if (g_screen == this)
        g_screen = nullptr;
}

// The rows are rebuilt before the window appears, so a page that was hidden while relations
// changed doesn't come up with old values.
void ForeignRelationsScreen::Show() {
    UpdateRaceRows();
    MWin::Show();
}

// Without a galaxy or a civilization 0, which is the player's, it returns and leaves the rows as
// they were. A position for which the hub has no race gets its row cleared.
void ForeignRelationsScreen::UpdateRaceRows() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !galaxy->FindCivilization(0))
        return;
    ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
    SpriteManager* sprites = QueryLayoutSprites();
    for (int r = 0; r < kRows; ++r) {
        classCivilization* race = hub ? hub->QueryRaceCivAt(r) : nullptr;
        // A race can only have come from a hub, so once race is known to be set, hub needs no test
        // of its own.
        const bool selected = race && hub->QueryCurrentPosition() == r;
        const std::string tag =
            FormatText(selected ? "RaceBGSelected%02lu_BG" : "RaceBG%02lu_BG", {static_cast<unsigned long>(r + 1)});
        uint16_t book = 0xFFFF;
        MWin* background = QueryControl(static_cast<uint16_t>(kKeyRowBackground + r));
        // 0xFFFF stands for no sprite, whether the lookup found none or was skipped for want of a
        // sprite manager or a control. The background then keeps the sprite it had.
        if (const uint16_t sprite =
                sprites && background ? FindLayoutSprite(sprites, kLayout, tag.c_str(), &book) : 0xFFFF;
            sprite != 0xFFFF)
            background->SetBackgroundSprite(book, sprite);
        if (race)
            FillRow(r, race);
        else
            ClearRow(r);
    }
    // Has to follow the loop: ClearRow resets the whole Row and would wipe the Unknown texts
    // written here. UpdateFields comes last, when the buffers are final.
    WriteClasses();
    UpdateFields();
}

// Shows again what ClearRow may have hidden and writes the row, except for the military and
// economy texts, which WriteClasses adds afterwards.
void ForeignRelationsScreen::FillRow(int r, classCivilization* race) {
    const auto at = [r](uint16_t key) { return static_cast<uint16_t>(key + r); };
    const unsigned long slot = static_cast<unsigned long>(race->QueryIndex());
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(at(kKeyLogo)))) {
        logo->SetDrawStyle(0);
        logo->Show();
        // A nonzero result counts as failure, and the animation isn't tried on a model that
        // failed. Either failure falls back to LogoUnknown. A race with index 2 asks for Logo02.
        if (logo->SetModel(FormatText("Logo%02lu", {slot}).c_str()) != 0 || logo->PlayAnimation("Star", 34) != 0) {
            logo->SetModel("LogoUnknown");
            logo->PlayAnimation("Star", 34);
        }
    }
    for (uint16_t key : {kKeySlider, kKeyEconomyText, kKeyEconomyValue, kKeyMilitaryText, kKeyMilitaryValue,
                         kKeyRelationsText, kKeyRelationsValue, kKeyRaceName})
        ShowControl(at(key), 1);
    Row& row = rows_[r];
    // This is the race's relation with the player. A value of 9 leads to the text key Relations_9
    // and, through RelationFont, to Verdana04Race12B.
    row.relation = race->QueryRelation(0);
    const std::string key = FormatText("Relations_%d", {static_cast<int>(row.relation)});
    SafeStrNCpy(row.relationText, QueryUIString(kBook, key.c_str()), kTextSize);
    SafeStrNCpy(row.name, race->QueryName(), kNameSize);
    if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(at(kKeyRaceName)))) {
        box->SetDefaultFont(FormatText("Verdana%02luRace12B", {slot}).c_str());
        box->SetTextMargins(0, 15);
    }
    if (MWin* label = QueryControl(at(kKeyRelationsValue)))
        label->SetFontByName(RelationFont(row.relation));
}

// The race name is missing from the list because its box is hidden through HideAll. The Row is
// reset by assignment in place, so the addresses bound in the constructor stay good.
void ForeignRelationsScreen::ClearRow(int r) {
    const auto at = [r](uint16_t key) { return static_cast<uint16_t>(key + r); };
    for (uint16_t key : {kKeyLogo, kKeySlider, kKeyEconomyText, kKeyEconomyValue, kKeyMilitaryText, kKeyMilitaryValue,
                         kKeyRelationsText, kKeyRelationsValue})
        ShowControl(at(key), 0);
    if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(at(kKeyRaceName))))
        box->HideAll();
    rows_[r] = Row{};
}

// Updates the standings and reads the levels under one lock, so the rows can't mix levels from
// before and after a rewrite. A row without a race gets Unknown, although its labels are hidden.
void ForeignRelationsScreen::WriteClasses() {
    classGalaxy* galaxy = QueryGalaxy();
    ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
    if (!galaxy)
        return;
    // The standings are the galaxy's, which the month's workers rewrite.
    GalaxyLock hold(*galaxy);
    galaxy->UpdateMilitaryStandings(6);
    galaxy->UpdateEconomicStandings(6);
    for (int r = 0; r < kRows; ++r) {
        classCivilization* race = hub ? hub->QueryRaceCivAt(r) : nullptr;
        const char* unknown = QueryUIString(kBook, "Unknown");
        SafeStrNCpy(rows_[r].military, race ? ClassText(race->QueryMilitaryLevel()) : unknown, kTextSize);
        SafeStrNCpy(rows_[r].economy, race ? ClassText(race->QueryEconomicLevel()) : unknown, kTextSize);
    }
}

// The pointer goes back to MWin first and only then down to this class, so the second cast can
// apply any offset between base and derived object.
uint32_t ForeignRelationsScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignRelationsScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// The fields see the message first, and a nonzero result from them ends the handling. They are
// given addresses, so the switch works on the message as they leave it.
uint32_t ForeignRelationsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (HaveControls()) {
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    switch (MessageCode(message)) {
    case kEventLeftDown: {
        const uint16_t key = QueryFieldKey(message);
        ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
        if (key < kKeyClickArea || key >= kKeyClickArea + kRows || !hub)
            return 0;
        // Key 443 gives position 2. A position without a race returns 0 and leaves the selection
        // alone.
        const int p = key - kKeyClickArea;
        if (!hub->QueryRaceCivAt(p))
            return 0;
        // The position is set before the rows are rebuilt, because UpdateRaceRows compares each
        // row with it to choose the selected background.
        hub->SetCurrentPosition(p);
        hub->ShowCurrentRace();
        UpdateRaceRows();
        return 1;
    }
    // A click on a logo counts as handled, with nothing more done.
    case ModelMWin::kClicked:
        return 1;
    case kEventFieldChanged:
        UpdateRaceRows();
        return 1;
    default:
        return 0;
    }
}
