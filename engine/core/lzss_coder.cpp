/*
 * Compresses bytes into a bit stream of literals and back-references, and expands such a stream
 * again. Compress keeps recent input in window_ and finds earlier copies through heads_, the
 * newest position for each hash, and chain_, which links a position to the one before it with the
 * same hash. As position_ nears the window's end, SlideWindow drops the bytes out of reach and
 * renumbers the stored positions. Decompress needs none of this and copies from its own output.
 * SetInput and SetOutput must come before either call.
 */
#include "engine/core/lzss_coder.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

namespace {

// Capacities of 32000, 28000, 24000 and 20000 are tried until both arrays fit. Positions are
// stored as int16_t with -1 for none, so no capacity may pass 32767.
constexpr uint32_t kFirstCapacity = 32000;
constexpr uint32_t kCapacityStep = 4000;
constexpr uint32_t kSmallestCapacity = 17425;
constexpr uint32_t kCandidateBudget = 200;

// Each step moves older bytes up 4 bits and the mask keeps 12, so the hash depends on the last
// three bytes alone. For abc it goes 0x061, 0x672, 0x743.
uint16_t HashStep(uint32_t hash, uint8_t byte) {
    return static_cast<uint16_t>(((hash << 4) ^ byte) & 0xFFF);
}

} // namespace

LZSSCoder::LZSSCoder(MemManager* pool) : pool_(pool) {
    if (!pool_ || pool_->Allocate(&heads_, kHashSize * sizeof(int16_t), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        heads_ = nullptr;
        error_ = kErrorNoMemory;
        return;
    }
    for (uint32_t capacity = kFirstCapacity; capacity > kSmallestCapacity; capacity -= kCapacityStep) {
        if (pool_->Allocate(&chain_, capacity * sizeof(int16_t), __FILE__, __LINE__) != ERRORSTATUS_OK) {
            chain_ = nullptr;
            continue;
        }
        if (pool_->Allocate(&window_, capacity, __FILE__, __LINE__) != ERRORSTATUS_OK) {
            window_ = nullptr;
            // chain_ is indexed by window position, so it must have the window's capacity; a lone
            // chain is given back before a smaller pair is tried.
            pool_->Free(&chain_);
            continue;
        }
        capacity_ = static_cast<uint16_t>(capacity);
        break;
    }
    if (!window_) {
        error_ = kErrorNoMemory;
        return;
    }
    std::memset(heads_, 0xFF, kHashSize * sizeof(int16_t));
    std::memset(chain_, 0xFF, capacity_ * sizeof(int16_t));
    std::memset(window_, 0, capacity_);
}

LZSSCoder::~LZSSCoder() {
    if (!pool_)
        return;
    if (heads_)
        pool_->Free(&heads_);
    if (chain_)
        pool_->Free(&chain_);
    if (window_)
        pool_->Free(&window_);
}

void LZSSCoder::SetInput(const void* data, uint32_t size) {
    if (!data)
        ENGINE_ASSERT();
    input_ = static_cast<const uint8_t*>(data);
    inputSize_ = data ? size : 0;
}

void LZSSCoder::SetOutput(void* buffer, uint32_t capacity) {
    if (!buffer)
        ENGINE_ASSERT();
    outputStart_ = output_ = static_cast<uint8_t*>(buffer);
    outputEnd_ = buffer ? outputStart_ + capacity : outputStart_;
}

void LZSSCoder::PutBits(uint32_t value, uint32_t count) {
    while (count-- > 0) {
        // A new bit enters at the top and moves down, so the first of eight ends as bit 0. The
        // literal a, 0 then 01100001, gives the byte 0x0C and leaves its last 1 waiting.
        bits_ = static_cast<uint8_t>((bits_ >> 1) | (((value >> count) & 1u) << 7));
        if (++bitCount_ == 8) {
            if (output_ < outputEnd_)
                *output_++ = bits_;
            else
                overflow_ = true;
            bitCount_ = 0;
            bits_ = 0;
        }
    }
}

void LZSSCoder::FlushBits() {
    if (bitCount_ > 0)
        PutBits(0, 8u - bitCount_);
}

void LZSSCoder::FillWindow() {
    uint32_t room = capacity_ - fill_;
    uint32_t left = inputSize_ - inputPosition_;
    uint32_t count = room < left ? room : left;
    if (count) {
        std::memcpy(window_ + fill_, input_ + inputPosition_, count);
        fill_ = static_cast<uint16_t>(fill_ + count);
        inputPosition_ += count;
    }
}

// The byte at a window position, looking on into the input when the window ends before it, so
// the hashes (and thus the output) never depend on the window capacity.
uint8_t LZSSCoder::ByteAfterWindow(uint32_t position) const {
    if (position < fill_)
        return window_[position];
    uint64_t inputIndex = uint64_t(inputPosition_) + (position - fill_);
    return inputIndex < inputSize_ ? input_[inputIndex] : 0;
}

void LZSSCoder::SlideWindow() {
    const uint32_t amount = slide_;
    // With a capacity of 32000 and position_ at 31982, amount is 15599: position_ becomes 16383,
    // so the farthest allowed distance still lies in the window. Links to dropped bytes become -1.
    std::memmove(window_, window_ + amount, fill_ - amount);
    for (uint32_t i = 0; i + amount < fill_; ++i) {
        int32_t link = chain_[i + amount];
        chain_[i] = static_cast<int16_t>(link < 0 || uint32_t(link) < amount ? -1 : link - int32_t(amount));
    }
    for (uint32_t i = fill_ - amount; i < capacity_; ++i)
        chain_[i] = -1;
    for (uint32_t i = 0; i < kHashSize; ++i) {
        int32_t head = heads_[i];
        heads_[i] = static_cast<int16_t>(head < 0 || uint32_t(head) < amount ? -1 : head - int32_t(amount));
    }
    position_ = static_cast<uint16_t>(position_ - amount);
    fill_ = static_cast<uint16_t>(fill_ - amount);
    slide_ = 0;
    FillWindow();
}

uint32_t LZSSCoder::FindMatch(uint32_t* distance) const {
    int32_t candidate = heads_[hash_];
    if (candidate < 0)
        return 0;
    uint32_t longest = fill_ - position_;
    if (longest > kMaxMatch)
        longest = kMaxMatch;
    if (longest < kMinMatch)
        return 0;
    uint32_t best = 0;
    uint32_t budget = kCandidateBudget;
    const uint8_t* here = window_ + position_;
    // Links lead from newer to older positions, so the first one below slide_ ends the search: its
    // distance would not fit 14 bits.
    while (candidate >= 0 && uint32_t(candidate) >= slide_) {
        const uint8_t* there = window_ + candidate;
        uint32_t length = 0;
        while (length < longest && there[length] == here[length])
            ++length;
        // Different strings can share a hash, so the bytes decide. Only a strictly longer match
        // replaces the best, which keeps the smaller distance on ties.
        if (length > best && length >= kMinMatch) {
            best = length;
            *distance = position_ - uint32_t(candidate);
            if (best == longest)
                break;
        }
        if (budget-- == 0)
            break;
        candidate = chain_[candidate];
    }
    return best;
}

ERRORSTATUS LZSSCoder::Compress(uint32_t* encodedSize) {
    if (error_ || !outputStart_ || (!input_ && inputSize_)) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    position_ = slide_ = fill_ = 0;
    width_ = 0;
    widthLimit_ = 1;
    done_ = 0;
    bitCount_ = 0;
    bits_ = 0;
    inputPosition_ = 0;
    overflow_ = false;
    output_ = outputStart_;
    std::memset(heads_, 0xFF, kHashSize * sizeof(int16_t));
    std::memset(chain_, 0xFF, capacity_ * sizeof(int16_t));

    FillWindow();
    hash_ = 0;
    for (uint32_t i = 0; i < 3; ++i)
        hash_ = HashStep(hash_, ByteAfterWindow(i));

    while (position_ < fill_ && !overflow_) {
        // The distance field is just wide enough for the bytes coded so far: 0 bits at the start,
        // 1 after one byte, 2 after two, 3 after four, and 14 from 8192 on.
        while (done_ <= kMaxDistance && done_ >= widthLimit_) {
            ++width_;
            widthLimit_ <<= 1;
        }
        uint32_t distance = 0;
        uint32_t length = FindMatch(&distance);
        if (length) {
            PutBits(1, 1);
            PutBits(distance, width_);
            PutBits(length - kMinMatch, 4);
        } else {
            PutBits(window_[position_], 9); // a 0 bit, then the byte
            length = 1;
        }
        done_ += length;
        // The bytes inside a match are entered too, so later matches can start there. hash_ covers
        // position_ to position_ + 2 and must move on together with position_.
        for (uint32_t i = 0; i < length; ++i) {
            chain_[position_] = heads_[hash_];
            heads_[hash_] = static_cast<int16_t>(position_);
            ++position_;
            hash_ = HashStep(hash_, ByteAfterWindow(position_ + 2u));
        }
        slide_ = position_ > kMaxDistance ? static_cast<uint16_t>(position_ - kMaxDistance) : 0;
        // Sliding at this point keeps at least 18 bytes of lookahead until the input runs out, so
        // the window's end never shortens a match.
        if (slide_ && position_ >= capacity_ - kMaxMatch)
            SlideWindow();
    }
    // width_ is not raised for the last token's bytes, so the decoder may read a wider field than
    // is written here. The padding and the zeros read past the input make the extra bits 0,
    // provided that nothing else follows the stream inside the input size.
    PutBits(1, 1);
    PutBits(0, width_);
    FlushBits();
    if (overflow_)
        return ERRORSTATUS_FAILED;
    if (encodedSize)
        *encodedSize = static_cast<uint32_t>(output_ - outputStart_);
    return ERRORSTATUS_OK;
}

namespace {

// The stream's bytes are filled from their low bit; with each byte's bits reversed they read
// most significant bit first, so values come out of a plain left-aligned bit reservoir.
struct ReversedBytes {
    uint8_t table[256];
    constexpr ReversedBytes() : table() {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                r |= ((i >> b) & 1) << (7 - b);
            table[i] = uint8_t(r);
        }
    }
};
constexpr ReversedBytes kReversed;

// A left-aligned reservoir of at least 57 bits after each refill: a whole token (at most
// 1 + 14 + 4 bits) is then taken without further checks. Bits past the input read as 0.
class BitReader {
public:
    BitReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    void Refill() {
        // The unread bits are the low available_ bits. Bits already taken stay above them until
        // shifted out, and Peek masks them off.
        while (available_ <= 56) {
            uint8_t byte = position_ < size_ ? kReversed.table[data_[position_]] : 0;
            ++position_;
            reservoir_ = (reservoir_ << 8) | byte;
            available_ += 8;
        }
    }
    // The next `count` bits (count at most 24) without taking them.
    uint32_t Peek(uint32_t count) const { return uint32_t(reservoir_ >> (available_ - count)) & ((1u << count) - 1u); }
    void Take(uint32_t count) { available_ -= count; }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t position_ = 0;
    uint64_t reservoir_ = 0;
    uint32_t available_ = 0;
};

} // namespace

ERRORSTATUS LZSSCoder::Decompress(uint32_t* decodedSize) {
    if (error_ || !outputStart_ || (!input_ && inputSize_)) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    const uint32_t capacity = static_cast<uint32_t>(outputEnd_ - outputStart_);
    uint8_t* out = outputStart_;
    BitReader in(input_, inputSize_);
    uint32_t done = 0;
    uint32_t width = 0;
    uint32_t limit = 1;
    // A token either ends the loop or adds at least one byte. Past the input, zeros read as
    // literals of 0, so a stream without an end token fails once the output is full.
    for (;;) {
        in.Refill();
        if (in.Peek(1)) {
            // With width 2, the bits 1 11 0011 give 0x73: distance 3 and length 3 + 3 = 6.
            const uint32_t field = in.Peek(1 + width + 4);
            const uint32_t distance = (field >> 4) & ((1u << width) - 1u);
            if (distance == 0) {
                in.Take(1 + width);
                break;
            }
            in.Take(1 + width + 4);
            const uint32_t length = (field & 15u) + kMinMatch;
            // A distance reaching before the output's start only comes from a damaged stream.
            if (distance > done || length > capacity - done)
                return ERRORSTATUS_FAILED;
            uint8_t* to = out + done;
            const uint8_t* from = to - distance;
            if (distance >= length) {
                std::memcpy(to, from, length);
            } else {
                for (uint32_t i = 0; i < length; ++i) // overlapping: bytes repeat as they are made
                    to[i] = from[i];
            }
            done += length;
        } else {
            const uint32_t byte = in.Peek(9) & 0xFFu;
            in.Take(9);
            if (done >= capacity)
                return ERRORSTATUS_FAILED;
            out[done++] = static_cast<uint8_t>(byte);
        }
        // Compress applies this rule before a token instead of after it. The two must change
        // together, or later fields are read at the wrong width.
        while (done <= kMaxDistance && done >= limit) {
            ++width;
            limit <<= 1;
        }
    }
    done_ = done;
    width_ = width;
    widthLimit_ = limit;
    if (decodedSize)
        *decodedSize = done;
    return ERRORSTATUS_OK;
}
