#pragma once
// What the pages of the foreign policy screen share: each is a window of the page area, built from
// its own field table and layout book, that finds its controls by key, and the quick bar of race
// logos that four of them carry to choose the current race.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class FTDataManager;
class SpriteManager;

class ForeignSubScreen : public MWin {
public:
    ~ForeignSubScreen() override;

    MWin* QueryControl(uint16_t key);
    MWinEditFields& QueryFields() { return fields_; }

protected:
    // The page takes the rectangle of the hub's page area (the sizing state of `book`), or, when
    // made on its own, the size of its layout's "Background".
    ForeignSubScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states, const char* name);
    // Builds the table from the layout; the name goes into the log line of a missing layout.
    void Build(const MWinFieldDef* table, void* block, const char* layout, const char* font, const char* logName);
    void ShowControl(uint16_t key, int shown);
    void UpdateFields();
    // The quick bar: for positions 1..5 the logo of the race at that place of the race order, lit
    // for the current race with its marker shown; empty places hide both.
    void ShowQuickBar(uint16_t firstLogo, uint16_t firstMarker);
    // Shows sprite `sprite` of the race's logo book ("ForeignLogoUnknown" when it has none) in the
    // control, centred; 0 when neither book exists.
    int ShowLogo(uint16_t key, int32_t slot, uint16_t sprite);
    bool HaveControls() const { return haveControls_; }
    SpriteManager* QueryLayoutSprites() const { return layoutSprites_; }
    uint16_t QueryFieldKey(uint32_t message);
    static void Paint(MWin* window);

    MWinEditFields fields_;
    MWinFieldGroup group_;

private:
    SpriteManager* layoutSprites_;
    bool haveControls_ = false;
};
