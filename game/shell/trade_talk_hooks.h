#pragma once
// The talks with other empires are held on the trade screen, a library above the shell. The
// program registers it here; the shell opens the talks the computer players asked for between
// turns, one after another, and other screens
// (the foreign policy hub's Talk button) open a talk with one civilization through
// TalkToCivilization.
#include <cstdint>

class MWin;

struct TradeTalkHooks {
    // Opens a talk of the player with civilization i (a greeting).
    void (*talkTo)(int32_t civilization) = nullptr;
    // Opens the first talk a computer player asked for; 1 when one opened.
    int (*showPendingTalks)() = nullptr;
    // 1 while a talk is on the screen.
    int (*isTalkOpen)() = nullptr;
};

void RegisterTradeTalks(const TradeTalkHooks& hooks);
const TradeTalkHooks& QueryTradeTalks();

// The player asks to talk to civilization i: when the translator lets him, the talk opens on the
// trade screen. 1 when it opened; 0 when the civilization is missing or cannot be understood (the
// player is told), or no trade screen is registered.
int TalkToCivilization(int32_t civilization);

// The screens that show relations and treaties follow the talks: told when a talk ends and when
// the trade screen closes. Each entry may be left unset.
struct TradeTalkListeners {
    void (*talkEnded)() = nullptr;
    void (*screenClosed)() = nullptr;
};
TradeTalkListeners& QueryTradeTalkListeners();
