// TGA pictures of arbitrary bytes through the TGA codec (bitmap_fuzz.h).
#include "fuzz/bitmap_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzBitmap(data, size, kBitmapTypeTGA);
}
