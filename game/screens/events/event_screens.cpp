/*
 * Creates the message dialog and the three event windows on the shell's root window and connects
 * them to the galaxy model and the turn sequence. Installing only registers makers, removers and
 * openers, which the shell runs later. From then on the model calls in through hooks that look up
 * their window at each call and do nothing when it is gone. The functions that put up a window of
 * the turn answer 1 only when it really came up. Teardown detaches the hooks before it deletes the
 * windows they lead to.
 */
#include "game/screens/events/event_screens.h"

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "game/empire/event_message.h"
#include "game/map/arrival_hooks.h"
#include "game/map/ship_battle_links.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/generic_dialog.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/news_screen.h"
#include "game/screens/events/random_event_win.h"
#include "game/screens/events/research_news_win.h"
#include "game/screens/events/research_win.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// Registered by address, like the battle links below, so both are file-level objects that outlive
// any one dialog.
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

// Copies the current arrival hooks, changes four and writes the whole set back, so hooks installed
// by others stay in place. DestroyMessageDialog clears the same four; a question added here has to
// be cleared there too.
void RegisterQuestions() {
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.askWarTerrorStar = DialogStartWarTerrorStar;
    hooks.askWarInvade = DialogStartWarInvade;
    hooks.askWarStar = DialogStartWarStar;
    hooks.askStarName = [](classStarship*, classStar* star) { DialogNameStar(star); };
    SetArrivalHooks(hooks);
    SetShipBattleLinks(&g_battleLinks);
}

void ShowEventOfModel(classEventType* type, classPlanet* planet) {
    if (RandomEventWin* window = QueryRandomEventWin())
        window->ShowEvent(type, planet);
}

void ShowPopupOfModel(const char* text, const char* picture, const char* sound, int queue) {
    RandomEventWin* window = QueryRandomEventWin();
    if (!window)
        return;
    if (queue)
        window->QueuePopup(text, picture, sound, 0);
    else
        window->ShowPopup(text, picture, sound, 0);
}

// The player's technologies completed since the last turn, into the research news.
void TakeNewTechnologies(classResearchNewsWin* news) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // Held across both steps, taking the ids and resolving them to technologies, so the galaxy
    // stays the same between them.
    GalaxyLock hold(*galaxy);
    classCivilization* player = galaxy->FindCivilization(0);
    if (!player)
        return;
    for (int32_t id : player->TakeNewTechs())
        news->QueueTech(galaxy->QueryTech(id));
}

// The conditions run left to right with ShowNext last, so the queue is touched only when the
// window exists, is hidden and has something waiting. A window still up with two events queued
// gives 0 and keeps both.
int ShowNextRandomEvent() {
    RandomEventWin* events = QueryRandomEventWin();
    return events && events->QueryHidden() && events->QueryQueued() > 0 && events->ShowNext() ? 1 : 0;
}

int ShowResearchNews() {
    classResearchNewsWin* news = QueryResearchNewsWin();
    if (!news || !news->QueryHidden())
        return 0;
    // Must come before the QueryShowing test: a technology completed this turn may be the only
    // thing that gives the window something to show.
    TakeNewTechnologies(news);
    if (!news->QueryShowing())
        return 0;
    news->Show();
    // Show may leave the window hidden. The answer is then 0 and the discovery sound stays silent.
    if (news->QueryHidden())
        return 0;
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound("DISC", 0);
    return 1;
}

int IsResearchScreenShown() {
    const CResearchWin* research = QueryResearchWin();
    return research && !research->QueryHidden() ? 1 : 0;
}

void OpenResearchScreen() {
    QueryEventWindowLinks().OpenResearchScreen();
}

int ShowNews() {
    NewsScreen* screen = QueryNewsScreen();
    if (!screen || !screen->QueryHidden())
        return 0;
    // As with the research news, success is read from the window's state after Show, not assumed.
    screen->Show();
    return screen->QueryHidden() ? 0 : 1;
}

BetweenTurnsWindows TurnWindows() {
    BetweenTurnsWindows windows;
    windows.showNextRandomEvent = ShowNextRandomEvent;
    windows.showResearchNews = ShowResearchNews;
    windows.isResearchScreenShown = IsResearchScreenShown;
    windows.openResearchScreen = OpenResearchScreen;
    windows.showNews = ShowNews;
    return windows;
}

} // namespace

void InstallEventScreens() {
    // The research window is the game screen's research mode, made by that screen's field set.
    RegisterResearchWinType();
    // The game screen's openers for the month's news and the research news.
    QueryGameScreenOpeners().newsScreen = OpenNewsScreen;
    QueryGameScreenOpeners().researchNews = OpenResearchNews;
    AddSetupScreenMaker(CreateMessageDialog);
    AddOtherScreenMaker(CreateEventWindows);
    // Removed in reverse order: the event windows, then the dialog.
    AddScreenRemover(DestroyMessageDialog);
    AddScreenRemover(DestroyEventWindows);
}

// The random-event window stands for all three in the guard, so a second call creates no
// duplicates. The pointers are not kept here; later code reaches the windows through their Query
// functions.
void CreateEventWindows() {
    if (QueryRandomEventWin())
        return;
    DebugMessage("Creating event windows.");
    new classResearchNewsWin(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                             &QueryFontManager());
    new RandomEventWin(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                       &QueryFontManager());
    new NewsScreen(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                   &QueryFontManager());
    // Hooked up last, when all three windows exist to receive the calls.
    SetRandomEventWindow(ShowEventOfModel);
    SetRandomEventPopup(ShowPopupOfModel);
    SetBetweenTurnsWindows(TurnWindows());
}

// Hooks go first, so neither the model nor the turn sequence is left pointing at these functions
// while the windows are deleted, in the reverse of their creation order. Without windows the
// deletes get null and do nothing.
void DestroyEventWindows() {
    SetBetweenTurnsWindows(BetweenTurnsWindows{});
    SetRandomEventPopup(nullptr);
    SetRandomEventWindow(nullptr);
    delete QueryNewsScreen();
    delete QueryRandomEventWin();
    delete QueryResearchNewsWin();
}

void OpenNewsScreen() {
    if (NewsScreen* screen = QueryNewsScreen())
        screen->Show();
}

// Opened on request: unlike ShowResearchNews it does not ask whether the window is hidden or has
// anything to show, and it plays no sound.
void OpenResearchNews() {
    if (classResearchNewsWin* news = QueryResearchNewsWin()) {
        TakeNewTechnologies(news);
        news->Show();
    }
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

// Returns early without a dialog, so a repeated call is harmless. The dialog is deleted only after
// the messages, battle questions, arrival hooks and links no longer lead to it.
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
