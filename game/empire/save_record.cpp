/*
 * Moves integers, text and raw bytes in and out of a fixed-size record at a running offset.
 * Reserve and Take check the space left, hand out a pointer and advance the offset. The first
 * request that does not fit clears good_ and later ones then fail as well, so a caller can process
 * a whole record and test IsGood once at the end.
 */
#include "game/empire/save_record.h"

#include <cstring>

uint8_t* RecordWriter::Reserve(size_t size) {
    // Compared with the space left instead of adding to offset_, so a huge size cannot wrap round
    // and pass.
    if (!good_ || size > size_ - offset_) {
        good_ = false;
        return nullptr;
    }
    uint8_t* at = data_ + offset_;
    offset_ += size;
    return at;
}

void RecordWriter::PutUInt32(uint32_t value) {
    if (uint8_t* p = Reserve(4)) {
        // Lowest byte first on every platform: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void RecordWriter::PutInt16(int16_t value) {
    if (uint8_t* p = Reserve(2)) {
        const uint16_t bits = static_cast<uint16_t>(value);
        p[0] = static_cast<uint8_t>(bits);
        p[1] = static_cast<uint8_t>(bits >> 8);
    }
}

void RecordWriter::PutText(const char* text, size_t size) {
    uint8_t* p = Reserve(size);
    if (!p)
        return;
    std::memset(p, 0, size);
    if (!text)
        return;
    // Text that fills the field is stored without a terminator.
    const size_t length = strnlen(text, size);
    std::memcpy(p, text, length);
}

void RecordWriter::PutBytes(const void* bytes, size_t size) {
    if (uint8_t* p = Reserve(size))
        std::memcpy(p, bytes, size);
}

const uint8_t* RecordReader::Take(size_t size) {
    if (!good_ || size > size_ - offset_) {
        good_ = false;
        return nullptr;
    }
    const uint8_t* at = data_ + offset_;
    offset_ += size;
    return at;
}

uint32_t RecordReader::GetUInt32() {
    const uint8_t* p = Take(4);
    if (!p)
        return 0;
    // Widened before shifting, as a high byte of 128 or more would overflow a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int16_t RecordReader::GetInt16() {
    const uint8_t* p = Take(2);
    if (!p)
        return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void RecordReader::GetText(char* text, size_t size) {
    // An empty buffer has no room even for the terminator.
    if (size == 0)
        return;
    const uint8_t* p = Take(size);
    if (!p) {
        text[0] = '\0';
        return;
    }
    std::memcpy(text, p, size);
    if (!std::memchr(text, 0, size))
        text[size - 1] = '\0';
}

void RecordReader::GetBytes(void* bytes, size_t size) {
    const uint8_t* p = Take(size);
    if (p)
        std::memcpy(bytes, p, size);
    else
        std::memset(bytes, 0, size);
}
