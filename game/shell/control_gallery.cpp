/*
 * Builds a full-screen demonstration of the window system's controls over a given root window,
 * with an optional second page filled by a registered builder. StartControlGallery loads fonts,
 * colours and sprites into one heap-held Gallery, publishes it in g_gallery, and only then calls
 * Build, because the helper functions read that global. Messages from the controls reach
 * GalleryCallback or PageCallback, which turn them into a line of text for Report, shown on the
 * status lines and in the debug log. The root's message callback is replaced while the gallery is
 * up, so that typed keys reach the focused control. StopControlGallery undoes this: it restores
 * the callback, deletes the windows, then frees the resources they draw with.
 */
#include "game/shell/control_gallery.h"

#include <cstdio>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_gauge.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "engine/windows/text_overlay.h"

namespace {

// Used twice at start: to register the font blocks with the library, and again to load those fonts
// into the gallery's font manager.
constexpr const char* kFontMask = "Fonts\\*.fnt";
constexpr const char* kControlsLibrary = "Gfx\\Controls.zkl";

// Slots of the control book, in the order the data build packs them.
enum Sprite : uint16_t {
    // Slot 0; the rest count up from here to kPanel at 16. A sprite inserted in the middle shifts
    // the later slots, so this list and the book have to change together.
    kButtonUp,
    kButtonDown,
    kButtonHot,
    kArrowUp,
    kArrowUpDown,
    kArrowDown,
    kArrowDownDown,
    kArrowLeft,
    kArrowLeftDown,
    kArrowRight,
    kArrowRightDown,
    kThumb,
    kThumbWide,
    kGaugeFill,
    kLevelFill,
    kFocus,
    kPanel
};

// Control IDs, carried in the low 16 bits of each message. The first four must stay 1 to 4 in this
// order, because GalleryCallback uses them as indexes into its table of button names.
enum Id : uint16_t {
    kLaunch = 1,
    kBevelled,
    kToggle,
    kSpriteButton,
    kEntry,
    kNumber,
    kSlider,
    kLevel,
    kHorizontalBar,
    kGauge,
    kColourGauge,
    kColourBox,
    kList,
    kListBar,
    kText,
    kTextBar,
    kStatus,
    kValue,
    kLabels,
    kNextPage,
    kPreviousPage
};

// 0xBBGGRR values of the named colours of the game.
constexpr struct {
    const char* name;
    // Blue is the high byte: OV_GOLD, 0x19C6CE, is blue 0x19, green 0xC6, red 0xCE. Swapping the
    // ends would give a blue tint instead of gold.
    uint32_t bgr;
} kColours[] = {
    {"WHITE", 0xFFFFFF},     {"BLACK", 0x000000},      {"OV_GOLD", 0x19C6CE},        {"OV_ORANGE", 0x1995DF},
    {"OV_CYAN", 0xA58A33},   {"OV_BLUE", 0xEC775C},    {"OV_GREEN", 0x02DE02},       {"LIGHT_BLUE", 0xBF9104},
    {"LIST_TEXT", 0xFE8933}, {"DARK_GREEN", 0x00A11D}, {"LT_BLUE_SELECT", 0x433705}, {"YELLOW", 0x00FFFF},
    {"GRAY", 0x808080},      {"RED", 0x0000FF}};

// The same byte order as the table above, for calls that take a number instead of a name. Gold,
// orange, cyan and the selection colour repeat values of that table, so a change to one of them
// belongs in both places.
constexpr uint32_t kGold = 0x19C6CE, kOrange = 0x1995DF, kCyan = 0xA58A33, kLight = 0x966E46, kShadow = 0x080402,
                   kFace = 0x321E14, kSelect = 0x433705, kRed = 0x3030E0;

// Sample text for the formatted window, one case a line: wrapping, font changes, links, a doubled
// bracket and an unclosed tag. Most breaks are real newlines, but the one before "An escape" is a
// backslash followed by the letter n, left for the text window to interpret.
constexpr const char* kMarkup =
    "<FONT GaraBW14B>Formatted text<DEFAULTFONT>\n"
    "Lines wrap at the last blank that fits, so this sentence runs on over several lines of the window.\n"
    "Fonts change inside a line: <BOLD>bold<DEFAULTFONT>, <SIZE 11>smaller<DEFAULTFONT>, "
    "<FONT VerdanaOrange12>orange<DEFAULTFONT> and <FONT ArialYellow14>larger yellow<DEFAULTFONT>.\n"
    "Links: <SELECT Orvane Prime><FONT ArialGreenB12>Orvane Prime<DEFAULTFONT></SELECT> and "
    "<SELECT Kessa Belt><FONT ArialGreenB12>Kessa Belt<DEFAULTFONT></SELECT>.\n"
    "A literal << and a broken <FONT tag stay plain text.\\nAn escape breaks the line.\n"
    "Scroll with the bar or the wheel to read the rest.\n"
    "One more line.\nAnd the last line of the text.";

// Everything the gallery owns. The sprite manager is given the library's address, so the library
// is declared first and thus destroyed last. The window pointers are plain pointers: destroying
// this struct does not delete the windows, and StopControlGallery has to do so beforehand.
struct Gallery {
    Library library;
    SpriteManager sprites{&library, nullptr};
    FTDataManager fonts;
    MemManager pool{"Gallery"};
    // 0xFFFF stands for no book, both before loading and after a failed load.
    uint16_t book = 0xFFFF;
    MWin* root = nullptr;
    MWin* screen = nullptr;
    MWin* page = nullptr; // the registered page, hidden until asked for
    // The builder's own callback for its page; null until the builder has returned.
    MWinMessageCallback pageMessages = nullptr;
    MWinTextLabel* pageStatus = nullptr;
    // What the root used before the gallery hooked it: called for messages the gallery does not
    // consume, and put back at the end.
    MWinMessageCallback rootCallback = nullptr;
    MWinTextLabel* status = nullptr;
    MWinTextLabel* value = nullptr;
    MWinButton* toggle = nullptr;
    MWinSlider* level = nullptr;
    MWinGauge* gauge = nullptr;
    MWinTextEntry* entry = nullptr;
    MWinListBox* list = nullptr;
    TextOverlay overlay;
    // -1 when there is no click sound to play.
    int32_t clickSound = -1;
};

// Non-null from just before Build until the end of StopControlGallery. The callbacks test it
// first, as they are plain functions with no other way to reach the gallery's state.
std::unique_ptr<Gallery> g_gallery;
bool g_requested = false;
// Null means a gallery of one page, without the button that leads to the second.
GalleryPageBuilder g_pageBuilder = nullptr;

// Writes to both pages' status lines, so the latest report is already there when the pages are
// switched. Each label is tested because a gallery without a second page has no pageStatus. The
// builder of the second page gets this function too.
void Report(const char* text) {
    DebugMessageF("Gallery: %s", text);
    if (g_gallery && g_gallery->status)
        g_gallery->status->SetText(text);
    if (g_gallery && g_gallery->pageStatus)
        g_gallery->pageStatus->SetText(text);
}

// Needs a live gallery. With no second page it does nothing, so the first page can never be hidden
// without another to replace it.
void ShowPage(bool second) {
    Gallery& g = *g_gallery;
    if (!g.page)
        return;
    // Keys follow the focus window whichever page it belongs to, so without this typing would
    // still go to a control on the page being hidden.
    MWinReleaseFocus();
    if (second) {
        g.screen->Hide(0);
        g.page->Show();
        g.page->InvalidateAll(0);
        Report("Page 2: the game's widgets");
    } else {
        g.page->Hide(0);
        g.screen->Show();
        g.screen->InvalidateAll(0);
        Report("Page 1: the window system's controls");
    }
}

// Reads the pool and sprites from g_gallery, which must be set before the first call. Labels share
// the ID kLabels unless given another, so a label that has to change later is reached through a
// kept pointer, not by its ID.
MWinTextLabel* Label(MWin* parent, int16_t x, int16_t y, int16_t w, int16_t h, const char* font, const char* text,
                     uint32_t flags = 0, uint16_t id = kLabels) {
    auto* label = new MWinTextLabel(parent, &g_gallery->pool, &g_gallery->sprites, id, flags);
    label->SetPosition(x, y);
    label->SetSize(w, h);
    label->SetDrawStyle(0);
    label->SetFontByName(font);
    label->SetText(text);
    return label;
}

// The button takes its size from the raised sprite, so callers give only a position. It is left to
// its parent: nothing keeps it for deletion, and it goes with the parent's children in
// StopControlGallery.
MWinButton* Button(MWin* parent, int16_t x, int16_t y, uint16_t id, const char* text) {
    auto* button = new MWinButton(parent, &g_gallery->sprites, id);
    button->SetPosition(x, y);
    button->SizeToSprite(g_gallery->book, kButtonUp, nullptr, 0);
    button->SetBGSprites(g_gallery->book, kButtonUp, kButtonDown);
    button->SetTextColours(kGold, kOrange, kShadow);
    button->SetHoverHighlight(1);
    button->SetFontByName("Arial12B");
    button->SetText(text);
    button->SetClickSound(g_gallery->clickSound, 0xFFFF, 0xFFFF);
    button->SetFocusable(1);
    return button;
}

MWinScrollBar* ScrollBar(MWin* parent, int16_t x, int16_t y, int16_t w, int16_t h, uint16_t id) {
    auto* bar = new MWinScrollBar(parent, &g_gallery->sprites, id);
    bar->SetPosition(x, y);
    bar->SetSize(w, h);
    // The shape decides the direction: 280 by 16 gives left and right arrows with the wide thumb,
    // 16 by 160 gives up and down arrows. A square bar counts as vertical.
    const bool horizontal = h < w;
    if (horizontal)
        bar->SetSprites(g_gallery->book, kArrowLeft, kArrowLeftDown, kArrowRight, kArrowRightDown, kThumbWide);
    else
        bar->SetSprites(g_gallery->book, kArrowUp, kArrowUpDown, kArrowDown, kArrowDownDown, kThumb);
    bar->QuerySlider()->SetColours(kLight, kShadow, 0x1A120A);
    bar->QuerySlider()->SetFrameColour(0x503C28);
    bar->SetMovesItself(1);
    return bar;
}

// Puts one value on three controls at once. The level bar and the gauge both run to 100, as the
// slider does, so the number passes over without scaling. Build must have made all three before
// the first call.
void ShowValue(int32_t level) {
    char text[40];
    std::snprintf(text, sizeof text, "Level %d", static_cast<int>(level));
    g_gallery->value->SetText(text);
    g_gallery->level->SetPosition(level);
    g_gallery->gauge->SetValue(level);
}

// Handles what the first page's controls send. Returns 1 for each event kind it knows, even when
// there was nothing to report, and 0 for the rest.
uint32_t GalleryCallback(void*, uint32_t message, MWinValue p1, uint32_t p2) {
    if (!g_gallery)
        return 0;
    Gallery& g = *g_gallery;
    const uint16_t code = MessageCode(message), id = static_cast<uint16_t>(message & 0xFFFF);
    char text[160];
    switch (code) {
    case kEventActivated:
        if (id == kNextPage || id == kPreviousPage) {
            ShowPage(id == kNextPage);
        } else if (id == kToggle) {
            // The button does not keep its own state here: the down flag is read, inverted and
            // set. The report reads the flag again, so it tells the state after the change: a
            // button that was down gets 0 and reports "Toggle off".
            g.toggle->SetDown((g.toggle->QueryFlags() & MWinButton::kDown) ? 0 : 1);
            Report((g.toggle->QueryFlags() & MWinButton::kDown) ? "Toggle on" : "Toggle off");
        } else if (id == kColourBox) {
            Report("Colour box clicked");
        } else {
            // Indexed by control ID, with an empty entry for the unused 0. "Toggle" is handled
            // above but keeps its place so that kSpriteButton, 4, still finds "Sprite". Higher IDs
            // print a question mark.
            const char* names[] = {"", "Launch", "Bevelled", "Toggle", "Sprite"};
            std::snprintf(text, sizeof text, "Button %s pressed", id < 5 ? names[id] : "?");
            Report(text);
        }
        return 1;
    case kEventPositionChanged:
        if (id == kSlider) {
            // Dragging the slider to 70 sets the label to "Level 70", moves the level bar and the
            // gauge to 70, and reports "Slider at 70".
            const int32_t position = static_cast<MWinSlider*>(g.screen->FindChild(kSlider))->QueryPosition();
            ShowValue(position);
            std::snprintf(text, sizeof text, "Slider at %d", static_cast<int>(position));
            Report(text);
        } else {
            // Any other sender is taken to be a scroll bar and cast as one. A new control of
            // another type that sends this event needs its own branch above. The horizontal bar
            // has ID 9, so at 5 it reports "Scroll bar 9 at 5".
            std::snprintf(text, sizeof text, "Scroll bar %u at %d", id,
                          static_cast<int>(static_cast<MWinScrollBar*>(g.screen->FindChild(id))->QueryPosition()));
            Report(text);
        }
        return 1;
    case kEventEntryChanged:
        std::snprintf(text, sizeof text, "Entry: %s",
                      static_cast<MWinTextEntry*>(g.screen->FindChild(id))->QueryText());
        Report(text);
        return 1;
    case kEventEntryEnter:
        Report("Entry confirmed");
        return 1;
    case kEventRowCurrent:
    case kEventRowChosen:
        // Moving to a row and choosing it share this code and differ only in the verb. Without a
        // notified row nothing is reported, but the event still counts as handled.
        if (const MWinListItem* item = g.list->QueryNotifiedItem()) {
            std::snprintf(text, sizeof text, "List: %s %s", code == kEventRowChosen ? "chose" : "moved to",
                          const_cast<MWinListItem*>(item)->FirstText());
            Report(text);
        }
        return 1;
    case kEventLinkChosen:
        // p1 points at the link's name and p2 is its length. The precision stops the read after p2
        // characters, so the name needs no terminator of its own.
        std::snprintf(text, sizeof text, "Link: %.*s", static_cast<int>(p2), reinterpret_cast<const char*>(p1));
        Report(text);
        return 1;
    default:
        return 0;
    }
}

// The way back to page 1 is taken here before the builder's callback sees it, so widgets of the
// second page must not use the ID kPreviousPage for something else. While the builder is still
// running pageMessages is null, and messages count as not handled.
uint32_t PageCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    if (!g_gallery)
        return 0;
    if (MessageCode(message) == kEventActivated && (message & 0xFFFF) == kPreviousPage) {
        ShowPage(false);
        return 1;
    }
    return g_gallery->pageMessages ? g_gallery->pageMessages(window, message, p1, p2) : 0;
}

// Typed keys (0x8022) go to the control with the focus; the rest to the root's own callback.
uint32_t GalleryRootCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    if (g_gallery && code == kEventKeyPress) {
        // A key the focused control refuses, by returning 0, falls through to the root's former
        // callback, so the keys of the screens below still work.
        if (MWin* focus = MWinQueryFocusWindow())
            if (focus->SendMessage(message, p1, p2))
                return 1;
    }
    MWinMessageCallback previous = g_gallery ? g_gallery->rootCallback : nullptr;
    return previous ? previous(window, message, p1, p2) : 0;
}

// Runs after the page has been painted, so the overlay's text lies on top of the controls. Without
// a canvas there is nothing to draw on.
void DrawOverlay(MWin* window) {
    if (g_gallery && window->QueryCanvas())
        g_gallery->overlay.Draw(window->QueryCanvas());
}

// Creates both pages. g must be the gallery already held in g_gallery, with its fonts, colours and
// sprite book loaded, because the helpers take these from the global and controls look up fonts by
// name as they are made.
void Build(Gallery& g) {
    MWin* screen = new MWin(g.root);
    g.screen = screen;
    screen->SetName("Gallery");
    screen->SetSpriteManager(&g.sprites);
    screen->SetPosition(0, 0);
    screen->SetSize(g.root->QueryWidth(), g.root->QueryHeight());
    screen->SetFillSprite(g.book, kPanel);
    screen->SetMessageCallback(GalleryCallback);
    screen->SetPostPaintCallback(DrawOverlay);
    screen->SetZOrder(1); // over the start screens: painted last, hit first
    FrontWindows::Enrol(screen, 1); // stays in front of the start screens shown after it

    Label(screen, 40, 40, 600, 30, "GaraBW14B", "Orvane controls");
    // Push buttons.
    Label(screen, 40, 90, 300, 20, "VerdanaOrange12B", "Push buttons");
    MWinButton* launch = Button(screen, 40, 116, kLaunch, "Launch");
    auto* bevelled = new MWinButton(screen, &g.sprites, kBevelled);
    bevelled->SetPosition(172, 116);
    bevelled->SetSize(112, 26);
    bevelled->SetBevelColours(kLight, kShadow, kFace);
    bevelled->SetTextColours(kGold, kOrange, kShadow);
    bevelled->SetHighlightColour(kCyan, 1);
    bevelled->SetHoverHighlight(1);
    bevelled->SetFontByName("Arial12B");
    bevelled->SetText("Bevelled");
    bevelled->SetClickSound(g.clickSound, 0xFFFF, 0xFFFF);
    g.toggle = Button(screen, 40, 152, kToggle, "Toggle");
    auto* sprite = new MWinButton(screen, &g.sprites, kSpriteButton);
    sprite->SetPosition(172, 152);
    sprite->SizeToSprite(g.book, kButtonUp, nullptr, 0);
    sprite->SetFGSprites(g.book, kButtonUp, kButtonDown, kButtonHot, kButtonDown);
    sprite->SetClickSound(g.clickSound, 0xFFFF, 0xFFFF);
    launch->SetNextFocusID(kBevelled, 1);
    bevelled->SetNextFocusID(kLaunch, 0);

    // Labels.
    Label(screen, 40, 200, 300, 20, "VerdanaOrange12B", "Text labels");
    Label(screen, 40, 224, 300, 20, "VerdanaLtBlue12", "A label, left-aligned");
    MWinTextLabel* framed =
        Label(screen, 40, 248, 300, 22, "VerdanaLtBlue12", "Centred in a frame", MWinTextLabel::kCentred);
    framed->SetFrameColour(kCyan, 1);
    Label(screen, 40, 274, 300, 20, "VerdanaYellow12", "Right-aligned", MWinTextLabel::kRightAligned);

    // Entries.
    Label(screen, 40, 310, 300, 20, "VerdanaOrange12B", "Text entry");
    g.entry = new MWinTextEntry(screen, &g.pool, &g.sprites, kEntry);
    g.entry->SetPosition(40, 336);
    g.entry->SetSize(300, 24);
    g.entry->SetBackColour(0x140C06);
    g.entry->SetCaretColour(kOrange);
    g.entry->SetFrameColour(kCyan, 1);
    g.entry->SetMargins(6, 4);
    g.entry->SetFontByName("Arial12B");
    g.entry->SetMaxLength(24);
    g.entry->SetText("Commander Vela");
    // "Commander Vela" has 14 characters, so the caret starts behind the last one. The limit of 24
    // leaves room for ten more.
    g.entry->SetCaretPos(14);
    g.entry->SetFocusable(1);
    auto* number = new MWinTextEntry(screen, &g.pool, &g.sprites, kNumber);
    number->SetPosition(40, 368);
    number->SetSize(120, 24);
    number->SetBackColour(0x140C06);
    number->SetCaretColour(kOrange);
    number->SetMargins(6, 4);
    number->SetFontByName("ArialYellowB12");
    number->SetNumericOnly(1);
    number->SetMaxLength(6);
    number->SetText("1035");
    Label(screen, 168, 370, 172, 20, "VerdanaLtBlue11", "digits only");

    // Sliders, scroll bars, gauges.
    Label(screen, 380, 90, 280, 20, "VerdanaOrange12B", "Sliders and scroll bars");
    auto* slider = new MWinSlider(screen, &g.sprites, kSlider);
    slider->SetPosition(380, 116);
    slider->SetSize(280, 20);
    slider->SetThumbSprite(g.book, kThumbWide);
    slider->SetBands(60, kCyan, 85, kGold, MWinSlider::kNoThreshold, kRed, MWinSlider::kNoThreshold, 0);
    slider->SetFrameColour(0x503C28);
    slider->SetRange(100);
    // With one argument SetPosition sets the slider's value; the call with two, above, places the
    // window. The range of 100 is set first so that 40 lies within it.
    slider->SetPosition(40);
    slider->SetSteps(10, 1);
    slider->SetMovesItself(1);
    slider->SetFocusable(1);
    g.value = Label(screen, 380, 140, 280, 20, "VerdanaLtBlue12", "", 0, kValue);
    // A display only: it ignores the mouse and hides its thumb, and ShowValue moves it along with
    // the slider.
    g.level = new MWinSlider(screen, &g.sprites, kLevel);
    g.level->SetPosition(380, 166);
    g.level->SetSize(200, 12);
    g.level->SetDrawStyle(0);
    g.level->SetFillSprite(g.book, kLevelFill);
    g.level->SetBuiltFromTable(1);
    g.level->SetZeroThumb(1);
    g.level->SetThumbVisible(0);
    g.level->SetIgnoreMouse(1);
    g.level->SetRange(100);
    auto* horizontal = ScrollBar(screen, 380, 192, 280, 16, kHorizontalBar);
    horizontal->SetRange(20);
    horizontal->SetSteps(5, 1);

    Label(screen, 380, 226, 280, 20, "VerdanaOrange12B", "Gauges and a colour box");
    g.gauge = new MWinGauge(screen, &g.sprites, 0, kGauge);
    g.gauge->SetPosition(380, 252);
    g.gauge->SetSize(200, 12);
    g.gauge->SetBackColour(0x1A120A);
    g.gauge->SetFillSprite(g.book, kGaugeFill);
    g.gauge->SetMaximum(100);
    auto* colourGauge = new MWinGauge(screen, &g.sprites, 0, kColourGauge);
    colourGauge->SetPosition(380, 272);
    colourGauge->SetSize(200, 12);
    colourGauge->SetBackColour(0x1A120A);
    colourGauge->SetFillColour(kOrange);
    colourGauge->SetMaximum(100);
    colourGauge->SetValue(30);
    auto* box = new MWinColourBox(screen, kColourBox);
    box->SetPosition(600, 252);
    box->SetSize(60, 32);
    box->SetBackColour(kLight);
    box->SetForeColour(kGold);
    // Adds one flag to those the box already has; setting kOutside alone would drop the others.
    box->SetFlags(box->QueryFlags() | MWinColourBox::kOutside);

    // The list box and its scroll bar.
    Label(screen, 700, 90, 280, 20, "VerdanaOrange12B", "List box");
    g.list = new MWinListBox(screen, &g.pool, &g.sprites, kList);
    g.list->SetPosition(700, 116);
    g.list->SetLineHeight(20);
    g.list->SetSize(262, 160);
    g.list->SetColours(0x140C06, 0x2A2014, kSelect, kCyan);
    g.list->SetFontByName("VerdanaLtBlue12");
    g.list->SetHLFont("VerdanaOrange12B");
    g.list->SetColumnCount(2);
    g.list->SetColumnWidth(0, 170);
    g.list->SetClickChooses(1);
    g.list->SetCursorSprite(g.book, kFocus);
    g.list->SetCursorAlignment(8);
    g.list->SetFocusable(1);
    // Twelve rows of 20 pixels need 240, while the list is 160 high and shows eight, so its scroll
    // bar has something to do.
    const char* planets[][2] = {{"Orvane Prime", "12"}, {"Kessa Belt", "3"},   {"Tal Vireo", "8"},
                                {"Myrr", "1"},          {"Ossian Gate", "6"},  {"Velar IV", "15"},
                                {"Duskwater", "4"},     {"Hollow Reach", "9"}, {"Cinder Moon", "2"},
                                {"Aurel", "11"},        {"Sable Drift", "5"},  {"Last Light", "7"}};
    uint32_t key = 0;
    for (const auto& planet : planets) {
        char data[64];
        // The two columns lie in one buffer as strings, each with its terminator. "Orvane Prime"
        // is 12 characters with its terminator at 12, so "12" starts at offset 13. Writing the
        // second at offset 12 would join the columns into one.
        const int length = std::snprintf(data, sizeof data, "%s", planet[0]);
        std::snprintf(data + length + 1, sizeof data - length - 1, "%s", planet[1]);
        // The key is raised before use, so keys run from 1 to 12 and SelectByKey(1) below picks
        // Orvane Prime.
        g.list->AddItem(data, ++key, MWinListBox::kAtTail, 0);
    }
    MWinScrollBar* listBar = ScrollBar(screen, 964, 116, 16, 160, kListBar);
    listBar->SetNotifyWindow(screen);
    g.list->AttachScrollBar(listBar);
    g.list->SelectByKey(1, 0);

    // Formatted text with a scroll bar.
    Label(screen, 700, 290, 280, 20, "VerdanaOrange12B", "Formatted text");
    auto* text = new FTDisplayWindow(screen, &g.sprites, kText);
    text->SetPosition(700, 316);
    text->SetSize(262, 200);
    text->SetDataManager(&g.fonts);
    text->SetDefaultColour("WHITE");
    text->QueryFTText()->SetSelectColour("OV_GREEN");
    text->SetDefaultFont("VerdanaLtBlue12");
    text->SetTextMargins(4, 2);
    MWinScrollBar* textBar = ScrollBar(screen, 964, 316, 16, 200, kTextBar);
    text->AttachScrollBar(textBar);
    text->SetText(kMarkup, -1);

    // The status line and the overlay.
    g.status =
        Label(screen, 40, 720, 940, 24, "ArialYellow14", "Click, drag, type: each control reports here.", 0, kStatus);
    g.overlay.SetDataManager(&g.fonts);
    g.overlay.QueryFTText()->SetDefaultColour("WHITE");
    g.overlay.QueryFTText()->SetDefaultFont("Arial10");
    g.overlay.SetText("Text overlay: drawn onto the screen after the windows");
    // Brings the label, level bar and gauge to the slider's starting value, "Level 40", without
    // waiting for the first drag.
    ShowValue(slider->QueryPosition());
    screen->InvalidateAll(0);

    // The first page is complete here. Without a builder g.page stays null, which ShowPage checks.
    if (!g_pageBuilder)
        return;
    Button(screen, 852, 40, kNextPage, "Game widgets");
    MWin* page = new MWin(g.root);
    g.page = page;
    page->SetName("Gallery page 2");
    page->SetSpriteManager(&g.sprites);
    page->SetPosition(0, 0);
    page->SetSize(g.root->QueryWidth(), g.root->QueryHeight());
    page->SetFillSprite(g.book, kPanel);
    page->SetMessageCallback(PageCallback);
    page->SetZOrder(1);
    FrontWindows::Enrol(page, 1);
    Button(page, 852, 40, kPreviousPage, "Controls");
    g.pageStatus =
        Label(page, 40, 720, 940, 24, "ArialYellow14", "Click, type, choose: each widget reports here.", 0, kStatus);
    // The page borrows the gallery's own objects, which live until StopControlGallery. The struct
    // itself is a local that ends with Build, so a builder must copy the pointers it wants to
    // keep, not the struct's address.
    const GalleryPage lent{&g.library, &g.sprites, &g.fonts, &g.pool, Report};
    g.pageMessages = g_pageBuilder(page, lent);
    // Hidden only once it is filled, so the gallery opens on the first page.
    page->Hide(0);
}

} // namespace

// Read only while the gallery is being built: registering a builder does not add a page to one
// already up.
void RegisterGalleryPage(GalleryPageBuilder build) {
    g_pageBuilder = build;
}

void RequestControlGallery(bool requested) {
    g_requested = requested;
}

// The request is not cleared here, so a later call with the flag still set builds the gallery
// anew.
void StartControlGalleryIfRequested(MWin* root, SoundSystem* sound) {
    if (!g_requested)
        return;
    // Without a sound system, or without the named sound, row is -1. The test on the next line
    // then passes -1 as the handle and never touches a null sound pointer.
    const int32_t row = sound ? sound->FindSound("click5") : -1;
    StartControlGallery(root, row >= 0 ? sound->QueryEntry(static_cast<uint32_t>(row)).handle : -1);
}

// Closes a running gallery first, so there is never more than one. A null root therefore just
// closes it.
void StartControlGallery(MWin* root, int32_t clickSound) {
    StopControlGallery();
    if (!root)
        return;
    auto gallery = std::make_unique<Gallery>();
    Gallery& g = *gallery;
    g.root = root;
    g.clickSound = clickSound;
    g.fonts.SetSpriteManager(&g.sprites);
    // Both masks are registered before the fonts and the control book are asked for, since the
    // sprite manager finds its blocks through this library.
    g.library.RegisterBlocks(kFontMask, SpriteManager::kBlockType);
    g.library.RegisterBlocks(kControlsLibrary, SpriteManager::kBlockType);
    FTDataManagerLoadFonts(&g.fonts, kFontMask);
    for (const auto& colour : kColours)
        g.fonts.AddColor(colour.bgr, colour.name, 1);
    // Missing sprites do not stop the gallery: the failure is logged, the book goes back to
    // 0xFFFF, and the controls are built all the same.
    if (g.sprites.RequestBook("Controls", &g.book, 0) != ERRORSTATUS_OK) {
        DebugMessage("Gallery: the control sprites of Gfx\\Controls.zkl are missing");
        g.book = 0xFFFF;
    }
    g.sprites.AssociateCanvas(QueryMainCanvas());
    // Has to come before Build, whose helpers read g_gallery. The move hands over only the
    // pointer, so the reference g stays valid.
    g_gallery = std::move(gallery);
    // The gallery names its fonts in its own font manager while it builds; the game's comes back.
    FTDataManager* gameFonts = MWinQueryDataManager();
    MWinSetDataManager(&g.fonts);
    // The gallery's own control colours, for its windows only: the game's are put back.
    const MWinControlColours colours = MWinQueryControlDefaults();
    // The default flags are queried apart from the colours but go back in the same call, as its
    // last argument. Both must be read before the gallery sets its own.
    const uint32_t flags = MWinQueryDefaultFlags();
    MWinSetControlDefaults(kGold, kShadow, kFace, kLight, kOrange, 0);
    MWinSetRGBDefault(1);
    Build(g);
    MWinSetRGBDefault(0);
    MWinSetControlDefaults(colours.text, colours.shadow, colours.face, colours.light, colours.hot, flags);
    MWinSetDataManager(gameFonts);
    // Saved before the hook goes in: GalleryRootCallback passes unhandled messages to it, and
    // saving afterwards would make that callback call itself.
    g.rootCallback = root->QueryMessageCallback();
    root->SetMessageCallback(GalleryRootCallback);
    DebugMessage("Gallery: shown");
}

// Takes the gallery down in reverse: hook, windows, fonts and sprites, then the struct. Does
// nothing when no gallery is up, so it can be called repeatedly.
void StopControlGallery() {
    if (!g_gallery)
        return;
    Gallery& g = *g_gallery;
    // The focus may be on a control that is about to be deleted.
    MWinReleaseFocus();
    // The old callback goes back only if the gallery's is still the one installed; a callback set
    // on the root since then is left in place.
    if (g.root && g.root->QueryMessageCallback() == GalleryRootCallback)
        g.root->SetMessageCallback(g.rootCallback);
    // The windows go before the fonts, sprites and pool, because their controls hold pointers to
    // these.
    if (g.screen) {
        g.screen->DeleteAllChildren();
        delete g.screen;
    }
    if (g.page) {
        g.page->DeleteAllChildren();
        delete g.page;
    }
    FTDataManagerUnloadFonts(&g.fonts);
    g.sprites.ReleaseAllBooks();
    g_gallery.reset();
}

// True for either page: switching pages hides a window but keeps the gallery.
bool ControlGalleryShown() {
    return g_gallery != nullptr;
}
