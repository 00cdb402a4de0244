// BitmapCodec: the bytes a codec holds and how they are given back.
#include "engine/graphics/bitmap_codec.h"

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/bitmap_painter.h"

BitmapCodec::~BitmapCodec() {
    ReleaseData();
}

ERRORSTATUS BitmapCodec::SetData(const uint8_t* data, uint32_t size) {
    if (size == 0)
        return ERRORSTATUS_FAILED;
    // Runs after the size check, so a refused size 0 leaves the older picture in place. It also
    // clears kLibraryData: new bytes count as the caller's until MarkLibraryData is called.
    ReleaseData();
    data_ = data;
    size_ = size;
    position_ = 0;
    return ERRORSTATUS_OK;
}

void BitmapCodec::ReleaseData() {
    if (data_ && (flags_ & kLibraryData)) {
        void* bytes = const_cast<uint8_t*>(data_);
        Library::Pool().Free(&bytes); // as Library::ReleaseLibrary gives blocks back
    }
    // The flag describes the bytes, not the codec. Left set, it would send a later caller-owned
    // buffer to the library's pool.
    flags_ &= ~kLibraryData;
    data_ = nullptr;
    size_ = 0;
    position_ = 0;
}

ERRORSTATUS BitmapCodec::FillInfo(BitmapInfo* info, uint16_t bits) const {
    if (!data_ || !info) {
        _AssertMsg("BITMAP", __LINE__);
        return ERRORSTATUS_FAILED;
    }
    info->width = painter_->QueryWidth();
    info->height = painter_->QueryHeight();
    info->bits = bits;
    return ERRORSTATUS_OK;
}
