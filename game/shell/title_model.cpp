#include "game/shell/title_model.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "platform/clock.h"

namespace {

constexpr const char* kModelMask = "Gfx\\*.mdl";
constexpr int16_t kSize = 48;
// Elapsed times are capped like the frame time, so a stall does not jump the animation.
constexpr float kLongestStep = 0.08f;

// The pixels of a rectangle of a 16-bit canvas, row after row.
std::vector<uint16_t> ReadRect(const Canvas& canvas, int x, int y, int width, int height) {
    std::vector<uint16_t> pixels(size_t(width) * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[size_t(row) * width], canvas.QueryRowAddress(y + row) + 2 * x, 2 * size_t(width));
    return pixels;
}

void WriteRect(Canvas& canvas, int x, int y, int width, int height, const std::vector<uint16_t>& pixels) {
    for (int row = 0; row < height; ++row)
        std::memcpy(canvas.QueryRowAddress(y + row) + 2 * x, &pixels[size_t(row) * width], 2 * size_t(width));
}

struct TitleModel {
    Library library;
    SpriteManager sprites{&library, nullptr};
    Model2DManager models{&sprites};
    MWin window;
    Model2DInstance* star = nullptr;
    uint32_t lastTick = 0;
    uint16_t shownSlot = 0xFFFF;
    // The windows under the star paint their picture only when they change, so the star keeps
    // what lies under it and puts it back before each frame; when the pixels it left have been
    // painted over, what is there now is the new picture under it.
    std::vector<uint16_t> under, left;
};

std::unique_ptr<TitleModel> g_title;

void PaintTitleModel(MWin* window) {
    DefaultPaint(window);
    Canvas* canvas = window->QueryCanvas();
    if (!g_title || !g_title->star || !canvas)
        return;
    int16_t x = 0, y = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &x, &y);
    const bool keepsUnder = canvas->QueryDepth() == 16 && x >= 0 && y >= 0 && x + kSize <= canvas->QueryWidth() &&
                            y + kSize <= canvas->QueryHeight();
    if (keepsUnder) {
        const std::vector<uint16_t> now = ReadRect(*canvas, x, y, kSize, kSize);
        if (g_title->under.empty() || now != g_title->left)
            g_title->under = now;
        else
            WriteRect(*canvas, x, y, kSize, kSize, g_title->under);
    }
    const uint16_t book = g_title->star->QuerySpriteBook(), slot = g_title->star->QueryFrameSlot();
    if (book != 0xFFFF && slot != 0xFFFF) {
        g_title->sprites.AssociateCanvas(canvas);
        g_title->sprites.DrawSprite(x + kSize / 2, y + kSize / 2, book, slot, sprite_format::kDrawAtHotSpot);
        g_title->sprites.DissociateCanvas();
    }
    g_title->shownSlot = slot;
    if (keepsUnder)
        g_title->left = ReadRect(*canvas, x, y, kSize, kSize);
}

bool Shown(const MWin* window) {
    return window && !window->QueryHidden();
}

// The star belongs to the start and the opening menu: any other window in front (the player setup,
// the ability points window, the race setup, the save and load window, the score submission) or a
// movie has it out of the way, since it would turn on top of that screen's pictures.
bool ScreenOverTheStart() {
    const GameShellState& s = ShellState();
    MWin* front[16];
    const int count = FrontWindows::QueryVisible(front, 16);
    const MWin* menu = s.openingMenu;
    for (int i = 0; i < count; ++i)
        if (front[i] != menu)
            return true;
    return Shown(s.movieWindow);
}

// Hides the star's window while a screen stands over it and shows it again, reading anew what lies
// under it, when that screen has gone.
void FollowTheScreensOver(TitleModel& title) {
    const bool covered = ScreenOverTheStart();
    if (covered == title.window.QueryHidden())
        return;
    if (covered) {
        title.window.Hide(1);
        return;
    }
    title.under.clear();
    title.left.clear();
    title.window.Show();
    title.window.Invalidate();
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
    window.SetDrawStyle(0);
    // It puts back what lies under it itself, so its changes need no repaint of the windows below.
    window.SetFlags(window.QueryFlags() | MWin::kOpaqueToParent);
    window.SetSize(kSize, kSize);
    g_title = std::move(title);
    if (parent) {
        window.SetPosition(int16_t((parent->QueryWidth() - kSize) / 2),
                           int16_t((parent->QueryHeight() / 4) - kSize / 2));
        parent->AddChild(&window, 0);
    }
    window.SetPaintCallback(PaintTitleModel);
    window.Invalidate();
}

void UpdateTitleModel() {
    if (!g_title || !g_title->star)
        return;
    FollowTheScreensOver(*g_title);
    const uint32_t now = platform::CurrentClock().QueryTickCount();
    float elapsed = float(now - g_title->lastTick) / 1000.0f;
    g_title->lastTick = now;
    if (elapsed > kLongestStep)
        elapsed = kLongestStep;
    g_title->star->UpdateAnimation(elapsed);
    if (g_title->star->QueryFrameSlot() != g_title->shownSlot && !g_title->window.QueryHidden())
        g_title->window.Invalidate();
}

void StopTitleModel() {
    if (!g_title)
        return;
    if (MWin* parent = g_title->window.QueryParent())
        parent->RemoveChild(&g_title->window);
    g_title.reset();
}
