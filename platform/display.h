#pragma once
// The display service: a window (or, headless, nothing) that shows the game's picture, and the
// pixel surfaces the engine draws into. Surfaces live in memory in the engine's own formats
// (8-bit with a palette, 16-bit, 32-bit); a backend only converts the front picture when it is
// presented. Surfaces can be "lost" (the display was taken away): Lock, Blt and Flip then report
// kSurfaceLost until the surface is restored, which the headless backend lets tests provoke.
//
// The backend is chosen at start-up with ORVANE_BACKEND=sdl|headless (default sdl). The
// headless backend is always there; the SDL one registers itself when the program installs it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

enum class DisplayResult {
    kOk,
    kSurfaceLost,
    kStillDrawing,
    kInvalidArgument,
    kFailed,
};

struct DisplayRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// The channel masks of the display's pixels.
struct PixelMasks {
    uint32_t bitCount = 0;
    uint32_t red = 0, green = 0, blue = 0;
};

enum class SurfaceKind {
    kPrimary,   // the picture the window shows
    kOffscreen, // a surface to draw into and copy from
};

struct SurfaceRequest {
    SurfaceKind kind = SurfaceKind::kOffscreen;
    bool videoMemory = false;
    uint32_t width = 0, height = 0; // a primary surface takes the mode's size
    uint32_t depth = 16;            // bits per pixel
    uint32_t backBuffers = 0;       // primary only: the buffers of a flipping chain behind the front
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    virtual uint32_t Depth() const = 0;
    virtual bool IsPrimary() const = 0;
    // Pixel memory and its (positive) pitch until Unlock.
    virtual DisplayResult Lock(uint8_t** pixels, int32_t* pitch) = 0;
    virtual void Unlock() = 0;
    virtual bool IsLost() const = 0;
    virtual DisplayResult Restore() = 0;
    // Copies a rectangle of source onto a rectangle of the same size of this surface (both of
    // one depth), cut to both surfaces. Onto a primary surface the window shows the result.
    virtual DisplayResult Blt(const DisplayRect& to, Surface& source, const DisplayRect& from) = 0;
    // The back buffer of a flipping chain, or null.
    virtual Surface* QueryBackBuffer() = 0;
    // Presents the back buffer of a flipping chain and makes the old front the new back buffer.
    virtual DisplayResult Flip() = 0;
};

class Display {
public:
    virtual ~Display() = default;
    virtual const char* QueryName() const = 0;
    // Opens the output at the game's picture size: desktop full screen, or a resizable window.
    virtual DisplayResult SetMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen) = 0;
    // Leaves full screen.
    virtual void RestoreMode() = 0;
    // The display's pixel layout; false when the display has none to report.
    virtual bool QueryPixelMasks(PixelMasks* masks) const = 0;
    virtual std::unique_ptr<Surface> CreateSurface(const SurfaceRequest& request, DisplayResult* result) = 0;
    // The 256 red-green-blue entries 8-bit pictures are shown with.
    virtual DisplayResult SetPalette(const uint8_t rgb[768]) = 0;
    virtual void ReleasePalette() = 0;
};

// Converts a picture in an engine format into 0xAARRGGBB pixels. 16-bit pixels are read
// through the masks, each channel keeping its five most significant bits expanded to eight by
// bit replication (so white stays white); 8-bit pixels go through the palette (768 bytes, red
// first); 32-bit pixels are 0x00RRGGBB.
void ConvertToArgb(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth,
                   const PixelMasks& masks, const uint8_t* palette, uint32_t* out, uint32_t outPitchPixels);

// A display whose surfaces are memory buffers; a backend supplies how the front picture is shown.
class MemoryDisplay : public Display {
public:
    MemoryDisplay();
    ~MemoryDisplay() override;

    DisplayResult SetMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen) override;
    void RestoreMode() override;
    bool QueryPixelMasks(PixelMasks* masks) const override;
    std::unique_ptr<Surface> CreateSurface(const SurfaceRequest& request, DisplayResult* result) override;
    DisplayResult SetPalette(const uint8_t rgb[768]) override;
    void ReleasePalette() override;

    // Every surface made so far reports kSurfaceLost until it is restored.
    void LoseSurfaces();
    // While set, Restore fails.
    void SetRestoreFails(bool fails) { restoreFails_ = fails; }
    // The number of surface requests from now on that fail (with the given result).
    void FailNextSurfaces(int count, DisplayResult result = DisplayResult::kFailed);
    void SetPixelMasks(const PixelMasks& masks) { masks_ = masks; }

    uint32_t QueryModeWidth() const { return modeWidth_; }
    uint32_t QueryModeHeight() const { return modeHeight_; }
    uint32_t QueryModeDepth() const { return modeDepth_; }
    bool QueryFullScreen() const { return fullScreen_; }
    bool HasPalette() const { return hasPalette_; }
    const uint8_t* QueryPalette() const { return palette_; }
    uint32_t QueryPresentCount() const { return presentCount_; }

    // Called with the front picture whenever the primary surface changes on screen.
    void PresentSurface(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth);
    uint64_t LossGeneration() const { return lossGeneration_.load(); }
    bool RestoreFails() const { return restoreFails_; }

protected:
    // How a backend shows the picture; pixels as in ConvertToArgb.
    virtual void Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) = 0;
    virtual DisplayResult OpenOutput(uint32_t width, uint32_t height, bool fullScreen) = 0;
    virtual void CloseOutput() {}

    PixelMasks masks_;
    uint8_t palette_[768] = {};
    bool hasPalette_ = false;

private:
    std::atomic<uint64_t> lossGeneration_{0};
    bool restoreFails_ = false;
    int failSurfaces_ = 0;
    DisplayResult failResult_ = DisplayResult::kFailed;
    uint32_t modeWidth_ = 0, modeHeight_ = 0, modeDepth_ = 0;
    bool fullScreen_ = false;
    uint32_t presentCount_ = 0;
};

using DisplayFactory = std::unique_ptr<Display> (*)();
// Makes a backend's display available under its name ("sdl", "headless").
void RegisterDisplayBackend(const char* name, DisplayFactory factory);
// The backend named by ORVANE_BACKEND (default "sdl"); "headless" when that is not available.
const char* SelectedBackendName();
// A display of the selected backend, or null when that backend is not registered (the caller
// logs it and may fall back to "headless").
std::unique_ptr<Display> CreateDisplay();
std::unique_ptr<Display> CreateDisplay(const char* backendName);

} // namespace platform
