#pragma once
// The LZSS coder of resource-library blocks: a sliding window of 16384 bytes, 9-bit literals,
// matches of 3 to 18 bytes whose distance field grows with the bytes already coded (up to 14
// bits), and an end token (a match of distance 0). Bits are packed from the least significant
// bit of each byte; values are written most significant bit first. Library files are written in
// this exact stream, so the encoder's choices (hash of three bytes, at most 201 chain candidates,
// the nearest of equally long matches) are part of the format's reproducibility.
#include <cstdint>

#include "engine/core/error_status.h"

class MemManager;

class LZSSCoder {
public:
    static constexpr uint16_t kErrorNoMemory = 1001;
    static constexpr uint32_t kReach = 16384;
    static constexpr uint32_t kMaxDistance = kReach - 1;
    static constexpr uint32_t kMinMatch = 3;
    static constexpr uint32_t kMaxMatch = 18;
    static constexpr uint32_t kHashSize = 4096;

    explicit LZSSCoder(MemManager* pool);
    LZSSCoder(const LZSSCoder&) = delete;
    LZSSCoder& operator=(const LZSSCoder&) = delete;
    ~LZSSCoder();

    uint16_t QueryError() const { return error_; }
    uint16_t QueryWindowCapacity() const { return capacity_; }

    void SetInput(const void* data, uint32_t size);
    void SetOutput(void* buffer, uint32_t capacity);

    // Encodes the whole input. 1 when the output capacity was too small.
    ERRORSTATUS Compress(uint32_t* encodedSize);
    // Decodes up to the end token. 1 when the output capacity was too small or the stream refers
    // to bytes before the start of the output (a damaged stream); nothing is written out of bounds.
    ERRORSTATUS Decompress(uint32_t* decodedSize);

private:
    void PutBits(uint32_t value, uint32_t count);
    void FlushBits();
    void FillWindow();
    void SlideWindow();
    uint8_t ByteAfterWindow(uint32_t position) const;
    uint32_t FindMatch(uint32_t* distance) const;

    uint16_t error_ = 0;
    MemManager* pool_;
    uint8_t* window_ = nullptr;
    uint16_t position_ = 0;
    uint16_t slide_ = 0;
    uint16_t fill_ = 0;
    uint16_t capacity_ = 0;
    int16_t* heads_ = nullptr;
    int16_t* chain_ = nullptr;
    uint16_t hash_ = 0;

    const uint8_t* input_ = nullptr;
    uint32_t inputSize_ = 0;
    uint32_t inputPosition_ = 0; // next input byte not yet in the window

    uint8_t* outputStart_ = nullptr;
    uint8_t* output_ = nullptr;
    uint8_t* outputEnd_ = nullptr;
    bool overflow_ = false;

    uint32_t width_ = 0;
    uint32_t widthLimit_ = 1;
    uint32_t done_ = 0;

    uint16_t bitCount_ = 0;
    uint8_t bits_ = 0;
};
