#pragma once
// What the shell asks of the event screens above it: the invasion and end-of-game screens take
// the input while they are up, the ending movies hand over to the end-of-game screen, and the
// soundtrack follows the invasion, the senate and the council. The screens register these when
// they are installed; unset entries mean the screen is not there.
class MWin;

struct EventScreenHooks {
    MWin* (*invasionScreen)() = nullptr;
    // 1 while the invasion's troops fight (its music changes).
    int (*invasionFighting)() = nullptr;
    MWin* (*endGameScreen)() = nullptr;
    // The United Planets council's window (its music plays while it shows).
    MWin* (*councilWindow)() = nullptr;
    // Shows the end-of-game screen for the galaxy's ending.
    void (*showEndGameScreen)() = nullptr;
    // The senate's window (its music plays while it is up).
    MWin* (*senateScreen)() = nullptr;
    // 1 while the message dialog shows a message that holds the music it found (a queued one, or
    // one that started event music): the soundtrack leaves the music alone meanwhile.
    int (*messageHoldsMusic)() = nullptr;
};

void SetEventScreenHooks(const EventScreenHooks& hooks);
const EventScreenHooks& QueryEventScreenHooks();
