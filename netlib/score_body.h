#pragma once
// The form body a score line is posted in: "data=" and the line encoded as decimal numbers, so the
// body holds only ASCII digits, minus signs and letters. The encoding lets the ranking service tell
// a whole, unaltered line from noise and truncation; it is a published agreement, not a secret, and
// proves nothing about who sent the line.
//
//   data=<key>k<n1>x<n2>x...x<nN>c<check>z
//   key   = 1000 + (UTC seconds mod 9000)
//   ni    = 3 * (byte i as a signed 8-bit value) + key
//   check = 7 * (sum of the signed byte values) + key
#include <cstdint>
#include <string>
#include <string_view>

namespace qmnet {

std::string EncodeScoreBody(std::string_view line, int64_t utcSeconds);
// The line of a body; false when the body is not one EncodeScoreBody makes or its check fails.
bool DecodeScoreBody(std::string_view body, std::string& line);

} // namespace qmnet
