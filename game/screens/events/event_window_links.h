#pragma once
// What the research news, the random-event window and the news screen ask of the game screen:
// to step aside while they are up, to come back, and the screens they lead on to (the research
// window, the planet screen after an event, the walk through the month's news planets). The game
// screen registers its own links; unregistered, every call does nothing, so the windows work on
// their own (tests, and the program until the game screen is there).
#include <cstdint>

class SpriteManager;

class EventWindowLinks {
public:
    virtual ~EventWindowLinks() = default;

    virtual void HideGameScreen() {}
    virtual void ShowGameScreen() {}
    // The game screen's mark that an event window is up.
    virtual void SetEventWindowUp(int) {}
    // The game screen in its research mode, with the research window refilled and no technology
    // selected; the secondary panel too when the shell asks for it.
    virtual void OpenResearchScreen() {}
    // After a random event: the planet screen refreshed and shown.
    virtual void OpenPlanetScreen() {}
    // After the news: the planet screen walks the news planets (false: there were none).
    virtual void StartNewsWalk(bool) {}
    // The game screen back on its map (the research window's Done).
    virtual void ReturnToMap() {}
};

// Null puts the quiet links back.
void SetEventWindowLinks(EventWindowLinks* links);
EventWindowLinks& QueryEventWindowLinks();

// The shell's sound system, told that the music waits while a window is up (1) or plays on (0).
void SuspendMusicForEventWindow(int suspended);

// The slot of a tagged sprite of a layout book, with the book's tags read first (a book nobody
// has laid out yet has none in memory); 0xFFFF and *book 0xFFFF when either is missing.
uint16_t FindLayoutSprite(SpriteManager* sprites, const char* layout, const char* tag, uint16_t* book);
