#include "game/shell/title_model.h"

#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "platform/clock.h"

namespace {

constexpr const char* kModelMask = "Gfx\\*.mdl";
constexpr int16_t kSize = 48;
// Elapsed times are capped like the frame time, so a stall does not jump the animation.
constexpr float kLongestStep = 0.08f;

struct TitleModel {
    Library library;
    SpriteManager sprites{&library, nullptr};
    Model2DManager models{&sprites};
    MWin window;
    Model2DInstance* star = nullptr;
    uint32_t lastTick = 0;
    uint16_t shownSlot = 0xFFFF;
};

std::unique_ptr<TitleModel> g_title;

void PaintTitleModel(MWin* window) {
    DefaultPaint(window); // the black square under the star
    Canvas* canvas = window->QueryCanvas();
    if (!g_title || !g_title->star || !canvas)
        return;
    const uint16_t book = g_title->star->QuerySpriteBook(), slot = g_title->star->QueryFrameSlot();
    if (book == 0xFFFF || slot == 0xFFFF)
        return;
    int16_t x = 0, y = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &x, &y);
    g_title->sprites.AssociateCanvas(canvas);
    g_title->sprites.DrawSprite(x + kSize / 2, y + kSize / 2, book, slot, sprite_format::kDrawAtHotSpot);
    g_title->sprites.DissociateCanvas();
    g_title->shownSlot = slot;
}

} // namespace

void StartTitleModel(MWin* parent) {
    StopTitleModel();
    auto title = std::make_unique<TitleModel>();
    title->models.LoadAllModelsInDirectory(kModelMask);
    title->star = title->models.CreateInstance("Star");
    if (!title->star || title->star->PlayAnimation("Spin", Model2DInstance::kLoop) != 0) {
        DebugMessage("Title model: no model Star playing Spin; the title shows no star");
        return;
    }
    title->lastTick = platform::CurrentClock().QueryTickCount();
    MWin& window = title->window;
    window.SetName("TitleModel");
    window.SetRGBColours(1);
    window.SetBackColour(0);
    window.SetDrawStyle(MWin::kStyleFill);
    window.SetSize(kSize, kSize);
    g_title = std::move(title);
    if (parent) {
        window.SetPosition(int16_t((parent->QueryWidth() - kSize) / 2), int16_t(parent->QueryHeight() / 2 - 2 * kSize));
        parent->AddChild(&window, 0);
    }
    window.SetPaintCallback(PaintTitleModel);
    window.Invalidate();
}

void UpdateTitleModel() {
    if (!g_title || !g_title->star)
        return;
    const uint32_t now = platform::CurrentClock().QueryTickCount();
    float elapsed = float(now - g_title->lastTick) / 1000.0f;
    g_title->lastTick = now;
    if (elapsed > kLongestStep)
        elapsed = kLongestStep;
    g_title->star->UpdateAnimation(elapsed);
    if (g_title->star->QueryFrameSlot() != g_title->shownSlot)
        g_title->window.Invalidate();
}

void StopTitleModel() {
    if (!g_title)
        return;
    if (MWin* parent = g_title->window.QueryParent())
        parent->RemoveChild(&g_title->window);
    g_title.reset();
}
