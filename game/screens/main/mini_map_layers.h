#pragma once
// The layer switches of the mini map: what it draws over the galaxy. The game screen's layer
// buttons toggle them; population and production exclude each other, and the auto-pilot layer
// brings the ships layer with it.
#include <cstdint>

struct MiniMapLayers {
    int stars = 1;
    int ownership = 0;
    int ships = 0;
    int autoPilot = 0;
    int population = 0;
    int production = 0;

    void ToggleStars() { stars = !stars; }
    void ToggleOwnership() { ownership = !ownership; }
    void ToggleShips() { ships = !ships; }
    // Returns the new state; on also shows the ships.
    int ToggleAutoPilot() {
        autoPilot = !autoPilot;
        if (autoPilot)
            ships = 1;
        return autoPilot;
    }
    void TogglePopulation() {
        population = !population;
        if (population)
            production = 0;
    }
    void ToggleProduction() {
        production = !production;
        if (production)
            population = 0;
    }
    bool AnyOn() const { return stars || ownership || ships || autoPilot || population || production; }
};
