#pragma once
// classPlanetSurfaceWin: the lower panel that shows a picture of a planet's surface class while the
// player points at a planet in the star-system window (panel mode 4 of the game screen). Window
// type 0x80000016 of the game screen's table; one instance, held in QueryPlanetSurfaceWin.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class FTDataManager;

class classPlanetSurfaceWin : public MWin {
public:
    static constexpr const char* kLayout = "PlanetSurface";
    static constexpr uint16_t kPictureKey = 1;

    classPlanetSurfaceWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts, uint16_t book,
                          const int16_t* states);
    ~classPlanetSurfaceWin() override;

    void SetSurfaceClass(uint32_t surfaceClass);
    const char* QueryPicturePath() const { return path_; }
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    char path_[64] = "";
};

// The picture number of a surface class: the picture set has one picture for each pair of
// neighbouring classes below 20, and one for 20-25 and one for 26 up.
uint32_t SurfacePictureOfClass(uint32_t surfaceClass);
classPlanetSurfaceWin* QueryPlanetSurfaceWin();
MWin* CreatePlanetSurfaceWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                             const int16_t* states, MWinFieldDef* row, int16_t* nextId);
