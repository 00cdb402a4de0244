// The shell's mouse cursor: the table binding cursor ids to sprites, and the system cursor.
#include "engine/core/debug_log.h"
#include "engine/core/shell/shell.h"
#include "engine/core/shell/shell_state.h"
#include "platform/shell.h"

using shell_state::Get;

void SetSpriteCursorMode(int mode) {
    Get().spriteCursorMode = mode;
}

int QuerySpriteCursorMode() {
    return Get().spriteCursorMode;
}

// Must run before cursors are registered, as InitShell does, because it drops existing bindings.
void ClearCursorTable() {
    for (auto& slot : Get().cursors)
        slot = shell_state::CursorSlot{};
    Get().currentSlot = -1;
}

int RegisterShellCursor(uint32_t id, uint16_t book, uint16_t item) {
    for (auto& slot : Get().cursors) {
        // Free means id 0 with both book and item 0xFFFF. The arrow that InitShell registers with
        // book 0xFFFF and item 0 therefore occupies its slot.
        if (slot.book == 0xFFFF && slot.item == 0xFFFF && slot.id == 0) {
            slot.id = id;
            slot.book = book;
            slot.item = item;
            return 0;
        }
    }
    // Reached when the table is full; nothing is stored. Ids are not checked for duplicates, and a
    // lookup takes the first usable slot.
    ENGINE_ASSERT();
    return 1;
}

// In sprite mode the id must be registered: an unknown one returns early, leaving the current slot
// and cursor as they were. In other modes the id is just remembered, with no table lookup.
void SetShellCursor(uint32_t cursor) {
    auto& s = Get();
    if (s.spriteCursorMode == 1) {
        HideSystemCursor();
        int found = -1;
        for (int i = 0; i < kCursorSlots; ++i) {
            if (s.cursors[i].id == cursor && !(s.cursors[i].book == 0xFFFF && s.cursors[i].item == 0xFFFF)) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            ENGINE_ASSERT();
            return;
        }
        s.currentSlot = found;
        ShellRootWindow.InvalidateAll(0);
    }
    s.currentCursor = cursor;
}

uint32_t QueryShellCursor() {
    return Get().currentCursor;
}

uint32_t LoadShellCursor(uint32_t resourceId) {
    // Outside sprite mode only the low 16 bits stay: 0x12345 becomes 0x2345.
    return Get().spriteCursorMode == 1 ? resourceId : (resourceId & 0xFFFF);
}

uint32_t LoadSystemCursor(uint32_t id) {
    return id;
}

void ShowSystemCursor() {
    if (Get().systemCursorShown)
        return;
    // The flag is updated even when there is no shell, and repeated calls end above without
    // reaching the platform.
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

// The sprite cursor's save-under drawing needs the display canvas and the cursor sprites; with
// neither yet present in sprite-cursor mode these have nothing to do.
void DrawSpriteCursor() {}
void RestoreCursorBackground() {}
void RotateCursorBuffers() {}
