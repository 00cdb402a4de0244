// WAVE parsing and conversion of arbitrary bytes.
#include <cstdint>
#include <cstdio>

#include "engine/core/mem_manager.h"
#include "engine/media/wave_file.h"

// Opens the input as an in-memory file, parses it once with 8 and once with 16 bits, converts what
// parses and gives the samples back to a pool shared by later runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemManager pool("FuzzWave");
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    // Opened for reading only, so dropping the const lets nothing write to the input.
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    for (uint16_t bits : {uint16_t(8), uint16_t(16)}) {
        // Both passes share one file position, which the first parse moves.
        std::fseek(file, 0, SEEK_SET);
        WaveRecord record;
        if (wave_file::ParseWave(file, static_cast<uint32_t>(size), bits, pool, record, false) == 0) {
            wave_file::ConvertWave(record, 2, 22050, pool);
            if (record.data != nullptr) {
                pool.Free(&record.data);
            }
        }
    }
    std::fclose(file);
    return 0;
}
