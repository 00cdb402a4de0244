// Reads arbitrary bytes as a palette file, as a "PAL_" block and as a palette-set block, then
// converts the result through every format and writes it back as a block.
#include <cstddef>
#include <cstdint>

#include "engine/core/debug_log.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/pixel_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
        return true;
    }();
    (void)once;
    if (size > (1u << 16))
        return 0;
    Palette file;
    if (file.AssociateBuffer(data, size) == 0 && file.Load() == 0) {
        for (uint16_t format = 1; format <= 7; ++format)
            file.Convert(format);
        file.Desaturate(0, data[size - 1], data[0], size);
    }
    Palette block;
    if (block.PaletteFromBlock("Fuzz", data, size) == 0) {
        uint8_t* saved = nullptr;
        unsigned long savedSize = 0;
        if (block.RequestSaveBlock(&saved, &savedSize) == 0) {
            Palette again;
            again.PaletteFromBlock("Again", saved, savedSize);
            block.ReleaseSaveBlock(&saved);
        }
    }
    PaletteManager manager;
    uint16_t slot = 0;
    if (manager.LoadBook("Fuzz", data, static_cast<uint32_t>(size), &slot) == 0) {
        uint8_t* saved = nullptr;
        uint32_t savedSize = 0;
        if (manager.RequestSaveBlock(slot, &saved, &savedSize) == 0)
            manager.ReleaseSaveBlock(&saved);
    }
    return 0;
}
