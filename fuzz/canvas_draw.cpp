// Runs arbitrary drawing commands with arbitrary coordinates on small canvases of every depth,
// top-down, bottom-up and as sub-canvases: nothing may be written outside a canvas.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"

namespace {

// Turns a string of bytes into a run of drawing calls on small canvases that share one depth. The
// first two bytes fix the depth, row order and sizes; a Reader hands out the rest, and Draw spends
// them on four coordinates, an operation and its extras. One read position serves the whole run,
// so adding or dropping a read changes what every later byte means. Reads past the end give zero,
// so a command cut short still runs.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Coordinates mostly near the canvas, sometimes far out.
    int Coordinate() {
        const uint8_t b = Byte();
        if (b & 0x80)
            return int16_t(Byte() | Byte() << 8);
        // Gives -16 to 47, past both edges of a canvas at most 20 by 16; byte 0x05 becomes -11.
        return int(b & 0x3F) - 16;
    }
};

void Draw(Canvas& canvas, Canvas& other, Reader& in) {
    const int a = in.Coordinate(), b = in.Coordinate(), c = in.Coordinate(), d = in.Coordinate();
    // Bytes 0 to 24 after the remainder have their own case and 25 falls to the default, so a new
    // case needs a larger divisor.
    switch (in.Byte() % 26) {
    case 0:
        canvas.PutPixel(a, b);
        break;
    case 1:
        canvas.DrawHLine(a, b, c);
        break;
    case 2:
        canvas.DrawVLine(a, b, c);
        break;
    case 3:
        canvas.DrawHLineFast(a, b, c);
        break;
    case 4:
        canvas.DrawVLineFast(a, b, c);
        break;
    case 5:
        canvas.DrawHLineUnclipped(a, b, c);
        break;
    case 6:
        canvas.DrawVLineUnclipped(a, b, c);
        break;
    case 7:
        canvas.XorHLine(a, b, c);
        break;
    case 8:
        canvas.XorVLine(a, b, c);
        break;
    case 9:
        canvas.XorRect(a, b, c, d);
        break;
    case 10:
        canvas.DrawLine(a, b, c, d);
        break;
    case 11:
        canvas.DrawRect(a, b, c, d);
        break;
    case 12:
        canvas.DrawFrame(a, b, c, d);
        break;
    case 13:
        canvas.FillBox(a, b, c, d);
        break;
    case 14:
        canvas.FillFrame(a, b, c, d);
        break;
    case 15:
        canvas.FillRect(a, b, c, d);
        break;
    case 16:
        canvas.FillRectUnclipped(a, b, c, d);
        break;
    case 17:
        canvas.FillRectStipple(a, b, c, d, in.Byte() & 1);
        break;
    case 18:
        // The mask keeps the size within 0 to 127 even for a negative c: -16 becomes 112.
        canvas.FillUpTriangle(c & 0x7F, a, b);
        break;
    case 19:
        canvas.FillLeftTriangle(c & 0x7F, a, b);
        break;
    case 20:
        canvas.DrawCircle(a, b, c & 0x1FF, 0x123456);
        break;
    case 21:
        canvas.FillCircle(a, b, c & 0x1FF, 0x654321);
        break;
    case 22:
        canvas.ReplaceColor(0, 0xFFFFFF, a, b, c, d);
        break;
    case 23:
        canvas.Blit(a, b, c, d, in.Coordinate(), in.Coordinate(), &other, in.Byte() & 3);
        break;
    case 24:
        canvas.QueryPixel(a, b);
        break;
    default:
        canvas.DrawCheckerboard(in.Byte() & 7, 0x0000FF, 3);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
        return true;
    }();
    (void)once;
    // Both header bytes must exist, and size - 2 below must not wrap around.
    if (size < 2 || size > 4096)
        return 0;
    static const uint32_t kDepths[] = {Canvas::kDepth8, Canvas::kDepth16, Canvas::kDepth24, Canvas::kDepth32};
    const uint32_t depth = kDepths[data[0] & 3];
    const int topDown = (data[0] >> 2) & 1;
    Canvas canvas(13 + (data[1] & 7), 9 + (data[1] >> 5), topDown, Canvas::kOwnBuffer | depth);
    Canvas other(10, 7, 1 - topDown, Canvas::kOwnBuffer | depth);
    // Starts inside its parent: the offset is the same 0 to 7 that widens the canvas, so with 0xFF
    // it ends at 13 of 20 across and 12 of 16 down.
    Canvas sub(data[1] & 7, data[1] >> 5, 6, 5, &canvas, 0);
    sub.Lock(nullptr);
    Palette palette;
    canvas.SetPalette(&palette);
    canvas.SetRGBColor(0xABCDEF);
    sub.SetRGBColor(0x13579B);
    Reader in{data + 2, size - 2};
    while (in.More()) {
        const uint8_t target = in.Byte();
        Draw((target & 1) ? sub : canvas, other, in);
        // The comma keeps the new lock under the same condition as the move.
        if (target & 2)
            sub.MoveSubCanvas(in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate()), sub.Lock(nullptr);
    }
    return 0;
}
