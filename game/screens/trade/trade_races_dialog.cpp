/*
 * Lets the player pick the civilization that a treaty in a trade offer is aimed at. Open takes the
 * candidates from the trade table, keeps them with the side and treaty code, and fills the list
 * with their names. A chosen row comes back through HandleMessage to Choose, which puts the treaty
 * into the offer and has the trade screen redraw. The dialog starts hidden and is only hidden
 * again after use, so each Open must set all of its state anew.
 */
#include "game/screens/trade/trade_races_dialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin_list_box.h"
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/trade/trade_screen.h"
#include "game/shell/field_row.h"

namespace {

TradeRacesDialog* g_dialog = nullptr;

using R = TradeRacesDialog;

// One static table serves every instance, so the header row can't name a text buffer. The
// constructor binds it to the instance's own header_ once the controls exist.
const MWinFieldDef* FieldTable() {
    static const MWinFieldDef table[] = {
        FieldRow(kFieldLabel, "HeaderText", R::kHeader, "", kFieldAlignCentre | kFieldAddress, 0, 0, 50),
        FieldRow(kFieldList, "RacesList", R::kRaces, "", kFieldHoverTracking, 1),
        FieldRow(kFieldButton, "Cancel", R::kCancel),
        FieldRow(kFieldGroup, "Background", R::kBackground, "Frame", kFieldParent),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldEnd, "", 0),
    };
    return table;
}

} // namespace

TradeRacesDialog* QueryTradeRacesDialog() {
    return g_dialog;
}

TradeRacesDialog::TradeRacesDialog(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr) {
    FrontWindows::Enrol(this);
    g_dialog = this;
    SetID(998);
    SetName("TradeRacesDialog");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    SetDrawStyle(0);
    _FontDef font;
    if (fonts && fonts->FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    if (sprites) {
        BuildControls(FieldTable(), kLayout, 999, nullptr);
        fields_.BindField(kHeader, header_, &group_);
    }
    SetButtonCaption(kCancel, "TradeScreen", "Cancel", "ArialLtBlue14");
    SetControlFont(kHeader, "VerdanaLtBlue11");
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kRaces))) {
        list->SetTextColours(0xA58A33, 0x20FFFF);
        list->SetClickChooses(1);
    }
    MWin::Hide(0);
}

TradeRacesDialog::~TradeRacesDialog() {
    // A newer dialog may have taken the global pointer since, and that one must stay reachable.
    if (g_dialog == this)
        g_dialog = nullptr;
}

// Does nothing, and leaves the former state alone, when the side's civilization is no longer
// living. Otherwise the side and code are kept here because Choose is later given only the
// civilization.
void TradeRacesDialog::Open(int32_t side, int32_t code) {
    TradeTable& table = QueryTradeTable();
    if (!IsLivingCivilization(table.QuerySide(side)))
        return;
    side_ = side;
    code_ = code;
    // The chosen treaty row stays in its list: another target may be picked later.
    for (TradeCategoryRow& row : table.QueryCategoryList(side, kTradeTreaty))
        if (row.key == code)
            row.selected = false;
    const std::string treaty = TradeTable::TreatyText(code);
    const char* key = side == TradeTable::kPartnerSide ? "RequestTreaty" : "OfferTreaty";
    CopyText(header_, kHeaderSize, FormatText(String("TradeScreen", key), {treaty}).c_str());
    // Kept as well as shown: Choose accepts only a civilization found in this list.
    races_ = table.ListTreatyTargets(side, code);
    classGalaxy* galaxy = QueryGalaxy();
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kRaces))) {
        // Rows of the previous opening are dropped first. Each new row carries the civilization's
        // index as its key, which is the value that arrives with kEventRowChosen. Without a galaxy
        // the list stays empty.
        list->Clear();
        for (int32_t i : races_)
            if (const classCivilization* c = galaxy ? galaxy->FindCivilization(i) : nullptr)
                list->AddItem(c->QueryName(), uint32_t(i), MWinListBox::kAtTail, 0);
    }
    UpdateFields();
    // Over the trade screen, which was made before it (as the amount pop-up).
    if (QueryParent())
        SetZOrder(1);
    MWin::Show();
}

// A civilization that was not offered is ignored and the dialog stays open. With races_ holding 2
// and 4, a call with 3 changes nothing, while 4 adds the treaty and closes.
void TradeRacesDialog::Choose(int32_t civilization) {
    if (std::find(races_.begin(), races_.end(), civilization) == races_.end())
        return;
    QueryTradeTable().AddTargetedTreaty(side_, code_, civilization);
    MWin::Hide(1);
    if (TradeScreen* screen = QueryTradeScreen()) {
        // The offer has just changed, so both the player's line and the lists on the trade screen
        // are out of date until these two calls.
        screen->RecomposePlayerLine();
        screen->ShowTable();
    }
}

uint32_t TradeRacesDialog::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<TradeRacesDialog*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t TradeRacesDialog::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Holds the galaxy lock until the message is done, since Open and Choose work on game data.
    // With no galaxy there is nothing to lock and the message still runs.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // The fields see the message first and get it by address, so the code and value read below may
    // be ones they have rewritten. The test for the list skips this when no controls were built.
    if (QueryControl(kRaces) && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        if (key == kCancel) {
            MWin::Hide(1);
            return 1;
        }
        return 0;
    case kEventRowChosen:
        if (key == kRaces)
            Choose(static_cast<int32_t>(value));
        return 1;
    // Mouse and key input the fields left over is reported as handled although nothing is done
    // with it.
    case kEventMouseMove:
    case kEventLeftClick:
    case kEventKeyPress:
    case kEventKeyDown:
        return 1;
    default:
        return 0;
    }
}
