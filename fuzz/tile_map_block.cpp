// Reads arbitrary bytes as a tile-map block and as a list of map blocks; a map that loads is
// saved again, reloaded, and drawn.
#include <cstddef>
#include <cstdint>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_map.h"

namespace {

// Feeds the input to the tile-map reader twice, as a single block and as a list, and the second
// attempt runs whether or not the first succeeds. FuzzMap fills in the overrides with empty
// display hooks, so drawing adds no objects of its own. Global setup happens once per process,
// before the first map is made.
class FuzzMap : public TileMap {
public:
    ~FuzzMap() override { FreeMap(); }
    TileMap* CreateNew() override { return new FuzzMap; }
    void AddObjectsToDisplayList(int32_t, int32_t, int32_t, int32_t) override {}
    void UpdateVisibleObjects() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
        TileMapStartup();
        return true;
    }();
    (void)once;
    if (size > (1u << 18))
        return 0;
    FuzzMap map;
    uint32_t consumed = 0;
    // The size is asked only after a successful load; maps of 100000 squares or more are neither
    // saved nor drawn.
    if (map.FromBlock(data, uint32_t(size), &consumed) == 0 && map.QueryWidth() * map.QueryHeight() < 100000) {
        uint8_t* saved = nullptr;
        uint32_t savedSize = 0;
        if (map.ToBlock(&saved, &savedSize) == 0) {
            FuzzMap again;
            again.FromBlock(saved, savedSize, &consumed);
            // The saved block is returned to the TileGrid pool, after the second map has read it.
            TileGrid::Pool().Free(&saved);
        }
        Canvas canvas(64, 48, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        map.SetCanvas(&canvas);
        // Drawing needs squares of 1 to 255 pixels each way; zero and negative sizes are left out.
        if (map.QuerySquarePixelWidth() > 0 && map.QuerySquarePixelWidth() < 256 && map.QuerySquarePixelHeight() > 0 &&
            map.QuerySquarePixelHeight() < 256) {
            map.SetViewCentre(map.QueryViewCentreX(), map.QueryViewCentreY(), 64, 48);
            map.Draw(nullptr);
        }
    }
    FuzzMap factory;
    TileMap* list = nullptr;
    if (factory.ListFromBlock(data, uint32_t(size), &consumed, &list) == 0 && list)
        list->DeleteList();
    return 0;
}
