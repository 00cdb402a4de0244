// tiles: writes the default data set's tile sets into resource libraries.
//   tiles make <library file> Space01|StarLayer01|FOWEdges
#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "tools/tiles/tile_sets.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "make") {
        std::fprintf(stderr, "tiles: usage: tiles make <library file> Space01|StarLayer01|FOWEdges\n");
        return 1;
    }
    SetDebugLogPath("/dev/null");
    std::string error;
    if (!MakeTileSet(argv[2], argv[3], &error)) {
        std::fprintf(stderr, "tiles: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
