/*
 * Eases a view's three current values toward their targets and copies the view to and from a fixed
 * little-endian block. Put and Get move a cursor along, so ToBlock and FromBlock must keep the
 * same field order and sizes. The targets are not stored.
 */
#include "engine/render/model2d_view.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/debug_log.h"

namespace {

void Put(uint8_t*& out, const void* value, uint32_t size) {
    // Fields are little-endian; the machine is too, so the bytes go as they are.
    std::memcpy(out, value, size);
    out += size;
}

void Get(const uint8_t*& in, void* value, uint32_t size) {
    std::memcpy(value, in, size);
    in += size;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "view blocks are written in the machine's order");

} // namespace

void Model2DView::Approach(int snap) {
    for (int i = 0; i < 3; ++i) {
        if (snap) {
            current[i] = target[i];
            continue;
        }
        // Widened to 64 bits because two int32_t values can lie further apart than 32 bits hold.
        const int64_t difference = int64_t(target[i]) - current[i];
        // Moves a tenth of the way, at least 4, and no further than the target: 100 away steps 10,
        // 20 away steps 4, 3 away steps 3 and lands.
        int64_t step = std::llabs(difference) / 10;
        if (step < 4)
            step = 4;
        if (step > std::llabs(difference))
            step = std::llabs(difference);
        current[i] = int32_t(current[i] + (difference < 0 ? -step : step));
    }
}

void Model2DView::ToBlock(uint8_t out[kBlockSize]) const {
    const int32_t zero = 0;
    Put(out, &zero, 4);
    Put(out, &enabled, 4);
    Put(out, &scale[0], 8);
    Put(out, &scale[1], 8);
    Put(out, &steps[0], 4);
    Put(out, &steps[1], 4);
    Put(out, &angle, 4);
    for (const int32_t c : current)
        Put(out, &c, 4);
}

ERRORSTATUS Model2DView::FromBlock(const uint8_t* data, uint32_t size) {
    if (!data || size < kBlockSize) {
        DebugMessageF("Model view block of %u bytes is too short", size);
        return ERRORSTATUS_FAILED;
    }
    // Skips the leading four bytes, which ToBlock writes as 0.
    const uint8_t* in = data + 4;
    Get(in, &enabled, 4);
    Get(in, &scale[0], 8);
    Get(in, &scale[1], 8);
    Get(in, &steps[0], 4);
    Get(in, &steps[1], 4);
    Get(in, &angle, 4);
    for (int32_t& c : current)
        Get(in, &c, 4);
    return ERRORSTATUS_OK;
}
