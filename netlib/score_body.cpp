/*
 * Turns a score line into a checked form body and back. The encoder derives a key from the time,
 * writes it first, then adds it to a multiple of each byte and of the byte sum. The decoder takes
 * the key from the body itself, so it needs no clock, and undoes the same arithmetic before
 * comparing the check.
 */
#include "netlib/score_body.h"

#include <charconv>

namespace qmnet {

namespace {

constexpr std::string_view kPrefix = "data=";
constexpr char kKeyEnd = 'k';
constexpr char kByteEnd = 'x';
constexpr char kCheckMark = 'c';
constexpr char kClose = 'z';

// Plain char is signed on some platforms and unsigned on others; going through int8_t makes 0xE9
// count as -23 on both.
int64_t SignedByte(char c) {
    return static_cast<int8_t>(static_cast<unsigned char>(c));
}

// Reads a decimal number at `at` and the letter after it.
bool ReadNumber(std::string_view text, size_t& at, int64_t& value, char& letter) {
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // A number that runs to the end of the text has no letter after it, so a body cut inside a
    // number fails here.
    if (error != std::errc() || stop == end)
        return false;
    letter = *stop;
    at = static_cast<size_t>(stop - text.data()) + 1;
    return true;
}

} // namespace

std::string EncodeScoreBody(std::string_view line, int64_t utcSeconds) {
    // The second modulo keeps negative times in range: -1 gives 8999, so the key is 9999.
    const int64_t key = 1000 + ((utcSeconds % 9000) + 9000) % 9000;
    std::string body(kPrefix);
    // A byte takes at most five digits and a separator: 3 * 127 + 9999 = 10380.
    body.reserve(kPrefix.size() + 8 + line.size() * 6 + 24);
    body += std::to_string(key);
    body += kKeyEnd;
    int64_t sum = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const int64_t value = SignedByte(line[i]);
        sum += value;
        if (i > 0)
            body += kByteEnd;
        body += std::to_string(3 * value + key);
    }
    body += kCheckMark;
    body += std::to_string(7 * sum + key);
    body += kClose;
    return body;
}

// On false, line may still hold the bytes decoded before the refusal.
bool DecodeScoreBody(std::string_view body, std::string& line) {
    line.clear();
    if (body.substr(0, kPrefix.size()) != kPrefix)
        return false;
    size_t at = kPrefix.size();
    int64_t key = 0;
    char letter = 0;
    if (!ReadNumber(body, at, key, letter) || letter != kKeyEnd || key < 1000 || key >= 10000)
        return false;
    int64_t sum = 0;
    if (at >= body.size())
        return false;
    if (body[at] != kCheckMark) {
        do {
            int64_t number = 0;
            if (!ReadNumber(body, at, number, letter) || (number - key) % 3 != 0)
                return false;
            const int64_t value = (number - key) / 3;
            if (value < -128 || value > 127)
                return false;
            sum += value;
            line += static_cast<char>(static_cast<uint8_t>(value));
        } while (letter == kByteEnd);
        if (letter != kCheckMark)
            return false;
    } else {
        ++at; // the check mark of an empty line
    }
    int64_t check = 0;
    if (!ReadNumber(body, at, check, letter) || letter != kClose || at != body.size())
        return false;
    return check == 7 * sum + key;
}

} // namespace qmnet
