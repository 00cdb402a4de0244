#include "game/screens/events/event_screens.h"

#include "engine/core/debug_log.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "game/empire/event_message.h"
#include "game/map/arrival_hooks.h"
#include "game/map/ship_battle_links.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/generic_dialog.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/shell/game_shell.h"
#include "game/shell/ui_layer.h"

namespace {

GameDialogLinks g_links;

// The battles' questions go to the dialog; the ship panel stays the game screen's.
class DialogBattleLinks : public ShipBattleLinks {
public:
    void AskStartWar(classStarship* attacker, classStarship* target) override { DialogStartWar(attacker, target); }
    void AskUpgradeStarbase(classStarship* constructor, classStarship* starbase) override {
        DialogUpgradeStarbase(constructor, starbase);
    }
};
DialogBattleLinks g_battleLinks;

void RegisterQuestions() {
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.askWarTerrorStar = DialogStartWarTerrorStar;
    hooks.askWarInvade = DialogStartWarInvade;
    hooks.askWarStar = DialogStartWarStar;
    hooks.askStarName = [](classStarship*, classStar* star) { DialogNameStar(star); };
    SetArrivalHooks(hooks);
    SetShipBattleLinks(&g_battleLinks);
}

} // namespace

void InstallEventScreens() {
    AddSetupScreenMaker(CreateMessageDialog);
}

void CreateMessageDialog() {
    if (QueryGenericDialog())
        return;
    DebugMessage("Creating message dialog.");
    auto* dialog = new classGenericDialog(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(),
                                          QueryUISpriteManager(), &QueryFontManager());
    SetDialogLinks(&g_links);
    SetEventMessageDialog(dialog);
    RegisterQuestions();
}

void DestroyMessageDialog() {
    classGenericDialog* dialog = QueryGenericDialog();
    if (!dialog)
        return;
    SetEventMessageDialog(nullptr);
    SetShipBattleLinks(nullptr);
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.askWarTerrorStar = hooks.askWarInvade = hooks.askWarStar = hooks.askStarName = nullptr;
    SetArrivalHooks(hooks);
    SetDialogLinks(nullptr);
    delete dialog;
}
