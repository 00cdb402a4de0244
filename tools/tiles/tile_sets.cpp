/*
 * Turns pictures drawn in code into a resource library holding one palette and one book, then
 * loads that book again to prove the result. MakeTileSet points the game's file root at the
 * target's folder, writes the palette, and lets the set's name choose between a book of indexed
 * tiles and a book of 16-bit sprites with alpha. Each writer builds its book in a manager, asks it
 * for a save block, hands that block to the library and releases it. Check runs last, with a new
 * library and while the root is still the target's folder, because the file is named relative to
 * it.
 */
#include "tools/tiles/tile_sets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_manager.h"
#include "engine/sprites/sprite_compressor.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tools/tiles/tile_art.h"

namespace fs = std::filesystem;
using namespace tile_art;

namespace {

constexpr const char* kPaletteName = "Space";

// Stores the 256 colours under the name that AddTileSet later gives its book.
bool AddPalette(Library& library, const char* file) {
    Palette palette;
    const std::vector<uint32_t> colours = SpacePalette();
    // The colours are 0xBBGGRR, so the low byte is red: 0x120906 goes in as 6, 9, 18.
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetRGB(i, uint8_t(colours[i]), uint8_t(colours[i] >> 8), uint8_t(colours[i] >> 16), 0);
    palette.SetName(kPaletteName);
    uint8_t* block = nullptr;
    unsigned long size = 0;
    if (palette.RequestSaveBlock(&block, &size) != ERRORSTATUS_OK)
        return false;
    uint32_t stored = 0;
    const bool ok = library.AddLibrary(file, kPaletteName, PaletteManager::kBlockType, block, uint32_t(size), &stored,
                                       Library::kCreate | Library::kReplace) == ERRORSTATUS_OK;
    // The block belongs to the palette's save call, so it is given back whether or not the library
    // took it; ok already holds the outcome.
    palette.ReleaseSaveBlock(&block);
    return ok;
}

// Cuts a kSide × kSide picture of palette indexes into 16 tiles and stores them as one book. The
// picture must hold the full kSide × kSide bytes, since the copy does not check its length.
bool AddTileSet(Library& library, const char* file, const char* name, const std::vector<uint8_t>& picture) {
    PaletteManager palettes(&library);
    TileManager tiles(&library, &palettes);
    uint16_t book = 0;
    if (tiles.CreateBook(name, kPattern * kPattern, kTile, kTile, &book) != ERRORSTATUS_OK)
        return false;
    std::vector<uint8_t> tile(size_t(kTile) * kTile);
    // Tile i × 4 + j is pattern row i, column j: the variant a stamp paints there.
    for (int i = 0; i < kPattern; ++i)
        for (int j = 0; j < kPattern; ++j) {
            // Copies one tile row at a time, as a tile's rows lie kSide apart in the picture. For
            // i = 1, j = 2, y = 3 the source starts at 67 × 256 + 128 = 17280, and the tile is
            // number 6.
            for (int y = 0; y < kTile; ++y)
                std::copy_n(picture.begin() + (size_t(i * kTile + y) * kSide + size_t(j * kTile)), kTile,
                            tile.begin() + size_t(y) * kTile);
            if (tiles.SetTile(tile.data(), book, uint16_t(i * kPattern + j)) != ERRORSTATUS_OK)
                return false;
        }
    // The book refers to its palette by name only; Check fails a tile book whose palette does not
    // resolve.
    tiles.SetBookPaletteName(book, kPaletteName);
    // Gives "space_Space01_S4x4" for Space01. The 4x4 is plain text and does not follow kPattern,
    // so the two must be changed together.
    const std::string tag = std::string("space_") + name + "_S4x4";
    tiles.SetTag(book, tag.c_str(), 0);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (tiles.RequestSaveBlock(book, &block, &size) != ERRORSTATUS_OK)
        return false;
    uint32_t stored = 0;
    const bool ok = library.AddLibrary(file, name, TileManager::kBlockType, block, size, &stored,
                                       Library::kCreate | Library::kReplace | Library::kCompress) == ERRORSTATUS_OK;
    tiles.ReleaseSaveBlock(&block);
    return ok;
}

// A sprite book of square frames that let what lies beneath show through, under one brush tag.
bool AddAlphaBook(Library& library, const char* file, const char* name, std::vector<AlphaFrame> frames,
                  const char* tag) {
    // No palette manager is needed here: the frames are compressed from 16-bit colour, not from
    // palette indexes.
    SpriteManager sprites(&library, nullptr);
    uint16_t book = 0;
    if (sprites.CreateBook(name, uint16_t(frames.size()), &book) != ERRORSTATUS_OK)
        return false;
    Canvas source(kTile, kTile, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    namespace sc = sprite_compressor;
    for (size_t f = 0; f < frames.size(); ++f) {
        // A reference into the by-value parameter, so the alpha change below stays out of the
        // caller's frames.
        AlphaFrame& frame = frames[f];
        // A wholly clear frame (drawn as nothing) keeps one barely opaque pixel so it is not blank.
        if (std::all_of(frame.alpha.begin(), frame.alpha.end(), [](uint8_t a) { return a == 0; }))
            frame.alpha[0] = 1;
        // The blitter darkens the background by a translucent pixel's clearness and adds the
        // pixel, so translucent pixels are stored multiplied by their opacity.
        for (int y = 0; y < kTile; ++y) {
            uint16_t* row = reinterpret_cast<uint16_t*>(source.QueryLinePtr(y));
            for (int x = 0; x < kTile; ++x) {
                const size_t at = size_t(y) * kTile + x;
                const uint32_t c = frame.colors[at], a = frame.alpha[at];
                // Multiplies one channel by a / 255, rounded to nearest, and puts it back in its
                // place. A channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
                const auto channel = [&](int shift) { return ((c >> shift & 0xFF) * a + 127) / 255 << shift; };
                row[x] = RGBToPixel16(a == 255 ? c : channel(0) | channel(8) | channel(16));
            }
        }
        // The canvas carries the colours and the alpha goes in separately as a mask. The canvas is
        // detached again before the result is tested, so a failed frame does not leave the manager
        // pointing at a local that is destroyed before it.
        sprites.SetSourceCanvas(&source, nullptr);
        const ERRORSTATUS result =
            sprites.CompressSprite16(book, uint16_t(f), 0, 0, kTile, kTile, 0, 0, frame.alpha.data(), 0, kTile,
                                     sc::kFlagType9 | sc::kFlagNoHighlight | sc::kFlagAlphaRuns | sc::kFlagNoTrim);
        sprites.ClearSourceCanvas();
        if (result != ERRORSTATUS_OK) {
            // MakeTileSet reports only that the set could not be written, so the frame and the
            // error number are printed here.
            std::fprintf(stderr, "tiles: %s frame %zu: error %u\n", name, f, sprites.QueryError());
            return false;
        }
    }
    sprites.SetTag(book, tag, 0);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (sprites.RequestSaveBlock(book, &block, &size) != ERRORSTATUS_OK)
        return false;
    uint32_t stored = 0;
    const bool ok = library.AddLibrary(file, name, SpriteManager::kBlockType, block, size, &stored,
                                       Library::kCreate | Library::kReplace | Library::kCompress) == ERRORSTATUS_OK;
    sprites.ReleaseSaveBlock(&block);
    return ok;
}

bool AddFogEdges(Library& library, const char* file) {
    std::vector<AlphaFrame> frames;
    // Frame order is part of the format: f / 16 is the run and f % 16 the corner mask, so frame 17
    // is the second run with only the top-left corner.
    for (int f = 0; f < 48; ++f)
        frames.push_back(DrawFogEdge(f));
    return AddAlphaBook(library, file, "FOWEdges", std::move(frames), "fog_FOWEdges");
}

// The star layer lies over the starfield, so its tiles are sprites, clear where they hold no star;
// a stamp brush of the pattern's 16 frames.
bool AddStarLayer(Library& library, const char* file) {
    std::vector<AlphaFrame> frames;
    // Each call redraws the whole layer from the same fixed seed and cuts out one tile, so the 16
    // frames belong to one picture.
    for (int t = 0; t < kPattern * kPattern; ++t)
        frames.push_back(DrawStarLayerTile(t));
    return AddAlphaBook(library, file, "StarLayer01", std::move(frames), "space_StarLayer01_S4x4");
}

// Reads the file back as the game does: the book loads, with its tag and its palette.
bool Check(const char* file, const char* name, bool sprites, uint32_t count) {
    // A new library and new managers hold nothing from the writing step, so what is found here
    // came from the file.
    Library library;
    PaletteManager palettes(&library);
    DataManager* manager = nullptr;
    TileManager tileBooks(&library, &palettes);
    SpriteManager spriteBooks(&library, &palettes);
    manager = sprites ? static_cast<DataManager*>(&spriteBooks) : &tileBooks;
    // Both block types are registered, so a file whose palette cannot be registered fails even for
    // a sprite book.
    if (manager->RegisterBlocks(file) != ERRORSTATUS_OK ||
        library.RegisterBlocks(file, PaletteManager::kBlockType) != ERRORSTATUS_OK)
        return false;
    uint16_t book = 0;
    if (manager->RequestBook(name, &book, 0) != ERRORSTATUS_OK)
        return false;
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    if (manager->LoadBookTags(name, &tags, &tagSize) != ERRORSTATUS_OK || tagSize == 0)
        return false;
    manager->ReleaseTagBlock(&tags);
    // The palette index is asked of tile books only, as AddAlphaBook gives its sprite books no
    // palette name.
    return manager->QueryItemCount(book) == count &&
           (sprites || tileBooks.QueryPaletteIndex(book) != TileManager::kNoPalette);
}

} // namespace

bool MakeTileSet(const std::string& path, const std::string& set, std::string* error) {
    const fs::path target = fs::absolute(path);
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
    // Removing an old file keeps its blocks from lingering beside the new ones. The error_code
    // forms do not throw, and their outcome is not looked at.
    fs::remove(target, ignored);
    // Library names are relative to the game folder: the target's own folder here.
    const fs::path previous = platform::GameFiles().Root();
    // The root is shared by the whole process, so the old one is put back before the single return
    // below.
    platform::GameFiles().SetRoot(target.parent_path());
    const std::string file = target.filename().string();
    bool ok = false;
    {
        // The inner scope ends this library's life before Check opens the same file.
        Library library;
        if (!AddPalette(library, file.c_str()))
            *error = "cannot write the palette into " + target.string();
        else if (set == "Space01")
            ok = AddTileSet(library, file.c_str(), "Space01", DrawSpace01());
        else if (set == "StarLayer01")
            ok = AddStarLayer(library, file.c_str());
        else if (set == "FOWEdges")
            ok = AddFogEdges(library, file.c_str());
        else
            *error = "no tile set is drawn by the name " + set;
        // Keeps a more exact message set above. The string must come in empty, or this general
        // text is not filled in.
        if (!ok && error->empty())
            *error = "cannot write " + set + " into " + target.string();
    }
    const bool sprites = set == "FOWEdges" || set == "StarLayer01";
    if (ok && !Check(file.c_str(), set.c_str(), sprites, set == "FOWEdges" ? 48 : kPattern * kPattern)) {
        *error = target.string() + " does not read back";
        ok = false;
    }
    platform::GameFiles().SetRoot(previous);
    return ok;
}
