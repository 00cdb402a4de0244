#pragma once
// What a turn brought, put before the player one window at a time on the user-interface thread:
// the talks the computer players asked for, a due council meeting, the messages queued for the
// player, the random events, the senate's election, the yearly report, the research news with the
// research screen after it, and the month's news. The frame loop runs one step per frame; a step
// waits while any blocking window is up, else puts up the first window that has something to
// show and waits for it. Each window clears its own mark, so a window the player closes early
// ends only itself and the next step goes on with the rest. When nothing is left the marks are
// cleared and, on the player's turn, the turn button comes back.

// The windows of the turn that the screens own, registered by them. An unset entry has nothing to
// show.
struct BetweenTurnsWindows {
    // Puts up the oldest queued random event or pop-up: 1 when one came up.
    int (*showNextRandomEvent)() = nullptr;
    // Puts up the news of the technologies completed since the last turn: 1 when it came up.
    int (*showResearchNews)() = nullptr;
    // 1 while the game screen shows its research window; and what opens it.
    int (*isResearchScreenShown)() = nullptr;
    void (*openResearchScreen)() = nullptr;
    // Puts up the month's news: 1 when the news screen came up.
    int (*showNews)() = nullptr;
};
void SetBetweenTurnsWindows(const BetweenTurnsWindows& windows);
const BetweenTurnsWindows& QueryBetweenTurnsWindows();

// What opens the player's election when one is due (the senate's window); null withdraws it.
void SetElectionWindow(void (*open)());
// What holds a due United Planets meeting in the council's window: it clears the galaxy's mark
// when it opens the meeting (1) and leaves it while another window blocks (0). Null withdraws it.
void SetCouncilWindow(int (*open)());
// A meeting the month advance made due, offered by the between-turns sequence: 1 when the
// council's window opened it; without a window the meeting is held at once (the player voting by
// the rule for computer members), 0.
int OfferCouncilMeeting();

// The marks of what this month brings (at the end of each month advance).
void PrepareBetweenTurnsSequence();
// One step of the sequence (each frame while a between-turns flag is set).
void RunBetweenTurnsSequence();
// During the player's own turn, each frame: a message queued for him comes up once no blocking
// window is open. 1 when one came up.
int ShowQueuedMessageInPlayerTurn();
