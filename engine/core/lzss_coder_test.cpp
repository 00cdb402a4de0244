/*
 * Checks the coder with exact streams for short texts, round trips of inputs larger than the
 * window, and buffers or streams that must fail. Encode and Decode each build a new coder on the
 * given pool, so no coder state carries over between calls. PackBits builds streams by hand, which
 * lets the decoder be tested on tokens that the encoder would not write.
 */
#include "engine/core/lzss_coder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/core/random.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(MemManager& pool, const Bytes& input) {
    LZSSCoder coder(&pool);
    EXPECT_EQ(coder.QueryError(), 0);
    // A literal takes 9 bits and a match at most 19 for three or more bytes, so 9/8 of the input
    // is the worst case. The 16 spare bytes cover rounding and the end token: 40000 bytes get
    // 45016.
    Bytes out(input.size() + input.size() / 8 + 16);
    coder.SetInput(input.data(), static_cast<uint32_t>(input.size()));
    coder.SetOutput(out.data(), static_cast<uint32_t>(out.size()));
    uint32_t size = 0;
    EXPECT_EQ(coder.Compress(&size), ERRORSTATUS_OK);
    out.resize(size);
    return out;
}

ERRORSTATUS Decode(MemManager& pool, const Bytes& stream, Bytes& out) {
    LZSSCoder coder(&pool);
    coder.SetInput(stream.data(), static_cast<uint32_t>(stream.size()));
    coder.SetOutput(out.data(), static_cast<uint32_t>(out.size()));
    uint32_t size = 0;
    ERRORSTATUS result = coder.Decompress(&size);
    // The vector's size is the output limit going in; it shrinks to the decoded length only on
    // success.
    if (result == ERRORSTATUS_OK)
        out.resize(size);
    return result;
}

Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(LZSSCoder, KnownStreams) {
    MemManager pool("LZSSTest");
    // The ten a's become a literal, a match of distance 1 and length 9, and an end token: 9 + 6 +
    // 2 = 17 bits, so the third byte holds a single stream bit.
    struct Case {
        std::string input;
        Bytes stream;
    } cases[] = {
        {"", {0x01}},
        {"abcabcabc", {0x0C, 0x19, 0x31, 0x3E, 0x07}},
        {"aaaaaaaaaa", {0x0C, 0xB7, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes encoded = Encode(pool, FromText(c.input));
        EXPECT_EQ(encoded, c.stream) << c.input;
        // Four spare bytes show that the end token, not a full buffer, stops the decoder.
        Bytes decoded(c.input.size() + 4);
        ASSERT_EQ(Decode(pool, c.stream, decoded), ERRORSTATUS_OK) << c.input;
        EXPECT_EQ(decoded, FromText(c.input));
    }
}

Bytes RandomBytes(size_t count, uint32_t seed) {
    SeedRandom(seed);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(Random() & 0xFF);
    return bytes;
}

Bytes Repetitive(size_t count) {
    // Runs and short repeated phrases at many distances, so long chains and the 201-candidate
    // limit are exercised, with slides of the window throughout.
    Bytes bytes(count);
    SeedRandom(7);
    for (size_t i = 0; i < count; ++i) {
        uint32_t r = static_cast<uint32_t>(Random());
        // The phrase is 17 characters long, hence the modulus. The other halves use four byte
        // values, which allow only 64 different three-byte strings, so chains grow long.
        bytes[i] = (i % 1000 < 500) ? static_cast<uint8_t>("ship planet star "[i % 17]) : static_cast<uint8_t>(r % 4);
    }
    return bytes;
}

TEST(LZSSCoder, LargeInputsRoundTrip) {
    MemManager pool("LZSSTest");
    // All three inputs exceed 32000 bytes, the largest window the coder asks for, so the window
    // has to slide.
    for (const Bytes& input : {RandomBytes(40000, 1), RandomBytes(1 << 20, 2), Repetitive(1 << 20)}) {
        Bytes encoded = Encode(pool, input);
        Bytes decoded(input.size());
        ASSERT_EQ(Decode(pool, encoded, decoded), ERRORSTATUS_OK);
        EXPECT_TRUE(decoded == input) << input.size();
    }
    EXPECT_LT(Encode(pool, Repetitive(1 << 20)).size(), (1u << 20) / 3) << "repetitive data shrinks";
}

TEST(LZSSCoder, OutputsThatAreTooSmallFailWithoutOverrun) {
    MemManager pool("LZSSTest");
    Bytes input = FromText("the quick brown fox jumps over the lazy dog, the quick brown fox");
    Bytes encoded = Encode(pool, input);

    // Exactly sized vectors: any write past them is caught by AddressSanitizer.
    Bytes shortDecode(input.size() - 1);
    EXPECT_EQ(Decode(pool, encoded, shortDecode), ERRORSTATUS_FAILED);
    Bytes exact(input.size());
    EXPECT_EQ(Decode(pool, encoded, exact), ERRORSTATUS_OK);

    LZSSCoder coder(&pool);
    // The last byte is completed only by the end token or its padding, so this overflow arises
    // after the main loop and must still be reported.
    Bytes shortEncode(encoded.size() - 1);
    coder.SetInput(input.data(), static_cast<uint32_t>(input.size()));
    coder.SetOutput(shortEncode.data(), static_cast<uint32_t>(shortEncode.size()));
    uint32_t size = 0;
    EXPECT_EQ(coder.Compress(&size), ERRORSTATUS_FAILED);
}

// Packs bits the coder's way: from the low bit of each byte, values most significant bit first.
Bytes PackBits(const std::vector<std::pair<uint32_t, uint32_t>>& values) {
    Bytes out;
    uint32_t count = 0;
    for (auto [value, width] : values) {
        for (uint32_t i = width; i-- > 0;) {
            if (count % 8 == 0)
                out.push_back(0);
            out.back() |= static_cast<uint8_t>(((value >> i) & 1u) << (count % 8));
            ++count;
        }
    }
    return out;
}

TEST(LZSSCoder, DamagedStreamsEndSafely) {
    MemManager pool("LZSSTest");
    // Two literals, then a match reaching 3 bytes back: before the start of the output.
    Bytes before = PackBits({{0, 1}, {'a', 8}, {0, 1}, {'b', 8}, {1, 1}, {3, 2}, {0, 4}});
    Bytes out(64);
    EXPECT_EQ(Decode(pool, before, out), ERRORSTATUS_FAILED);
    // Distance 2 with length 3 also copies a byte made by the same match. Five bytes are then out,
    // so the end token's distance field has 3 bits.
    Bytes reachable = PackBits({{0, 1}, {'a', 8}, {0, 1}, {'b', 8}, {1, 1}, {2, 2}, {0, 4}, {1, 1}, {0, 3}});
    Bytes abab(64);
    ASSERT_EQ(Decode(pool, reachable, abab), ERRORSTATUS_OK);
    EXPECT_EQ(abab, FromText("ababa"));

    // Every single flipped bit of a valid stream decodes or fails, never out of bounds.
    Bytes input = FromText("abcabcabcabcabcabc---abcabc");
    Bytes encoded = Encode(pool, input);
    for (size_t bit = 0; bit < encoded.size() * 8; ++bit) {
        Bytes damaged = encoded;
        damaged[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        Bytes exact(input.size());
        // The result is ignored because both are possible: a flip inside a literal may merely
        // change one byte.
        Decode(pool, damaged, exact);
    }
    // Missing bits read as zeros: a stream cut after its last token still ends.
    Bytes cut = Encode(pool, FromText("aaaaaaaaaa"));
    // The dropped byte held only the end token's distance bit, a 0, which the reader supplies
    // itself.
    cut.pop_back();
    Bytes decoded(16);
    ASSERT_EQ(Decode(pool, cut, decoded), ERRORSTATUS_OK);
    EXPECT_EQ(decoded, FromText("aaaaaaaaaa"));
}

} // namespace
