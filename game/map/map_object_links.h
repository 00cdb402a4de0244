#pragma once
// The galaxy's answers about the map objects of one set of galaxy layers: star owners, sectors
// and populations, the influence of owned stars, the player's fog and the space resources.
// Installed with classGalaxy::SetMapLinks while the layers hold a game.
#include "game/empire/galaxy_links.h"

class GalaxyLayers;

class MapObjectLinks : public GalaxyMapLinks {
public:
    explicit MapObjectLinks(GalaxyLayers& layers) : layers_(layers) {}

    int32_t QueryStarOwner(const classStar* star) override;
    int32_t QueryStarSectorX(const classStar* star) override;
    int32_t QueryStarSectorY(const classStar* star) override;
    uint32_t QueryStarPopulation(const classStar* star) override;
    int32_t SumStarInfluenceInSector(int32_t civilization, int32_t x, int32_t y) override;
    void RebuildFog() override;
    uint8_t QueryFogByte(int32_t x, int32_t y) override;
    void CountResources(int32_t civilization, int32_t* owned, int32_t* visible) override;

private:
    GalaxyLayers& layers_;
};
