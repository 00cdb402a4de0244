/*
 * Builds the comma-separated score line and takes it apart again. Formatting escapes each text
 * before it is joined, so a reader must split at the commas first and decode the single fields
 * afterwards; decoding first would bring back commas that belong to a text.
 */
#include "netlib/score_record.h"

#include <cstdio>

namespace qmnet {

namespace {

// Takes an unsigned char so that bytes from 0x80 up compare as large values; as negative chars
// they would pass the test for control bytes and be escaped.
bool NeedsEscape(unsigned char c) {
    return c == ',' || c == '%' || c < 0x20 || c == 0x7F;
}

// Accepts both letter cases, although the encoder writes upper case; -1 marks a character that is
// no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string EncodeScoreField(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool DecodeScoreField(std::string_view field, std::string& out) {
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // Both digits must lie inside the field: "%4" has size 2, so at i = 0 the test 2 >= 2
        // refuses it.
        if (i + 2 >= field.size())
            return false;
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return true;
}

// Gives one field more than there are commas, so empty fields keep their place and an empty line
// yields one empty field.
std::vector<std::string> SplitScoreLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.emplace_back(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

std::string FormatScoreLine(const ScoreRecord& record) {
    char number[64];
    std::string line = EncodeScoreField(record.productCode);
    const auto addInt = [&](int32_t value) {
        std::snprintf(number, sizeof(number), ",%i", static_cast<int>(value));
        line += number;
    };
    const auto addText = [&](const std::string& text) {
        line += ',';
        line += EncodeScoreField(text);
    };
    addInt(record.gameValue);
    // Six decimals round away the float's error: 1.035f prints as 1.035000.
    std::snprintf(number, sizeof(number), ",%f", static_cast<double>(record.version));
    line += number;
    addText(record.alias);
    addText(record.email);
    addInt(record.clean);
    addText(record.summary);
    addInt(record.endType);
    addText(record.label);
    addInt(record.score);
    return line;
}

} // namespace qmnet
