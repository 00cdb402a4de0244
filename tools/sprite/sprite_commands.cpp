/*
 * Packs pictures into a sprite book and dumps a book's sprites back to PPM files, with Main
 * choosing the command from the first argument. For packing, ParsePackInput splits each input,
 * then PackBook loads the pictures, has a SpriteManager compress them slot by slot and stores the
 * finished block through Library. Dumping runs the other way: the book is requested from the
 * library, and its sprites are drawn onto canvases from which colours and mask are worked out.
 * Slot numbers follow the order of the inputs. PaletteColor and PaletteIndex must agree on one bit
 * layout, since format 10 pixels are written as indices.
 */
#include "tools/sprite/sprite_commands.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_compressor.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "tools/sprite/drawn_pictures.h"
#include "tools/sprite/library_folder.h"
#include "tools/sprite/model_commands.h"
#include "tools/sprite/picture.h"

namespace sprite_tool {

namespace {

namespace fs = std::filesystem;
namespace sc = sprite_compressor;
using namespace sprite_format;

// The fixed palette of 8-bit books: three bits of red and green, two of blue; 0 is black and
// 255 white.
uint16_t PaletteColor(uint32_t index) {
    // Each level is stretched to 0..255 and cut to five bits, with red from bit 11, green from bit
    // 6 and blue from bit 1; index 255 gives 0xFFFE and index 0xE0, full red, gives 0xF800.
    const uint32_t r = ((index >> 5) & 7) * 255 / 7, g = ((index >> 2) & 7) * 255 / 7, b = (index & 3) * 255 / 3;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1));
}
uint8_t PaletteIndex(uint32_t bgr) {
    const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    // Adding 127 before dividing rounds to the nearest level: red 128 gives (896 + 127) / 255 = 4,
    // where plain division would give 3.
    return static_cast<uint8_t>(((r * 7 + 127) / 255) << 5 | ((g * 7 + 127) / 255) << 2 | ((b * 3 + 127) / 255));
}

bool LoadPicture(const PackInput& input, int64_t key, Picture* picture, std::ostream& errors) {
    std::string reason;
    // A match is accepted at position 0 only, so this is a prefix test. The colour key goes to
    // ReadPpm alone and plays no part for drawn pictures.
    if (input.source.rfind("draw:", 0) == 0) {
        if (!DrawPicture(input.source.substr(5), picture)) {
            errors << "sprite: no picture is drawn by the name " << input.source.substr(5) << "\n";
            return false;
        }
    } else if (!ReadPpm(input.source, key, picture, &reason)) {
        errors << "sprite: " << reason << "\n";
        return false;
    }
    // A hot spot in the input replaces the one the picture came with.
    if (input.hotSpotGiven) {
        picture->hotX = input.hotX;
        picture->hotY = input.hotY;
    }
    return true;
}

// Copies the colours to a canvas of the depth the format needs, palette indices for 10 and 16-bit
// pixels for 8 and 9, and compresses that canvas into the slot. Transparency goes in separately
// through picture.mask.
bool Compress(SpriteManager& manager, uint16_t book, uint16_t slot, const Picture& picture, int format) {
    const bool indexed = format == 10;
    Canvas source(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height), 1,
                  Canvas::kOwnBuffer | (indexed ? Canvas::kDepth8 : Canvas::kDepth16));
    const PixelFormat16& pixels = PixelFormat16::Rgb565();
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = source.QueryRowAddress(y);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t bgr = picture.colors[picture.Index(x, y)];
            if (indexed)
                row[x] = PaletteIndex(bgr);
            else
                sprite_bytes::WriteU16(row + 2 * x, pixels.FromRgb(bgr));
        }
    }
    manager.SetSourceCanvas(&source, nullptr);
    // The last branch takes both flags, since | binds tighter than ?:, so kFlagMaskImage is set
    // for format 10 only.
    const uint32_t flags = sc::kFlagNoHighlight | (format == 8   ? sc::kFlagType8
                                                   : format == 9 ? sc::kFlagType9
                                                                 : sc::kFlagType10 | sc::kFlagMaskImage);
    const ERRORSTATUS result = manager.CompressSprite16(
        book, slot, 0, 0, static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height),
        static_cast<int16_t>(picture.hotX), static_cast<int16_t>(picture.hotY), picture.mask.data(), 0,
        static_cast<uint32_t>(picture.width), flags);
    // source is a local, so the manager must let go of it before this function returns; keeping
    // the result first lets success and failure share this path.
    manager.ClearSourceCanvas();
    return result == ERRORSTATUS_OK;
}

// Repeats the top bits of each channel in its low bits so that full scale maps to 255: red 31
// becomes 248 | 7 = 255, red 16 becomes 128 | 4 = 132.
uint32_t PixelToRgb(uint16_t pixel) {
    const uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
    return ((r << 3) | (r >> 2)) | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2)) << 16;
}

} // namespace

// The first '=' ends the tag and the last '@' starts the hot spot, so "ship=a.ppm@4,2" gives tag
// ship, source a.ppm and hot spot 4,2. A path that contains '=' needs a tag or a leading '=', and
// one that contains '@' needs a hot spot after it. On false, *input may be partly filled.
bool ParsePackInput(const std::string& text, PackInput* input) {
    *input = PackInput{};
    std::string rest = text;
    const size_t equals = rest.find('=');
    if (equals != std::string::npos) {
        input->tag = rest.substr(0, equals);
        rest = rest.substr(equals + 1);
    }
    const size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        const std::string hot = rest.substr(at + 1);
        const size_t comma = hot.find(',');
        char* end = nullptr;
        if (comma == std::string::npos)
            return false;
        const long x = std::strtol(hot.c_str(), &end, 10);
        // The number must run right up to the comma; "x,2" stops at the x and is refused.
        if (end != hot.c_str() + comma)
            return false;
        const long y = std::strtol(hot.c_str() + comma + 1, &end, 10);
        // An empty y would also leave *end at zero, hence the size test. The range is that of
        // int16_t, to which Compress casts both values.
        if (*end || comma + 1 == hot.size() || x < -32768 || x > 32767 || y < -32768 || y > 32767)
            return false;
        input->hotSpotGiven = true;
        input->hotX = static_cast<int>(x);
        input->hotY = static_cast<int>(y);
        rest = rest.substr(0, at);
    }
    input->source = rest;
    return !rest.empty();
}

// Loads the pictures before the book is created and calls AddLibrary only after every slot has
// compressed, so one bad picture ends the run before the block is handed over for storing.
int PackBook(const PackOptions& options, const std::vector<PackInput>& inputs, std::ostream& errors) {
    if (options.format != 8 && options.format != 9 && options.format != 10) {
        errors << "sprite: format " << options.format << " is not made by this tool (8, 9 or 10)\n";
        return 1;
    }
    // The count and the slot numbers are cast to uint16_t below; this limit keeps them from
    // wrapping.
    if (options.book.empty() || options.book.size() >= DataManager::kNameSize || inputs.size() > 0xFFFE) {
        errors << "sprite: a book needs a name of 1 to 19 characters and at most 65534 pictures\n";
        return 1;
    }
    std::vector<Picture> pictures(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        if (!LoadPicture(inputs[i], options.key, &pictures[i], errors))
            return 1;

    LibraryFolder folder(options.library);
    Library library;
    SpriteManager manager(&library, nullptr);
    uint16_t book = kNone;
    if (manager.CreateBook(options.book.c_str(), static_cast<uint16_t>(inputs.size()), &book) != ERRORSTATUS_OK) {
        errors << "sprite: cannot create the book (error " << manager.QueryError() << ")\n";
        return 1;
    }
    if (options.format == 10) {
        uint16_t colors[256];
        for (uint32_t i = 0; i < 256; ++i)
            colors[i] = PaletteColor(i);
        // The book carries the colours that PaletteIndex aimed at; a different table here would
        // recolour its sprites.
        manager.SetBookOwnPalette(book, colors);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto slot = static_cast<uint16_t>(i);
        if (!Compress(manager, book, slot, pictures[i], options.format)) {
            errors << "sprite: cannot compress " << inputs[i].source << " (error " << manager.QueryError() << ")\n";
            return 1;
        }
        // An untagged picture belongs to the run of the last tag before it, if there is one.
        if (!inputs[i].tag.empty())
            manager.SetTag(book, inputs[i].tag.c_str(), slot);
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (manager.RequestSaveBlock(book, &block, &size) != ERRORSTATUS_OK) {
        errors << "sprite: cannot build the book's block (error " << manager.QueryError() << ")\n";
        return 1;
    }
    uint32_t stored = 0;
    const ERRORSTATUS added = library.AddLibrary(folder.Name(), options.book.c_str(), SpriteManager::kBlockType, block,
                                                 size, &stored, Library::kCreate | Library::kReplace);
    // Released before the result is looked at, so that a failed write gives the block back too.
    manager.ReleaseSaveBlock(&block);
    if (added != ERRORSTATUS_OK) {
        errors << "sprite: cannot write " << options.library << " (error " << library.QueryError() << ")\n";
        return 1;
    }
    return 0;
}

int DumpBook(const std::string& libraryPath, const std::string& bookName, const std::string& folderPath,
             std::ostream& out, std::ostream& errors) {
    // Made absolute before LibraryFolder is set up, so the target no longer depends on the working
    // directory.
    const std::string target = fs::absolute(folderPath).string();
    LibraryFolder folder(libraryPath);
    Library library;
    if (library.RegisterBlocks(folder.Name(), SpriteManager::kBlockType) != ERRORSTATUS_OK) {
        errors << "sprite: cannot read " << libraryPath << "\n";
        return 1;
    }
    SpriteManager manager(&library, nullptr);
    uint16_t book = kNone;
    if (manager.RequestBook(bookName.c_str(), &book, 0) != ERRORSTATUS_OK) {
        errors << "sprite: no sprite book " << bookName << " in " << libraryPath << "\n";
        return 1;
    }
    manager.LoadBookTags(bookName.c_str(), nullptr, nullptr);
    const SpriteBookFormat format = manager.QueryBookFormat(book);
    out << bookName << ": format " << format.format << ", flags 0x" << std::hex << format.flags << std::dec << ", "
        << manager.QueryItemCount(book) << " slots\n";
    for (uint16_t slot = 0; slot < manager.QueryItemCount(book); ++slot) {
        uint16_t width = 0, height = 0;
        int16_t hotX = 0, hotY = 0;
        if (manager.QuerySpriteInfo(book, slot, &width, &height, &hotX, &hotY) != ERRORSTATUS_OK)
            continue;
        // A tag names the run of items from its own; the listing shows where each run starts.
        const BookTag* tag = manager.QueryTag(book, slot);
        out << "  " << slot << ": " << width << " x " << height << ", hot spot " << hotX << "," << hotY;
        if (tag && tag->QueryItem() == slot)
            out << ", tag " << manager.QueryTagName(book, slot);
        // A sprite without area is listed but gets no file.
        if (!width || !height) {
            out << "\n";
            continue;
        }
        // Drawn over two backgrounds: a pixel that keeps both is transparent.
        Picture picture(width, height);
        bool drawn = true;
        std::vector<uint16_t> first;
        // Black has to come first, as the second pass compares with the values kept from it. An
        // opaque pixel gives the same value both times, white 0xFFFF twice and black 0x0000 twice;
        // only 0x0000 followed by 0xFFFF is taken as transparent.
        for (const uint16_t background : {uint16_t(0x0000), uint16_t(0xFFFF)}) {
            Canvas canvas(width, height, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
            canvas.FillValue(background);
            manager.AssociateCanvas(&canvas);
            drawn = drawn && manager.DrawSprite(hotX, hotY, book, slot, kDrawAtHotSpot) == 1;
            // The canvas ends with this pass, so the manager must drop it first.
            manager.DissociateCanvas();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint16_t v = sprite_bytes::ReadU16(canvas.QueryRowAddress(y) + 2 * x);
                    const size_t i = picture.Index(x, y);
                    if (background == 0) {
                        first.push_back(v);
                        continue;
                    }
                    const bool clear = v == 0xFFFF && first[i] == 0x0000;
                    picture.mask[i] = clear ? 0 : 255;
                    picture.colors[i] = PixelToRgb(clear ? 0 : first[i]);
                }
        }
        if (!drawn) {
            out << ", not drawable here\n";
            continue;
        }
        const std::string file = (fs::path(target) / (bookName + "_" + std::to_string(slot) + ".ppm")).string();
        if (!WritePpm(file, picture, 0xFF00FF)) {
            errors << "sprite: cannot write " << file << "\n";
            return 1;
        }
        out << " -> " << file << "\n";
    }
    return 0;
}

int Main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto usage = [] {
        std::cerr << "usage: sprite pack [-f 8|9|10] [-k RRGGBB|none] LIBRARY BOOK [tag=]SOURCE[@x,y]...\n"
                     "       (SOURCE: a binary PPM file, or draw:NAME for a picture drawn by code)\n"
                     "       sprite dump LIBRARY BOOK FOLDER\n"
                     "       sprite model LIBRARY BOOK   (the models its tags name, as MDL2 blocks of the library)\n"
                     "       sprite drawn\n";
        return 2;
    };
    if (args.empty())
        return usage();
    if (args[0] == "drawn") {
        for (const std::string& name : DrawnPictureNames())
            std::cout << name << "\n";
        return 0;
    }
    if (args[0] == "model") {
        if (args.size() != 3)
            return usage();
        return WriteModels(args[1], args[2], std::cout, std::cerr);
    }
    if (args[0] == "dump") {
        if (args.size() != 4)
            return usage();
        return DumpBook(args[1], args[2], args[3], std::cout, std::cerr);
    }
    if (args[0] != "pack")
        return usage();
    PackOptions options;
    size_t i = 1;
    // Options come in pairs before the library name; the loop ends at the first argument that is
    // not a dash and one character, or that has no value after it.
    for (; i + 1 < args.size() && args[i].size() == 2 && args[i][0] == '-'; i += 2) {
        if (args[i] == "-f") {
            // Text that is no number gives 0, which PackBook refuses as a format.
            options.format = std::atoi(args[i + 1].c_str());
        } else if (args[i] == "-k") {
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(args[i + 1].c_str(), &end, 16);
            // strtoul cannot read "none" as a number, so the word is tested before *end is.
            if (args[i + 1] == "none") {
                options.key = -1;
            } else if (*end || args[i + 1].size() != 6) {
                return usage();
            } else {
                // Swaps RRGGBB to 0xBBGGRR: FF8000 becomes 0x0080FF.
                options.key = int64_t((rgb >> 16) & 0xFF) | int64_t(rgb & 0xFF00) | int64_t(rgb & 0xFF) << 16;
            }
        } else {
            return usage();
        }
    }
    if (args.size() < i + 3)
        return usage();
    options.library = args[i];
    options.book = args[i + 1];
    std::vector<PackInput> inputs;
    for (size_t k = i + 2; k < args.size(); ++k) {
        PackInput input;
        if (!ParsePackInput(args[k], &input)) {
            std::cerr << "sprite: cannot read the input " << args[k] << "\n";
            return 1;
        }
        inputs.push_back(input);
    }
    return PackBook(options, inputs, std::cerr);
}

} // namespace sprite_tool
