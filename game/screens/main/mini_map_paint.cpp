// The mini map's picture: the background, then the layers in their order over the shown block of
// sectors, then the view box.
#include <cmath>

#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/map_kinds.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"

namespace {

// The colour words of a civilization: 1 route, 2 ship, 3 star rim, 4 star, 5 defended star, 6
// territory.
constexpr int32_t kRouteColour = 1, kShipColour = 2, kRimColour = 3, kStarColour = 4, kDefendedColour = 5,
                  kTerritoryColour = 6;
// Read by StarColour alone: a neutral star of this type shows in the lighter grey once the player
// has this tech.
constexpr int32_t kSpecialStarType = 10, kSpecialStarTech = 140;

// A negative owner means nobody and gives null, so callers test one pointer for both an unowned
// object and an empty slot.
const classCivilization* Civilization(classGalaxy& galaxy, int32_t owner) {
    return owner >= 0 ? galaxy.QueryCivilizationSlot(owner) : nullptr;
}

} // namespace

// Layers are painted over each other in call order, so a later one covers an earlier one. If the
// sub-canvas is missing or cannot be locked nothing is drawn; after that point each path reaches
// the Unlock at the end.
void MiniMap::Paint() {
    if (!mini_ || mini_->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    if (background_ && background_->Lock(nullptr) == ERRORSTATUS_OK) {
        background_->Blit(0, 0, 0, 0, miniWidth_, miniHeight_, mini_.get(), Canvas::kClipDestination);
        background_->Unlock();
    } else {
        // Without a usable background the canvas is cleared, since the old frame with its marks
        // and box would otherwise remain.
        mini_->Clear(0);
    }
    classGalaxy* galaxy = QueryGalaxy();
    OVTileMap* map = GameMap();
    if (galaxy && map && galaxy->QueryStarCount() > 0 && SectorsPerSide() > 0) {
        // The paint does not insist on the galaxy: when the lock is not held, this frame shows the
        // background alone, without layers or view box. The draw methods below take no lock
        // themselves and rely on this one.
        GalaxyTryLock hold(*galaxy);
        if (hold.IsHeld()) {
            // One or the other is drawn: territory colours replace the space picture that
            // otherwise covers unexplored sectors.
            if (ownership_)
                DrawOwnership(*galaxy);
            else
                DrawUnexplored(*galaxy);
            DrawGrid();
            if (QueryGameScreen() && QueryGameScreen()->QuerySelectedShip())
                DrawInRange(*galaxy);
            if (stars_)
                DrawStars(*galaxy);
            // Production wins if both switches are set, so one kind of circle shows at a time.
            if (production_)
                DrawCircles(*galaxy, 1);
            else if (population_)
                DrawCircles(*galaxy, 0);
            DrawResources(*map);
            if (ships_)
                DrawShips(*galaxy, *map);
            if (routes_)
                DrawRoutes(*galaxy, *map);
            // Last, so that no layer hides the box.
            DrawViewBox();
        }
    }
    mini_->Unlock();
}

void MiniMap::DrawOwnership(classGalaxy& galaxy) {
    const int32_t scale = QueryScale();
    // Cell sizes are rounded, while the positions below are computed from the full width for each
    // column. With a width of 200 and scale 16 a cell is 12 wide, yet column 5 starts at 199 * 5 /
    // 16 = 62, not 60, so rounding errors do not add up across the map.
    const int32_t cellW = RoundedDivide(miniWidth_ - 1, scale), cellH = RoundedDivide(miniHeight_ - 1, scale);
    for (int32_t c = firstColumn_; c <= lastColumn_; ++c)
        for (int32_t r = firstRow_; r <= lastRow_; ++r) {
            const int32_t owner = galaxy.QuerySectorOwner(c, r);
            const classCivilization* civ = Civilization(galaxy, owner);
            // Here only exploration state 0 hides the sector, whereas DrawUnexplored treats
            // anything other than 1 as unexplored.
            if (!civ || galaxy.QuerySectorExploration(c, r) == 0)
                continue;
            const int32_t x = (miniWidth_ - 1) * (c - firstColumn_) / scale;
            const int32_t y = (miniHeight_ - 1) * (r - firstRow_) / scale;
            mini_->SetRGBColor(civ->QueryColour(kTerritoryColour));
            mini_->FillRect(x, y, x + cellW - 1, y + cellH - 1);
        }
}

void MiniMap::DrawUnexplored(classGalaxy& galaxy) {
    // Returns before anything is locked or when the lock failed, so the Unlock at the end matches
    // a successful Lock.
    if (!space_ || space_->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    const int32_t scale = QueryScale();
    const int32_t cellW = RoundedDivide(miniWidth_ - 1, scale), cellH = RoundedDivide(miniHeight_ - 1, scale);
    for (int32_t c = firstColumn_; c <= lastColumn_; ++c)
        for (int32_t r = firstRow_; r <= lastRow_; ++r) {
            if (galaxy.QuerySectorExploration(c, r) == 1)
                continue;
            const int32_t x = (miniWidth_ - 1) * (c - firstColumn_) / scale;
            const int32_t y = (miniHeight_ - 1) * (r - firstRow_) / scale;
            // Source and destination use the same position, so neighbouring cells join into one
            // continuous picture. That works because PlaceCanvases makes space_ the same size as
            // the window.
            space_->Blit(x, y, x, y, cellW, cellH, mini_.get(), Canvas::kClipDestination | Canvas::kClipSource);
        }
    space_->Unlock();
}

void MiniMap::DrawGrid() {
    const int32_t scale = QueryScale();
    mini_->SetRGBColor(kGridColour);
    // One line more than there are cells, to close the far edge. With a width of 200 and scale 4
    // the lines fall at 0, 49, 99, 149 and 199, the last being the final pixel column. Cells start
    // by the same formula, so they line up with the grid.
    for (int32_t i = 0; i <= scale; ++i) {
        const int32_t x = i * (miniWidth_ - 1) / scale, y = i * (miniHeight_ - 1) / scale;
        mini_->DrawVLine(x, 0, miniHeight_ - 1);
        mini_->DrawHLine(0, miniWidth_ - 1, y);
    }
}

// Outlines the sectors for which the galaxy reports ship range. Paint calls it after DrawGrid, so
// the outline colour stays visible over the grid lines.
void MiniMap::DrawInRange(classGalaxy& galaxy) {
    const int32_t scale = QueryScale();
    const int32_t cellW = RoundedDivide(miniWidth_ - 1, scale), cellH = RoundedDivide(miniHeight_ - 1, scale);
    mini_->SetRGBColor(kInRangeColour);
    for (int32_t c = firstColumn_; c <= lastColumn_; ++c)
        for (int32_t r = firstRow_; r <= lastRow_; ++r)
            if (galaxy.QueryShipRange(c, r)) {
                const int32_t x = (miniWidth_ - 1) * (c - firstColumn_) / scale;
                const int32_t y = (miniHeight_ - 1) * (r - firstRow_) / scale;
                // Spans the full cell size, without the minus one of the ownership fill, so the
                // outline reaches towards the next cell's border.
                mini_->DrawRect(x, y, x + cellW, y + cellH);
            }
}

// Returns the fill colour and writes the rim colour through the pointer on both paths, so rim must
// not be null.
uint32_t MiniMap::StarColour(classGalaxy& galaxy, const classStar& star, uint32_t* rim) const {
    const classCivilization* owner = Civilization(galaxy, star.QueryOwner());
    // Fog takes precedence over ownership: an owned star under fog looks the same as an unowned
    // one, which keeps its owner from showing on the map.
    if (!owner || star.QueryHiddenByFog()) {
        *rim = kNeutralRim;
        const classCivilization* player = galaxy.QueryCivilizationSlot(0);
        return star.QueryType() == kSpecialStarType && player && player->HasTech(kSpecialStarTech) ? kKnownSpecialStar
                                                                                                   : kNeutralStar;
    }
    *rim = owner->QueryColour(kRimColour);
    // A star with defenders takes its owner's defended colour, so it stands apart from an
    // undefended star of the same civilization.
    return owner->QueryColour(star.HasDefenders() ? kDefendedColour : kStarColour);
}

void MiniMap::DrawStars(classGalaxy& galaxy) {
    const int32_t scale = QueryScale();
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        // Slots may be empty, inactive or hold a destroyed star, so the star count is an upper
        // bound for the loop, not the number of marks.
        if (!star || !star->IsActive() || star->IsDestroyed() || !IsPixelShown(star->QueryX(), star->QueryY()))
            continue;
        uint32_t rim = 0;
        const uint32_t fill = StarColour(galaxy, *star, &rim);
        // Stars outside the block were skipped above, so these are positions within the shown
        // part. The mark then shrinks as more sectors share the same pixels.
        const int32_t x = MapToMiniX(int32_t(star->QueryX())), y = MapToMiniY(int32_t(star->QueryY()));
        Canvas& c = *mini_;
        // At scales 4 and 5 the mark is a disc 7 pixels wide and 6 high: four filled rows of 3, 5,
        // 5 and 3 pixels inside a rim. It reaches from y - 2 to y + 3, so its middle lies half a
        // pixel below y.
        if (scale <= 5) {
            c.SetRGBColor(fill);
            c.DrawHLine(x - 2, x + 2, y);
            c.DrawHLine(x - 2, x + 2, y + 1);
            c.DrawHLine(x - 1, x + 1, y - 1);
            c.DrawHLine(x - 1, x + 1, y + 2);
            c.SetRGBColor(rim);
            c.DrawHLine(x - 1, x + 1, y - 2);
            c.DrawHLine(x - 1, x + 1, y + 3);
            c.DrawVLine(x - 3, y - 1, y + 1);
            c.DrawVLine(x + 3, y - 1, y + 1);
            c.PutPixel(x - 2, y - 1);
            c.PutPixel(x + 2, y - 1);
            c.PutPixel(x - 2, y + 2);
            c.PutPixel(x + 2, y + 2);
        } else if (scale <= 12) {
            // At scales 8 and 12 a filled plus of five pixels sits inside an eight-pixel rim,
            // making a diamond 5 pixels across.
            c.SetRGBColor(fill);
            c.DrawHLine(x - 1, x + 1, y);
            c.PutPixel(x, y - 1);
            c.PutPixel(x, y + 1);
            c.SetRGBColor(rim);
            for (auto [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
                c.PutPixel(x + dx, y + dy);
        } else if (scale == 16) {
            // At scale 16 one filled pixel remains, with a rim pixel on each of its four sides.
            c.SetRGBColor(fill);
            c.PutPixel(x, y);
            c.SetRGBColor(rim);
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                c.PutPixel(x + dx, y + dy);
        } else {
            // At scale 24 there is room for just two filled pixels, one above the other, and the
            // rim colour goes unused.
            c.SetRGBColor(fill);
            c.DrawVLine(x, y - 1, y);
        }
    }
}

// Draws a disc on each shown star whose figures the player may see, sized by production when the
// argument is nonzero and by population otherwise. Paint calls it after DrawStars, so the discs
// cover the star marks.
void MiniMap::DrawCircles(classGalaxy& galaxy, int production) {
    const classCivilization* player = galaxy.QueryCivilizationSlot(0);
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        if (!star || !star->IsActive() || star->IsDestroyed() || !IsPixelShown(star->QueryX(), star->QueryY()))
            continue;
        const classCivilization* owner = Civilization(galaxy, star->QueryOwner());
        // The player's own stars pass; another civilization's star passes only when the player's
        // relation with it is not 0. Unowned stars get no circle.
        if (!owner || (star->QueryOwner() != 0 && (!player || player->QueryRelation(star->QueryOwner()) == 0)))
            continue;
        int64_t value = 0;
        if (production) {
            // Production is summed over the star's colonies; planets without a colony add nothing.
            for (int32_t p = 0; p < star->QueryPlanetCount(); ++p)
                if (const classPlanet* planet = star->QueryPlanet(p))
                    if (const classColony* colony = planet->QueryColony())
                        value += colony->QueryProduction();
        } else {
            // Scaled down by 100, so a population below 100 comes to 0 and draws no circle.
            value = star->QueryPopulation() / 100;
        }
        if (value <= 0)
            continue;
        // The square root makes the disc's area, not its radius, grow with the value: a population
        // of 2500 gives 25 and a radius of 5, and four times as many people only double the
        // radius.
        const int radius = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(value))));
        mini_->FillCircle(MapToMiniX(int32_t(star->QueryX())), MapToMiniY(int32_t(star->QueryY())), radius,
                          owner->QueryColour(star->HasDefenders() ? kDefendedColour : kStarColour));
    }
}

// Draws an X along both diagonals: 5 pixels across at scales 4 and 5, 3 across at 8 and 12, a
// single pixel beyond that. It sets no colour and uses the one DrawResources chose.
void MiniMap::DrawResourceMark(int32_t x, int32_t y) {
    const int32_t scale = QueryScale();
    const int32_t reach = scale <= 5 ? 2 : scale <= 12 ? 1 : 0;
    for (int32_t i = -reach; i <= reach; ++i) {
        mini_->PutPixel(x + i, y + i);
        mini_->PutPixel(x + i, y - i);
    }
}

void MiniMap::DrawResources(OVTileMap& map) {
    // Set once for the whole list, so an override of DrawResourceMark that changes the colour also
    // changes it for the marks that follow.
    mini_->SetRGBColor(0xFFFFFF);
    for (OVObject* resource = map.QueryFirstResource(); resource; resource = resource->QueryNext())
        if (resource->IsActive() && !resource->QueryHiddenByFog() &&
            IsPixelShown(resource->QueryX(), resource->QueryY()))
            DrawResourceMark(MapToMiniX(int32_t(resource->QueryX())), MapToMiniY(int32_t(resource->QueryY())));
}

// Draws a plus in the colour the caller has set, so DrawShips must choose the colour first.
void MiniMap::DrawStarbaseMark(int32_t x, int32_t y) {
    const int32_t scale = QueryScale();
    if (scale <= 5) {
        // Two crossed bars, one upright and one level. Each rectangle is so thin that its outline
        // leaves no inside, so no fill is needed.
        mini_->DrawRect(x - 1, y - 2, x, y + 3);
        mini_->DrawRect(x - 3, y, x + 2, y + 1);
    } else if (scale <= 12) {
        mini_->DrawVLine(x, y - 2, y + 2);
        mini_->DrawHLine(x - 2, x + 2, y);
    } else {
        mini_->PutPixel(x, y);
    }
}

void MiniMap::DrawShips(classGalaxy& galaxy, OVTileMap& map) {
    const int32_t scale = QueryScale();
    // The triangle shrinks in the same three scale groups as the starbase and resource marks: 5
    // for scales 4 and 5, 3 for 8 and 12, and 1 for 16 and 24.
    const int size = scale <= 5 ? 5 : scale <= 12 ? 3 : 1;
    for (classStarship* ship = map.QueryFirstShip(); ship; ship = ship->QueryNext()) {
        // Ships without hit points can still be in the list, so they are skipped along with
        // inactive ones and those outside the block.
        if (!ship->IsActive() || ship->QueryHitPoints() <= 0 || !IsPixelShown(ship->QueryX(), ship->QueryY()))
            continue;
        // Owner 0 is the player, whose ships show even under fog; others must be out of it.
        if (ship->QueryOwner() != 0 && ship->QueryHiddenByFog())
            continue;
        // In a sector the player has not explored only the player's own ships show, in white.
        uint32_t colour = 0xFFFFFF;
        // White also remains when the owner has no civilization, because the colour is replaced
        // only if one is found.
        if (galaxy.QuerySectorExploration(ship->QuerySectorX(), ship->QuerySectorY()) == 1)
            if (const classCivilization* owner = Civilization(galaxy, ship->QueryOwner()))
                colour = owner->QueryColour(kShipColour);
        mini_->SetRGBColor(colour);
        const int32_t x = MapToMiniX(int32_t(ship->QueryX())), y = MapToMiniY(int32_t(ship->QueryY()));
        // Trade ships are tested first and stay a single pixel at each scale, so they do not crowd
        // out the other marks.
        if (IsTradeShip(ship))
            mini_->PutPixel(x, y);
        else if (ship->QueryStarbase())
            DrawStarbaseMark(x, y);
        else
            mini_->FillLeftTriangle(size, x, y);
    }
}

void MiniMap::DrawRoutes(classGalaxy& galaxy, OVTileMap& map) {
    const classCivilization* player = galaxy.QueryCivilizationSlot(0);
    if (!player)
        return;
    // One colour serves all routes: the player's route colour is used for other civilizations'
    // ships too.
    mini_->SetRGBColor(player->QueryColour(kRouteColour));
    for (classStarship* ship = map.QueryFirstShip(); ship; ship = ship->QueryNext()) {
        const OVObject* marker = ship->QueryDestinationMarker();
        // A line needs a moving ship and a marker with coordinates of zero or more. Trade ships
        // are left out.
        if (!ship->QueryMoving() || IsTradeShip(ship) || !marker || marker->QueryX() < 0 || marker->QueryY() < 0)
            continue;
        if (ship->QueryOwner() != 0 && ship->QueryHiddenByFog())
            continue;
        // Neither end is tested against the shown block, so a route that only passes through it is
        // still drawn. The ends can therefore lie outside the canvas, even at negative positions.
        mini_->DrawLine(MapToMiniX(int32_t(ship->QueryX())), MapToMiniY(int32_t(ship->QueryY())),
                        MapToMiniX(int32_t(marker->QueryX())), MapToMiniY(int32_t(marker->QueryY())));
    }
}

// Uses the position and extent that RecalcScale and UpdateViewBox stored earlier. Painting does
// not recompute them, so a change of view or zoom must go through those methods to move the box.
void MiniMap::DrawViewBox() {
    mini_->SetRGBColor(kViewBoxColour);
    mini_->DrawRect(boxX_, boxY_, boxX_ + boxExtentX_, boxY_ + boxExtentY_);
}
