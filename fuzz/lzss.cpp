// LZSS streams from outside: decoding stays inside its output, and whatever decodes must
// encode and decode back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/lzss_coder.h"
#include "engine/core/mem_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemManager pool("FuzzLZSS");
    static bool quiet = (SetDebugLogPath("/dev/null"), true);
    (void)quiet;
    // The first byte picks the output capacity, so both too small and ample outputs are tried.
    if (size < 1)
        return 0;
    const uint32_t capacity = uint32_t(data[0]) * 257u;
    std::vector<uint8_t> out(capacity ? capacity : 1);
    uint32_t decoded = 0;
    {
        LZSSCoder coder(&pool);
        coder.SetInput(data + 1, uint32_t(size - 1));
        coder.SetOutput(out.data(), capacity);
        if (coder.Decompress(&decoded) != ERRORSTATUS_OK)
            return 0;
    }
    std::vector<uint8_t> encoded(decoded + decoded / 8 + 16);
    uint32_t encodedSize = 0;
    {
        LZSSCoder coder(&pool);
        coder.SetInput(out.data(), decoded);
        coder.SetOutput(encoded.data(), uint32_t(encoded.size()));
        if (coder.Compress(&encodedSize) != ERRORSTATUS_OK)
            std::abort();
    }
    std::vector<uint8_t> again(decoded ? decoded : 1);
    uint32_t againSize = 0;
    LZSSCoder coder(&pool);
    coder.SetInput(encoded.data(), encodedSize);
    coder.SetOutput(again.data(), decoded);
    if (coder.Decompress(&againSize) != ERRORSTATUS_OK || againSize != decoded ||
        std::memcmp(again.data(), out.data(), decoded) != 0)
        std::abort();
    return 0;
}
