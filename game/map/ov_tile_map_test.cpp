/*
 * Checks the map's bookkeeping for stars, anomalies, resources and plain objects, from sector
 * arithmetic to what ends up in the draw list. Objects are placed first and then added, because
 * the sector key under which the map files them comes from their position. The tests then read the
 * lists and sector indexes back after moves, removals and a full clearing. The last test joins a
 * game layer and a fog layer in one map list and follows two objects through the frame update into
 * the draw requests.
 */
#include "game/map/anomaly.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gfx_manager.h"
#include "game/map/fog_bytes.h"
#include "game/map/map_test_models.h"

namespace {

// Returns the object so that placing it can be nested in the Add or Index call, which then sees
// the new position.
OVObject* At(OVObject* object, float x, float y) {
    object->SetPosition(x, y, 0);
    return object;
}

// Keeps the order of the index within one key, so a comparison checks the order of the entries as
// well as their presence. A key with no entries gives an empty vector.
std::vector<OVObject*> Range(const OVTileMap::SectorIndex& index, uint32_t key) {
    std::vector<OVObject*> out;
    auto [first, last] = index.equal_range(key);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

// A sector spans 12 × 64 = 768 pixels. The default 100 squares fill 8 sectors and part of another,
// hence 9 columns and 9 rows.
struct GalaxyMap : OVTileMap {
    GalaxyMap(int32_t w = 100, int32_t h = 100) {
        SetSquarePixelSize(64, 64);
        SetSectorSize(12, 12);
        NewMap(w, h);
    }
};

TEST(OVTileMapTest, SectorCountsKeysAndTheMapEdge) {
    GalaxyMap map;
    EXPECT_EQ(map.QuerySectorColumns(), 9u);
    EXPECT_EQ(map.QuerySectorRows(), 9u);
    // The row sits in the upper 16 bits and the column in the lower: column 3, row 2 gives
    // 0x00020003.
    EXPECT_EQ(OVTileMap::MakeSectorKey(3, 2), 0x00020003u);
    int32_t c, r;
    OVTileMap::SplitSectorKey(0x00050007, &c, &r);
    EXPECT_EQ(c, 7);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(map.PixelToSectorColumn(767), 0);
    EXPECT_EQ(map.PixelToSectorColumn(768), 1);
    // Pixel 130 lies in square 2, which starts at 128; half a square more gives 160.
    EXPECT_EQ(map.PixelToSquareCentreX(130), 160);
    // The last pixel is inside; width × 64 is not.
    EXPECT_EQ(map.IsPixelInside(6399, 6399), 1);
    EXPECT_EQ(map.IsPixelInside(6400, 0), 0);
    EXPECT_EQ(map.IsPixelInside(0, 6400), 0);
    EXPECT_EQ(map.IsPixelInside(-1, 0), 0);
}

TEST(OVTileMapTest, MovingWithinASectorKeepsTheEntryAndAcrossMovesItToTheEnd) {
    GalaxyMap map;
    OVObject* a = new OVObject;
    OVObject* b = new OVObject;
    OVObject* c = new OVObject;
    map.AddStar(At(a, 100, 100));
    map.AddStar(At(b, 200, 100));
    map.AddStar(At(c, 800, 100)); // sector (1, 0)
    const uint32_t first = OVTileMap::MakeSectorKey(0, 0), second = OVTileMap::MakeSectorKey(1, 0);
    EXPECT_EQ(Range(map.QueryStarIndex(), first), (std::vector<OVObject*>{a, b}));
    map.IndexStar(At(a, 700, 700)); // same sector: unchanged order
    EXPECT_EQ(Range(map.QueryStarIndex(), first), (std::vector<OVObject*>{a, b}));
    // 900 is past the sector edge at 768, so the star changes key and lands behind c, which was
    // there first.
    map.IndexStar(At(a, 900, 100));
    EXPECT_EQ(Range(map.QueryStarIndex(), first), (std::vector<OVObject*>{b}));
    EXPECT_EQ(Range(map.QueryStarIndex(), second), (std::vector<OVObject*>{c, a}));
    EXPECT_EQ(a->QuerySectorKey(), int32_t(second));
    map.RemoveStar(a);
    EXPECT_EQ(a->QuerySectorKey(), -1);
    EXPECT_TRUE(a->IsActive()); // a star keeps its active flag
    EXPECT_EQ(Range(map.QueryStarIndex(), second), (std::vector<OVObject*>{c}));
    delete a;
}

TEST(OVTileMapTest, RemovingAPlainObjectTakesOnlyThatObject) {
    GalaxyMap map;
    OVObject* listed = new OVObject;
    OVObject stranger;
    map.AddPlainObject(listed);
    map.RemovePlainObject(&stranger); // not listed: the list keeps its one object
    EXPECT_EQ(map.QueryFirstPlainObject(), listed);
    map.RemovePlainObject(listed);
    EXPECT_EQ(map.QueryFirstPlainObject(), nullptr);
    delete listed;
    // Anomalies and resources are deactivated when removed; empty lists ignore removals.
    OVObject* anomaly = new OVObject;
    map.RemoveAnomaly(anomaly);
    map.AddAnomaly(At(anomaly, 10, 10));
    map.RemoveAnomaly(anomaly);
    EXPECT_FALSE(anomaly->IsActive());
    EXPECT_TRUE(map.QueryAnomalyIndex().empty());
    delete anomaly;
}

TEST(OVTileMapTest, FillingTheMapDeletesEveryObjectAndEmptiesTheIndexes) {
    map_test::ModelFixture models;
    GalaxyMap map;
    // The stars and anomalies share sector (0, 0), while the resources at y 0, 1000 and 2000 fall
    // into rows 0, 1 and 2, so both crowded and separate keys have to be emptied.
    for (int i = 0; i < 3; ++i) {
        OVObject* star = new OVObject;
        star->SetSprite("Probe", 0);
        map.AddStar(At(star, float(100 * i), 10));
        OVObject* resource = new OVObject;
        map.AddResource(At(resource, 10, float(1000 * i)));
        OVObject* anomaly = new OVObject;
        map.AddAnomaly(At(anomaly, 5, 5));
        map.AddPlainObject(new OVObject);
    }
    // Only the stars were given a sprite, so three model instances exist; their return to 0 below
    // shows that the stars were really deleted.
    EXPECT_EQ(models.InstanceCount(), 3);
    map.FillMap(nullptr, 0);
    EXPECT_EQ(map.QueryFirstStar(), nullptr);
    EXPECT_EQ(map.QueryFirstResource(), nullptr);
    EXPECT_EQ(map.QueryFirstAnomaly(), nullptr);
    EXPECT_EQ(map.QueryFirstPlainObject(), nullptr);
    EXPECT_TRUE(map.QueryStarIndex().empty());
    EXPECT_TRUE(map.QueryResourceIndex().empty());
    EXPECT_TRUE(map.QueryAnomalyIndex().empty());
    EXPECT_EQ(models.InstanceCount(), 0);
}

TEST(OVTileMapTest, TheFrameUpdateTestsTheFogAndOnlyVisibleObjectsAreDrawn) {
    map_test::ModelFixture models;
    GalaxyMap map(24, 24);
    map.SetName("GameLayer");
    OVTileMap fogLayer;
    fogLayer.SetSquarePixelSize(64, 64);
    fogLayer.SetCellsPerSquare(3, 0xFFFFFFFF);
    fogLayer.NewMap(24, 24);
    const uint32_t unexplored[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    fogLayer.FillMap(unexplored, 0);
    fogLayer.SetName("FOWLayer");
    TileMap* list = &map;
    fogLayer.AddToList(&list);
    // The list is handed to both layers only after AddToList, which takes the head's address and
    // so may change it.
    map.SetMapList(list);
    fogLayer.SetMapList(list);
    map.SetViewSize(768, 768);
    // The view covers pixels 0 to 768 on both axes, so both anomalies are in view and only the fog
    // can tell them apart.
    map.SetViewCentre(384, 384, 768, 768);

    OVObject* seen = map.CreateAnomaly("Probe");
    OVObject* hidden = map.CreateAnomaly("Probe");
    for (OVObject* o : {seen, hidden})
        o->PlayAnimation("Default", Model2DInstance::kLoop, 0);
    seen->SetPosition(100, 100, 4);
    hidden->SetPosition(300, 300, 4);
    map.AddAnomaly(seen);
    map.AddAnomaly(hidden);
    // Pixel 100 falls in square 1, so this uncovers the first anomaly; the second, at 300, is in
    // square 4 and stays unexplored.
    fog::FogByteSet(fogLayer.QuerySquare(1, 1), 0, 0); // explored: anomalies show there
    map.UpdateVisibleObjects(0.1f);
    EXPECT_EQ(seen->IsVisible(), 1);
    EXPECT_EQ(hidden->IsVisible(), 0);
    EXPECT_EQ(hidden->QueryHiddenByFog(), 1);
    // Has to follow the update above, which settles the visibility that decides what is drawn.
    map.AddObjectsToDisplayList(0, 0, 0, 0);
    std::vector<void*> drawn;
    for (GfxDrawRequest* r = map.QueryGfxManager()->First(); r; r = map.QueryGfxManager()->Next())
        drawn.push_back(r->userData);
    EXPECT_EQ(drawn, (std::vector<void*>{seen}));
    EXPECT_EQ(map.HitTest(5000, 5000, 0), nullptr);
    fogLayer.RemoveFromList(&list);
}

} // namespace
