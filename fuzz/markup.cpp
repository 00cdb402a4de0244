// Arbitrary text through the formatted-text markup: laid out, measured, drawn and hit-tested in a
// small window, with fonts and colours by name (two font sizes, a bold variant, three colours).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/graphics/canvas.h"
#include "engine/render/font_test_books.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/ft_text.h"

namespace {

// Runs one text through two routes: a bare FTText set up afresh for each input, and a display
// window that lives in the static World and stays in place from run to run. World builds the
// canvas, sprite manager, fonts and window once, and both routes look up fonts and colours by name
// in its data manager. The first input byte steers flags, margins, font, wrapping and click
// position; the remaining bytes are the text.
struct World {
    Canvas canvas{64, 48, 1, Canvas::kOwnBuffer | Canvas::kDepth16};
    SpriteManager sprites;
    FTDataManager fonts;
    MWin root;
    FTDisplayWindow* window = nullptr;

    World() {
        canvas.Lock(nullptr);
        sprites.AssociateCanvas(&canvas);
        fonts.SetSpriteManager(&sprites);
        AddFont("Fuzz10", 2, 3, 4);
        AddFont("Fuzz10B", 3, 3, 4);
        AddFont("Fuzz12", 4, 6, 7);
        AddFont("Flat10", 2, 3, 0); // a font whose glyph 127 is empty: a line height of 0
        fonts.AddColor(0xFFFFFF, "WHITE", 1);
        fonts.AddColor(0x19C6CE, "OV_GOLD", 1);
        fonts.AddColor(7, "GRAY", 0);
        root.SetSize(64, 48);
        root.SetCanvas(&canvas);
        window = new FTDisplayWindow(&root, &sprites, 1);
        window->SetPosition(4, 4);
        window->SetSize(40, 30);
        window->SetDataManager(&fonts);
        window->SetDefaultColour("WHITE");
        window->QueryFTText()->SetSelectColour("OV_GOLD");
        window->QueryFTText()->SetShadowColour("GRAY");
        window->SetDefaultFont("Fuzz10");
    }
    void AddFont(const char* name, uint16_t width, uint16_t height, uint16_t metricsHeight) {
        std::map<uint16_t, font_test::Glyph> glyphs;
        // Widths cycle with the character code: 'A' is 65 and 65 % 3 is 2, so in Fuzz10 it is 2 +
        // 2 = 4 wide.
        for (uint16_t c = 0; c < 256; ++c)
            glyphs[c] = {static_cast<uint16_t>(width + c % 3), height, static_cast<int16_t>(c % 2), 0, 0xFFFF};
        // Replaces the glyph the loop stored for 127, so that the line height can differ from the
        // letter height.
        glyphs[127] = {2, metricsHeight, 1, static_cast<int16_t>(metricsHeight / 2), 0xFFFF};
        if (metricsHeight == 0)
            glyphs.erase(127);
        const auto block = font_test::GlyphBlock(glyphs, false);
        uint16_t book = 0;
        // The font is registered by book number, so a book that fails to load leaves no font of
        // that name.
        if (sprites.LoadBook(name, block.data(), static_cast<uint32_t>(block.size()), &book) != 0)
            return;
        Font scratch(&sprites);
        fonts.AddFont(&scratch, name, book, 2, metricsHeight, 1, 2, Font::kProportional | Font::kColored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size == 0)
        return 0;
    // Settings share bits and so do not vary independently. For example 0x25 gives flags 1 << 10,
    // margins 3 and 0, wrapping anywhere, line step 0x25 >> 5 = 1 and width 3 + 5 = 8.
    const uint8_t control = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    world.canvas.Clear(0);

    FTText formatted;
    formatted.SetDataManager(&world.fonts);
    formatted.SetDefaultColour("WHITE");
    formatted.SetSelectColour("OV_GOLD");
    formatted.SetShadowColour("GRAY");
    formatted.SetDefaultFont((control & 0x40) ? "Flat10" : "Fuzz10");
    formatted.SetFlags(static_cast<uint32_t>(control & 0x3) << 10); // centring
    formatted.SetMargins(control & 0x4 ? 3 : 0, control & 0x8 ? 2 : 0);
    formatted.EnsureColourAndFont();
    formatted.SetText(text.c_str(), (control & 0x10) ? static_cast<int32_t>(text.size() / 2) : -1);
    formatted.SetLineStep(static_cast<int16_t>(control >> 5));
    const uint32_t options = (control & 0x20) ? FTText::kWrapAnywhere | FTText::kBlankWraps : FTText::kWordWrap;
    const int32_t width = 3 + (control & 0x1F);
    formatted.CountLines(options, width);
    formatted.QueryWidestUnwrapped();
    formatted.QueryMaxWrappedWidth(options, width);
    formatted.QueryLineHeight(0, 1, nullptr);
    formatted.Draw(2, 2, (control & 0x80) ? -1 : 3, control & 1, options | FTText::kShadow | FTText::kTallLines, width,
                   40);
    size_t start = 0;
    formatted.FindEnclosingTag("SELECT", "/SELECT", text.size() / 2, &start);
    formatted.AppendLine(text.c_str());

    world.window->SetText(text.c_str(), -1);
    world.window->ScrollToLine(control % 4);
    world.root.Draw(1);
    // The point stays within 0 to 39 and 0 to 29, matching the window's 40 by 30 size; control 37
    // clicks at 37, 7.
    world.window->SendMessage(MakeMessage(kEventLeftDown, 1), 0,
                              MakePosition(static_cast<int16_t>(control % 40), static_cast<int16_t>(control % 30)));
    return 0;
}
