#pragma once
// classAdvisorWin: the panel that takes the ship data panel's place while no ship panel is open.
// It shows an animated advisor and a formatted text of advice: the general advice of the game
// screen's mode, or a text other code hands it. Window type 0x80000017 of the game screen's table;
// one instance, held in QueryAdvisorWin.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"

class FTDataManager;
class MemManager;

class classAdvisorWin : public MWin {
public:
    static constexpr const char* kLayout = "AdvisorWin01";
    static constexpr uint16_t kTextKey = 4, kPictureKey = 5, kBackgroundKey = 6;
    static constexpr size_t kAdviceSize = 510;

    // `states` are the state sprites of the row that places the panel (its size and place).
    classAdvisorWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                    MWinLink** timerList, uint16_t book, const int16_t* states);
    ~classAdvisorWin() override;

    void SetAdviceText(const char* text);
    // The advice of the game screen's screen mode; modes 1 and 4 keep the advice there is.
    void ShowScreenAdvice(int32_t screenMode);
    void Update();
    const char* QueryAdviceText() const { return advice_; }
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);

    MemManager* pool_;
    MWinLink** timerList_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    char advice_[kAdviceSize] = "N/A";
};

classAdvisorWin* QueryAdvisorWin();
// The create callback of the window type.
MWin* CreateAdvisorWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                       const int16_t* states, MWinFieldDef* row, int16_t* nextId);
// The section of the string table that holds a screen mode's advice, or null for none.
const char* AdvisorSectionOfMode(int32_t screenMode);
