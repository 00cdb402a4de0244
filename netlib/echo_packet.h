#pragma once
// The ICMP echo request of the reachability probe and the check of its reply.
//
// Request, 45 bytes: type 8, code 0, checksum, identifier, sequence number (both as the machine
// stores them), a zero byte, the sender's tick count (4 bytes) and the bytes 0x20..0x3F.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qmnet {

inline constexpr size_t kEchoRequestSize = 45;
inline constexpr size_t kEchoHeaderSize = 8;

// The Internet checksum (RFC 1071): 16-bit words summed as stored, an odd last byte added alone,
// carries folded, complemented. Stored as is, it makes the packet's own sum 0xFFFF.
uint16_t InternetChecksum(const uint8_t* data, size_t size);

std::array<uint8_t, kEchoRequestSize> BuildEchoRequest(uint16_t identifier, uint16_t sequence, uint32_t tickCount);

// Whether a datagram is the echo reply to our request: an IPv4 header in front is allowed when its
// length fits the datagram; the message must be type 0, code 0, carry our identifier and sequence
// number, pass its checksum and echo our request's data whole.
bool IsEchoReplyTo(const uint8_t* datagram, size_t size, const std::array<uint8_t, kEchoRequestSize>& request);

} // namespace qmnet
