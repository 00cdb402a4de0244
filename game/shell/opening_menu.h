#pragma once
// The first screen after the intro: one full-screen window over its background picture with the
// buttons for a new game, continuing from the autosave, loading a game, the ranking page, quitting
// and returning to a game in progress. Its controls come from the menu's field table and the
// layout book "Ss". It is made once at start-up with the other setup screens and then shown and
// hidden until shutdown.
#include <cstdint>

#include "engine/graphics/bitmap_painter.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;

class OpeningMenu : public MWin {
public:
    // The keys of the menu's controls.
    static constexpr uint16_t kNewGame = 0, kContinueSave = 1, kLoadGame = 2, kRanking = 5, kQuit = 6, kCredits = 8,
                              kConsole = 10, kReturnToGame = 12, kMenuMovie = 20, kStarbaseMovie = 21;
    static constexpr uint16_t kFirstControlId = 250;
    static constexpr const char* kBackground = "Setup\\SsBG.pcx";
    static constexpr const char* kLayout = "Ss";

    OpeningMenu(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~OpeningMenu() override;

    void Show() override;
    using MWin::Hide;
    // Hides the menu and hands back the event-music switch that showing it took over.
    void Hide();

    // The control of a key, or null.
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void Activate(uint16_t key);
    void ContinueFromAutoSave();
    void SetCaptions();

    MemManager* pool_;
    SpriteManager* sprites_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool tookEventMusic_ = false;
    // The background picture, kept for every show; without it the menu is filled plain.
    BitmapPainter background_;
    bool haveBackground_ = false;
};

uint32_t OpeningMenuCallback(void* window, uint32_t message, MWinValue value, uint32_t value2);
