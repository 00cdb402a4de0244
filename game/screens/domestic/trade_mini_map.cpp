/*
 * Paints the trade map into the base class's canvas and keeps a pointer to the map that
 * CreateTradeMiniMap made last. A paint copies the grid picture, asks for the galaxy's lock and,
 * while it holds it, takes over the sector range and draws grid, routes, stars and ships in that
 * order, so later marks lie over earlier ones. CollectRoutes picks the routes with their colours
 * and DrawTradeRoutes turns that list into lines. The range is set before any drawing, because
 * galaxy positions are mapped to pixels through it.
 */
#include "game/screens/domestic/trade_mini_map.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/trade_route.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/screens/domestic/domestic_trade_screen.h"
#include "game/shell/ui_layer.h"

namespace {

TradeMiniMap* g_map = nullptr;

constexpr int32_t kPlayer = 0;
// The colour words of a civilization: 1 route, 2 ship.
constexpr int32_t kRouteColour = 1, kShipColour = 2;
constexpr uint32_t kWhite = 0xFFFFFF;

void TradeMiniMapPaint(MWin* window) {
    static_cast<TradeMiniMap*>(window)->PaintTrade();
}

uint32_t TradeMiniMapCallback(void*, uint32_t message, MWinValue, uint32_t) {
    // The pointer's moves stop here; clicks and the rest are left to others.
    return MessageCode(message) == kEventMouseMove ? 1 : 0;
}

// Without a trade screen the answer is 0, which is also a real slot, so the player's route in slot
// 0 is then the one drawn in white.
int32_t SelectedSlot() {
    const DomesticTradeScreen* screen = QueryDomesticTradeScreen();
    return screen ? screen->QuerySelectedRoute() : 0;
}

} // namespace

TradeMiniMap* QueryTradeMiniMap() {
    return g_map;
}

MWin* CreateTradeMiniMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                         const int16_t* states, MWinFieldDef* row, int16_t*) {
    auto* map = new TradeMiniMap(parent, QueryMainCanvas(), &QueryUIGamePool(), sprites, 0);
    map->SetID(id);
    SizeMapWindow(map, sprites, book, states, "CreateTradeMiniMap", row);
    // Set here and not in the constructor, so a map that is constructed directly does not become
    // the one QueryTradeMiniMap returns.
    g_map = map;
    return map;
}

TradeMiniMap::TradeMiniMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint32_t windowFlags)
    : MiniMap(parent, canvas, pool, sprites, windowFlags) {
    SetName("TradeMiniMap");
    SetPaintCallback(TradeMiniMapPaint);
    SetMessageCallback(TradeMiniMapCallback);
}

TradeMiniMap::~TradeMiniMap() {
    // An older map destroyed after a newer one took its place must not clear the newer one's
    // pointer.
    if (g_map == this)
        g_map = nullptr;
}

// The fewer sectors across, the larger the marker: 5 sectors give 5, 12 give 3 and 24 give 1. A
// count that is not listed gives 0.
int32_t TradeMiniMap::MarkerSize(int32_t sectors) {
    switch (sectors) {
    case 4:
    case 5:
        return 5;
    case 8:
    case 12:
        return 3;
    case 16:
    case 24:
        return 1;
    default:
        return 0;
    }
}

void TradeMiniMap::FollowGameMiniMap() {
    if (const MiniMap* game = QueryMiniMap()) {
        SetZoomIndex(game->QueryZoomIndex());
    } else {
        // Without the game screen's mini map: the largest step that the galaxy fills.
        int32_t index = 0;
        // Keeps the last step whose sector count does not exceed the galaxy's side; if none fits,
        // the index stays 0.
        for (int32_t i = 0; i < kZoomSteps; ++i)
            if (kZoomTable[i] <= SectorsPerSide())
                index = i;
        SetZoomIndex(index);
    }
    // The shown range is square, so one product serves both sides. Without a mini canvas the
    // window's own size is used for the two values below.
    shownWidth_ = shownHeight_ = QueryScale() * kSectorPixels;
    miniWidth_ = mini_ ? mini_->QueryWidth() : QueryWidth();
    miniHeight_ = mini_ ? mini_->QueryHeight() : QueryHeight();
}

std::vector<TradeMiniMap::DrawnRoute> TradeMiniMap::CollectRoutes(int32_t selectedSlot) const {
    std::vector<DrawnRoute> routes;
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return routes;
    // The player is civilization 0, so without show-all the loop runs once.
    const int32_t last = showAll_ ? kCivSlots - 1 : kPlayer;
    for (int32_t c = 0; c <= last; ++c) {
        const classCivilization* civ = galaxy->FindCivilization(c);
        if (!civ)
            continue;
        for (int32_t slot = 0; slot < civ->QueryMaxTradeRoutes() && slot < kCivTradeRoutes; ++slot) {
            const classTradeRoute* route = civ->QueryTradeRoute(slot);
            if (!route || !route->IsActive())
                continue;
            GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
            // One end at a star of the player is enough. The test covers the player's own routes
            // too, so one whose two stars both belong to others is left out.
            if (links.QueryStarOwner(route->QueryHomeStar()) != kPlayer &&
                links.QueryStarOwner(route->QueryPartnerStar()) != kPlayer)
                continue;
            // The selected slot counts among the player's slots, so another empire's route with
            // the same slot number keeps its own colour.
            const bool selected = c == kPlayer && slot == selectedSlot;
            routes.push_back({c, slot, selected ? kWhite : civ->QueryColour(kRouteColour)});
        }
    }
    return routes;
}

void TradeMiniMap::PaintTrade() {
    if (!mini_ || mini_->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    // The base's grid picture.
    if (background_ && background_->Lock(nullptr) == ERRORSTATUS_OK) {
        background_->Blit(0, 0, 0, 0, miniWidth_, miniHeight_, mini_.get(), Canvas::kClipDestination);
        background_->Unlock();
    } else {
        mini_->Clear(0);
    }
    classGalaxy* galaxy = QueryGalaxy();
    if (galaxy && galaxy->QueryStarCount() > 0 && galaxy->QueryStar(0) && SectorsPerSide() > 0) {
        // If the lock is not obtained, this paint shows the background alone and drawn_ keeps the
        // routes of an earlier paint.
        GalaxyTryLock hold(*galaxy);
        if (hold.IsHeld()) {
            FollowGameMiniMap();
            DrawGrid();
            DrawTradeRoutes(*galaxy, SelectedSlot());
            DrawStars(*galaxy);
            DrawTradeShips(*galaxy);
        }
    }
    mini_->Unlock();
}

void TradeMiniMap::DrawTradeRoutes(classGalaxy& galaxy, int32_t selectedSlot) {
    drawn_ = CollectRoutes(selectedSlot);
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    for (const DrawnRoute& drawn : drawn_) {
        // Neither look-up is tested for null: CollectRoutes has just found the same civilization
        // and route, and PaintTrade holds the galaxy's lock across both steps.
        const classTradeRoute* route = galaxy.FindCivilization(drawn.civilization)->QueryTradeRoute(drawn.slot);
        const Vector3 a = links.QueryStarPosition(route->QueryHomeStar());
        const Vector3 b = links.QueryStarPosition(route->QueryPartnerStar());
        mini_->SetRGBColor(drawn.colour);
        mini_->DrawLine(MapToMiniX(int32_t(a.x)), MapToMiniY(int32_t(a.y)), MapToMiniX(int32_t(b.x)),
                        MapToMiniY(int32_t(b.y)));
    }
}

void TradeMiniMap::DrawTradeShips(classGalaxy& galaxy) {
    const classCivilization* player = galaxy.FindCivilization(kPlayer);
    if (!player)
        return;
    const int32_t size = MarkerSize(QueryScale());
    mini_->SetRGBColor(player->QueryColour(kShipColour));
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        if (links.QueryShipOwner(ship) != kPlayer || links.QueryShipHitPoints(ship) <= 0 || !links.IsShipPlaced(ship))
            continue;
        const bool freighter = links.IsDecorationShip(ship) != 0;
        // A decoration ship counts as a freighter whatever else it has, so a ship gets one kind of
        // mark and not both.
        const bool starbase = !freighter && ship->QueryStarbase() != nullptr;
        if (!starbase && !freighter)
            continue;
        const Vector3 p = links.QueryShipPosition(ship);
        // Negative positions are dropped before the conversion to int32_t, which truncates toward
        // zero and would turn -0.5 into 0.
        if (p.x < 0 || p.y < 0 || !IsPixelShown(p.x, p.y))
            continue;
        const int32_t x = MapToMiniX(int32_t(p.x)), y = MapToMiniY(int32_t(p.y));
        if (starbase)
            DrawStarbaseMark(x, y);
        else
            mini_->FillLeftTriangle(size, x, y);
    }
}
