// tiles: writes the default data set's tile sets into resource libraries, and the pictures drawn
// beside them as PCX files.
//   tiles make <library file> Space01|StarLayer01|FOWEdges
//   tiles picture <pcx file> SsBG|TradeRouteEstablished|SurfaceClass<n>|<a setup screen or invasion picture>
#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "tools/tiles/empire_pictures.h"
#include "tools/tiles/invasion_pictures.h"
#include "tools/tiles/map_pictures.h"
#include "tools/tiles/menu_background.h"
#include "tools/tiles/pcx_writer.h"
#include "tools/tiles/setup_pictures.h"
#include "tools/tiles/surface_picture.h"
#include "tools/tiles/tile_sets.h"
#include "tools/tiles/trade_picture.h"

namespace {

// The picture of a name as a PCX file; empty for a name it does not know.
std::vector<uint8_t> EncodePicture(const std::string& name) {
    // The two fixed names bring their own size, pixels and palette functions. The other groups are
    // asked in turn, and the first that returns pixels wins, so a name known to two groups is
    // drawn by the earlier one.
    if (name == "SsBG")
        return tile_art::EncodePcx(tile_art::kMenuWidth, tile_art::kMenuHeight, tile_art::DrawMenuBackground(),
                                   tile_art::MenuPalette());
    if (name == "TradeRouteEstablished")
        return tile_art::EncodePcx(tile_art::kTradePictureWidth, tile_art::kTradePictureHeight,
                                   tile_art::DrawTradePicture(), tile_art::TradePicturePalette());
    const tile_art::Picture surface = tile_art::DrawSurfacePicture(name);
    if (!surface.pixels.empty())
        return tile_art::EncodePcx(surface.width, surface.height, surface.pixels, surface.palette);
    // The picture is declared inside the condition, so it lives only for this test and its
    // encoding.
    if (const tile_art::Picture invasion = tile_art::DrawInvasionPicture(name); !invasion.pixels.empty())
        return tile_art::EncodePcx(invasion.width, invasion.height, invasion.pixels, invasion.palette);
    if (const tile_art::Picture map = tile_art::DrawMapPicture(name); !map.pixels.empty())
        return tile_art::EncodePcx(map.width, map.height, map.pixels, map.palette);
    if (const tile_art::Picture empire = tile_art::DrawEmpirePicture(name); !empire.pixels.empty())
        return tile_art::EncodePcx(empire.width, empire.height, empire.pixels, empire.palette);
    const tile_art::Picture setup = tile_art::DrawSetupPicture(name);
    if (!setup.pixels.empty())
        return tile_art::EncodePcx(setup.width, setup.height, setup.pixels, setup.palette);
    // No group knew the name; main takes the empty result as a usage error.
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // argv[1] is read only when exactly three arguments follow the program name. With another
    // count the command is empty, which leads to the usage text.
    const std::string command = argc == 4 ? argv[1] : "";
    // Drawing and encoding happen before the output path is used, so an unknown picture name
    // leaves an existing file as it was.
    const std::vector<uint8_t> picture = command == "picture" ? EncodePicture(argv[3]) : std::vector<uint8_t>{};
    // "make" passes without its set name being checked here; a failure from MakeTileSet is
    // reported further down.
    if (command != "make" && picture.empty()) {
        std::fprintf(stderr, "tiles: usage: tiles make <library file> Space01|StarLayer01|FOWEdges\n"
                             "       tiles picture <pcx file> SsBG|TradeRouteEstablished\n");
        return 1;
    }
    SetDebugLogPath("/dev/null");
    std::string error;
    // Only one branch runs. Both writers return whether they succeeded and take the same string
    // for the error text.
    const bool made =
        command == "make" ? MakeTileSet(argv[2], argv[3], &error) : tile_art::WritePcxFile(argv[2], picture, &error);
    if (!made) {
        std::fprintf(stderr, "tiles: %s\n", error.c_str());
        // Usage errors and failed writes share exit code 1, so a calling script can tell them
        // apart only by the message.
        return 1;
    }
    return 0;
}
