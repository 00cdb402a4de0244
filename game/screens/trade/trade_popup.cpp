/*
 * Lets the player set the amount of money or influence one side offers in a trade, by typing or by
 * dragging a bar. Open picks the side and the mode, fills the text block and shows the matching
 * controls; each change then goes from the block through Apply to the shared trade table and on to
 * the trade screen. The offer is thus live while the pop-up is up, and Cancel has to withdraw it.
 * Typed figures set the bars and the bars set the figures, both measured against what the side
 * holds.
 */
#include "game/screens/trade/trade_popup.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/trade/trade_screen.h"
#include "game/shell/field_row.h"

namespace {

TradePopup* g_popup = nullptr;

using P = TradePopup;
constexpr const char* kBook = "TradeScreen";

// Gives the place of a text within the Texts block; the field set finds a control's data by adding
// this to the block passed to BuildControls.
#define TEXT(member) offsetof(TradePopup::Texts, member)

// Built once on the first call and kept for the rest of the run, because the control group holds
// on to the address of the rows. The influence rows start hidden and the money rows shown. The
// layout names do not tell the use of the bars: "SliderPerYear" is bound to the months and
// "SliderTotal" to the amount, so go by the keys.
const std::vector<MWinFieldDef>& FieldTable() {
    static const std::vector<MWinFieldDef> table = {
        FieldRow(kFieldButton, "DoneBtn", P::kDone),
        FieldRow(kFieldButton, "CancelBtn", P::kCancel),
        FieldRow(kFieldFormattedText, "MoneyPrompt", P::kMoneyPrompt, "", 0, TEXT(moneyPrompt), 0, P::kPromptSize),
        FieldRow(kFieldString, "InputPerYear", P::kAmount, "", 0, TEXT(amount), 0, 10),
        FieldRow(kFieldLabel, "InputPerYearText", P::kAmountLabel, "", kFieldAlignLeft, TEXT(monthly), 0,
                 P::kNumberSize),
        FieldRow(kFieldString, "InputTotal", P::kMonths, "", 0, TEXT(months), 0, 3),
        FieldRow(kFieldLabel, "InputTotalText", P::kMonthsLabel, "", kFieldAlignLeft, TEXT(monthsLabel), 0,
                 P::kNumberSize),
        FieldRow(kFieldScrollBar, "SliderPerYear", P::kMonthsBar, "", 0, TEXT(monthsPercent), 0, 100),
        FieldRow(kFieldScrollBar, "SliderTotal", P::kAmountBar, "", 0, TEXT(amountPercent), 0, 100),
        FieldRow(kFieldGroup, "MoneyDialog", P::kMoneyFrame, "Frame", kFieldParent),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldFormattedText, "InfluencePrompt", P::kInfluencePrompt, "", kFieldHidden, TEXT(influencePrompt),
                 0, P::kPromptSize),
        FieldRow(kFieldString, "InfluencePoints", P::kInfluence, "", kFieldHidden, TEXT(influence), 0, 10),
        FieldRow(kFieldLabel, "InfluenceLabel", P::kInfluenceLabel, "", kFieldAlignLeft | kFieldHidden, TEXT(points), 0,
                 P::kNumberSize),
        FieldRow(kFieldScrollBar, "SliderInfluence", P::kInfluenceBar, "", kFieldHidden, TEXT(influencePercent), 0,
                 100),
        FieldRow(kFieldGroup, "InfluenceDialog", P::kInfluenceFrame, "Frame", kFieldParent | kFieldHidden),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldEnd, "", 0),
    };
    return table;
}

#undef TEXT

// Open shows one of these two lists and hides the other. A new control of one mode must be added
// to its list, or it stays as the table made it in both modes; Done and Cancel are in neither list
// for that reason.
const uint16_t kMoneyControls[] = {P::kMoneyFrame,  P::kMoneyPrompt, P::kAmount,   P::kAmountLabel,
                                   P::kMonths,      P::kMonthsLabel, P::kMonthsBar, P::kAmountBar};
const uint16_t kInfluenceControls[] = {P::kInfluenceFrame, P::kInfluencePrompt, P::kInfluence, P::kInfluenceLabel,
                                       P::kInfluenceBar};

// Each arrow of a bar moves it by this share: the months by one month, the amount by 1 % and the
// influence by 5 %.
struct BarStep {
    uint16_t bar;
    int32_t line;
};
const BarStep kBarSteps[] = {{P::kMonthsBar, 2}, {P::kAmountBar, 1}, {P::kInfluenceBar, 5}};

// Percentage of the whole, rounded down and kept within 0..100; 1 of 3 gives 33. A whole of 0 or
// less gives 0 instead of a division by zero, and 64 bits keep the product with 100 from
// overflowing for large holdings.
int32_t Share(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<int32_t>(std::clamp<int64_t>(part * 100 / whole, 0, 100)) : 0;
}

} // namespace

TradePopup* QueryTradePopup() {
    return g_popup;
}

TradePopup::TradePopup(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr) {
    FrontWindows::Enrol(this);
    g_popup = this;
    SetID(998);
    SetName("TradePopup");
    SetMessageCallback(Callback);
    // The base class got no background picture and had set a filling style; both the fill and the
    // picture are absent here so that the trade screen stays visible around the panel.
    SetFlags(QueryFlags() | kOpaqueToParent);
    // Over the trade screen: only the pop-up's own panel is drawn.
    SetDrawStyle(0);
    _FontDef font;
    if (fonts && fonts->FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    // Without sprites no controls are made. The calls below all accept a missing control, and
    // HandleMessage checks for one before it uses the field set.
    if (sprites)
        BuildControls(FieldTable().data(), kLayout, 999, &texts_);
    SetButtonCaption(kDone, kBook, "Done", "ArialLtBlue14");
    SetButtonCaption(kCancel, kBook, "Cancel", "ArialLtBlue14");
    CopyText(texts_.monthly, kNumberSize, String(kBook, "Monthly"));
    CopyText(texts_.monthsLabel, kNumberSize, String(kBook, "Months"));
    CopyText(texts_.points, kNumberSize, String(kBook, "Points"));
    for (uint16_t key : {kMoneyPrompt, kInfluencePrompt})
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            // The unchecked casts here and for the entries rely on the field table: these keys
            // must stay formatted text rows, and the amount, months and influence keys must stay
            // string rows.
            text->SetDefaultColour("OV_ORANGE");
            text->SetDefaultFont("VerdanaOrange12B");
        }
    for (uint16_t key : {kAmount, kMonths, kInfluence})
        if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(key))) {
            entry->SetNumericOnly(1);
            entry->SetCaretColour(0xBF9104);
            entry->SetForeColour(0x433705);
        }
    for (const BarStep& step : kBarSteps)
        if (auto* bar = dynamic_cast<MWinScrollBar*>(QueryControl(step.bar)))
            bar->SetSteps(10, step.line);
    // Starts hidden; Open is what brings it up.
    MWin::Hide(0);
}

// Clears the pointer only if it still means this object, so deleting an older pop-up does not lose
// a newer one.
TradePopup::~TradePopup() {
    if (g_popup == this)
        g_popup = nullptr;
}

// What the side can offer in the current mode. A debt counts as 0, which also keeps the upper
// limit valid where Open clamps with it. Depends on side_ and mode_, so both must be set first.
int32_t TradePopup::Holding() const {
    const classCivilization* civ = QueryTradeTable().QuerySide(side_);
    if (!civ)
        return 0;
    return std::max(mode_ == 1 ? civ->QueryTreasury() : civ->QueryInfluenceTotal(), 0);
}

int32_t TradePopup::QueryAmount() const {
    return ReadTypedAmount(mode_ == 1 ? texts_.amount : texts_.influence, Holding());
}

int32_t TradePopup::QueryMonths() const {
    return ReadTypedAmount(texts_.months, kTradeMaxMonths);
}

void TradePopup::Open(const AmountRequest& request) {
    if (request.side < 0)
        return;
    // Side and mode come first, since Holding, QueryAmount and the choice of text field all depend
    // on them. A mode other than 2 means money.
    side_ = request.side;
    mode_ = request.mode == 2 ? 2 : 1;
    // A request for 500 from a side holding 300 opens with 300.
    const std::string amount = std::to_string(std::clamp(request.amount, 0, Holding()));
    CopyText(mode_ == 1 ? texts_.amount : texts_.influence, kNumberSize, amount.c_str());
    CopyText(texts_.months, kNumberSize, std::to_string(std::min<uint32_t>(request.months, kTradeMaxMonths)).c_str());
    texts_.amountPercent = mode_ == 1 ? Share(QueryAmount(), Holding()) : 0;
    texts_.monthsPercent = mode_ == 1 ? Share(QueryMonths(), kTradeMaxMonths) : 0;
    texts_.influencePercent = mode_ == 2 ? Share(QueryAmount(), Holding()) : 0;
    for (uint16_t key : kMoneyControls)
        ShowControl(key, mode_ == 1);
    for (uint16_t key : kInfluenceControls)
        ShowControl(key, mode_ == 2);
    // The prompt and the controls are refreshed from the block, then Apply puts the opening
    // figures on the table, so an offer can stand before the player has touched anything.
    UpdatePrompt();
    Apply();
    if (const classCivilization* civ = QueryTradeTable().QuerySide(side_))
        DebugMessageF("Trade: the amount pop-up opens for the %s's %s: %s of %d.", civ->QueryName(),
                      mode_ == 1 ? "money" : "influence", mode_ == 1 ? texts_.amount : texts_.influence,
                      int(Holding()));
    // Made after the trade screen, the pop-up lies under it among the root's windows: it comes to
    // the top (painted last, hit first), or the player could neither see nor press it.
    if (QueryParent())
        SetZOrder(1);
    MWin::Show();
}

void TradePopup::UpdatePrompt() {
    const classCivilization* civ = QueryTradeTable().QuerySide(side_);
    // The figure is passed as it is, without Holding's lower limit: a treasury of -40 goes into
    // the prompt as -40 although nothing can be offered from it.
    const int32_t held = civ ? (mode_ == 1 ? civ->QueryTreasury() : civ->QueryInfluenceTotal()) : 0;
    if (mode_ == 1)
        CopyText(texts_.moneyPrompt, kPromptSize, FormatText(String(kBook, "MoneyPrompt"), {held}).c_str());
    else
        CopyText(texts_.influencePrompt, kPromptSize, FormatText(String(kBook, "InfluencePrompt"), {held}).c_str());
    UpdateFields();
}

// Sets a figure from code and applies it as if it had been typed. Any key other than the amount
// and the months goes to the influence text.
void TradePopup::SetFieldText(uint16_t key, const char* text) {
    char* field = key == kAmount ? texts_.amount : key == kMonths ? texts_.months : texts_.influence;
    CopyText(field, kNumberSize, text);
    Apply();
}

void TradePopup::UpdateTradeScreen() {
    // The trade screen may be absent; the table then still holds the offer.
    if (TradeScreen* screen = QueryTradeScreen()) {
        screen->RecomposePlayerLine();
        screen->ShowTable();
    }
}

// Writes the current figures to the trade table and refreshes the trade screen. It does nothing
// when the side has no civilization.
void TradePopup::Apply() {
    TradeTable& table = QueryTradeTable();
    if (!table.QuerySide(side_))
        return;
    // The text is read with the largest possible limit, because reading it against the holding
    // would hide that it is too high. With 300 held, 300 goes through, while 500 returns early and
    // leaves the offer on the table as it was.
    const std::string typed = mode_ == 1 ? texts_.amount : texts_.influence;
    // More than the side holds is not applied: the entry keeps its last figure.
    if (ReadTypedAmount(typed, INT32_MAX) > Holding())
        return;
    if (mode_ == 1)
        table.AddMoneyOffer(QueryAmount(), QueryMonths(), side_);
    else
        table.AddInfluenceOffer(QueryAmount(), side_);
    UpdateTradeScreen();
}

// An amount of 0 means no offer, so it is removed instead of being entered as an empty one. The
// window closes in either case, also when Apply turned the figure down; the table then keeps the
// last offer that was accepted.
void TradePopup::Commit() {
    TradeTable& table = QueryTradeTable();
    if (QueryAmount() <= 0) {
        if (mode_ == 1)
            table.RemoveMoneyOffer(side_);
        else
            table.RemoveInfluenceOffer(side_);
        UpdateTradeScreen();
    } else {
        Apply();
    }
    Close();
}

// Takes back both kinds of offer of this side, whichever mode the pop-up is in, because Apply has
// been entering them along the way.
void TradePopup::Cancel() {
    TradeTable& table = QueryTradeTable();
    table.RemoveMoneyOffer(side_);
    table.RemoveInfluenceOffer(side_);
    UpdateTradeScreen();
    Close();
}

// Gives the entry that has the keyboard focus, or null when the focus is elsewhere, so that keys
// are passed on only to one of the pop-up's own entries.
MWin* TradePopup::FocusedEntry() {
    MWin* focus = MWinQueryFocusWindow();
    for (uint16_t key : {kAmount, kMonths, kInfluence})
        if (focus && focus == QueryControl(key))
            return focus;
    return nullptr;
}

void TradePopup::Close() {
    MWin::Hide(1);
}

// Turns a bar's position into the figure beside it and applies it. The percentage is read from the
// block, where the field set has put it, and is limited before use.
void TradePopup::FollowBar(uint16_t bar) {
    int32_t* percent = bar == kMonthsBar ? &texts_.monthsPercent
                       : bar == kAmountBar ? &texts_.amountPercent
                                           : &texts_.influencePercent;
    *percent = std::clamp(*percent, 0, 100);
    const int64_t whole = bar == kMonthsBar ? kTradeMaxMonths : Holding();
    char* field = bar == kMonthsBar ? texts_.months : bar == kAmountBar ? texts_.amount : texts_.influence;
    // Multiplied in 64 bits and rounded down, so the figure cannot exceed the whole: 5 % of 250
    // gives 12.
    CopyText(field, kNumberSize, std::to_string(int64_t(*percent) * whole / 100).c_str());
    UpdatePrompt();
    Apply();
    if (const classCivilization* civ = QueryTradeTable().QuerySide(side_))
        DebugMessageF("Trade: the %s's %s bar stands at %d %% of %lld: %s.", civ->QueryName(),
                      bar == kMonthsBar ? "months" : bar == kAmountBar ? "money" : "influence", int(*percent),
                      static_cast<long long>(whole), field);
}

uint32_t TradePopup::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<TradePopup*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t TradePopup::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Held until the handler returns, by whichever path, so the holdings read along the way belong
    // to one state of the galaxy. Without a galaxy there is nothing to lock.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // The field set goes first and gets pointers to the message and its values, so it may change
    // them; key and code are therefore taken from the message only afterwards. The test for the
    // Done button skips this while the controls do not exist.
    if (QueryControl(kDone) && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        switch (key) {
        case kDone:
            Commit();
            return 1;
        case kCancel:
            Cancel();
            return 1;
        default:
            return 0;
        }
    case kEventFieldChanged:
        // Only the three bars are followed here; a change of any other field is left unhandled.
        if (key == kMonthsBar || key == kAmountBar || key == kInfluenceBar) {
            FollowBar(key);
            return 1;
        }
        return 0;
    case kEventEntryChanged:
    case kEventEntryEnter:
        // The figures are applied before the bars are worked out. Bars of the other mode keep
        // their position, since Holding measures only the current one.
        Apply();
        // The bars follow what was typed.
        texts_.amountPercent = mode_ == 1 ? Share(QueryAmount(), Holding()) : texts_.amountPercent;
        texts_.monthsPercent = mode_ == 1 ? Share(QueryMonths(), kTradeMaxMonths) : texts_.monthsPercent;
        texts_.influencePercent = mode_ == 2 ? Share(QueryAmount(), Holding()) : texts_.influencePercent;
        UpdateFields();
        return 1;
    case kEventKeyPress:
    case kEventKeyDown: {
        // The keys come to the pop-up while it is up: Enter and Escape are its own; the figures
        // (as they are typed) and the editing keys (as they go down) go on to the entry the player
        // clicked into, each once.
        const uint16_t key = static_cast<uint16_t>(value & 0xFFFF);
        const bool press = MessageCode(message) == kEventKeyPress;
        if (key == kKeyEnter || key == kKeyEscape) {
            // Enter and Escape act on the press alone and their key-down is swallowed, so one
            // stroke acts once. Escape only closes and leaves the offer standing, unlike the
            // Cancel button.
            if (press && key == kKeyEnter)
                Commit();
            else if (press)
                Close();
        } else if (MWin* focus = FocusedEntry(); focus && (press ? key < 0x100 : key >= 0x100)) {
            // A typed 7 (0x37) is below 0x100 and goes on as a press only; codes from 0x100 up go
            // on as key-down only. Without this split the entry would get some strokes twice.
            focus->SendMessage(message, value, value2);
        }
        // Reported as handled even when no entry has the focus, so the key is not offered further.
        return 1;
    }
    // A click on the panel itself does nothing, but counts as handled.
    case kEventLeftClick:
        return 1;
    default:
        return 0;
    }
}
