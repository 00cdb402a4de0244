// The title card: its own sprite manager and font registry over the font libraries.
#include "game/shell/title_card.h"

#include <memory>

#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "game/shell/game_shell.h"

namespace {

constexpr const char* kFontMask = "Fonts\\*.fnt";
constexpr const char* kTitleFont = "GaraBW14B";
constexpr int32_t kBottomMargin = 24;

struct TitleCard {
    Library library;
    SpriteManager sprites{&library, nullptr};
    FTDataManager fonts;
    Font font{&sprites};
    MWin* window = nullptr;
};

std::unique_ptr<TitleCard> g_card;

void DrawTitleCard(MWin* window) {
    Canvas* canvas = window ? window->QueryCanvas() : nullptr;
    if (!g_card || !canvas || !g_card->font.IsActive())
        return;
    g_card->font.AssociateCanvas(canvas);
    const char* title = QueryWindowTitle();
    uint32_t length = 0;
    while (title[length])
        ++length;
    const int32_t width = g_card->font.QueryStringWidth(title, length);
    const int32_t height = g_card->font.QueryCharHeight(' ');
    const int32_t x = (canvas->QueryWidth() - width) / 2;
    const int32_t y = canvas->QueryHeight() - kBottomMargin - height;
    // The root window may leave its area as it was: the line's own box is cleared to the colour around it first, so its
    // soft edges are never drawn over themselves.
    canvas->SetRGBColor(canvas->QueryPixel(x - 3, y - 3));
    canvas->FillRect(x - 2, y - 2, x + width + 2, y + height + 2);
    g_card->font.PutString(x, y, title, 50);
}

} // namespace

void StartTitleCard(MWin* window) {
    StopTitleCard();
    auto card = std::make_unique<TitleCard>();
    card->fonts.SetSpriteManager(&card->sprites);
    card->library.RegisterBlocks(kFontMask, SpriteManager::kBlockType);
    FTDataManagerLoadFonts(&card->fonts, kFontMask);
    _FontDef def;
    if (card->fonts.FindFont(kTitleFont, &def) == ERRORSTATUS_OK)
        card->font.ActivateFont(&def, 1);
    card->window = window;
    g_card = std::move(card);
    if (window) {
        window->SetPostPaintCallback(DrawTitleCard);
        window->InvalidateAll(0);
    }
}

void StopTitleCard() {
    if (!g_card)
        return;
    if (g_card->window)
        g_card->window->SetPostPaintCallback(nullptr);
    FTDataManagerUnloadFonts(&g_card->fonts);
    g_card.reset();
}
