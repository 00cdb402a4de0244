#pragma once
// The real display: one SDL window showing the game's picture. Surfaces stay in memory in the
// engine's formats; presenting converts the front picture into one ARGB8888 streaming texture,
// which the renderer scales into the window at a fixed logical size with letterboxing ("nearest"
// at whole-number scales, linear otherwise). Full screen is desktop full screen; windowed is a
// resizable window of the picture's size. The shell pumps the window's events itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlDisplay final : public MemoryDisplay {
public:
    SdlDisplay();
    ~SdlDisplay() override;

    const char* QueryName() const override { return "sdl"; }
    // False when SDL's video could not start (the reason is kept).
    bool IsReady() const { return ready_; }
    const std::string& QueryError() const { return error_; }
    SDL_Window* QueryWindow() const { return window_; }

    // The picture last handed to the texture (0xAARRGGBB, mode width x height).
    const std::vector<uint32_t>& QueryConverted() const { return converted_; }
    // Draws the texture again and reads back what the renderer holds of the picture area, in
    // output pixels; false when the renderer cannot be read.
    bool ReadBack(std::vector<uint32_t>* pixels, int* width, int* height);

protected:
    void Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) override;
    DisplayResult OpenOutput(uint32_t width, uint32_t height, bool fullScreen) override;
    void CloseOutput() override;

private:
    void Render();

    bool ready_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureWidth_ = 0, textureHeight_ = 0;
    std::vector<uint32_t> converted_;
};

// Makes "sdl" available to platform::CreateDisplay.
void InstallSdlDisplay();

} // namespace platform
