/*
 * Connects the trade windows to the shell through plain functions, which look the screen up afresh
 * on each call and do nothing or answer 0 when it is absent. Creation makes the windows before it
 * hands those functions to the talk hooks and the modal test. Destruction clears both
 * registrations before it deletes the windows, so neither can ask about a window that is going
 * away.
 */
#include "game/screens/trade/trade_screens.h"

#include "engine/core/debug_log.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/trade/trade_popup.h"
#include "game/screens/trade/trade_races_dialog.h"
#include "game/screens/trade/trade_screen.h"
#include "game/shell/game_shell.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

bool Shown(const MWin* window) {
    return window && !window->QueryHidden();
}

void TalkTo(int32_t civilization) {
    if (TradeScreen* screen = QueryTradeScreen())
        screen->OpenTalk(civilization);
}

int ShowPendingTalks() {
    TradeScreen* screen = QueryTradeScreen();
    if (!screen)
        return 0;
    // Visibility is read back after Show, so 1 means the screen really came up.
    screen->Show();
    return Shown(screen) ? 1 : 0;
}

int IsTalkOpen() {
    return Shown(QueryTradeScreen()) ? 1 : 0;
}

} // namespace

void InstallTradeScreens() {
    AddSetupScreenMaker(CreateTradeScreens);
}

void CreateTradeScreens() {
    // Keeps a repeated call from making a second set of windows.
    if (QueryTradeScreen())
        return;
    DebugMessage("Creating trade screen.");
    Canvas* canvas = QueryMainCanvas();
    new TradeScreen(&ShellRootWindow, canvas, QueryUISpriteManager(), &QueryFontManager());
    new TradePopup(&ShellRootWindow, canvas, QueryUISpriteManager(), &QueryFontManager());
    new TradeRacesDialog(&ShellRootWindow, canvas, QueryUISpriteManager(), &QueryFontManager());
    TradeTalkHooks hooks;
    hooks.talkTo = TalkTo;
    hooks.showPendingTalks = ShowPendingTalks;
    hooks.isTalkOpen = IsTalkOpen;
    RegisterTradeTalks(hooks);
    SetModalTest(ModalRow::Trade, IsTalkOpen);
}

void DestroyTradeScreens() {
    RegisterTradeTalks(TradeTalkHooks{});
    SetModalTest(ModalRow::Trade, nullptr);
    delete QueryTradeRacesDialog();
    delete QueryTradePopup();
    delete QueryTradeScreen();
}
