#include "tools/forge/forge_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

const char kSample[] = "# a sample screen\n"
                       "layout Sample 200 150\n"
                       "panel  Panel 0 0 200 150 caption=\"Sample\" face=#304060\n"
                       "button Ok    20 110 60 20 face=#3070B0 font=Arial10\n"
                       "entry  Name  20 30 100 16\n"
                       "list   Items 130 30 60 70 line=14 bar=12\n"
                       "slider Vol   20 70 100 10\n";

TEST(Forge, DescriptionFaultsNameTheirFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"layout A 100 100\nknob K 0 0 5 5\n", "a.txt:2: unknown kind 'knob'"},
        {"layout A 100 100\nbutton K 90 0 20 5\n", "a.txt:2: rectangle of K lies outside its parent"},
        {"layout A 100 100\nbutton K 0 0 5 5\nlabel K 10 0 5 5\n", "a.txt:3: duplicate name 'K'"},
        {"layout A 100 100\n\nbutton K 0 0 5 5 font=Nope\n", "a.txt:3: font 'Nope' is not registered"},
        {"button K 0 0 5 5\n", "a.txt:1: a control before the layout line"},
        {"# nothing\n", "a.txt:0: no layout line"},
        {"layout A 100 100\nbutton K 0 0 5\n", "a.txt:2: expected: <kind> <name> <x> <y> <width> <height> [options]"},
    };
    for (const Case& c : cases) {
        forge::Layout layout;
        std::vector<std::string> errors;
        EXPECT_FALSE(forge::ParseLayout(c.text, "a.txt", {"Arial10"}, &layout, &errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.error);
    }
}

// The forged book, loaded by a field table, puts every control on its described rectangle.
TEST(Forge, ForgedBookPlacesEveryControlOnItsRectangle) {
    forge::Layout layout;
    std::vector<std::string> errors;
    ASSERT_TRUE(forge::ParseLayout(kSample, "sample.txt", {"Arial10"}, &layout, &errors))
        << (errors.empty() ? "" : errors[0]);
    const auto sprites = forge::DrawLayout(layout);
    forge::ReleaseDrawing();
    const auto block = forge::BuildLayoutBook(sprites);

    testing_support::TempDir dir;
    const auto previous = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    {
        Library writer;
        uint32_t stored = 0;
        ASSERT_EQ(writer.AddLibrary("Layouts.zkl", "Sample", SpriteManager::kBlockType, block.data(),
                                    static_cast<uint32_t>(block.size()), &stored, Library::kCreate),
                  0);
        Library library;
        ASSERT_EQ(library.RegisterBlocks("*.zkl", SpriteManager::kBlockType), 0);
        SpriteManager manager(&library, nullptr);
        Canvas canvas(200, 150, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        canvas.Lock(nullptr);
        canvas.Clear(0);
        manager.AssociateCanvas(&canvas);
        MWin screen;
        screen.SetSize(200, 150);
        screen.SetCanvas(&canvas);
        auto row = [](int32_t type, const char* graphic, uint16_t key, uint32_t max = 0) {
            MWinFieldDef r{};
            std::snprintf(r.graphic, sizeof r.graphic, "%s", graphic);
            r.type = type;
            r.key = key;
            r.max = max;
            return r;
        };
        MWinFieldDef table[] = {row(kFieldGroup, "Panel", 1),     row(kFieldButton, "Ok", 2),
                                row(kFieldString, "Name", 3, 20), row(kFieldList, "Items", 4),
                                row(kFieldSlider, "Vol", 5, 100), row(kFieldEnd, "", 0)};
        MWinEditFields fields(&manager);
        MWinFieldGroup group;
        group.parent = &screen;
        group.table = table;
        int16_t y = 0, next = 1;
        ASSERT_EQ(fields.Create(&group, 0, &y, 0, 0, &next, "Sample", 0), 0);
        struct Expect {
            uint16_t key;
            int x, y, w, h;
        } expected[] = {{1, 0, 0, 200, 150},
                        {2, 20, 110, 60, 20},
                        {3, 20, 30, 100, 16},
                        {4, 130, 30, 48, 70},
                        {5, 20, 70, 100, 10}};
        for (const Expect& e : expected) {
            MWin* w = fields.QueryFieldWindow(e.key);
            ASSERT_NE(w, nullptr) << e.key;
            EXPECT_EQ(w->QueryX(), e.x) << e.key;
            EXPECT_EQ(w->QueryY(), e.y) << e.key;
            EXPECT_EQ(w->QueryWidth(), e.w) << e.key;
            EXPECT_EQ(w->QueryHeight(), e.h) << e.key;
        }
        // The button's released face covers its rectangle and nothing outside it.
        screen.Draw(1);
        auto raw = [&](int x, int py) {
            const uint8_t* r = canvas.QueryRowAddress(py);
            return static_cast<uint16_t>(r[2 * x] | r[2 * x + 1] << 8);
        };
        const uint16_t inside = raw(50, 120);
        EXPECT_NE(inside, raw(50, 108)) << "above the button is the panel";
        EXPECT_NE(inside, raw(15, 120)) << "the button lies over the panel";
        EXPECT_EQ(raw(15, 120), raw(85, 120)) << "the panel on both sides of it";
        EXPECT_NE(inside, 0);
        screen.DeleteAllChildren();
        canvas.Unlock();
    }
    platform::GameFiles().SetRoot(previous);
}

} // namespace
