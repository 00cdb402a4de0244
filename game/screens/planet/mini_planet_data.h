#pragma once
// One planet tile of the star-system window: the planet's picture, class and name, and for a
// colony its population, approval, revenue and spending. A click on it tells the window the
// planet was chosen; a free planet the player may colonise from orbit is marked when the pointer
// is over it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class classColony;
class classPlanet;

class classMiniPlanetData : public MWin {
public:
    static constexpr uint16_t kKeyClass = 49, kKeyPicture = 50, kKeyName = 51, kKeyPopulation = 52, kKeyMorale = 53,
                              kKeyRevenue = 54, kKeySpending = 55, kKeyBody = 57;
    static constexpr size_t kTextSize = 30;

    // Placed by the row's sprite (book and states of the star-system window's field set).
    classMiniPlanetData(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states, int16_t* nextId);
    ~classMiniPlanetData() override;

    // Planet slot -1: no planet.
    void SetPlanet(int32_t planetIndex);
    classPlanet* QueryPlanet() const;
    void ShowSurface();
    classColony* QueryColony() const;
    int QueryColonisable() const { return colonisable_; }
    void Refresh();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    const char* QueryText(uint16_t key) const;
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void SetBody(const char* sprite);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    int32_t planetIndex_ = -1;
    int colonisable_ = 0;
    char quality_[10] = {};
    char name_[kTextSize] = {};
    char lines_[4][kTextSize] = {};
};

// The create callback of the tile's window type 0x80000004.
MWin* CreateMiniPlanetData(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                           const int16_t* states, MWinFieldDef* row, int16_t* nextId);
