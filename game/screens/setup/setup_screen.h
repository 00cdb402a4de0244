#pragma once
// What the three screens of a new game share: a full-screen window over a background picture,
// its controls built from a field table and a layout book, the captions from the string table,
// the click sounds, and the event-music switch the screens take over while one is shown.
#include <cstdint>

#include "engine/graphics/bitmap_painter.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class SpriteManager;

class SetupScreen : public MWin {
public:
    SetupScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts, const char* background);
    ~SetupScreen() override;

    // The control of a key, or null.
    MWin* QueryControl(uint16_t key);
    // Moves the window so that its control `key` has its corner on the corner of `anchor` (a
    // control of another window), kept within the parent.
    void PlaceControlAt(uint16_t key, const MWin& anchor);

protected:
    // Builds the controls of `table` from the layout book; ids count from `firstId`.
    void BuildControls(const MWinFieldDef* table, const char* layout, int16_t firstId, void* block);
    // A button's caption from the string table, in the font with the usual offsets.
    void SetButtonCaption(uint16_t key, const char* book, const char* stringKey, const char* font);
    void SetControlFont(uint16_t key, const char* font);
    void ShowControl(uint16_t key, bool shown);
    // Takes the event-music switch over on show (event music may play) and gives it back on hide.
    void TakeEventMusic();
    void GiveBackEventMusic();
    static void PlaySound(const char* name);
    // The string table's text of a book and key (its placeholder when missing, logged).
    static const char* String(const char* book, const char* key);
    // Refreshes every bound control.
    void UpdateFields();

    FTDataManager* fonts_;
    SpriteManager* sprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;

private:
    static void Paint(MWin* window);

    BitmapPainter background_;
    bool haveBackground_ = false;
    bool tookEventMusic_ = false;
    int savedEventMusicOff_ = 0;
};

// Copies `text` into a field of `size` bytes, cut to fit.
void CopyText(char* field, size_t size, const char* text);
