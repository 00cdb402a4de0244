// PCX pictures of arbitrary bytes through the PCX codec (bitmap_fuzz.h).
#include "fuzz/bitmap_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzBitmap(data, size, kBitmapTypePCX);
}
