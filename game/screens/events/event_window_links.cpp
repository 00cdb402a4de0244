/*
 * Keeps the one link object through which the event windows reach the game screen, and offers them
 * helpers for music and layout sprites.
 */
#include "game/screens/events/event_window_links.h"

#include "engine/sprites/sprite_manager.h"

#include "engine/media/sound_system.h"
#include "game/shell/game_shell_state.h"

namespace {

EventWindowLinks g_quiet;
// Never null: it falls back to the quiet object, so callers need no check. A registered object is
// not owned and must stay alive until replaced.
EventWindowLinks* g_links = &g_quiet;

} // namespace

void SetEventWindowLinks(EventWindowLinks* links) {
    g_links = links ? links : &g_quiet;
}

EventWindowLinks& QueryEventWindowLinks() {
    return *g_links;
}

void SuspendMusicForEventWindow(int suspended) {
    if (SoundSystem* sound = ShellState().sound)
        sound->SetMusicSuspended(suspended);
}

uint16_t FindLayoutSprite(SpriteManager* sprites, const char* layout, const char* tag, uint16_t* book) {
    *book = 0xFFFF;
    uint16_t sprite = 0xFFFF;
    if (!sprites || sprites->RequestBook(layout, book, 0) != ERRORSTATUS_OK) {
        *book = 0xFFFF;
        return 0xFFFF;
    }
    uint8_t* tags = nullptr;
    uint32_t size = 0;
    if (sprites->LoadBookTags(layout, &tags, &size) == ERRORSTATUS_OK) {
        if (sprites->FindTag(*book, tag, &sprite, 0) != ERRORSTATUS_OK)
            sprite = 0xFFFF;
        // Every successful LoadBookTags is paired with this release, whether or not the tag was
        // found.
        sprites->ReleaseTagBlock(&tags);
    }
    return sprite;
}
