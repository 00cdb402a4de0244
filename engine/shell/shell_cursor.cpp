// The shell's mouse cursor: the table binding cursor ids to sprites, and the system cursor.
#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/shell/shell.h"
#include "engine/shell/shell_state.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/shell.h"

using shell_state::Get;

void SetSpriteCursorMode(int mode) {
    Get().spriteCursorMode = mode;
}

// Can differ from the mode last set by the caller: InitShell drops it to 0 when the cursor book
// can't be loaded.
int QuerySpriteCursorMode() {
    return Get().spriteCursorMode;
}

// A default slot has book 0xFFFF, which RegisterShellCursor reads as free. With currentSlot at -1,
// DrawSpriteCursor returns early until SetShellCursor finds a slot again; currentCursor keeps its
// last id.
void ClearCursorTable() {
    for (auto& slot : Get().cursors)
        slot = shell_state::CursorSlot{};
    Get().currentSlot = -1;
}

// Takes the first free slot and returns 0, or asserts and returns 1 when the table is full. Ids
// aren't checked for duplicates: SetShellCursor stops at the first match, so the lower slot wins.
int RegisterShellCursor(uint32_t id, uint16_t book, uint16_t item) {
    for (auto& slot : Get().cursors) {
        if (slot.book == 0xFFFF) { // a slot without a book is free
            slot.id = id;
            slot.book = book;
            slot.item = item;
            return 0;
        }
    }
    ENGINE_ASSERT();
    return 1;
}

// Outside sprite mode this just records the id. In sprite mode the id must have been registered;
// an unknown one asserts and returns before currentCursor or currentSlot change.
void SetShellCursor(uint32_t cursor) {
    auto& s = Get();
    if (s.spriteCursorMode == 1) {
        HideSystemCursor();
        int found = -1;
        for (int i = 0; i < kCursorSlots; ++i) {
            if (s.cursors[i].id == cursor) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            ENGINE_ASSERT();
            return;
        }
        s.currentSlot = found;
        MWinSetMouseSprite(s.cursors[found].book, s.cursors[found].item);
        uint16_t width = 0, height = 0;
        int16_t hotX = 0, hotY = 0;
        SpriteManager* sprites = shell_state::CursorSprites();
        // Size and hot spot change together, and just when the query succeeds; otherwise the
        // previous ones stay. Each side is capped at 32, so a 48 by 20 sprite gives 32 by 20.
        if (sprites && sprites->QuerySpriteInfo(s.cursors[found].book, s.cursors[found].item, &width, &height, &hotX,
                                                &hotY) == ERRORSTATUS_OK) {
            s.cursorWidth = static_cast<int16_t>(width > 32 ? 32 : width);
            s.cursorHeight = static_cast<int16_t>(height > 32 ? 32 : height);
            s.cursorHotX = hotX;
            s.cursorHotY = hotY;
        }
        ShellRootWindow.InvalidateAll(0);
    }
    s.currentCursor = cursor;
}

uint32_t QueryShellCursor() {
    return Get().currentCursor;
}

// Sprite mode keeps the whole id; otherwise the low 16 bits remain, so 0x12345 becomes 0x2345.
uint32_t LoadShellCursor(uint32_t resourceId) {
    return Get().spriteCursorMode == 1 ? resourceId : (resourceId & 0xFFFF);
}

uint32_t LoadSystemCursor(uint32_t id) {
    return id;
}

// The flag lets through real changes only, so repeated calls reach the platform once. It is
// updated even when there is no current shell.
void ShowSystemCursor() {
    if (Get().systemCursorShown)
        return;
    Get().systemCursorShown = 1;
    if (platform::Shell* shell = platform::CurrentShell())
        shell->ShowCursor(true);
}

void HideSystemCursor() {
    if (!Get().systemCursorShown)
        return;
    Get().systemCursorShown = 0;
    if (platform::Shell* shell = platform::CurrentShell())
        shell->ShowCursor(false);
}

// The sprite cursor is drawn into the display canvas after the windows; the screen pixels under
// it are saved first, one save buffer per display buffer, so each buffer gets its own back.
void DrawSpriteCursor() {
    auto& s = Get();
    Canvas* canvas = QueryMainCanvas();
    SpriteManager* sprites = shell_state::CursorSprites();
    Canvas* save = shell_state::CursorBuffer(0);
    if (s.spriteCursorMode != 1 || !canvas || !sprites || !save || s.currentSlot < 0)
        return;
    // RestoreCursorBackground needs the position of this draw, as the mouse may have moved on by
    // then.
    shell_state::CursorBufferPosition(0) = {s.mouseX, s.mouseY};
    if (save->Lock(nullptr) == ERRORSTATUS_OK) {
        save->Clear(0);
        // The hot spot lies on the mouse position: mouse (10, 20) with hot spot (1, 1) copies from
        // (9, 19). This must come before DrawMouseSprite, or the cursor itself would be saved as
        // background.
        canvas->Blit(s.mouseX - s.cursorHotX, s.mouseY - s.cursorHotY, 0, 0, s.cursorWidth, s.cursorHeight, save,
                     Canvas::kClipSource);
        save->Unlock();
    }
    ShellRootWindow.DrawMouseSprite();
    RotateCursorBuffers();
}

void RestoreCursorBackground() {
    auto& s = Get();
    Canvas* canvas = QueryMainCanvas();
    Canvas* save = shell_state::CursorBuffer(0);
    if (s.spriteCursorMode != 1 || !canvas || !save)
        return;
    const shell_state::SavedPosition at = shell_state::CursorBufferPosition(0);
    if (save->Lock(nullptr) == ERRORSTATUS_OK) {
        save->Blit(0, 0, at.x - s.cursorHotX, at.y - s.cursorHotY, s.cursorWidth, s.cursorHeight, canvas,
                   Canvas::kClipDestination);
        save->Unlock();
    }
}

void RotateCursorBuffers() {
    if (Get().spriteCursorMode == 1)
        shell_state::RotateCursorBufferObjects();
}
