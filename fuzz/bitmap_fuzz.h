#pragma once
// The shared body of the picture fuzz targets: arbitrary bytes loaded with one codec, their
// palette read and drawn onto small canvases of every depth at positions taken from the input,
// clipped at every edge, with the mask buffer kept and, for odd positions, transparency and
// every conversion option on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"

inline int FuzzBitmap(const uint8_t* data, size_t size, uint32_t typeCode) {
    if (size < 2 || size > (1u << 20))
        return 0;
    // The first two bytes place the picture; the rest is the file.
    const auto x = static_cast<int16_t>(static_cast<int8_t>(data[0]));
    const auto y = static_cast<int16_t>(static_cast<int8_t>(data[1]));
    const std::vector<uint8_t> bytes(data + 2, data + size);
    BitmapPainter painter;
    if (painter.LoadWithCodec(bytes.data(), static_cast<uint32_t>(bytes.size()), typeCode) != 0)
        return 0;
    painter.ReadPalette();
    BitmapInfo info;
    painter.QueryInfo(&info);
    // The mask takes a byte per pixel of the header's size: kept for pictures of sane sizes only.
    if (static_cast<uint32_t>(info.width) * info.height <= (1u << 20))
        painter.SetKeepBuffer(1);
    for (uint32_t depth : {Canvas::kDepth8, Canvas::kDepth16, Canvas::kDepth32}) {
        Canvas canvas(37, 23, 1, Canvas::kOwnBuffer | depth);
        painter.SetCanvas(&canvas);
        painter.SetPosition(x, y);
        if (x & 1)
            painter.SetFlags(painter.QueryFlags() | BitmapPainter::kTransparent | 0x830);
        painter.Draw(1, 0);
        painter.Draw(0, 1);
    }
    return 0;
}
