#pragma once
// classTroopLoadingWin: the lower panel in which the player chooses how many people a transport or
// colony ship takes aboard from the star it orbits, with two arrows and a slider; Launch puts them
// aboard, takes exactly as many from the star's colonies and sends the ship out of orbit. Window
// type 0x80000015 of the game screen's table; one instance, held in QueryTroopLoadingWin.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"

class FTDataManager;
class MemManager;
class classStar;
class classStarship;

class classTroopLoadingWin : public MWin {
public:
    static constexpr const char* kLayout = "TroopLoading";
    // The game screen's panel mode while this panel shows in its lower frame.
    static constexpr int32_t kPanelMode = 2;
    static constexpr uint16_t kHeaderKey = 1, kAmountTextKey = 2, kLaunchKey = 3, kLeftKey = 4, kRightKey = 5,
                              kSliderKey = 6, kArrowsKey = 8, kShipImageKey = 9;

    // `states` are the state sprites of the row that places the panel (its size and place).
    classTroopLoadingWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                         MWinLink** timerList, uint16_t book, const int16_t* states);
    ~classTroopLoadingWin() override;

    // The ship in orbit and its star; the amount starts at half of what may be loaded.
    void SetTransport(classStarship* ship, classStar* star);
    // SetTransport, then the game screen shows the panel in its lower frame.
    void Open(classStarship* ship, classStar* star);
    // Puts the amount aboard and takes it from the colonies; with `leave` the ship leaves orbit.
    void Launch(int leave);
    // The panel closes without loading anybody.
    void Cancel();
    void Show() override;
    void UpdateText();

    int32_t QueryAmount() const { return amount_; }
    void SetAmount(int32_t amount);
    uint32_t QueryMaximum() const { return maximum_; }
    // The ship the panel loads, null while it is closed.
    const classStarship* QueryShip() const { return Ship(); }
    const char* QueryAmountText() const { return amountText_; }
    MWin* QueryControl(uint16_t key);

    // What may be loaded: the room left aboard and the people living at the star, the smaller;
    // a capacity below 0 (none given) leaves no room.
    static uint32_t LoadableAmount(int32_t capacity, int32_t aboard, uint32_t population);
    // Takes exactly `amount` millions from the colonies' populations, in proportion and the
    // remainder one by one from the first colonies that still have people; returns what it took.
    static uint32_t TakeFromColonies(uint32_t* populations, int count, uint32_t amount);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value);
    void ClosePanel();
    // The transport, looked up by its serial: null once it is gone (destroyed, purged at a turn's end).
    classStarship* Ship() const;

    MemManager* pool_;
    MWinLink** timerList_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    int32_t shipSerial_ = -1;
    classStar* star_ = nullptr;
    uint32_t maximum_ = 0;
    int32_t amount_ = 0;
    char header_[50] = {};
    char launch_[50] = {};
    char troopsFormat_[255] = {}, colonistsFormat_[255] = {};
    char amountText_[255] = {};
};

classTroopLoadingWin* QueryTroopLoadingWin();
// What follows the panel's Launch (the star-system window lets go of the ship when it left orbit):
// the ship and 1 when it was sent away, 0 when it stays in orbit. Null: nothing follows.
void SetTroopsLaunchedHook(void (*hook)(classStarship* ship, int sentAway));
// The create callback of the window type.
MWin* CreateTroopLoadingWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                            const int16_t* states, MWinFieldDef* row, int16_t* nextId);
