#pragma once
// What the stars, ships and colonies of the model tell the screens: the star-system window and the
// two lists follow a changed star, colony or ship row by row, the game screen follows the selected
// ship and scrolls to a star, and the random-event window puts up the first-time pictures. The
// planet screens register it when they install themselves.
#include "game/map/star_links.h"

class ScreenStarViewLinks : public StarViewLinks {
public:
    void RefreshStarWindows(const classStar* star) override;
    void RefreshPlanetRow(int32_t planetSlot) override;
    void RemovePlanetRow(int32_t planetSlot) override;
    void RefreshShipRow(const classStarship* ship) override;
    void ShipSelectionChanged(const classStarship* ship) override;
    void ShowStarOnMap(const classStar* star) override;
    void ShowEventPicture(const char* picture, const char* text) override;
};

// Registers the screens' answers with the stars (SetStarViewLinks).
void RegisterScreenStarViewLinks();
void UnregisterScreenStarViewLinks();
