/*
 * Draws the player's history as line graphs over a span of months that ends at the present and
 * shrinks as the slider rises. Option buttons and slider messages arrive in HandleMessage and lead
 * through ToggleSeries or SetSlider to Recompute, which takes the span from ComputeSpan, samples
 * History for each shown slot and refreshes the dates and the maximum. The slots' types and shown
 * flags, the slider and the last span are the state these methods share. Reset sets the starting
 * state, and Show recomputes before the page appears.
 */
#include "game/screens/council/domestic_graphs_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/event_codes.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/widgets/line_graph.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using G = DomesticGraphsScreen;
// The screen built last, or null; the constructor sets it and the destructor clears it.
DomesticGraphsScreen* g_graphs = nullptr;

constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
constexpr int kSliderStep = 5;
// In months: the narrowest span the slider can reach.
constexpr int32_t kShortestSpan = 5;
// The slots' colours as the graph's colour words, 0x00BBGGRR (red in the low byte): military red,
// population yellow, influence blue.
constexpr uint32_t kSlotRgb[G::kSlots] = {0x2020FF, 0x20FFFF, 0xFFFFFF, 0x20FF20, 0xFF2020, 0x2020FF, 0x20FFFF,
                                          0xFFFFFF, 0x20FF20, 0xFF2020, 0x2020FF, 0x20FFFF, 0xFFFFFF, 0x20FF20};
// The position is the type number that History switches on, so both must keep the same order.
// Reset also uses each name as the key for its button's label.
constexpr const char* kTypeNames[G::kTypes] = {"Military",  "Population", "Research",  "Manufacturing", "Influence",
                                               "Morale",    "Popularity", "Diplomacy", "Treasury"};

// Takes the number twice because n is only turned into text for the control's name, where 08 is
// harmless, while m is the zero-based slot added to the keys. Both rows use the same m, which
// keeps a button and its colour box on one slot.
#define OPTION(n, m)                                                                                               \
    FieldRow(kFieldButton, "DataOptionBtn" #n, G::kKeyFirstOption + m),                                           \
        FieldRow(kFieldLabel, "ColorBox" #n, G::kKeyFirstColour + m, "", kLabel, 0, 0, 4)

const MWinFieldDef kTable[] = {
    FieldRow(kFieldLabel, "MaxGraphValue", G::kKeyMax, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "MinGraphValue", G::kKeyMin, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "StartDate", G::kKeyStartDate, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "EndDate", G::kKeyEndDate, "", kFieldAddress | kFieldAlignRight, 0, 0, 60),
    FieldRow(kFieldLabel, "TimelineTitle", G::kKeyTimelineTitle, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "DataTitle", G::kKeyDataTitle, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "ViewableDatesText", G::kKeySpanText, "", kCentred, 0, 0, 60),
    FieldRow(kFieldSlider, "TimelineSlider", G::kKeySlider, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldButton, "TimelineLeftBtn", G::kKeyLeft),
    FieldRow(kFieldButton, "TimelineRightBtn", G::kKeyRight),
    OPTION(01, 0),
    OPTION(02, 1),
    OPTION(03, 2),
    OPTION(04, 3),
    OPTION(05, 4),
    OPTION(06, 5),
    OPTION(07, 6),
    OPTION(08, 7),
    OPTION(09, 8),
    OPTION(10, 9),
    OPTION(11, 10),
    OPTION(12, 11),
    OPTION(13, 12),
    OPTION(14, 13),
    FieldRow(kFieldGroup, "Graph", G::kKeyGraph, "", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Background", 1, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

#undef OPTION

MWin* Create(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
             MWinFieldDef*, int16_t*) {
    auto* screen = new DomesticGraphsScreen(parent, states, sprites, book);
    screen->SetID(id);
    return screen;
}

// Months count from 0, the first month of kFirstYear, while month names count from 1. Month 14
// thus gives name 3 in the year after kFirstYear. Without a galaxy, or for a negative month, the
// text is empty.
std::string DateText(int32_t month) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || month < 0)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", galaxy->QueryMonthName(month % 12 + 1),
                  static_cast<int>(kFirstYear + month / 12));
    return text;
}

uint16_t Key(uint16_t first, int slot) {
    return static_cast<uint16_t>(first + slot);
}

} // namespace

DomesticGraphsScreen* QueryDomesticGraphsScreen() {
    return g_graphs;
}

void RegisterDomesticGraphsScreen() {
    ProvideDomesticSubScreen(kTypeDomesticGraphs, Create);
}

// The slider is the percentage of history cut off at the old end. With 200 months elapsed and the
// slider at 40, the share is 60, the width 120 and the span runs from month 80 to 200.
DomesticGraphsScreen::Span DomesticGraphsScreen::ComputeSpan(int32_t elapsedMonths, uint32_t slider) {
    Span span;
    span.end = std::max(0, elapsedMonths);
    const int64_t share = 100 - std::min<uint32_t>(slider, 100);
    // The share is 64-bit, so the product can't overflow before the division. At slider 100 the
    // share is 0 and kShortestSpan sets the width.
    span.width = std::max<int32_t>(kShortestSpan, static_cast<int32_t>(span.end * share / 100));
    span.whole = span.width >= span.end;
    // A span longer than the history starts at the first month.
    span.start = std::max(0, span.end - span.width);
    // The added 1 keeps the step from being 0 and holds the points below kMaxPoints. Were that
    // limit 100, a span of 250 months would get a step of 3 and 83 points.
    span.step = (span.end - span.start) / classLineGraph::kMaxPoints + 1;
    span.points = (span.end - span.start) / span.step;
    return span;
}

uint32_t DomesticGraphsScreen::SlotColour(int slot) {
    if (slot < 0 || slot >= kSlots)
        return 0;
    return kSlotRgb[slot];
}

DomesticGraphsScreen::DomesticGraphsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                           uint16_t rowBook)
    : FieldScreen(parent, "Domestic Graphs") {
    Build(kTable, kLayout, "Background", "ArialLtBlue14", states, rowSprites, rowBook, "Domestic Graphs Screen",
          kFirstControlId);
    // Bound by address, so the field and this class share slider_. The range of 100 matches the
    // percentage ComputeSpan expects.
    fields_.BindField(kKeySlider, &slider_, &group_);
    fields_.SetFieldRange(kKeySlider, 100);
    for (uint16_t key : {kKeyMax, kKeyMin, kKeyStartDate, kKeyEndDate, kKeyTimelineTitle, kKeyDataTitle})
        SetFont(key, "VerdanaOrange12B");
    SetFont(kKeySpanText, "VerdanaLtBlue11");
    SetText(kKeyTimelineTitle, QueryUIString(kBook, "Timeline"));
    SetText(kKeyDataTitle, QueryUIString(kBook, "Data"));
    // The graph is built only if the layout has its holder, which is why later code tests graph_
    // before using it.
    if (MWin* holder = QueryControl(kKeyGraph)) {
        graph_ = new classLineGraph(holder, QueryCanvas(), QueryUISpriteManager());
        graph_->SetPosition(0, 0);
        graph_->SetSize(holder->QueryWidth(), holder->QueryHeight());
        _FontDef font;
        if (QueryFontManager().FindFont("ArialLtBlue14", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
            graph_->SetLabelFont(font);
        graph_->SetName("Graph");
        graph_->SetSeriesCount(kSlots);
        for (int slot = 0; slot < kSlots; ++slot) {
            graph_->SetSeriesColour(slot, SlotColour(slot));
            graph_->SetSeriesSecondColour(slot, SlotColour(slot));
            // Series start hidden; the toggle in Reset then reveals the first.
            graph_->SetSeriesHidden(slot, 1);
        }
        graph_->SetCaption("");
        graph_->SetPointCount(3);
    }
    Reset();
    g_graphs = this;
}

DomesticGraphsScreen::~DomesticGraphsScreen() {
    // A newer screen may have taken the pointer over, and it must keep it.
    if (g_graphs == this)
        g_graphs = nullptr;
}

void DomesticGraphsScreen::Reset() {
    for (int slot = 0; slot < kSlots; ++slot) {
        // Slots past the last type get -1, which ToggleSeries refuses and Show hides.
        type_[slot] = slot < kTypes ? slot : -1;
        shown_[slot] = 0;
        SetSelected(Key(kKeyFirstOption, slot), 0);
        ShowControl(Key(kKeyFirstColour, slot), 0);
        SetButtonLabel(Key(kKeyFirstOption, slot), type_[slot] >= 0 ? QueryUIString(kBook, kTypeNames[slot]) : "",
                       "VerdanaLtBlue11", 7, 2);
        if (type_[slot] >= 0)
            SetFilled(Key(kKeyFirstColour, slot), 1, SlotColour(slot));
    }
    // Must be set before the toggle below, whose Recompute reads it. The shown flags are cleared
    // first for a like reason: toggling flips the flag, so it turns the series on only from 0.
    slider_ = 0;
    // The military series is on from the start; the figures read "N/A" until the page first shows
    // and fills the graph.
    ToggleSeries(0);
    // These texts come after the toggle because its Recompute may already have filled some of
    // them.
    SetText(kKeyStartDate, "");
    SetText(kKeyEndDate, "");
    SetText(kKeyMax, QueryUIString(kBook, "NA"));
    SetText(kKeyMin, "0");
    SetText(kKeySpanText, QueryUIString(kBook, "NA"));
    UpdateFields();
}

void DomesticGraphsScreen::Show() {
    for (int slot = 0; slot < kSlots; ++slot) {
        const bool typed = type_[slot] >= 0;
        ShowControl(Key(kKeyFirstOption, slot), typed ? 1 : 0);
        if (!typed) {
            ShowControl(Key(kKeyFirstColour, slot), 0);
            if (graph_)
                graph_->SetSeriesHidden(slot, 1);
        }
    }
    // Months may have passed while the page was hidden, so the span and figures are renewed before
    // it appears.
    Recompute(0);
    MWin::Show();
}

// Reads from civilization 0, the player. Types 0 to 4 come from the plain histories and 5 to 8
// from the share histories; an unknown type or a missing player gives 0.
int32_t DomesticGraphsScreen::History(int type, int32_t month) const {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!player)
        return 0;
    switch (type) {
    case 0:
        return player->QueryMilitaryHistory(month);
    case 1:
        return player->QueryPopulationHistory(month);
    case 2:
        return player->QueryResearchHistory(month);
    case 3:
        return player->QueryManufacturingHistory(month);
    case 4:
        return player->QueryInfluenceHistory(month);
    case 5:
        return player->QueryApprovalShareHistory(month);
    case 6:
        return player->QueryPopularityShareHistory(month);
    case 7:
        return player->QueryDiplomacyShareHistory(month);
    case 8:
        return player->QueryTreasuryShareHistory(month);
    default:
        return 0;
    }
}

// Does nothing without a galaxy, a player or a graph, leaving the earlier span and texts in place.
// A nonzero clear empties the graph first, as ToggleSeries asks; slider moves and Show pass 0.
void DomesticGraphsScreen::Recompute(int clear) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !galaxy->FindCivilization(0) || !graph_)
        return;
    span_ = ComputeSpan(galaxy->QueryElapsedMonths(), slider_);
    if (clear)
        graph_->Clear();
    graph_->SetPointCount(span_.points);
    for (int slot = 0; slot < kSlots; ++slot)
        for (int32_t point = 0; point < span_.points; ++point) {
            // Slots not shown are written as zeros rather than skipped, so that no older values
            // stay in the graph. For a shown slot with start 80 and step 3, point 2 reads month
            // 86.
            const int32_t value = shown_[slot] ? History(type_[slot], span_.start + point * span_.step) : 0;
            // Negative figures become 0 before the cast, which would otherwise turn -5 into
            // 4294967291.
            graph_->SetValue(slot, point, static_cast<uint32_t>(std::max(0, value)));
        }
    SetText(kKeyStartDate, DateText(span_.start).c_str());
    SetText(kKeyEndDate, DateText(span_.end).c_str());
    char text[32];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(graph_->QueryMaximum()));
    SetText(kKeyMax, text);
    // The formatted string is a temporary that lives until this whole statement ends, so its
    // c_str() is valid during the SetText call.
    SetText(kKeySpanText, span_.whole ? QueryUIString(kBook, "DisplayTurnsAll")
                                      : FormatText(QueryUIString(kBook, "DisplayTurnsNum"), {int(span_.width)}).c_str());
    UpdateFields();
}

// Flips one slot and brings graph, button and colour box into line with its flag. Slots out of
// range or without a type are ignored, which keeps History from being asked for type -1.
void DomesticGraphsScreen::ToggleSeries(int slot) {
    if (slot < 0 || slot >= kSlots || type_[slot] < 0)
        return;
    shown_[slot] = !shown_[slot];
    if (graph_)
        graph_->SetSeriesHidden(slot, shown_[slot] ? 0 : 1);
    // Needs the flag already flipped, since it decides whether the slot gets history or zeros.
    Recompute(1);
    SetSelected(Key(kKeyFirstOption, slot), shown_[slot]);
    SetDown(Key(kKeyFirstOption, slot), shown_[slot]);
    ShowControl(Key(kKeyFirstColour, slot), shown_[slot]);
    UpdateFields();
}

void DomesticGraphsScreen::SetSlider(uint32_t value) {
    slider_ = std::min<uint32_t>(value, 100);
    Recompute(0);
}

void DomesticGraphsScreen::MoveSlider(int step) {
    // Worked out in signed numbers so that stepping below the start stops at 0: from 3, a step of
    // -5 gives -2 and then 0, where unsigned arithmetic would wrap.
    const int next = std::clamp(static_cast<int>(slider_) + step, 0, 100);
    SetSlider(static_cast<uint32_t>(next));
}

uint32_t DomesticGraphsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The fields get the message first and receive pointers, so they may change it before the code
    // below reads it. Focus and arrow handling comes next, and only what both leave unhandled
    // reaches the switch.
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    int handled = 0;
    const uint32_t result = HandleFocusAndArrows(message, value, value2, &handled);
    if (handled)
        return result;
    const uint16_t code = MessageCode(message);
    // The low 16 bits carry the key of the control the message is about.
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventLeftDown:
        return 0;
    case kEventActivated:
        if (key == kKeyLeft || key == kKeyRight) {
            MoveSlider(key == kKeyLeft ? -kSliderStep : kSliderStep);
            return 1;
        }
        if (key >= kKeyFirstOption && key < kKeyFirstOption + kSlots - 1) {
            ToggleSeries(key - kKeyFirstOption);
            return 1;
        }
        return 0;
    case kEventFieldChanged:
        // Passing the bound member back to its own setter clamps it and redraws the graph for the
        // new span.
        SetSlider(slider_);
        return 1;
    default:
        return 0;
    }
}
