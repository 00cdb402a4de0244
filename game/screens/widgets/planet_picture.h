#pragma once
// A row of planet pictures: a number of large pictures, then a number of small ones on the same
// line, wrapping to the next line at the right margin. The pictures come from two books named
// after the planet picture ("<name>Large" and "<name>Small"), each holding a sprite of its name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/windows/mwin.h"

class MemManager;

class classPlanetPicture : public MWin {
public:
    static constexpr size_t kNameSize = 255;
    struct Place {
        int32_t x, y;
        bool large;
    };

    // The pool is the one the window tree draws from; the pictures take nothing of their own.
    classPlanetPicture(MWin* parent, MemManager* pool, SpriteManager* sprites);

    // Names keep at most kNameSize - 1 characters, the appended "Large" and "Small" included.
    void SetPlanetName(const char* name);
    void SetCounts(int32_t large, int32_t small);
    void SetMargins(int16_t left, int16_t top);
    // Finds both books and their sprites; a missing one draws nothing.
    void LoadPictures();
    const std::string& QueryLargeName() const { return largeName_; }

    // Where the pictures of the given sizes go, relative to the window (what the painter draws).
    std::vector<Place> ComputePlaces(uint16_t largeW, uint16_t largeH, uint16_t smallW, uint16_t smallH) const;

private:
    static void Paint(MWin* window);

    int32_t large_ = 0, small_ = 0;
    std::string base_, largeName_, smallName_;
    uint16_t largeBook_ = kNoSprite, largeSprite_ = kNoSprite, smallBook_ = kNoSprite, smallSprite_ = kNoSprite;
    int16_t left_ = 5, top_ = 5;
};
