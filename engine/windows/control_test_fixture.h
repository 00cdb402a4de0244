#pragma once
// Test fixtures of the window and control tests: a locked 16-bit canvas under a root window, a
// sprite manager with a book of solid rectangles, and a recorder of the messages a control sends
// to its owner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"

namespace control_test {

struct Rect {
    uint16_t width, height;
    int16_t hotX, hotY;
    uint16_t colour; // 5-6-5 display pixel
};

// A format-8 book of solid rectangles, one per slot.
inline std::vector<uint8_t> RectBook(const std::vector<Rect>& rects) {
    sprite_builder::BookSource source;
    source.format = sprite_format::kType16Uncompressed;
    source.flags = sprite_format::kBook16Bit;
    for (const Rect& r : rects) {
        sprite_builder::Picture picture(r.width, r.height);
        picture.hotX = r.hotX;
        picture.hotY = r.hotY;
        for (auto& p : picture.pixels)
            p = {sprite_builder::Cell::kOpaque, PixelFormat16::Rgb565().DisplayToFile(r.colour), 0, 0};
        source.sprites.push_back(
            sprite_builder::EncodeSprite(picture, sprite_format::kType16Uncompressed, sprite_format::kBook16Bit));
    }
    return sprite_builder::BuildBlock(source);
}

// Messages the owner heard, as "CODE id p1 p2" in hexadecimal code and decimal values.
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

inline uint32_t Recorder(void*, uint32_t message, MWinValue p1, uint32_t p2) {
    char line[64];
    std::snprintf(line, sizeof line, "%04X %u %lu %u", MessageCode(message), message & 0xFFFF,
                  static_cast<unsigned long>(p1), p2);
    Heard().push_back(line);
    return 1;
}

inline std::vector<std::string> TakeHeard() {
    std::vector<std::string> out;
    out.swap(Heard());
    return out;
}

class ControlTest : public ::testing::Test {
protected:
    // Colours the book's sprites are made of; tests compare with SpriteColour.
    static constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

    ControlTest() : canvas_(200, 150, 1, Canvas::kOwnBuffer | Canvas::kDepth16) {
        MWinSetDisplayBufferCount(1);
        MWinSetControlDefaults(1, 2, 3, 4, 5, 0);
        canvas_.Lock(nullptr);
        canvas_.Clear(0);
        sprites_.AssociateCanvas(&canvas_);
        // 0: 10x8 red, hot spot (5, 4); 1: 4x4 green, hot spot (0, 0); 2: 6x6 blue, hot (3, 3);
        // 3: 20x12 white, hot spot (10, 6).
        const auto block =
            RectBook({{10, 8, 5, 4, kRed}, {4, 4, 0, 0, kGreen}, {6, 6, 3, 3, kBlue}, {20, 12, 10, 6, kWhite}});
        EXPECT_EQ(sprites_.LoadBook("Controls", block.data(), static_cast<uint32_t>(block.size()), &book_), 0);
        root_.SetName("root");
        root_.SetSize(200, 150);
        root_.SetCanvas(&canvas_);
        owner_.SetName("owner");
        owner_.SetSize(200, 150);
        owner_.SetMessageCallback(Recorder);
        TakeHeard();
        MWinSetMousePosition(0, 0);
    }
    ~ControlTest() override {
        MWinReleaseFocus();
        TakeHeard();
        canvas_.Unlock();
    }

    // The stored 16-bit pixel (QueryPixel answers colours on 16-bit canvases).
    static uint16_t Raw(const Canvas& canvas, int x, int y) {
        if (x < 0 || y < 0 || x >= canvas.QueryWidth() || y >= canvas.QueryHeight())
            return 0;
        const uint8_t* row = canvas.QueryRowAddress(y);
        return static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
    }
    uint16_t Pixel(int x, int y) const { return Raw(canvas_, x, y); }
    // The pixel a sprite of the book shows, drawn once on a canvas of its own.
    uint16_t SpriteColour(uint16_t slot) {
        Canvas scratch(32, 32, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        scratch.Lock(nullptr);
        scratch.Clear(0);
        Canvas* previous = sprites_.AssociateCanvas(&scratch);
        sprites_.DrawSprite(0, 0, book_, slot, 0);
        sprites_.AssociateCanvas(previous);
        const uint16_t pixel = Raw(scratch, 0, 0);
        scratch.Unlock();
        return pixel;
    }
    // A raw mouse message delivered to the root window, as the shell does.
    uint32_t Mouse(uint16_t code, int16_t x, int16_t y) {
        MWinSetMousePosition(x, y);
        return MWinInputCallback(&root_, MakeMessage(code, 0), reinterpret_cast<MWinValue>(root_.QueryHotSpot()),
                                 MakePosition(x, y));
    }
    void Paint() { root_.Draw(1); }

    Canvas canvas_;
    SpriteManager sprites_;
    uint16_t book_ = 0xFFFF;
    MWin root_;
    MWin owner_{&root_};
};

} // namespace control_test
