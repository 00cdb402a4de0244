/*
 * Shows one technology with its badge, clip and description, beside entries for the technologies
 * it requires and those that require it; clicking an entry reopens the same window on that
 * technology. Open is the way in: it stores the id, Refresh fills the text buffers from the
 * galaxy, UpdateFields passes them to the controls, and Show reveals the window. The controls come
 * from a field table built once, whose key ranges tie together an entry's click area, light, icon
 * and text. The shell creates and removes the single instance through the functions installed
 * here.
 */
#include "game/screens/empire/tech_tree_screen.h"

#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/model2d_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/tech_type.h"
#include "game/screens/events/research_win.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using T = TechTreeScreen;
// Set at the end of the constructor and cleared by the destructor, so the functions below can test
// it to learn whether the screen exists.
TechTreeScreen* g_screen = nullptr;

constexpr int32_t kModelType = static_cast<int32_t>(0x574C444D); // "MDLW"
constexpr uint32_t kText = kFieldTransparent | kFieldAddress;
constexpr uint32_t kTitleRow = kFieldAddress | kFieldAlignCentre;
constexpr const char* kDefaultClip = "Gfx\\tech_000.bik";

// Builds the rows in code because the entry fields repeat for two sides and kEntries places. Side
// 0 is the prerequisites and side 1 the uncovered technologies; index 0 takes the graphic numbered
// 01, while its key is the range's first key plus 0.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> table;
    char graphic[32];
    // Adds a parent row and at once the row that ends its nesting, so the group has no children of
    // its own.
    auto group = [&](const char* name, uint16_t key, uint32_t flags, const char* text = "") {
        table.push_back(FieldRow(kFieldGroup, name, key, text, flags | kFieldParent));
        table.push_back(FieldRow(kFieldEndNested, "", 0));
    };
    // These transparent groups are the click areas: HandleMessage turns their keys back into entry
    // indexes. The same graphics are used again further down for the lights.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < T::kEntries; ++i) {
            std::snprintf(graphic, sizeof graphic, side == 0 ? "PreReqBG%02d" : "UncoveredBG%02d", i + 1);
            group(graphic, static_cast<uint16_t>((side == 0 ? T::kFirstPrereqArea : T::kFirstUncoveredArea) + i),
                  kFieldTransparent);
        }
    table.push_back(FieldRow(kFieldButton, "DoneBtn", T::kKeyDone));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < T::kEntries; ++i) {
            std::snprintf(graphic, sizeof graphic, side == 0 ? "PreReqText%02d" : "UncoveredText%02d", i + 1);
            table.push_back(
                FieldRow(kFieldFormattedText, graphic,
                         static_cast<uint16_t>((side == 0 ? T::kFirstPrereqText : T::kFirstUncoveredText) + i), "",
                         kText, 0, 0, T::kDescriptionSize));
        }
    table.push_back(FieldRow(kFieldFormattedText, "ParagraphBox", T::kKeyDescription, "", kFieldAddress, 0, 0,
                             T::kDescriptionSize));
    // The fixed titles take their texts once; only the technology's name is bound.
    table.push_back(FieldRow(kFieldLabel, "ScreenTitle", T::kKeyTitle, "", kFieldStaticText | kFieldAlignCentre, 0, 0,
                             T::kNameSize));
    table.push_back(FieldRow(kFieldLabel, "PreReqTitle", T::kKeyPrereqTitle, "", kFieldStaticText | kFieldAlignCentre,
                             0, 0, T::kNameSize));
    table.push_back(FieldRow(kFieldLabel, "UncoveredTitle", T::kKeyUncoveredTitle, "",
                             kFieldStaticText | kFieldAlignCentre, 0, 0, T::kNameSize));
    table.push_back(FieldRow(kFieldLabel, "CurTechTitle", T::kKeyTechName, "", kTitleRow, 0, 0, T::kNameSize));
    table.push_back(FieldRow(kBinkWindowFieldType, "CurTechBink", T::kKeyClip));
    table.push_back(FieldRow(kModelType, "CurTechImage", T::kKeyIcon));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < T::kEntries; ++i) {
            std::snprintf(graphic, sizeof graphic, side == 0 ? "PreReqImage%02d" : "UncoveredImage%02d", i + 1);
            table.push_back(
                FieldRow(kModelType, graphic,
                         static_cast<uint16_t>((side == 0 ? T::kFirstPrereqIcon : T::kFirstUncoveredIcon) + i)));
        }
    // A second set of groups on the click areas' graphics, this time not transparent and with keys
    // of their own, so that ShowEntry can show or hide the light while the area stays clickable.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < T::kEntries; ++i) {
            std::snprintf(graphic, sizeof graphic, side == 0 ? "PreReqBG%02d" : "UncoveredBG%02d", i + 1);
            group(graphic, static_cast<uint16_t>((side == 0 ? T::kFirstPrereqLight : T::kFirstUncoveredLight) + i), 0);
        }
    group("Background", T::kKeyBackground, 0, "Frame");
    // The group receives just a pointer to the rows and no count, so this end row has to stay
    // last.
    table.push_back(FieldRow(kFieldEnd, "", 0));
    return table;
}

// Built on the first call and kept for the rest of the run. The screen holds a raw pointer to the
// rows, so the vector must not be changed after that.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// The title's font by the technology's field; other fields keep the font it has.
const char* TitleFont(int32_t category) {
    static constexpr const char* kFonts[] = {"Verdana04Race12B", "VerdanaOrange12B", "Verdana05Race12B",
                                             "Verdana03Race12B", "Verdana02Race12B", "Verdana01Race12B"};
    // Categories count from 1 and the array from 0: category 1 gives Verdana04Race12B and 6 gives
    // Verdana01Race12B, while 0 or 7 gives null and the caller leaves the font alone.
    return category >= 1 && category <= 6 ? kFonts[category - 1] : nullptr;
}

void CreateScreen() {
    if (g_screen)
        return;
    // The result of new is not kept here because the constructor stores itself in g_screen.
    new TechTreeScreen(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                       &QueryFontManager());
}

// Deleting null does nothing and the destructor clears g_screen, so a repeated call is harmless
// and CreateScreen can build the screen anew.
void DestroyScreen() {
    delete g_screen;
}

void OpenFromResearch(int32_t tech) {
    if (g_screen)
        g_screen->Open(tech, T::kHomeX, T::kHomeY);
}

} // namespace

TechTreeScreen* QueryTechTreeScreen() {
    return g_screen;
}

// Makes no window itself; it hands over the functions that create, remove and open the screen.
void InstallTechTreeScreen() {
    AddOtherScreenMaker(CreateScreen);
    AddScreenRemover(DestroyScreen);
    SetTechTreeOpener(OpenFromResearch);
}

// Field types are registered first, then the controls are created from the table, then texts,
// fonts and buffers are attached. If creation fails, haveControls_ stays false, QueryControl
// returns null, and the steps that look up a control skip themselves.
TechTreeScreen::TechTreeScreen(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites, FTDataManager* fonts)
    : MWin(parent), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetCanvas(canvas);
    SetPosition(kHomeX, kHomeY);
    SetSize(kWidth, kHeight);
    SetName("TechTreeScreen");
    // Its own id: the controls centre their pictures on it, not on the screen.
    SetID(kWindowId);
    SetRGBColours(1);
    SetAlwaysRedraw(1);
    SetFocusOnShow(1);
    SetFlags(QueryFlags() | kOpaqueToParent);
    SetMessageCallback(Callback);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // Clip and model rows appear in the table, so their types must be known before Create reads
    // it.
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    RegisterModelMWinType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = Table().data();
    int16_t y = 0, next = kFirstControlId;
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("TechTreeScreen - Unable to find sprite sizing graphic");
    const struct {
        uint16_t key;
        const char* text;
    } titles[] = {{kKeyTitle, "ScreenTitle"}, {kKeyPrereqTitle, "PreReqTitle"}, {kKeyUncoveredTitle, "UncoveredTitle"}};
    for (const auto& t : titles)
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(t.key))) {
            label->SetText(QueryUIString(kBook, t.text));
            label->SetFontByName("VerdanaOrange12B");
        }
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyTechName)))
        label->SetFontByName("VerdanaLtBlue12B");
    // Binds the member buffers to their fields: Refresh just rewrites the characters, and
    // UpdateFields makes the controls take them up. A change to a buffer without that second step
    // is not passed on.
    fields_.BindField(kKeyTechName, title_, &group_);
    fields_.BindField(kKeyDescription, description_, &group_);
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(kKeyDescription))) {
        text->SetDefaultColour("OV_CYAN");
        text->SetDefaultFont("VerdanaLtBlue11");
    }
    for (int i = 0; i < kEntries; ++i) {
        // Placeholder names, which stand until the first Refresh resets the entries.
        SafeStrNCpy(prereqs_[i].name, "prereq");
        SafeStrNCpy(uncovered_[i].name, "uncov");
        fields_.BindField(static_cast<uint16_t>(kFirstPrereqText + i), prereqs_[i].name, &group_);
        fields_.BindField(static_cast<uint16_t>(kFirstUncoveredText + i), uncovered_[i].name, &group_);
        for (uint16_t key : {uint16_t(kFirstPrereqText + i), uint16_t(kFirstUncoveredText + i)})
            if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
                text->SetDefaultColour("OV_CYAN");
                text->SetDefaultFont("Verdana01Race12B");
                text->QueryFTText()->SetFlags(FTText::kCentredVertically);
            }
    }
    if (auto* done = dynamic_cast<MWinButton*>(QueryControl(kKeyDone))) {
        done->SetText("DONE");
        done->SetFontByName("ArialLtBlue14");
        done->SetTextOffsets(0, 3);
    }
    if (MWin* background = QueryControl(kKeyBackground))
        if (background->SetBitmap("gfx/TechTreeScreenBG.pcx") != ERRORSTATUS_OK)
            DebugMessage("TechTreeScreen - no background picture, the layout's panel shows");
    // Lights and icons start hidden; ShowEntry and ShowIcon reveal those that have something to
    // show.
    for (int i = 0; i < kEntries; ++i)
        for (uint16_t key : {uint16_t(kFirstPrereqLight + i), uint16_t(kFirstUncoveredLight + i),
                             uint16_t(kFirstPrereqIcon + i), uint16_t(kFirstUncoveredIcon + i)})
            if (MWin* control = QueryControl(key))
                control->Hide(0);
    g_screen = this;
    MWin::Hide(0);
}

TechTreeScreen::~TechTreeScreen() {
    if (g_screen == this)
        g_screen = nullptr;
    // Removes the controls while fields_ and the bound text buffers still exist, since members are
    // destroyed after this body ends.
    DeleteAllChildren();
}

// The single way to reach a control. It gives null when the layout could not be created, so
// callers test the result.
MWin* TechTreeScreen::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// Also serves to move from one technology to another while the window is up. An x of 1024 or more,
// or a y of 768 or more, leaves the window where it is. Refresh must come before UpdateFields,
// which passes on what Refresh wrote.
void TechTreeScreen::Open(int32_t tech, int16_t x, int16_t y) {
    if (y < 768 && x < 1024)
        SetPosition(x, y);
    shownTech_ = tech;
    classGalaxy* galaxy = QueryGalaxy();
    const classTechType* shown = galaxy ? galaxy->QueryTech(tech) : nullptr;
    DebugMessageF("Technology tree: %s (%ld).", shown ? shown->QueryName() : "no technology", static_cast<long>(tech));
    Refresh();
    UpdateFields();
    Show();
}

// The window is hidden and not destroyed, so the next Open reuses the same controls.
void TechTreeScreen::Close() {
    Hide(1);
}

void TechTreeScreen::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
    InvalidateAll(0);
}

void TechTreeScreen::ShowIcon(uint16_t key, int32_t category, bool large) {
    auto* icon = dynamic_cast<ModelMWin*>(QueryControl(key));
    if (!icon)
        return;
    // The field's badge: the large picture for the shown technology, the small one for entries.
    const std::string book = FormatText(large ? "ResearchL%02ld" : "ResearchS%02ld", {long(category)});
    // For category 3 the large badge is Large in ResearchL03, and the small one is
    // ResearchIconSmall03 in ResearchS03.
    const std::string tag = large ? std::string("Large") : FormatText("ResearchIconSmall%02ld", {long(category)});
    // On failure the icon is hidden, so that it does not go on showing the badge of the technology
    // displayed before.
    if (icon->SetSpriteByName(book.c_str(), tag.c_str()) != 0) {
        icon->Hide(0);
        return;
    }
    // The window draws the sprite's hot spot at its centre: it moves so that the picture itself
    // is centred on the place the layout gives it.
    auto home = iconHome_.try_emplace(key, icon->QueryX(), icon->QueryY()).first->second;
    // home is the position found on the first call for this key, because try_emplace leaves an
    // existing entry untouched. Starting from the icon's current position instead would add a new
    // shift at each refresh.
    uint16_t width = 0, height = 0;
    int16_t hotX = 0, hotY = 0;
    Model2DManager* models = ModelMWinQueryModelManager();
    // With home x 100 and a width of 40, a hot spot at 0 moves the window to 80, while one at 20,
    // already the middle, leaves it at 100. If the sprite's measures can't be had, the icon is
    // shown where it stands.
    if (SpriteManager* sprites = models ? models->QuerySpriteManager() : nullptr;
        sprites && sprites->QuerySpriteInfo(icon->QuerySpriteBook(), icon->QuerySprite(), &width, &height, &hotX,
                                            &hotY) == ERRORSTATUS_OK)
        icon->SetPosition(static_cast<int16_t>(home.first + hotX - width / 2),
                          static_cast<int16_t>(home.second + hotY - height / 2));
    icon->Show();
}

void TechTreeScreen::PlayClip(int32_t tech) {
    auto* clip = dynamic_cast<BinkWindow*>(QueryControl(kKeyClip));
    if (!clip)
        return;
    // The clip of the previous technology is closed before another is opened in the same window.
    clip->Close();
    // A result other than 0 means the technology's own clip did not open, and the default clip is
    // tried in its place.
    if (clip->Open(art::Name(art::kTechMovie, tech).c_str(), 30, 1, 0) != 0)
        clip->Open(kDefaultClip, 30, 1, 0);
}

// Collects what the window shows for shownTech_: badge, clip, name and description first, then
// both entry lists in one pass over the technologies. It writes the buffers but does not update
// the bound fields, which is left to UpdateFields.
void TechTreeScreen::Refresh() {
    // Cleared before the lookup, so entries of the previous technology do not survive when the id
    // is unknown.
    for (int i = 0; i < kEntries; ++i)
        prereqs_[i] = uncovered_[i] = Entry{};
    prereqCount_ = uncoveredCount_ = 0;
    description_[0] = '\0';
    classGalaxy* galaxy = QueryGalaxy();
    const classTechType* shown = galaxy ? galaxy->QueryTech(shownTech_) : nullptr;
    if (!shown)
        return;
    // The entries read the player's research, which the month's workers change.
    GalaxyLock hold(*galaxy);
    ShowIcon(kKeyIcon, shown->category, true);
    PlayClip(shown->QueryID());
    SafeStrNCpy(title_, shown->QueryName());
    SafeStrNCpy(description_, shown->QueryDescription());
    if (const char* font = TitleFont(shown->category))
        if (MWin* label = QueryControl(kKeyTechName))
            label->SetFontByName(font);
    // Every technology of the rules, in id order: one it requires is a prerequisite (first, while
    // there is room), one that requires it is uncovered by it.
    for (int32_t slot = 0; slot <= galaxy->QueryHighestTechID(); ++slot) {
        // Ids may have gaps, which give null and are skipped, as is the shown technology itself.
        // The loop includes the highest id.
        const classTechType* tech = galaxy->QueryTech(slot);
        if (!tech || slot == shownTech_)
            continue;
        Entry* entry = nullptr;
        // The count is both the number filled and the next free index: the first match goes to
        // prereqs_[0] and makes it 1. A prerequisite that finds its list full still falls through
        // to the second test, and a technology that gets no place is left out.
        if (shown->HasRequirement(tech->QueryID()) && prereqCount_ < kEntries)
            entry = &prereqs_[prereqCount_++];
        else if (tech->HasRequirement(shown->QueryID()) && uncoveredCount_ < kEntries)
            entry = &uncovered_[uncoveredCount_++];
        if (entry) {
            // The id kept here is what OpenEntry later passes to Open.
            entry->tech = slot;
            SafeStrNCpy(entry->name, tech->QueryName());
        }
    }
    // Runs over the unused places too, so that lights and icons left from a technology with more
    // entries are hidden. The galaxy lock is still held, which covers the research read in
    // ShowEntry.
    for (int k = 0; k < kEntries; ++k) {
        ShowEntry(prereqs_[k], uint16_t(kFirstPrereqLight + k), uint16_t(kFirstPrereqIcon + k),
                  uint16_t(kFirstPrereqText + k));
        ShowEntry(uncovered_[k], uint16_t(kFirstUncoveredLight + k), uint16_t(kFirstUncoveredIcon + k),
                  uint16_t(kFirstUncoveredText + k));
    }
}

// Puts one entry into one of three states: no technology hides light and icon, a known one gets
// its light and the known font, and an unknown one has the icon without the light. The name itself
// reaches the text control through its binding.
void TechTreeScreen::ShowEntry(const Entry& entry, uint16_t lightKey, uint16_t iconKey, uint16_t textKey) {
    classGalaxy* galaxy = QueryGalaxy();
    const classTechType* tech = galaxy ? galaxy->QueryTech(entry.tech) : nullptr;
    MWin* light = QueryControl(lightKey);
    if (!tech) {
        if (light)
            light->Hide(0);
        if (MWin* icon = QueryControl(iconKey))
            icon->Hide(0);
        return;
    }
    // Civilization 0 is the player; if it can't be found, the technology counts as unknown.
    const classCivilization* player = galaxy->FindCivilization(0);
    const bool known = player && player->HasTech(tech->QueryID());
    if (light)
        known ? light->Show() : light->Hide(0);
    ShowIcon(iconKey, tech->category, false);
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(textKey))) {
        text->SetDefaultColour("OV_CYAN");
        text->SetDefaultFont(known ? "Verdana02Race11" : "VerdanaLtBlue11");
    }
}

// Ignores places without a technology, marked by -1. The id goes to Open by value, which matters
// because Refresh then clears the very array that entries points into.
void TechTreeScreen::OpenEntry(const Entry* entries, int index) {
    if (index >= 0 && index < kEntries && entries[index].tech != -1)
        Open(entries[index].tech, kHomeX, kHomeY);
}

void TechTreeScreen::PlayClick(const char* sound) {
    // Without a sound system the click is silently left out.
    if (SoundSystem* system = ShellState().sound)
        system->PlaySound(sound, 0);
}

uint32_t TechTreeScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer goes back to MWin before the step down to this class, because a void pointer has
    // to be cast to the type it was made from.
    return static_cast<TechTreeScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// Returns nonzero when the message was used. The fields get it first, and through the addresses
// they may rewrite it, so code and low must be worked out after that call.
uint32_t TechTreeScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (haveControls_)
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    const uint16_t code = MessageCode(message);
    const uint16_t low = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventLeftClick: {
        // The low half carries a control id, which the field set translates to the table's key.
        // Subtracting the range's first key then gives the entry: kFirstPrereqArea + 2 opens
        // prereqs_[2].
        const uint16_t key = haveControls_ ? fields_.QueryFieldKey(low, &group_) : 0;
        if (key >= kFirstPrereqArea && key < kFirstPrereqArea + kEntries) {
            OpenEntry(prereqs_, key - kFirstPrereqArea);
            return 1;
        }
        if (key >= kFirstUncoveredArea && key < kFirstUncoveredArea + kEntries) {
            OpenEntry(uncovered_, key - kFirstUncoveredArea);
            return 1;
        }
        return 0;
    }
    case kEventActivated:
        // Here the low half is compared with the key directly, without the lookup that a left
        // click needs.
        if (low == kKeyDone) {
            PlayClick("click5");
            Close();
            return 1;
        }
        return 0;
    case kEventRowChosen:
        PlayClick("click2");
        UpdateFields();
        return 1;
    case kEventKeyPress:
    case kEventKeyDown:
        // Every key stops here while the tree is up; Escape closes it.
        if (static_cast<uint16_t>(value) == kKeyEscape)
            Close();
        return 1;
    default:
        return 0;
    }
}
