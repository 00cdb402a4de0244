// The map part of a new game: stars, usable sectors, planets, anomalies and resources.
#include "game/empire/event_message.h"
#include "game/map/parked_colony_ships.h"
#include "game/world/galaxy_generator.h"

#include <cmath>
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "game/empire/planet.h"
#include "game/map/anomaly.h"
#include "game/world/galaxy_generation.h"
#include "game/map/galaxy_layers.h"
#include "game/map/galaxy_map.h"
#include "game/map/resource.h"
#include "game/map/roman_numeral.h"
#include "game/map/star.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/resource_type.h"
#include "game/rules/type_database.h"

namespace {

constexpr int32_t kMostStarsPerSector = 5;
constexpr int32_t kSectorPixels = kSquaresPerSector * kPixelsPerSquare;
// Free-square searches give up after this many draws (the map is then too full to hold more).
constexpr int32_t kMostSquareDraws = 100000;

void CreateStars(GalaxyGeneration& g) {
    for (int32_t i = 0; i < g.galaxy.QueryStarCount(); ++i) {
        // The draw gives types 0 to 3 and 5, so the models are Star01 to Star04 and Star06. Star05
        // is left to MakeRich, which sets it as a sprite.
        int32_t type = Random() % 5;
        if (type == 4)
            type = 5;
        char model[16];
        std::snprintf(model, sizeof model, "Star%02d", type + 1);
        classStar* star = g.map->CreateStar(model, g.galaxy.QueryNextObjectIndex());
        g.galaxy.SetStar(i, star);
        star->SetType(type);
        // The base influence is 0 or 1, but about one star in fifty gets 1 to 60 instead.
        int32_t influence = Random() % 2;
        if (Random() % 50 == 2)
            influence = Random() % 60 + 1;
        star->SetInfluenceBase(influence);
    }
}

void MarkUsableSectors(GalaxyGeneration& g) {
    const int32_t s = g.sectors;
    for (int32_t x = 0; x < s; ++x)
        for (int32_t y = 0; y < s; ++y)
            g.galaxy.SetSectorOwner(x, y, -1);
    const int32_t n = s * s;
    // Seeds may fall on the same sector, so this is an upper bound on the crosses drawn. With 10
    // sectors a side n is 100, giving 50 seeds normally, 10 at density 1 and 7 at density 0.
    int32_t seeds = n / 2;
    if (g.setup.starDensity == 1)
        seeds = static_cast<int32_t>(std::sqrt(static_cast<double>(n + 1)));
    else if (g.setup.starDensity == 0)
        seeds = static_cast<int32_t>(std::sqrt(static_cast<double>(n / 2)));
    for (int32_t seed = 0; seed < seeds; ++seed) {
        // Seeds stay in 1 to s - 2 so that the four neighbours marked with them are still inside
        // the grid. This needs at least 3 sectors a side, or the modulo has no valid range.
        const int32_t x = Random() % (s - 2) + 1;
        const int32_t y = Random() % (s - 2) + 1;
        g.usable[x][y] = g.usable[x + 1][y] = g.usable[x][y + 1] = g.usable[x - 1][y] = g.usable[x][y - 1] = 1;
    }
    // A cross seeded at (1, 1) reaches (0, 1) and (1, 0) but not (0, 0), so corners become usable
    // only through this list. It also guarantees that PlaceStars finds a usable sector.
    const int32_t fixed[8][2] = {{0, 0}, {0, s - 1}, {s - 1, 0}, {s - 1, s - 1},
                                 {0, 1}, {1, s - 2}, {s - 2, 1}, {s - 2, s - 1}};
    for (const auto& sector : fixed)
        g.usable[sector[0]][sector[1]] = 1;
}

// Works in two passes: the first draws sectors and squares and keeps the pixel positions by star
// index, the second gives them to the active stars. A star left out keeps (-1, -1), and the second
// pass skips it.
void PlaceStars(GalaxyGeneration& g, std::vector<std::pair<int32_t, int32_t>>* kept) {
    const int32_t s = g.sectors;
    kept->assign(static_cast<size_t>(g.galaxy.QueryStarCount()), {-1, -1});
    for (int32_t i = 0; i < g.galaxy.QueryStarCount(); ++i) {
        classStar* star = g.galaxy.QueryStar(i);
        int32_t a = 0;
        int32_t b = 0;
        do {
            a = Random() % s;
            b = Random() % s;
        } while (!g.usable[a][b]);
        // A full sector switches the star off instead of drawing again, so crowded maps end up
        // with fewer active stars. Star 0 is placed while every sector is empty, so it is always
        // active and can serve as the player's home.
        if (g.starsIn[a][b] >= kMostStarsPerSector) {
            star->SetActive(0);
            continue;
        }
        // Five stars with their 3 x 3 marks always leave a free square among the 9 x 9.
        int32_t x = 0;
        int32_t y = 0;
        // The fifth star of a sector finds at most 4 x 9 = 36 of the 81 candidate squares blocked
        // by the four before it.
        do {
            const int32_t u = Random() % 9 + 2;
            const int32_t v = Random() % 9 + 2;
            x = a * kSectorPixels + u * kPixelsPerSquare;
            y = b * kSectorPixels + v * kPixelsPerSquare;
        } while (g.IsOccupied(x / kPixelsPerSquare, y / kPixelsPerSquare));
        ++g.starsIn[a][b];
        g.MarkAround(x / kPixelsPerSquare, y / kPixelsPerSquare);
        (*kept)[static_cast<size_t>(i)] = {x + 31, y + 31};
    }
    for (int32_t i = 0; i < g.galaxy.QueryStarCount(); ++i) {
        classStar* star = g.galaxy.QueryStar(i);
        if (!star->IsActive())
            continue;
        const auto [x, y] = (*kept)[static_cast<size_t>(i)];
        star->SetStarPosition(x, y);
        star->SetPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
        g.map->IndexStar(star);
        star->PlayAnimation("Default", 2, 0);
        // Where the list runs short the stars are numbered, so none is left without a name.
        const char* name = g.galaxy.QueryStarName(i);
        star->SetName(name ? name : FormatText("Star %d", {i + 1}).c_str());
    }
    g.galaxy.QueryStar(0)->SetOwner(0);
}

// The quality draw of a new planet. Divisors that the setup could bring to 0 (or below) are held
// at 1.
int32_t DrawPlanetQuality(const NewGameSetup& setup) {
    // A higher habitablePlanets setting shrinks the divisor and so raises the chance of getting
    // past the poor draw below. At 0 it is 13 in 65, at 25 it is 13 in 40, and from 52 on every
    // planet gets past.
    const int32_t divisor = 65 - setup.habitablePlanets;
    const uint32_t r = static_cast<uint32_t>(Random()) % static_cast<uint32_t>(divisor > 0 ? divisor : 1);
    if (r > 12)
        return Random() % 10 + 1;
    if (Random() % 200 == 5)
        return 26;
    // Seven in ten of the remaining planets get 12 to 16, the other three in ten anything from 1
    // to 20.
    if (Random() % 10 >= 3)
        return Random() % 5 + 12;
    return Random() % 20 + 1;
}

// Runs for each planet of quality above 14, so a star with two such planets has its influence and
// sprite drawn again and the last draw stands. The base is 10 to 14, and the one in a hundred
// bonus can lift it to 25.
void MakeRich(classStar* star) {
    star->SetSprite("Star05", classStar::kSlotPicture);
    star->SetType(classStar::kRichType);
    star->SetInfluenceBase(Random() % 5 + 10);
    if (Random() % 100 == 81) {
        star->SetInfluenceBase(star->QueryInfluenceBase() + Random() % 12);
        star->SetSprite("Star07", classStar::kSlotPicture);
    }
    star->PlayAnimation("Default", 2, classStar::kSlotPicture);
}

void CreatePlanets(GalaxyGeneration& g) {
    const int32_t stars = g.galaxy.QueryStarCount();
    const int32_t divisor = 101 - g.setup.advantageLevel;
    for (int32_t i = 0; i < g.galaxy.QueryPlanetCount(); ++i) {
        auto* planet = new classPlanet();
        g.galaxy.SetPlanet(i, planet);
        int32_t quality = DrawPlanetQuality(g.setup);
        int32_t s = 0;
        // Only stars with a free planet slot are accepted, so the loop relies on the stars having
        // more slots in total than there are planets to place.
        do {
            s = Random() % stars;
        } while (g.galaxy.QueryStar(s)->QueryPlanetCount() >= classStar::kPlanetSlots);
        // The first three planets discard the star and quality drawn above and go to star 0.
        // Coming first in the loop, they find it still empty.
        if (i == 0) {
            s = 0;
            // The division by 5 is done in integers before the root. At advantage level 0 the draw
            // is 0 to 100, the root at most 4 and the quality 16 to 20; at level 100 the divisor
            // is 1 and the quality exactly 16. Either way it exceeds 14, so star 0 is always made
            // rich.
            quality = static_cast<int32_t>(std::sqrt((Random() % (divisor > 0 ? divisor : 1)) / 5)) + 16;
            planet->SetName("Earth");
            g.galaxy.QueryStar(0)->SetName("Sol");
        } else if (i == 1) {
            s = 0;
            quality = 8;
            planet->SetName("Mars");
        } else if (i == 2) {
            s = 0;
            quality = 3;
            planet->SetName("Saturn");
        }
        classStar* star = g.galaxy.QueryStar(s);
        planet->SetIndex(i);
        planet->SetStarIndex(s);
        const int32_t position = star->AddPlanet(i);
        // Planets of a switched-off star are still created and attached, so every planet index
        // stays filled, but they get quality 0.
        if (!star->IsActive())
            quality = 0;
        else if (quality > 14)
            MakeRich(star);
        planet->SetQuality(quality);
        // The name is built from the star's name, which is why stars must be named before planets
        // are made. A planet at position 3 of Sol becomes "Sol IV".
        if (i >= 3) {
            char numeral[16];
            FormatRomanNumeral(numeral, sizeof numeral, position + 1);
            planet->SetName(FormatText("%s %s", {star->QueryName(), numeral}).c_str());
        }
    }
}

// A random square (within the border when `inner`) that is not occupied; 0 when none was found.
int DrawFreeSquare(const GalaxyGeneration& g, int inner, int32_t* x, int32_t* y) {
    // The width bounds both coordinates, which relies on the map being square. With `inner` the
    // range is 1 to w - 2, so the eight neighbours of the square are on the map too. On failure x
    // and y hold the last occupied square tried, so callers must test the result before using
    // them.
    const int32_t w = g.galaxy.QueryMapSquareWidth();
    for (int32_t tries = 0; tries < kMostSquareDraws; ++tries) {
        *x = inner ? Random() % (w - 2) + 1 : Random() % w;
        *y = inner ? Random() % (w - 2) + 1 : Random() % w;
        if (!g.IsOccupied(*x, *y))
            return 1;
    }
    DebugMessage("Generator: no free square left on the map");
    return 0;
}

void CreateAnomalies(GalaxyGeneration& g) {
    const TypeDatabase& types = g.galaxy.QueryTypes();
    const int32_t count = g.galaxy.CalcAnomalyCount();
    g.galaxy.SetAnomalyCount(count);
    const int32_t typeCount = types.QueryAnomalyTypeCount();
    if (typeCount <= 0) {
        DebugTrace("Error. No Anomaly types available.\n");
        DebugMessage("Error. No Anomaly Types available.");
        return;
    }
    for (int32_t l = 0; l < count; ++l) {
        classAnomaly* anomaly = g.map->CreateAnomaly("Anomaly01");
        g.galaxy.SetAnomaly(l, anomaly);
        anomaly->SetIndex(l);
        anomaly->SetType(types.QueryAnomalyType(Random() % typeCount));
        int32_t x = 0;
        int32_t y = 0;
        // An anomaly without a square keeps its slot and index but is inactive and never enters
        // the map's index.
        if (!DrawFreeSquare(g, 0, &x, &y)) {
            anomaly->SetActive(0);
            continue;
        }
        anomaly->SetPosition(float(x * kPixelsPerSquare + 32), float(y * kPixelsPerSquare + 32), 0.0f);
        g.MarkAround(x, y);
        anomaly->PlayAnimation("Default", 34, 0);
        g.map->IndexAnomaly(anomaly);
    }
}

// Resource type number t: the one with id t + 1, or else the t-th of the rules' list (rule files
// may number their resources as they like).
classResourceType* ResourceTypeNumber(const TypeDatabase& types, int32_t t) {
    // Numbers count from 0 and ids from 1, so number 2 looks for id 3 first and otherwise takes
    // two steps from the head of the list. The result is null when the list is shorter than that.
    if (classResourceType* type = types.FindResourceType(t + 1))
        return type;
    classResourceType* type = types.QueryFirstResourceType();
    for (int32_t i = 0; type && i < t; ++i)
        type = type->QueryNext();
    return type;
}

void CreateResources(GalaxyGeneration& g) {
    // Every slot is emptied first, since the loop below may fill fewer than the maximum and skips
    // those that find no square.
    for (int32_t m = 0; m < kMaxResources; ++m)
        g.galaxy.SetResource(m, nullptr);
    const TypeDatabase& types = g.galaxy.QueryTypes();
    const int32_t typeCount = types.QueryResourceTypeCount();
    g.galaxy.SetResourceCount(typeCount > 0 ? g.galaxy.CalcResourceCount() : 0);
    if (typeCount <= 0)
        return;
    const int32_t count = g.galaxy.QueryResourceCount();
    std::vector<int> used(static_cast<size_t>(typeCount), 0);
    int32_t picks = 0;
    for (int32_t m = 0; m < count && m < kMaxResources; ++m) {
        // With a single type the flags would never let a second pick through.
        if (typeCount == 1)
            used[0] = 0;
        int32_t t = 0;
        do {
            t = Random() % typeCount;
        } while (used[static_cast<size_t>(t)]);
        // The flags are cleared before the current type is marked, so that type stays barred from
        // the next pick. With 3 types the first three picks are all different; from then on each
        // pick clears the flags again, and only an immediate repeat is ruled out.
        if (++picks >= typeCount)
            std::fill(used.begin(), used.end(), 0);
        used[static_cast<size_t>(t)] = 1;
        classResourceType* type = ResourceTypeNumber(types, t);
        classResource* resource = g.map->CreateResource(type ? type->QueryModel() : "");
        resource->SetType(type);
        resource->SetIndex(m);
        int32_t x = 0;
        int32_t y = 0;
        // Unlike an anomaly, a resource that finds no square is not entered in the galaxy, and
        // slot m stays null.
        if (!DrawFreeSquare(g, 1, &x, &y)) {
            resource->SetActive(0);
            continue;
        }
        resource->SetPosition(float(x * kPixelsPerSquare + 32), float(y * kPixelsPerSquare + 32), 0.0f);
        g.map->IndexResource(resource);
        resource->PlayAnimation("Default", 34, 0);
        g.galaxy.SetResource(m, resource);
        g.MarkAround(x, y);
    }
}

// Afterwards only the objects' own squares stay marked.
void MarkObjectSquares(GalaxyGeneration& g) {
    // The wide marks of the placement steps are dropped here, before the civilizations and ships
    // are created. Inactive objects are passed over because they were never given a square.
    g.map->ClearSquareMarks();
    for (OVObject* star = g.map->QueryFirstStar(); star; star = star->QueryNext())
        if (star->IsActive())
            g.MarkSquare(star->QueryTileX(), star->QueryTileY());
    for (OVObject* anomaly = g.map->QueryFirstAnomaly(); anomaly; anomaly = anomaly->QueryNext())
        if (anomaly->IsActive())
            g.MarkSquare(anomaly->QueryTileX(), anomaly->QueryTileY());
    for (OVObject* resource = g.map->QueryFirstResource(); resource; resource = resource->QueryNext())
        if (resource->IsActive())
            g.MarkSquare(resource->QueryTileX(), resource->QueryTileY());
}

} // namespace

// Squares outside the map count as free, and MarkSquare ignores them, so MarkAround needs no
// clipping at the edges. The marks live in the map's own square data, which is why these methods
// can be const and still change them.
int GalaxyGeneration::IsOccupied(int32_t x, int32_t y) const {
    return map->IsInside(x, y) && (map->QuerySquare(x, y)[0] & TileMap::kMarkMask) ? 1 : 0;
}

void GalaxyGeneration::MarkSquare(int32_t x, int32_t y) const {
    if (map->IsInside(x, y))
        map->QuerySquare(x, y)[0] |= TileMap::kMarkMask;
}

// Marking (5, 5) covers 4 to 6 on both axes, so the nearest square a later object can draw in that
// row is (7, 5), with one empty square between them.
void GalaxyGeneration::MarkAround(int32_t x, int32_t y) const {
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            MarkSquare(x + dx, y + dy);
}

int GenerateGalaxy(classGalaxy& galaxy, const NewGameSetup* setup) {
    // Messages of a former game name its ships and stars.
    ClearEventMessages();
    ClearParkedColonyShips();
    for (int32_t i = 0; i < kWonderFlagCount; ++i)
        galaxy.SetWonderFlag(i, 0);
    for (int32_t i = 0; i < kTradeGoodFlagCount; ++i)
        galaxy.SetTradeGoodFlag(i, 0);
    DebugMessage("Set galaxy size.");
    // A null setup becomes -1 and leaves through the error return, before the setup is
    // dereferenced further down. By then the messages, parked ships and flags of the former game
    // are already cleared. The result is 1 on failure and 0 on success.
    const int32_t sectors = setup ? GalaxySectorsForSize(setup->galaxySize) : -1;
    // Setting the size clears the old map and builds the layers of the new one.
    if (sectors < 0 || galaxy.SetGalaxySize(sectors) != 0 || !QueryGalaxyMap().QueryGameMap()) {
        DebugError("Fatal Error!!!  Unable to create galaxy!");
        return 1;
    }
    galaxy.ClearCivilizations();
    GalaxyGeneration g{galaxy, *setup};
    // The map must be fetched after SetGalaxySize, which replaces the former one.
    g.map = QueryGalaxyMap().QueryGameMap();
    g.sectors = sectors;
    galaxy.SetAdvantageLevel(setup->advantageLevel);
    galaxy.ReadStarNames("Data\\stars.lst");

    // The steps build on each other: PlaceStars needs the stars and usable sectors, CreatePlanets
    // needs star names and active flags, and anomalies and resources avoid the squares that
    // earlier steps marked.
    CreateStars(g);
    MarkUsableSectors(g);
    std::vector<std::pair<int32_t, int32_t>> kept;
    PlaceStars(g, &kept);
    CreatePlanets(g);
    CreateAnomalies(g);
    CreateResources(g);
    MarkObjectSquares(g);
    CreateGalaxyCivilizations(g);
    galaxy.SetDate(kFirstYear, 1);
    CreatePlayerShips(g);
    // The marks serve only placement, so they are removed once the ships are created.
    g.map->ClearSquareMarks();

    galaxy.SetTurnMode(0);
    for (int32_t i = 0; i < 4; ++i)
        galaxy.SetVictorySwitch(i, setup->victorySwitches[i]);
    galaxy.SetTutorialMode(setup->tutorialMode);
    // With tutorial mode on, the flags from 25 upward are left as they were.
    if (setup->tutorialMode == 0)
        for (int32_t flag = 25; flag < kFirstTimeFlagCount; ++flag)
            galaxy.SetFirstTimeFlag(flag, 1);
    // A new game keeps its date through its first month step.
    galaxy.SetFirstMonth(1);
    galaxy.SetMonthDue(1);
    galaxy.SetUPVoteDue(0);
    return 0;
}
