// BitmapPainter: loading by path or alias, the codec per type, drawing and the mask buffer; and
// the bitmap library of aliases.
#include "engine/graphics/bitmap_painter.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/core/missing_art_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pcx_codec.h"
#include "engine/graphics/tga_codec.h"
#include "platform/files.h"

namespace {

// A macro, so that __LINE__ gives the line of the failed check.
#define BITMAP_ASSERT() _AssertMsg("BITMAP", __LINE__)

// Null before BitmapStartup and after BitmapShutdown; Load and RegisterBitmapFiles create it on
// demand.
std::unique_ptr<Library> g_library;

// The extension of a path without its dot; empty when there is none.
const char* ExtensionOf(const char* path) {
    // A separator forgets the dot found so far, so a dot in a folder name does not count:
    // "a.b\star" has no extension, while "a.b.pcx" gives "pcx".
    const char* dot = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '.')
            dot = p;
        else if (*p == '\\' || *p == '/')
            dot = nullptr;
    }
    return dot ? dot + 1 : "";
}

// Only the text is converted, so the prefix must be given in capitals. A text shorter than the
// prefix fails at its terminating zero, before anything past it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix)
        if (std::toupper(static_cast<unsigned char>(*text)) != *prefix)
            return false;
    return true;
}

} // namespace

MemManager& BitmapPool() {
    static MemManager pool("Bitmap");
    return pool;
}

void BitmapStartup() {
    // A repeated call keeps the existing library and the aliases registered in it.
    if (!g_library)
        g_library = std::make_unique<Library>();
}

void BitmapShutdown() {
    g_library.reset();
}

Library* QueryBitmapLibrary() {
    return g_library.get();
}

void RegisterBitmapFiles(const char* mask, uint32_t typeCode) {
    BitmapStartup();
    g_library->RegisterDirectory(mask, Library::kCutExtension | Library::kUpperCase | Library::kAsFile, typeCode);
}

BitmapPainter::BitmapPainter() = default;

// The result of the load is not passed on: after an unknown type name the painter has no codec,
// and Draw fails.
BitmapPainter::BitmapPainter(const uint8_t* data, uint32_t size, const char* typeName, Canvas* canvas) {
    SetCanvas(canvas);
    LoadFromMemory(data, size, typeName);
}

BitmapPainter::~BitmapPainter() {
    // Must come before the list is deleted, because codec_ points at one of the codecs in that
    // list.
    ReleaseImage();
    if (codecs_)
        codecs_->DeleteList();
    codecs_ = nullptr;
    codec_ = nullptr;
    // The pool reports a free of nothing as a fault: a painter that never kept a mask has none.
    if (buffer_)
        BitmapPool().Free(&buffer_);
}

void BitmapPainter::SetCanvas(Canvas* canvas) {
    if (!canvas)
        BITMAP_ASSERT();
    // The painter never frees the canvas, so the caller must keep it alive for as long as it is
    // drawn on.
    canvas_ = canvas;
}

// ERRORSTATUS_OK means that the bytes were read and offered to a codec, not that they were
// accepted. A picture refused by its codec shows only in QueryError.
ERRORSTATUS BitmapPainter::Load(const char* path, int isAlias) {
    if (!path)
        return ERRORSTATUS_FAILED;
    BitmapStartup();
    void* data = nullptr;
    uint32_t size = 0;
    if (isAlias) {
        if (g_library->RequestLibrary(path, &data, &size) != ERRORSTATUS_OK) {
            DebugMessageF("Unable to open Bitmap alias : %s", path);
            return ERRORSTATUS_FAILED;
        }
        const _LIBDATA* entry = g_library->FindLibrary(path);
        // The type given at registration picks the codec, as an alias has no extension. Without an
        // entry the type is 0, which matches no codec, and the bytes are freed below.
        LoadWithCodec(static_cast<const uint8_t*>(data), size, entry ? entry->type : 0);
    } else {
        const char* type = ExtensionOf(path);
        // Checked before the file is read, so an unknown extension is not reported as missing art.
        // The previous codec and its picture stay untouched.
        if (!StartsWithNoCase(type, "PCX") && !StartsWithNoCase(type, "TGA"))
            return LoadFromMemory(nullptr, 0, type); // logs that there is no such codec
        if (g_library->RequestFile(path, &data, &size) != ERRORSTATUS_OK) {
            if (!platform::GameFiles().Exists(path))
                ReportMissingArt(MissingArt::kPicture, path);
            DebugMessageF("Unable to open Bitmap file: %s", path);
            return ERRORSTATUS_FAILED;
        }
        LoadFromMemory(static_cast<const uint8_t*>(data), size, type);
    }
    // The bytes are the library's: the codec that holds them gives them back. A codec that
    // refused them never took them, so they go back now.
    if (codec_ && codec_->QueryData() == data) {
        codec_->MarkLibraryData();
        BitmapInfo info;
        codec_->QueryInfo(&info);
    } else {
        Library::Pool().Free(&data); // as Library::ReleaseLibrary gives blocks back
    }
    return ERRORSTATUS_OK;
}

ERRORSTATUS BitmapPainter::LoadFromMemory(const uint8_t* data, uint32_t size, const char* typeName) {
    const char* name = typeName ? typeName : "";
    if (StartsWithNoCase(name, "PCX"))
        return LoadWithCodec(data, size, kBitmapTypePCX);
    if (StartsWithNoCase(name, "TGA"))
        return LoadWithCodec(data, size, kBitmapTypeTGA);
    DebugMessageF("Bitmap Painter does not have a codec for %s bitmaps", name);
    return ERRORSTATUS_FAILED;
}

ERRORSTATUS BitmapPainter::LoadWithCodec(const uint8_t* data, uint32_t size, uint32_t typeCode) {
    // The result is taken from error_, which codecs set through SetError, so an error from an
    // earlier load has to be cleared first.
    error_ = 0;
    BitmapCodec* found = nullptr;
    for (BitmapCodec* codec = codecs_; codec && !found; codec = codec->QueryNextCodec())
        if (codec->QueryTypeCode() == typeCode)
            found = codec;
    if (!found) {
        if (typeCode == kBitmapTypePCX) {
            found = new PCXCodec(this);
        } else if (typeCode == kBitmapTypeTGA) {
            found = new TGACodec(this);
            // Runs only when the TGA codec is created, but the flag belongs to the whole painter:
            // a PCX picture loaded afterwards also finds it clear.
            SetTopDown(0);
        } else {
            BITMAP_ASSERT();
            return ERRORSTATUS_FAILED;
        }
        // AddToList changes the head through a ListNode pointer, and the address of codecs_ does
        // not convert to that type, hence the local copy.
        ListNode* head = codecs_;
        found->AddToList(&head);
        codecs_ = static_cast<BitmapCodec*>(head);
    }
    codec_ = found;
    codec_->SetData(data, size);
    // Comes after SetData so that the mask is sized and cleared for the dimensions the painter
    // holds by then.
    if (IsKeepBuffer())
        EnsureBuffer();
    return error_ ? ERRORSTATUS_FAILED : ERRORSTATUS_OK;
}

ERRORSTATUS BitmapPainter::Draw(int32_t a, int32_t b) {
    if (!codec_)
        return ERRORSTATUS_FAILED;
    return codec_->Draw(canvas_, a, b);
}

ERRORSTATUS BitmapPainter::QueryInfo(BitmapInfo* info) {
    return codec_ ? codec_->QueryInfo(info) : ERRORSTATUS_FAILED;
}

ERRORSTATUS BitmapPainter::ReadPalette() {
    if (!codec_ || codec_->ReadPalette() != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    // Converts 256 entries of three bytes, the whole of paletteBytes_. A failed read returns
    // earlier and leaves palette_ as it was.
    palette_.SetValuesFromRaw8(paletteBytes_, 0, 256);
    return ERRORSTATUS_OK;
}

void BitmapPainter::ReleaseImage() {
    // Only the bytes go; the codec stays selected and is ready for the next load of its type.
    if (codec_)
        codec_->ReleaseData();
}

ERRORSTATUS BitmapPainter::SetKeepBuffer(int on) {
    if (!on) {
        // The memory is kept, so the mask can still be read; it is freed when a larger one is
        // needed or with the painter.
        flags_ &= ~kKeepBuffer;
        return ERRORSTATUS_OK;
    }
    flags_ |= kKeepBuffer;
    return EnsureBuffer();
}

ERRORSTATUS BitmapPainter::EnsureBuffer() {
    // The cast keeps the product unsigned: 65535 x 65535 fits in 32 bits but would overflow an
    // int. Zero means there is no picture yet, and a later load makes the buffer.
    const uint32_t needed = static_cast<uint32_t>(width_) * height_;
    if (needed == 0)
        return ERRORSTATUS_OK;
    if (bufferSize_ < needed) {
        if (buffer_)
            BitmapPool().Free(&buffer_);
        // Cleared before the attempt, so after a failed allocation the next call tries again
        // instead of trusting the old size.
        bufferSize_ = 0;
        if (BitmapPool().Allocate(&buffer_, needed, __FILE__, __LINE__) != ERRORSTATUS_OK) {
            BITMAP_ASSERT();
            return ERRORSTATUS_FAILED;
        }
        bufferSize_ = needed;
    }
    // The buffer never shrinks: after a 3 x 2 picture, a 1 x 1 one reuses the same 6 bytes, and
    // all of them are cleared.
    std::memset(buffer_, 0, bufferSize_);
    return ERRORSTATUS_OK;
}

const uint8_t* BitmapPainter::QueryMaskRow0() const {
    if (!buffer_ || IsTopDown() || height_ == 0)
        return buffer_;
    // Bottom-up masks keep the top row last, and QueryMaskPitch is then negative. For a 3 x 2
    // picture row 0 starts at byte 3, and a pitch of -3 leads to row 1 at byte 0.
    return buffer_ + static_cast<size_t>(height_ - 1) * width_;
}

int32_t BitmapPainter::QueryMaskPitch() const {
    return IsTopDown() ? width_ : -static_cast<int32_t>(width_);
}

void BitmapPainter::FitCanvas() {
    if ((flags_ & kFitCanvas) && canvas_)
        canvas_->Resize(width_, height_);
}
