// forge [--font NAME | --fonts LIST]... [--tips OUT [--tips-base FILE]] [--game FOLDER] LIBRARY DESCRIPTION...:
// draws the layout sprite book of each description into the library (one book per description, named
// on its layout line). With --tips, the string table OUT gets the text of FILE followed by the
// tool-tip book of every layout with tips. Every caption is measured against its box, and with
// --game the string-table texts the layouts name too, in that game folder's fonts and string table.
// Any fault in any description is printed with its file and line, and nothing is written.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/library.h"
#include "engine/sprites/sprite_manager.h"
#include "tools/forge/fixed_text_check.h"
#include "tools/forge/forge_layout.h"
#include "tools/forge/forge_paint.h"
#include "tools/forge/game_texts.h"
#include "tools/sprite/library_folder.h"

namespace {

bool MeasureCaption(const std::string& font, const std::string& text, forge::TextSize* size) {
    forge::paint::MeasureCaption(text, font, &size->width, &size->height);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> fonts, files;
    std::string library, tips, tipsBase, game;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--font" && i + 1 < argc) {
            fonts.push_back(argv[++i]);
        } else if (a == "--fonts" && i + 1 < argc) {
            // A font list of the data set: the first word of each line that is not a comment.
            std::ifstream list(argv[++i]);
            std::string line;
            while (std::getline(list, line)) {
                std::istringstream words(line);
                std::string name;
                if (words >> name && name[0] != '#')
                    fonts.push_back(name);
            }
        } else if (a == "--tips" && i + 1 < argc) {
            tips = argv[++i];
        } else if (a == "--tips-base" && i + 1 < argc) {
            tipsBase = argv[++i];
        } else if (a == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (library.empty())
            library = a;
        else
            files.push_back(a);
    }
    if (library.empty() || files.empty()) {
        std::fprintf(stderr, "usage: forge [--font NAME | --fonts LIST]... [--tips OUT [--tips-base FILE]] [--game FOLDER] LIBRARY "
                             "DESCRIPTION...\n");
        return 2;
    }
    std::vector<forge::Layout> layouts;
    std::vector<std::string> layoutFiles, errors;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errors.push_back(file + ":0: cannot be read");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        forge::Layout layout;
        if (forge::ParseLayout(text.str(), file, fonts, &layout, &errors)) {
            forge::CheckCaptions(layout, file, MeasureCaption, &errors);
            layouts.push_back(layout);
            layoutFiles.push_back(file);
        }
    }
    if (!game.empty()) {
        const forge::GameTexts texts(game);
        if (!texts.Loaded())
            errors.push_back(texts.Error());
        for (size_t i = 0; texts.Loaded() && i < layouts.size(); ++i)
            forge::CheckStringTexts(
                layouts[i], layoutFiles[i],
                [&](const std::string& book, const std::string& key, std::string* text) {
                    return texts.LookUp(book, key, text);
                },
                [&](const std::string& font, const std::string& text, forge::TextSize* size) {
                    return texts.Measure(font, text, size);
                },
                &errors);
    }
    std::string base;
    if (!tipsBase.empty()) {
        std::ifstream in(tipsBase, std::ios::binary);
        if (!in)
            errors.push_back(tipsBase + ":0: cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        base = text.str();
    }
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
        forge::ReleaseDrawing(); // the captions were measured with it
        return 1;
    }
    if (!tips.empty()) {
        std::ofstream out(tips, std::ios::binary | std::ios::trunc);
        out << base;
        if (!base.empty() && base.back() != '\n')
            out << '\n';
        const std::string books = forge::WriteTips(layouts);
        if (!books.empty())
            out << "\n// Tool tips of forged layouts, one book per layout, keyed by control name.\n\n" << books;
        if (!out.good()) {
            std::fprintf(stderr, "%s: cannot be written\n", tips.c_str());
            return 1;
        }
    }
    std::remove(library.c_str());
    sprite_tool::LibraryFolder folder(library);
    Library writer;
    for (const forge::Layout& layout : layouts) {
        const std::vector<uint8_t> block = forge::BuildLayoutBook(forge::DrawLayout(layout));
        if (&layout == &layouts.back())
            forge::ReleaseDrawing();
        uint32_t stored = 0;
        if (writer.AddLibrary(folder.Name(), layout.book.c_str(), SpriteManager::kBlockType, block.data(),
                              static_cast<uint32_t>(block.size()), &stored, Library::kCreate) != 0) {
            std::fprintf(stderr, "%s: cannot write book %s\n", library.c_str(), layout.book.c_str());
            return 1;
        }
        std::printf("forge: %s (%zu controls)\n", layout.book.c_str(), layout.controls.size());
    }
    return 0;
}
