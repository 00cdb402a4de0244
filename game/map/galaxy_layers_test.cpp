/*
 * Exercises the galaxy's layer stack and the tile info files against real files in a temporary
 * folder. Each test creates its GameFolder before its layers, so names resolve there for as long
 * as the layers live. The fog of war is a single object shared by the whole program and follows
 * whichever fog layer was bound last, so the order in which tests build, save and load decides
 * what it points at. Saved bytes are read back, altered and written again to drive the failure
 * paths.
 */
#include "game/map/galaxy_layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/map/fog_bytes.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/starship.h"
#include "game/map/tile_map_info.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedLog;

// Game names resolve under a fresh folder for the test's lifetime.
class GameFolder {
public:
    // dir_ is declared before old_, so the temporary folder exists by the time the body makes it
    // the root. The previous root is kept for the destructor.
    GameFolder() : old_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        platform::GameFiles().CreateDirectories("Gfx");
        platform::GameFiles().CreateDirectories("Save");
    }
    // The root is put back before the members go, so game names no longer resolve into the
    // temporary folder when it is removed.
    ~GameFolder() { platform::GameFiles().SetRoot(old_); }
    // A file that cannot be opened reads as an empty string, so a comparison with the expected
    // text fails instead of the read.
    std::string Read(const char* name) const {
        std::filesystem::path p;
        platform::GameFiles().Resolve(name, p);
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole file. Binary mode keeps line ends and fog bytes exactly as passed.
    void Write(const char* name, const std::string& text) const {
        std::filesystem::path p;
        platform::GameFiles().Resolve(name, p);
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    testing_support::TempDir dir_;
    std::filesystem::path old_;
};

// Follows the list from its first layer, so comparing the result checks the drawing order as well
// as the names.
std::vector<std::string> Names(const GalaxyLayers& layers) {
    std::vector<std::string> names;
    for (TileMap* m = layers.QueryFirst(); m; m = m->QueryNext())
        names.push_back(m->QueryName());
    return names;
}

TEST(GalaxyLayersTest, EverySizeBuildsFourLayersAndIndexSixIsRefused) {
    GameFolder folder;
    ScopedLog log;
    const int32_t sectors[6] = {4, 5, 8, 12, 16, 24};
    for (int32_t size = 0; size < 6; ++size) {
        GalaxyLayers layers;
        ASSERT_EQ(layers.Build(size), 0);
        EXPECT_EQ(layers.QuerySectorsPerSide(), sectors[size]);
        EXPECT_EQ(Names(layers), (std::vector<std::string>{"Background", "Midground", "GameLayer", "FOWLayer"}));
        // Squares a side: size index 0 gives 4 * 12 = 48, index 5 gives 24 * 12 = 288. Midground
        // has half of that, 24 and 144.
        const int32_t w = sectors[size] * 12;
        struct Expect {
            const char* name;
            int32_t width;
            uint32_t cells;
            int32_t zoom;
            int codeMask;
        } expect[] = {{"Background", w, 1, 3, 1},
                      {"Midground", w / 2, 1, 5, 1},
                      {"GameLayer", w, 3, 100, 1},
                      {"FOWLayer", w, 3, 100, 0}};
        for (const Expect& e : expect) {
            OVTileMap* layer = layers.Find(e.name);
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->QueryWidth(), e.width) << e.name;
            EXPECT_EQ(layer->QueryHeight(), e.width) << e.name;
            EXPECT_EQ(layer->QueryCellsPerSquare(), e.cells) << e.name;
            EXPECT_EQ(layer->QueryZoom(), e.zoom) << e.name;
            EXPECT_EQ(layer->QueryCodeMaskOn(), e.codeMask) << e.name;
            EXPECT_EQ(layer->QuerySectorWidth(), 12u);
            // Lookup by name has to work from whichever layer it starts at, not just from the
            // first.
            EXPECT_EQ(layer->FindLayer("FOWLayer"), layers.Find("FOWLayer"));
        }
        OVTileMap* fogLayer = layers.Find("FOWLayer");
        EXPECT_EQ(FogOfWar().QueryFogMap(), fogLayer);
        // 255 is the byte of a square never explored. The far corner is checked because a fill
        // that stops early would miss it.
        EXPECT_EQ(fog::FogByteGet(fogLayer->QuerySquare(w - 1, w - 1), 0), 255);
        EXPECT_EQ(fogLayer->QuerySquare(0, 0)[0], OVFogOfWar::FogCode());
        EXPECT_EQ(layers.Find("GameLayer")->QuerySquare(3, 3)[1], GalaxyLayers::kMapFillCode);
    }
    EXPECT_EQ(FogOfWar().QueryFogMap(), nullptr); // unbound with its layers
    GalaxyLayers layers;
    log.Clear();
    // 6 is the first index past the end and -1 the last before the start. A refused size must
    // leave the stack empty, not half built.
    for (int32_t bad : {6, -1, 100}) {
        EXPECT_EQ(layers.Build(bad), 1);
        EXPECT_EQ(layers.QueryFirst(), nullptr);
    }
    EXPECT_TRUE(log.Contains("Invalid galaxy size passed to classGalaxy::SetGalaxySize"));
}

TEST(GalaxyLayersTest, TheFogLayerRoundTripsAndAMissingOrDamagedFileGivesANewOne) {
    GameFolder folder;
    ScopedLog log;
    GalaxyLayers layers;
    ASSERT_EQ(layers.Build(0), 0);
    // Marks the fog around square (10, 10) as seen, which gives the saved file something that a
    // new layer lacks.
    FogOfWar().AddSensor(0, 3, 10, 10, -1, -1);
    ASSERT_EQ(layers.SaveFogLayer("Save"), 0);

    GalaxyLayers loaded;
    // Building binds the fog of war to this stack's own unexplored layer, so the 1 found below at
    // (10, 10) can only come from the file.
    ASSERT_EQ(loaded.Build(0), 0);
    loaded.LoadFogLayer("Save");
    OVTileMap* fogLayer = loaded.Find("FOWLayer");
    ASSERT_NE(fogLayer, nullptr);
    EXPECT_EQ(FogOfWar().QueryFogMap(), fogLayer);
    EXPECT_EQ(fog::FogByteGet(fogLayer->QuerySquare(10, 10), 0), 1);
    EXPECT_EQ(fog::FogByteGet(fogLayer->QuerySquare(30, 30), 0), 255);
    // The loaded layer must take the fourth place again, as the fog is drawn last.
    EXPECT_EQ(loaded.QueryFirst()->QueryNext()->QueryNext()->QueryNext(), fogLayer);

    // Missing, cut short, or of another galaxy's size: logged, and a new unexplored layer is bound.
    std::string saved = folder.Read("Save\\FOW.galaxy");
    GalaxyLayers other;
    // Size index 1 is 5 * 12 = 60 squares a side against the 48 of the loaded stack, so its file
    // is intact but does not fit. This build also takes over the fog of war, which the next load
    // must bind back.
    ASSERT_EQ(other.Build(1), 0);
    ASSERT_EQ(other.SaveFogLayer(""), 0);
    const std::string wrongSize = folder.Read("FOW.galaxy");
    for (const std::string& bytes :
         {std::string(), saved.substr(0, saved.size() / 2), std::string("junk"), wrongSize}) {
        folder.Write("Save\\FOW.galaxy", bytes);
        log.Clear();
        // The empty entry stands for the missing file: it loads from a folder that does not exist.
        // The other three are read from Save.
        loaded.LoadFogLayer(bytes.empty() ? "Nowhere" : "Save");
        fogLayer = loaded.Find("FOWLayer");
        ASSERT_NE(fogLayer, nullptr);
        EXPECT_EQ(fogLayer->QueryWidth(), 48);
        EXPECT_EQ(FogOfWar().QueryFogMap(), fogLayer);
        // The explored square is 255 again, so nothing of the earlier layer or of a partly read
        // file is left in the new one.
        EXPECT_EQ(fog::FogByteGet(fogLayer->QuerySquare(10, 10), 0), 255);
        EXPECT_TRUE(log.Contains("FOW.galaxy")) << bytes.size();
        EXPECT_EQ(Names(loaded).size(), 4u);
    }
}

// The ships' destination markers live on the fog layer: a fog layer loaded or made anew in a
// running game takes them over, as they were, and the old layer frees none of them.
TEST(GalaxyLayersTest, ANewFogLayerKeepsTheShipsDestinationMarkers) {
    GameFolder folder;
    ScopedLog log;
    GalaxyLayers layers;
    ASSERT_EQ(layers.Build(0), 0);
    ASSERT_EQ(layers.SaveFogLayer("Save"), 0);
    OVTileMap* game = layers.Find("GameLayer");
    // Ships are created on the game layer, but their markers belong to the fog layer, which is why
    // replacing that layer concerns them.
    classStarship* heading = game->CreateShipObject("Probe");
    classStarship* idle = game->CreateShipObject("Probe");
    OVObject* marker = heading->QueryDestinationMarker();
    OVObject* idleMarker = idle->QueryDestinationMarker();
    ASSERT_EQ(marker->QueryOwnerMap(), layers.Find("FOWLayer"));
    // Only this marker is moved and switched on, to 10 * 64 and 11 * 64. The idle one keeps its
    // defaults, so a marker that was reset or swapped would show.
    marker->SetPosition(640.0f, 704.0f, marker->QueryZ());
    marker->SetActive(1);

    // Looks the fog layer up anew on each call, since every replacement makes an earlier pointer
    // stale. The markers must be the same objects in the same list order, because the ships still
    // point at them.
    const auto check = [&](const char* what) {
        OVTileMap* fogLayer = layers.Find("FOWLayer");
        ASSERT_NE(fogLayer, nullptr) << what;
        EXPECT_EQ(FogOfWar().QueryFogMap(), fogLayer) << what;
        EXPECT_EQ(heading->QueryDestinationMarker(), marker) << what;
        EXPECT_EQ(marker->QueryOwnerMap(), fogLayer) << what;
        EXPECT_EQ(idleMarker->QueryOwnerMap(), fogLayer) << what;
        EXPECT_EQ(fogLayer->QueryFirstPlainObject(), marker) << what;
        EXPECT_EQ(marker->QueryNext(), idleMarker) << what;
        EXPECT_EQ(marker->QueryX(), 640.0f) << what;
        EXPECT_EQ(marker->QueryY(), 704.0f) << what;
        EXPECT_TRUE(marker->IsActive()) << what;
        EXPECT_FALSE(idleMarker->IsActive()) << what;
        EXPECT_EQ(Names(layers).size(), 4u) << what;
    };
    layers.LoadFogLayer("Save");
    check("loaded");
    layers.CreateFogLayer(48, 48);
    check("made anew");
    layers.LoadFogLayer("Nowhere");
    check("missing file");
    // The ships free their markers when the layers go, each once.
    layers.Clear();
}

TEST(TileMapInfoTest, LinesComeColumnByColumnAndMarkTheSquaresOnReading) {
    GameFolder folder;
    std::vector<std::pair<int32_t, int32_t>> order;
    // The three counts for a square add up to 64 * 64 = 4096 pixels. Square (1, 0) gets 10 other,
    // 0 white and 4086 black, written as "1,0,10,0,4086".
    auto count = [&](int32_t x, int32_t y, uint32_t* other, uint32_t* white, uint32_t* black) {
        order.push_back({x, y});
        *other = 0;
        *white = x == 1 && y == 2 ? 4096 : 0;
        *black = x == 0 && y == 1 ? 4096 : 4096 - *white - (x == 1 && y == 0 ? 10 : 0);
        *other = 4096 - *white - *black;
        return true;
    };
    ASSERT_EQ(WriteTileMapInfo("Stars", 2, 3, count), 0);
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(folder.Read("Gfx\\Stars.ptb"),
              "0,0,0,0,4096\n0,1,0,0,4096\n0,2,0,0,4096\n1,0,10,0,4086\n1,1,0,0,4096\n1,2,0,4096,0\n");
    // An existing file is never rewritten.
    order.clear();
    // Returns 0 although nothing is written, and the squares are not even counted.
    ASSERT_EQ(WriteTileMapInfo("Stars", 5, 5, count), 0);
    EXPECT_TRUE(order.empty());

    GalaxyLayers layers;
    ASSERT_EQ(layers.Build(0), 0);
    OVTileMap* map = layers.Find("Background");
    const uint32_t before = map->QuerySquare(1, 0)[0];
    // Adds a line that is no record and two whose squares lie outside the 48 by 48 map. Reading
    // must pass over them without touching memory outside the layer.
    folder.Write("Gfx\\Stars.ptb", folder.Read("Gfx\\Stars.ptb") + "garbage\n-4,2,0,0,4096\n900,900,0,0,4096\n");
    ReadTileMapInfo(map, "Stars");
    // Square (0, 1) is all black and gets kind 4, while the all white (1, 2) gets the opaque bit.
    // Only a count of the full 4096 marks a square.
    EXPECT_EQ((map->QuerySquare(0, 1)[0] & TileMap::kKindMask) >> TileMap::kKindShift, 4u);
    EXPECT_NE(map->QuerySquare(1, 2)[0] & TileMap::kOpaque, 0u);
    EXPECT_EQ(map->QuerySquare(1, 0)[0], before); // partly drawn: unchanged
    ReadTileMapInfo(map, "Missing");              // nothing happens
}

} // namespace
