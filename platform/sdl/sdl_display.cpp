/*
 * Shows the game's picture in an SDL window. OpenOutput creates the window and renderer once and
 * afterwards adapts them to each new mode, remaking the texture when the size changes. Present
 * converts a picture to ARGB, uploads it to the texture and has Render draw it; ReadBack uses the
 * same Render to capture the result. The constructor's SDL start decides ready_, without which no
 * output opens.
 */
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace platform {

SdlDisplay::SdlDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    ready_ = true;
}

SdlDisplay::~SdlDisplay() {
    CloseOutput();
    if (ready_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DisplayResult SdlDisplay::OpenOutput(uint32_t width, uint32_t height, bool fullScreen) {
    if (!ready_)
        return DisplayResult::kFailed;
    if (!window_) {
        const Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
        window_ =
            SDL_CreateWindow("Orvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(width), int(height), flags);
        if (!window_) {
            error_ = SDL_GetError();
            return DisplayResult::kFailed;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // Without a usable accelerated driver the software renderer can still show the picture.
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error_ = SDL_GetError();
            CloseOutput();
            return DisplayResult::kFailed;
        }
    } else {
        if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            error_ = SDL_GetError();
            return DisplayResult::kFailed;
        }
        // Full screen takes the desktop's size, so there a new mode changes just the texture and
        // the logical size.
        if (!fullScreen)
            SDL_SetWindowSize(window_, int(width), int(height));
    }
    SDL_SetWindowResizable(window_, fullScreen ? SDL_FALSE : SDL_TRUE);
    // The picture keeps its size whatever the window's; the renderer letterboxes it.
    SDL_RenderSetLogicalSize(renderer_, int(width), int(height));
    // A null texture_ forces a new one even at the same size, which covers an earlier failed
    // creation.
    if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, int(width),
                                     int(height));
        if (!texture_) {
            error_ = SDL_GetError();
            return DisplayResult::kFailed;
        }
        textureWidth_ = width;
        textureHeight_ = height;
    }
    // Starts each mode from opaque black, whether or not the texture was kept.
    converted_.assign(size_t(width) * height, 0xFF000000u);
    return DisplayResult::kOk;
}

void SdlDisplay::CloseOutput() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. The pointers are nulled so that a repeated call, as from the destructor, does
    // nothing.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
}

void SdlDisplay::Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) {
    if (!texture_)
        return;
    // A front surface larger than the picture shows its top left; a smaller one leaves black.
    const uint32_t w = std::min(width, textureWidth_), h = std::min(height, textureHeight_);
    // The output stride is the texture's width, not w, so a narrower picture keeps its rows
    // aligned.
    ConvertToArgb(pixels, pitch, w, h, depth, masks_, hasPalette_ ? palette_ : nullptr, converted_.data(),
                  textureWidth_);
    SDL_UpdateTexture(texture_, nullptr, converted_.data(), int(textureWidth_ * 4));
    Render();
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::Render() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Nearest needs the same whole factor on both axes: 640x480 on 1280x960 gives 2 and 2, while
    // 1920x960 gives 3 and 2 and so goes linear. The zero tests guard the divisions.
    const bool whole = textureWidth_ && textureHeight_ && outputWidth % int(textureWidth_) == 0 &&
                       outputHeight % int(textureHeight_) == 0 &&
                       outputWidth / int(textureWidth_) == outputHeight / int(textureHeight_);
    SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

bool SdlDisplay::ReadBack(std::vector<uint32_t>* pixels, int* width, int* height) {
    if (!renderer_ || !texture_ || !pixels)
        return false;
    // Presenting leaves the back buffer's contents undefined, so the picture is drawn again before
    // reading.
    Render();
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The viewport is in logical units; the scale turns it into output pixels, rounded to the
    // nearest. 64x48 at scale 2 reads 128x96.
    const int w = int(viewport.w * scaleX + 0.5f), h = int(viewport.h * scaleY + 0.5f);
    if (w <= 0 || h <= 0)
        return false;
    pixels->assign(size_t(w) * h, 0);
    // With a logical size the rectangle is the viewport; null reads all of it.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

void InstallSdlDisplay() {
    RegisterDisplayBackend("sdl", [] {
        auto display = std::make_unique<SdlDisplay>();
        // A display whose video did not start is destroyed here and null is returned.
        return display->IsReady() ? std::unique_ptr<Display>(std::move(display)) : std::unique_ptr<Display>();
    });
}

} // namespace platform
