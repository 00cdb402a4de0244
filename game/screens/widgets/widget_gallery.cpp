/*
 * Builds a demonstration page that shows the game's widgets side by side with fixed sample data.
 * BuildGameWidgetPage registers the sprite libraries, requests the page's book, creates each
 * widget with its data, and adds the frames last. It returns PageMessages, which turns list events
 * into lines of text for the gallery's report function; ComboPostPaint does the same for the combo
 * box. Both callbacks reach the current page through g_page, which the builder fills anew, so one
 * page at a time is served.
 */
#include "game/screens/widgets/widget_gallery.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/library.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_text_label.h"
#include "game/screens/widgets/combo_box.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/gauge.h"
#include "game/screens/widgets/line_graph.h"
#include "game/screens/widgets/pie_chart.h"
#include "game/screens/widgets/treaty_diagram.h"
#include "game/screens/widgets/troop_icons.h"
#include "game/screens/widgets/wrap_text_win.h"

namespace {

constexpr const char* kPageBook = "GameWidgets";

// What the callbacks need of the page built last. The pointers are not owned here, and nothing in
// this code clears them when the page's windows go away.
struct Page {
    void (*report)(const char*) = nullptr;
    EFListBox* list = nullptr;
    ComboBox* combo = nullptr;
    classGauge* gauge = nullptr;
};
Page g_page;

// A plain window that holds a widget sized from its parent, and deletes it with itself.
class Area : public MWin {
public:
    // The size is set here, before a child can exist, because widgets such as classTroopIcons and
    // classTreatyDiagram copy their parent's size in their constructors.
    Area(MWin* parent, int16_t x, int16_t y, int16_t w, int16_t h) : MWin(parent) {
        SetPosition(x, y);
        SetSize(w, h);
    }
    ~Area() override { DeleteAllChildren(); }
};

enum Id : uint16_t { kList = 200, kCombo = 400 };

// Adds a line of text with a fixed height of 20 pixels; the caller chooses the position, the width
// and the font's name.
void Label(MWin* parent, SpriteManager* sprites, MemManager* pool, int16_t x, int16_t y, int16_t w, const char* font,
           const char* text) {
    auto* label = new MWinTextLabel(parent, pool, sprites, 599, 0);
    label->SetPosition(x, y);
    label->SetSize(w, 20);
    label->SetDrawStyle(0);
    label->SetFontByName(font);
    label->SetText(text);
}

// Answers 1 for the list events it reports and 0 for other messages. The first test relies on the
// row events having consecutive codes from chosen to right-clicked; a code that is neither chosen
// nor double-clicked is worded as "asked about".
uint32_t PageMessages(void*, uint32_t message, MWinValue p1, uint32_t) {
    const uint16_t code = MessageCode(message);
    char text[700];
    if (code >= kEventListRowChosen && code <= kEventListRowRightClicked && g_page.list) {
        const classListBoxEntry* row = g_page.list->QueryNotifiedEntry();
        const char* what = code == kEventListRowChosen          ? "chose"
                           : code == kEventListRowDoubleClicked ? "opened"
                                                                : "asked about";
        // The key is widened to unsigned long to match %lu, and a notification without an entry is
        // reported with "?" as its name.
        std::snprintf(text, sizeof text, "Game list: %s %s (key %lu)", what, row ? row->QueryText() : "?",
                      static_cast<unsigned long>(p1));
        g_page.report(text);
        return 1;
    }
    if (code == kEventListRangeSelected) {
        // The number of rows is counted afresh over the whole list, since the event's own
        // parameters are not used.
        int n = 0;
        for (uint16_t i = 0; i < g_page.list->QueryEntryCount(); ++i)
            n += g_page.list->QueryEntry(i)->IsSelected();
        std::snprintf(text, sizeof text, "Game list: %d rows selected", n);
        g_page.report(text);
        return 1;
    }
    return 0;
}

// The combo box reports what it shows once its list closes on a choice.
void ComboPostPaint(MWin* window) {
    // Keeps the text reported last from one paint to the next. The callback runs after each paint
    // of the box, so without this comparison one choice would be reported again and again.
    // Choosing the same item twice therefore reports once.
    static char shown[ComboBox::kTextSize] = {};
    auto* combo = static_cast<ComboBox*>(window);
    if (combo->QueryOpen() == 0 && combo->QueryText()[0] && std::strcmp(shown, combo->QueryText()) != 0) {
        std::snprintf(shown, sizeof shown, "%s", combo->QueryText());
        char text[600];
        std::snprintf(text, sizeof text, "Combo box: %s", shown);
        g_page.report(text);
    }
}

} // namespace

MWinMessageCallback BuildGameWidgetPage(MWin* page, const GalleryPage& lent) {
    // Drops the pointers to an earlier page's widgets before new ones are made.
    g_page = Page{};
    g_page.report = lent.report;
    SpriteManager* sprites = lent.sprites;
    // The libraries are registered before the first request for a book; the troop icons request
    // theirs from within SetTroops further down.
    lent.library->RegisterBlocks("Gfx\\Layouts.zkl", SpriteManager::kBlockType);
    lent.library->RegisterBlocks("Gfx\\Troops.zkl", SpriteManager::kBlockType);
    uint16_t book = 0xFFFF;
    // A missing book is reported but does not stop the build: the widgets are still made, with
    // 0xFFFF for each layout slot.
    if (sprites->RequestBook(kPageBook, &book, 0) != ERRORSTATUS_OK)
        lent.report("the game widgets' layouts of Gfx\\Layouts.zkl are missing");
    uint8_t* tags = nullptr;
    uint32_t size = 0;
    sprites->LoadBookTags(kPageBook, &tags, &size);
    // Looks up a layout slot by its tag's name. 0xFFFF stands for no slot, both when the book is
    // missing and when the tag is not found, whatever the failed lookup left in the variable.
    auto sizing = [&](const char* tag) {
        uint16_t slot = 0xFFFF;
        if (book == 0xFFFF || sprites->FindTag(book, tag, &slot, 0) != ERRORSTATUS_OK)
            slot = 0xFFFF;
        return slot;
    };
    Label(page, sprites, lent.pool, 40, 40, 600, "GaraBW14B", "Orvane game widgets");

    // The game list: multi-select, Shift extends the selection.
    const uint16_t listSizing[2] = {sizing("List_SizePos"), 0xFFFF};
    g_page.list =
        new EFListBox(page, QueryMainCanvas(), lent.pool, sprites, lent.fonts, book, listSizing, kList, "GameList");
    g_page.list->SetEntryFonts("VerdanaLtBlue12", "VerdanaOrange12B", "WHITE", "OV_GOLD");
    const char* planets[] = {"Orvane Prime", "Kessa Belt",   "Tal Vireo",   "Myrr",  "Ossian Gate", "Velar IV",
                             "Duskwater",    "Hollow Reach", "Cinder Moon", "Aurel", "Sable Drift", "Last Light"};
    // The keys run on from the list into the combo box: the twelve planets get 1 to 12 and the
    // eight races 13 to 20, so no key occurs twice on the page.
    uint32_t key = 0;
    for (const char* name : planets)
        g_page.list->AddEntry(name, ++key, 0);
    g_page.list->SetMultiSelect(1);
    // The scroll bar is updated once, after the last entry has been added.
    g_page.list->UpdateScrollBar();
    g_page.list->SelectFirst();

    // The combo box of races.
    const uint16_t comboSizing[2] = {sizing("Combo_SizePos"), 0xFFFF};
    g_page.combo = new ComboBox(page, QueryMainCanvas(), lent.pool, sprites, lent.fonts, book, comboSizing, kCombo, "");
    for (const char* race : {"Terran", "Kessari", "Vireans", "Myrrids", "Ossians", "Velari", "Dusk Kin", "Aurelites"})
        g_page.combo->AddItem(race, "TroopAtt03", "Full", ++key);
    g_page.combo->SetPostPaintCallback(ComboPostPaint);

    // A progress gauge that animates towards its value, and a finished one.
    _FontDef font{};
    lent.fonts->FindFont("Arial10B", &font);
    // Static, so that the address handed to both gauges stays valid after this function returns.
    static _FontDef gaugeFont;
    gaugeFont = font;
    g_page.gauge = new classGauge(page, QueryMainCanvas(), sprites, &gaugeFont);
    g_page.gauge->SetRGBColours(1);
    g_page.gauge->SetPosition(700, 146);
    g_page.gauge->SetSize(260, 22);
    g_page.gauge->SetColours(0x1A120A, 0x1995DF);
    g_page.gauge->SetRunningText("Terraforming...");
    g_page.gauge->SetFinishedText("Terraformed");
    g_page.gauge->SetValue(100);
    auto* vertical = new classGauge(page, QueryMainCanvas(), sprites, &gaugeFont);
    vertical->SetRGBColours(1);
    vertical->SetPosition(700, 182);
    vertical->SetSize(260, 22);
    vertical->SetColours(0x1A120A, 0x02DE02);
    // The maximum is set before the value, and skipping the animation shows 64 of 100 at once. The
    // percentage in the text is a literal, so it has to be changed together with the value.
    vertical->SetMaximum(100);
    vertical->SetRunningText("Research 64%");
    vertical->SetValue(64);
    vertical->SkipAnimation();

    // A line graph of three histories and a pie of spending.
    MWin* graphArea = new Area(page, 48, 372, 284, 150);
    auto* graph = new classLineGraph(graphArea, QueryMainCanvas(), sprites);
    graph->SetPosition(0, 0);
    graph->SetSize(284, 150);
    // The numbers of series and points are set before the loops below fill them in.
    graph->SetSeriesCount(3);
    graph->SetPointCount(40);
    const uint32_t colours[3] = {0x19C6CE, 0xA58A33, 0x3030E0};
    for (int s = 0; s < 3; ++s) {
        graph->SetSeriesColour(s, colours[s]);
        // Each series is a rising line with a wave on it: it starts at 1000, 1300 or 1600 and
        // climbs 50, 100 or 150 per point. Series 2 at point 4 is 1600 + 600 + 250 * sin(0.8), cut
        // to 2379. The wave takes away at most 250, so the value stays positive for the unsigned
        // cast.
        for (int p = 0; p < 40; ++p)
            graph->SetValue(
                s, p, static_cast<uint32_t>(1000 + 300 * s + 200 * p * (s + 1) / 4 + 250 * std::sin(p / (3.0 + s))));
    }
    // Serves the graph's labels and later the wrapped text. A local is enough for the latter, as
    // classWrapTextWin keeps its own copy.
    _FontDef caption{};
    lent.fonts->FindFont("Arial10", &caption);
    graph->SetLabelFont(caption);
    graph->SetCaption("Population, industry, fleets");
    MWin* pieArea = new Area(page, 388, 372, 244, 150);
    auto* pie = new classPieChart(pieArea, QueryMainCanvas(), sprites);
    pie->SetRadius(66);
    pie->SetAspect(1.4);
    // The values add up to 100, so each one is also its slice's percentage. The three colours go
    // to the slice, its side and its edge, in that order.
    const struct {
        int32_t value;
        uint32_t fill, light, dark;
    } slices[] = {{40, 0x1995DF, 0x60C8FF, 0x0A4A70},
                  {25, 0xA58A33, 0xE0C070, 0x504010},
                  {20, 0x02DE02, 0x80FF80, 0x006000},
                  {15, 0x3030E0, 0x8080FF, 0x101060}};
    pie->SetSliceCount(4);
    for (int i = 0; i < 4; ++i) {
        pie->SetSliceValue(i, slices[i].value);
        pie->SetSliceColour(i, slices[i].fill);
        pie->SetSliceSideColour(i, slices[i].light);
        pie->SetSliceEdgeColour(i, slices[i].dark);
    }

    // An invasion: the attacker's troops from the left, the defender's from the right.
    MWin* attackRow = new Area(page, 700, 380, 260, 24);
    auto* attackers = new classTroopIcons(attackRow, sprites, classTroopIcons::kAttacker);
    // Picture 3 selects "TroopAtt03". 3300 troops make three full icons and a partial one of two
    // quarters, frame 2.
    attackers->SetTroops({0, 3}, 3300);
    MWin* defendRow = new Area(page, 700, 440, 260, 24);
    auto* defenders = new classTroopIcons(defendRow, sprites, classTroopIcons::kDefender);
    // 1750 troops are seven quarters: one full icon at the right end and a partial one of three
    // quarters, frame 1, to its left.
    defenders->SetTroops({0, 3}, 1750);
    Label(page, sprites, lent.pool, 700, 408, 260, "VerdanaLtBlue11", "Attackers: 3,300 troops");
    Label(page, sprites, lent.pool, 700, 468, 260, "VerdanaLtBlue11", "Defenders: 1,750 troops");

    // Treaties between four empires placed on a square.
    MWin* treatyArea = new Area(page, 48, 592, 284, 110);
    auto* treaties = new classTreatyDiagram(treatyArea, QueryMainCanvas(), sprites);
    const int16_t corners[4][2] = {{30, 15}, {250, 15}, {250, 95}, {30, 95}};
    // An empire's lines to the others start at the same corner. The upper two corners spread their
    // kinds downwards (4) and the lower two upwards (3), so the shifted points stay inside the
    // area.
    for (int i = 0; i < 4; ++i) {
        // Needed for empires 1 to 3, as a new diagram shows only empire 0.
        treaties->SetEmpireShown(i, 1);
        for (int j = 0; j < 4; ++j)
            if (i != j)
                treaties->SetLinePoints(i, j, 0, corners[i][0], corners[i][1], i < 2 ? 4 : 3);
    }
    // Each row is empire, other empire, kind. Storing one direction is enough for a line; the
    // first two rows give two lines between empires 0 and 1, at y 15 and y 17.
    const int signedTreaties[][3] = {{0, 1, 0}, {0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {0, 2, 1}, {3, 0, 0}, {1, 3, 3}};
    for (const auto& t : signedTreaties)
        treaties->SetTreaty(t[0], t[1], t[2], 1);

    // Word-wrapped text.
    auto* wrap = new classWrapTextWin(page, lent.pool, sprites, 700, 0);
    wrap->SetRGBColours(1);
    wrap->SetPosition(392, 592);
    wrap->SetSize(236, 110);
    wrap->SetDrawStyle(0);
    wrap->SetForeColour(0xF0E8D8);
    wrap->SetLineSpacing(14);
    // The font has to be set for the text to appear: without an active one the painter draws only
    // the window's default part.
    wrap->SetFont(&caption);
    wrap->SetText("The council of the United Planets meets again. Each empire may speak once before the vote,\n"
                  "and the motion passes with two thirds of the seats.");
    // The frames and their titles come with the page's book. A window draws its newest children
    // first, so the frames, made last, lie under the widgets they hold.
    for (const char* frame : {"ListFrame", "ComboFrame", "GaugeFrame", "GraphFrame", "PieFrame", "TroopFrame",
                              "TreatyFrame", "TextFrame"}) {
        auto* back = new MWin(page);
        back->SetSpriteManager(sprites);
        char tag[40];
        std::snprintf(tag, sizeof tag, "%s_BG", frame);
        // SizeToSprite answers 0 when it could size the window. Otherwise the frame gets no
        // background sprite, and the widgets above it are unaffected.
        if (back->SizeToSprite(book, sizing(tag), sprites, 1) == 0) {
            back->SetDrawStyle(MWin::kStyleSpriteCentred);
            back->SetBackgroundSprite(book, sizing(tag));
        }
    }
    // Asks for the redraw once, after the last window has been added.
    page->InvalidateAll(0);
    return PageMessages;
}

// Hands over the builder only; no widget is made until the gallery calls it.
void RegisterGameWidgetGallery() {
    RegisterGalleryPage(BuildGameWidgetPage);
}
