#pragma once
// The base of the picture codecs a BitmapPainter draws through: one per picture type, holding
// the picture bytes, checking their header, handing out size and palette and decoding straight
// onto a canvas. Codecs never read outside the bytes they were given.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class BitmapPainter;
class Canvas;

// Four-character type codes, first character in the low byte.
inline constexpr uint32_t MakeBitmapType(char a, char b, char c, char d) {
    return static_cast<uint8_t>(a) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
inline constexpr uint32_t kBitmapTypePCX = MakeBitmapType('P', 'C', 'X', '_');
inline constexpr uint32_t kBitmapTypeTGA = MakeBitmapType('T', 'G', 'A', '_');

struct BitmapInfo {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bits = 0;
};

class BitmapCodec : public ListNode {
public:
    static constexpr uint32_t kLibraryData = 0x1;

    BitmapCodec(BitmapPainter* painter, uint32_t typeCode) : typeCode_(typeCode), painter_(painter) {}
    ~BitmapCodec() override;

    // Base form: refuses size 0, gives back older data, keeps the bytes and starts at 0.
    virtual ERRORSTATUS SetData(const uint8_t* data, uint32_t size);
    virtual ERRORSTATUS Draw(Canvas* canvas, int32_t a, int32_t b) = 0;
    virtual ERRORSTATUS QueryInfo(BitmapInfo* info) = 0;
    virtual ERRORSTATUS ReadPalette() = 0;

    // Gives the bytes back (to the bitmap library when they came from it) and forgets them.
    void ReleaseData();
    void MarkLibraryData() { flags_ |= kLibraryData; }
    uint32_t QueryTypeCode() const { return typeCode_; }
    const uint8_t* QueryData() const { return data_; }
    uint32_t QuerySize() const { return size_; }
    BitmapCodec* QueryNextCodec() const { return static_cast<BitmapCodec*>(QueryNext()); }

protected:
    // The painter's size and the given bits; 1 (and an assertion) without data.
    ERRORSTATUS FillInfo(BitmapInfo* info, uint16_t bits) const;

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t position_ = 0;
    uint32_t typeCode_;
    BitmapPainter* painter_;
    uint32_t flags_ = 0;
};
