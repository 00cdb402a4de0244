/*
 * Builds a test window from a field table and keeps what it needs in one global Sample. Starting
 * it loads fonts and layouts through the sample's own library, creates the controls and puts
 * RootCallback in front of the root window's callback. Key presses then go from the root to the
 * focused control, while ScreenCallback offers its messages to the field set first and reports the
 * ones it recognises afterwards. Stopping takes the callback off and deletes the windows before
 * the Sample they depend on is freed.
 */
#include "game/shell/sample_screen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_text_label.h"
#include "game/shell/field_row.h"

namespace {

constexpr const char* kFontMask = "Fonts\\*.fnt";
constexpr const char* kLayouts = "Gfx\\Layouts.zkl";

// The controls have the keys 1 to 8; the list entries in the table use 101 to 103 to stay clear of
// them.
enum Key : uint16_t { kPanel = 1, kAccept, kCancel, kSound, kName, kItems, kVolume, kStatus };

// What the screen edits.
struct SampleData {
    // The table reaches these fields by their offset from the group's block pointer, so a field's
    // type and its row's type have to change together.
    uint32_t sound = 1;
    char name[24] = "Orvane";
    int32_t volume = 40;
};

MWinFieldDef Row(int32_t type, const char* graphic, uint16_t key, const char* text, uint32_t flags, uintptr_t data,
                 uint32_t mask, uint32_t max) {
    return FieldRow(type, graphic, key, text, flags, data, mask, max);
}

const MWinFieldDef kTable[] = {
    Row(kFieldButton, "Accept", kAccept, "Accept", 0, 0, 0, 0),
    Row(kFieldButton, "Cancel", kCancel, "Cancel", 0, 0, 0, 0),
    Row(kFieldToggle32, "Sound", kSound, "", 0, offsetof(SampleData, sound), 1, 1),
    Row(kFieldString, "Name", kName, "", 0, offsetof(SampleData, name), 0, sizeof(SampleData::name)),
    Row(kFieldList, "Items", kItems, "", 0, 1, 0, 0),
    Row(kFieldListEntry, "", 101, "Scout", 0, 0, 0, 0),
    Row(kFieldListEntry, "", 102, "Frigate", 0, 0, 0, 0),
    Row(kFieldListEntry, "", 103, "Cruiser", 0, 0, 0, 0),
    Row(kFieldSlider, "Volume", kVolume, "", 0, offsetof(SampleData, volume), 0, 100),
    Row(kFieldLabel, "Status", kStatus, "Ready", kFieldStaticText, 0, 0, 0),
    // The panel the controls sit on comes last: each row lies under the rows before it.
    Row(kFieldGroup, "Panel", kPanel, "", 0, 0, 0, 0),
    Row(kFieldEnd, "", 0, "", 0, 0, 0, 0),
};

// The order of the members matters: sprites points at library and fields at sprites, and
// destruction runs from the last member to the first, so each outlives its user.
struct Sample {
    Library library;
    SpriteManager sprites{&library, nullptr};
    FTDataManager fonts;
    MWinEditFields fields{&sprites};
    MWinFieldGroup group;
    SampleData data;
    MWin* root = nullptr;
    MWin* screen = nullptr;
    MWinMessageCallback rootCallback = nullptr;
};

// Null while no sample is shown; the callbacks test it because the root can still get messages
// then.
std::unique_ptr<Sample> g_sample;
bool g_requested = false;

void Report(const char* text) {
    DebugMessageF("Sample: %s", text);
    if (!g_sample)
        return;
    if (auto* status = static_cast<MWinTextLabel*>(g_sample->fields.QueryFieldWindow(kStatus, &g_sample->group)))
        status->SetText(text);
}

uint32_t ScreenCallback(void*, uint32_t message, MWinValue p1, uint32_t p2) {
    if (!g_sample)
        return 0;
    Sample& s = *g_sample;
    // The field set gets pointers and may change the message and its values, so the code and key
    // are taken out only after it has declined the message.
    if (s.fields.ProcessMessage(&s.group, &message, &p1, &p2))
        return 1;
    const uint16_t code = MessageCode(message), key = static_cast<uint16_t>(message & 0xFFFF);
    char line[96];
    if (code == kEventActivated && key == kAccept)
        std::snprintf(line, sizeof line, "accepted %s", s.data.name);
    else if (code == kEventActivated && key == kCancel)
        std::snprintf(line, sizeof line, "cancelled");
    else if (code == kEventFieldChanged && key == kSound)
        std::snprintf(line, sizeof line, "sound %s", s.data.sound ? "on" : "off");
    else if (code == kEventFieldChanged && key == kName)
        std::snprintf(line, sizeof line, "name %s", s.data.name);
    else if (code == kEventFieldChanged && key == kVolume)
        std::snprintf(line, sizeof line, "volume %d", s.data.volume);
    else if (code == kEventRowCurrent && key == kItems)
        std::snprintf(line, sizeof line, "row %lu", static_cast<unsigned long>(p1));
    else
        return 0;
    Report(line);
    return 1;
}

uint32_t RootCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    // The focused window gets a key press first. If it returns 0, the press goes on to the root's
    // earlier callback with the same arguments.
    if (g_sample && MessageCode(message) == kEventKeyPress)
        if (MWin* focus = MWinQueryFocusWindow())
            if (focus->SendMessage(message, p1, p2))
                return 1;
    MWinMessageCallback previous = g_sample ? g_sample->rootCallback : nullptr;
    return previous ? previous(window, message, p1, p2) : 0;
}

} // namespace

void RequestSampleScreen(bool requested) {
    g_requested = requested;
}

// The request flag is not cleared, so a later call builds the sample afresh.
void StartSampleScreenIfRequested(MWin* root) {
    if (g_requested)
        StartSampleScreen(root);
}

void StartSampleScreen(MWin* root) {
    // Must come before the hook is set again: otherwise RootCallback would be saved as its own
    // predecessor and call itself without end. It also means that a null root closes a running
    // sample.
    StopSampleScreen();
    if (!root)
        return;
    g_sample = std::make_unique<Sample>();
    Sample& s = *g_sample;
    s.root = root;
    // The fonts are loaded through this library, so the sprite manager is attached and both file
    // sets are registered before the load below.
    s.fonts.SetSpriteManager(&s.sprites);
    s.library.RegisterBlocks(kFontMask, SpriteManager::kBlockType);
    s.library.RegisterBlocks(kLayouts, SpriteManager::kBlockType);
    FTDataManagerLoadFonts(&s.fonts, kFontMask);
    s.sprites.AssociateCanvas(QueryMainCanvas());
    MWin* screen = new MWin(root);
    s.screen = screen;
    screen->SetName("Sample");
    screen->SetSize(root->QueryWidth(), root->QueryHeight());
    screen->SetDrawStyle(0);
    screen->SetMessageCallback(ScreenCallback);
    screen->SetZOrder(1); // over the start screens: painted last, hit first
    FrontWindows::Enrol(screen, 1); // stays in front of the start screens shown after it
    // The controls are created with the sample's data manager as the global one; the game's own is
    // put back after the update, so other windows keep their fonts.
    FTDataManager* gameFonts = MWinQueryDataManager();
    MWinSetDataManager(&s.fonts);
    _FontDef font;
    if (s.fonts.FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        s.fields.SetFonts(&font, &font);
    s.fields.SetDataManager(&s.fonts);
    // The controls work directly on this block. It stays at one address because the Sample lives
    // on the heap until the stop.
    s.group.block = &s.data;
    s.group.parent = screen;
    s.group.table = kTable;
    int16_t y = 0, next = 1;
    // A failure is only logged; the screen stays up and the hook is still installed.
    if (s.fields.Create(&s.group, 0, &y, 0, 0, &next, "SampleLayout", 0) != 0)
        DebugMessage("Sample: the layout book SampleLayout of Gfx\\Layouts.zkl is missing");
    s.fields.Update(&s.group);
    MWinSetDataManager(gameFonts);
    s.rootCallback = root->QueryMessageCallback();
    root->SetMessageCallback(RootCallback);
    DebugMessage("Sample: shown");
}

void StopSampleScreen() {
    if (!g_sample)
        return;
    Sample& s = *g_sample;
    // Focus goes first, since it may rest on a control that is about to be deleted.
    MWinReleaseFocus();
    // Restores the old callback only if ours is still the installed one, so a callback set later
    // by other code is not overwritten.
    if (s.root && s.root->QueryMessageCallback() == RootCallback)
        s.root->SetMessageCallback(s.rootCallback);
    // The windows go while their fonts and sprite books are still loaded; the Sample itself goes
    // last.
    if (s.screen) {
        s.screen->DeleteAllChildren();
        delete s.screen;
    }
    FTDataManagerUnloadFonts(&s.fonts);
    s.sprites.ReleaseAllBooks();
    g_sample.reset();
}
