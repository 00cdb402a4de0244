#pragma once
// Field-by-field access to fixed-size save records: little-endian integers and fixed text fields
// at a running offset, every access checked against the record's size. A reader past the end
// yields zeros and marks itself failed, so a short record can never be read beyond its bytes.
#include <cstddef>
#include <cstdint>

class RecordWriter {
public:
    RecordWriter(uint8_t* data, size_t size) : data_(data), size_(size) {}

    void PutInt32(int32_t value) { PutUInt32(static_cast<uint32_t>(value)); }
    void PutUInt32(uint32_t value);
    void PutInt16(int16_t value);
    // Writes the text into a field of `size` bytes: the characters up to its terminator, then NULs.
    void PutText(const char* text, size_t size);
    // Writes `size` bytes unchanged.
    void PutBytes(const void* bytes, size_t size);
    // Leaves `size` bytes of the record as they are.
    void Skip(size_t size) { Reserve(size); }

    size_t QueryOffset() const { return offset_; }
    // 1 while every write fitted.
    int IsGood() const { return good_ ? 1 : 0; }

private:
    uint8_t* Reserve(size_t size);

    uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    bool good_ = true;
};

class RecordReader {
public:
    RecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    int32_t GetInt32() { return static_cast<int32_t>(GetUInt32()); }
    uint32_t GetUInt32();
    int16_t GetInt16();
    // Reads a text field of `size` bytes into a buffer of the same size, every byte as stored; a
    // field without a terminator loses its last character to one.
    void GetText(char* text, size_t size);
    void GetBytes(void* bytes, size_t size);
    void Skip(size_t size) { Take(size); }

    size_t QueryOffset() const { return offset_; }
    size_t QueryBytesLeft() const { return size_ - offset_; }
    int IsGood() const { return good_ ? 1 : 0; }

private:
    const uint8_t* Take(size_t size);

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    bool good_ = true;
};
