/*
 * Draws a formatted text by lending the sprite manager the target canvas for the length of one
 * call, then giving back the previous one.
 */
#include "engine/windows/text_overlay.h"

#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"

TextOverlay::TextOverlay() {
    text_.ReserveBuffer(1000);
    text_.SetText("", -1);
}

void TextOverlay::Draw(Canvas* canvas) {
    FTDataManager* data = text_.QueryDataManager();
    SpriteManager* sprites = data ? data->QuerySpriteManager() : nullptr;
    if (!canvas || !sprites)
        return;
    Canvas* previous = sprites->AssociateCanvas(canvas);
    text_.EnsureColourAndFont();
    text_.Draw(10, 10, -1, 0, FTText::kWordWrap | FTText::kTallLines, canvas->QueryWidth() - 20, 0xFFFF);
    sprites->AssociateCanvas(previous);
}

void TextOverlay::Tick() {
    if (countdown_ > 0)
        --countdown_;
    // With the default interval of 50 the first line goes on the 50th tick; an interval of 0 drops
    // one on every tick.
    if (countdown_ == 0) {
        countdown_ = interval_;
        text_.DropFirstLine();
    }
}
