/*
 * Implements a display whose surfaces live in ordinary memory, and the registry that creates
 * displays by backend name. MemoryDisplay keeps the mode, palette and pixel masks and hands out
 * MemorySurface objects; drawing reaches the output when a Blt to the primary surface or a Flip
 * calls PresentSurface, which passes the pixels to Present. Surface loss is simulated with a
 * generation counter: raising it makes existing surfaces report a loss until Restore.
 * ConvertToArgb turns 8, 16 or 32-bit rows into opaque ARGB.
 */
#include "platform/display.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/headless/headless_display.h"

namespace platform {

namespace {

// A surface in memory. A primary surface with back buffers owns them as a ring; Flip turns the
// ring so that the old back buffer is shown.
class MemorySurface final : public Surface {
public:
    // Rows are padded to a multiple of four bytes: 5 pixels at 16 bits take 10 bytes and get a
    // pitch of 12. The current generation is recorded, so a new surface starts out not lost.
    MemorySurface(MemoryDisplay* display, bool primary, uint32_t width, uint32_t height, uint32_t depth)
        : display_(display), primary_(primary), width_(width), height_(height), depth_(depth),
          pitch_(static_cast<int32_t>((width * (depth / 8) + 3) & ~3u)), memory_(size_t(pitch_) * height, 0),
          generation_(display->LossGeneration()) {}

    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    uint32_t Depth() const override { return depth_; }
    bool IsPrimary() const override { return primary_; }

    DisplayResult Lock(uint8_t** pixels, int32_t* pitch) override {
        if (IsLost())
            return DisplayResult::kSurfaceLost;
        if (pixels)
            *pixels = memory_.data();
        if (pitch)
            *pitch = pitch_;
        return DisplayResult::kOk;
    }
    // Nothing is presented here, so pixels written through Lock on the primary surface show up
    // with the next Blt to it or Flip.
    void Unlock() override {}

    bool IsLost() const override { return generation_ < display_->LossGeneration(); }

    DisplayResult Restore() override {
        if (display_->RestoreFails())
            return DisplayResult::kFailed;
        // Catching up with the display's generation ends the loss, and the call below passes down
        // the chain of back buffers. The pixel memory is not touched.
        generation_ = display_->LossGeneration();
        if (back_)
            back_->Restore();
        return DisplayResult::kOk;
    }

    DisplayResult Blt(const DisplayRect& to, Surface& source, const DisplayRect& from) override {
        auto* src = dynamic_cast<MemorySurface*>(&source);
        // There is no scaling or depth conversion, so both rectangles must have the same size and
        // both surfaces the same depth.
        if (!src || src->depth_ != depth_ || to.Width() != from.Width() || to.Height() != from.Height())
            return DisplayResult::kInvalidArgument;
        if (IsLost() || src->IsLost())
            return DisplayResult::kSurfaceLost;
        // Cut the rectangle to both surfaces, moving both sides together.
        int32_t sx = from.left, sy = from.top, dx = to.left, dy = to.top, w = from.Width(), h = from.Height();
        // Clips one axis. With a = -3, b = 10 and length 20, it gives a = 0, b = 13 and length 17,
        // and then shortens the length to what fits in both surfaces. The result can be zero or
        // negative, which the caller treats as nothing to copy.
        auto cut = [&](int32_t& a, int32_t& b, int32_t& length, int32_t limitA, int32_t limitB) {
            if (a < 0) {
                b -= a;
                length += a;
                a = 0;
            }
            if (b < 0) {
                a -= b;
                length += b;
                b = 0;
            }
            length = std::min({length, limitA - a, limitB - b});
        };
        cut(sx, dx, w, int32_t(src->width_), int32_t(width_));
        cut(sy, dy, h, int32_t(src->height_), int32_t(height_));
        if (w > 0 && h > 0) {
            const size_t bpp = depth_ / 8;
            for (int32_t row = 0; row < h; ++row)
                std::memmove(memory_.data() + size_t(dy + row) * pitch_ + dx * bpp,
                             src->memory_.data() + size_t(sy + row) * src->pitch_ + sx * bpp, w * bpp);
        }
        // This runs even when clipping left nothing to copy, so such a Blt still counts as a
        // present.
        if (primary_)
            Show();
        return DisplayResult::kOk;
    }

    Surface* QueryBackBuffer() override { return back_.get(); }

    DisplayResult Flip() override {
        if (!primary_ || !back_)
            return DisplayResult::kInvalidArgument;
        if (IsLost() || back_->IsLost())
            return DisplayResult::kSurfaceLost;
        // The chain turns: the drawn back buffer becomes the front, the old front goes to the
        // end of the chain. With one back buffer that is a swap.
        std::swap(memory_, back_->memory_);
        // With front A and back buffers B and C, the swap above gives B, A, C and this loop gives
        // B, C, A. Only the storage moves between surfaces: the pointer from QueryBackBuffer stays
        // valid, but pixel pointers from an earlier Lock follow the old storage, so lock again
        // after a Flip.
        for (MemorySurface* s = back_.get(); s->back_; s = s->back_.get())
            std::swap(s->memory_, s->back_->memory_);
        Show();
        return DisplayResult::kOk;
    }

    void AttachBackBuffer(std::unique_ptr<MemorySurface> back) {
        if (!back_) {
            back_ = std::move(back);
            return;
        }
        // Each surface owns the next one, so a new back buffer goes to the end and the whole chain
        // is destroyed with the primary surface.
        MemorySurface* last = back_.get();
        while (last->back_)
            last = last->back_.get();
        last->back_ = std::move(back);
    }

private:
    void Show() { display_->PresentSurface(memory_.data(), pitch_, width_, height_, depth_); }

    // Not owned; the display must outlive its surfaces, which consult it for loss and presenting.
    MemoryDisplay* display_;
    bool primary_;
    uint32_t width_, height_, depth_;
    int32_t pitch_;
    std::vector<uint8_t> memory_;
    uint64_t generation_;
    std::unique_ptr<MemorySurface> back_;
};

// Widens 5 bits to 8 by repeating the top bits below, so the full range is reached: 31 becomes
// 255, 16 becomes 132 and 0 stays 0.
uint32_t Expand5(uint32_t field) {
    return (field << 3) | (field >> 2);
}

struct ChannelReader {
    uint32_t mask5 = 0;
    int shift = 0;
    explicit ChannelReader(uint32_t mask) {
        if (!mask)
            return;
        // The five most significant bits of the channel.
        const int top = 31 - std::countl_zero(mask);
        // For the mask 0x07E0 the top bit is 10, so the shift is 6 and the lowest of the six green
        // bits is dropped. For 0xF800 the shift is 11.
        shift = std::max(0, top - 4);
        mask5 = 31u << shift;
    }
    uint32_t Read(uint32_t pixel) const { return mask5 ? Expand5((pixel & mask5) >> shift) : 0; }
};

struct Backends {
    std::mutex mutex;
    std::map<std::string, DisplayFactory> factories;
};

Backends& Registry() {
    // Built once on first use, which makes it available to registrations during static
    // initialization, and not deleted, so it also outlasts static destruction.
    static Backends* backends = [] {
        auto* b = new Backends;
        b->factories["headless"] = [] { return std::unique_ptr<Display>(new HeadlessDisplay); };
        return b;
    }();
    return *backends;
}

} // namespace

void ConvertToArgb(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth,
                   const PixelMasks& masks, const uint8_t* palette, uint32_t* out, uint32_t outPitchPixels) {
    const ChannelReader red(masks.red), green(masks.green), blue(masks.blue);
    for (uint32_t y = 0; y < height; ++y) {
        // The pitch is signed and widened before multiplying, so a negative one walks upwards
        // through memory. The output pitch counts pixels, not bytes.
        const uint8_t* row = pixels + ptrdiff_t(y) * pitch;
        uint32_t* target = out + size_t(y) * outPitchPixels;
        switch (depth) {
        case 8:
            for (uint32_t x = 0; x < width; ++x) {
                // Palette entries are three bytes in red, green, blue order. Without a palette
                // every pixel becomes opaque black.
                const uint8_t* e = palette ? palette + row[x] * 3 : nullptr;
                target[x] = e ? 0xFF000000u | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2] : 0xFF000000u;
            }
            break;
        case 16:
            for (uint32_t x = 0; x < width; ++x) {
                uint16_t p;
                // Copying the bytes avoids a misaligned read, as the row may start at any address.
                std::memcpy(&p, row + x * 2, 2);
                target[x] = 0xFF000000u | red.Read(p) << 16 | green.Read(p) << 8 | blue.Read(p);
            }
            break;
        case 32:
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t p;
                std::memcpy(&p, row + x * 4, 4);
                // The masks are not consulted at this depth; the low 24 bits are taken as red,
                // green and blue, and the top byte is replaced by full alpha.
                target[x] = 0xFF000000u | (p & 0xFFFFFF);
            }
            break;
        default:
            std::fill_n(target, width, 0xFF000000u);
            break;
        }
    }
}

MemoryDisplay::MemoryDisplay() {
    masks_ = {16, 0xF800, 0x07E0, 0x001F};
}

MemoryDisplay::~MemoryDisplay() = default;

DisplayResult MemoryDisplay::SetMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen) {
    if (width == 0 || height == 0 || (depth != 8 && depth != 16 && depth != 32))
        return DisplayResult::kInvalidArgument;
    // The output is opened before any field changes, so a failure leaves the previous mode
    // recorded.
    const DisplayResult result = OpenOutput(width, height, fullScreen);
    if (result != DisplayResult::kOk)
        return result;
    modeWidth_ = width;
    modeHeight_ = height;
    modeDepth_ = depth;
    fullScreen_ = fullScreen;
    return DisplayResult::kOk;
}

void MemoryDisplay::RestoreMode() {
    fullScreen_ = false;
}

bool MemoryDisplay::QueryPixelMasks(PixelMasks* masks) const {
    if (!masks || masks_.bitCount == 0)
        return false;
    *masks = masks_;
    // In an 8 or 32-bit mode only the bit count is replaced; the colour masks remain those stored
    // in masks_.
    if (modeDepth_ && modeDepth_ != 16)
        masks->bitCount = modeDepth_;
    return true;
}

std::unique_ptr<Surface> MemoryDisplay::CreateSurface(const SurfaceRequest& request, DisplayResult* result) {
    auto fail = [&](DisplayResult r) {
        if (result)
            *result = r;
        return std::unique_ptr<Surface>();
    };
    // Requested failures come before the argument checks and use up one count per call: after
    // FailNextSurfaces(2, r), two calls return r and the third proceeds normally.
    if (failSurfaces_ > 0) {
        --failSurfaces_;
        return fail(failResult_);
    }
    const bool primary = request.kind == SurfaceKind::kPrimary;
    // A primary surface takes its size and depth from the current mode and ignores those in the
    // request.
    const uint32_t width = primary ? modeWidth_ : request.width;
    const uint32_t height = primary ? modeHeight_ : request.height;
    const uint32_t depth = primary ? modeDepth_ : request.depth;
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || (depth != 8 && depth != 16 && depth != 32) ||
        request.backBuffers > 2)
        return fail(DisplayResult::kInvalidArgument);
    auto surface = std::make_unique<MemorySurface>(this, primary, width, height, depth);
    if (primary) {
        for (uint32_t i = 0; i < request.backBuffers; ++i)
            surface->AttachBackBuffer(std::make_unique<MemorySurface>(this, false, width, height, depth));
    }
    if (result)
        *result = DisplayResult::kOk;
    return surface;
}

DisplayResult MemoryDisplay::SetPalette(const uint8_t rgb[768]) {
    if (!rgb)
        return DisplayResult::kInvalidArgument;
    std::memcpy(palette_, rgb, sizeof(palette_));
    hasPalette_ = true;
    return DisplayResult::kOk;
}

void MemoryDisplay::ReleasePalette() {
    hasPalette_ = false;
}

void MemoryDisplay::LoseSurfaces() {
    // One increment marks the existing surfaces as lost, because each compares its own generation
    // with this counter.
    ++lossGeneration_;
}

void MemoryDisplay::FailNextSurfaces(int count, DisplayResult result) {
    failSurfaces_ = count;
    failResult_ = result;
}

void MemoryDisplay::PresentSurface(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height,
                                   uint32_t depth) {
    ++presentCount_;
    Present(pixels, pitch, width, height, depth);
}

void RegisterDisplayBackend(const char* name, DisplayFactory factory) {
    if (!name || !factory)
        return;
    Backends& backends = Registry();
    std::lock_guard lock(backends.mutex);
    // Registering a name again replaces its factory, including the built-in "headless".
    backends.factories[name] = factory;
}

const char* SelectedBackendName() {
    const char* value = std::getenv("ORVANE_BACKEND");
    // An empty variable counts as unset. The registry itself starts with "headless" alone, so
    // "sdl" must be registered before CreateDisplay can find it.
    return value && *value ? value : "sdl";
}

std::unique_ptr<Display> CreateDisplay() {
    return CreateDisplay(SelectedBackendName());
}

std::unique_ptr<Display> CreateDisplay(const char* backendName) {
    Backends& backends = Registry();
    DisplayFactory factory = nullptr;
    {
        std::lock_guard lock(backends.mutex);
        auto found = backends.factories.find(backendName ? backendName : "");
        if (found != backends.factories.end())
            factory = found->second;
    }
    // The factory runs after the lock is released, so it may use the registry itself. An unknown
    // name gives null.
    return factory ? factory() : nullptr;
}

} // namespace platform
