#include "netlib/echo_packet.h"

#include <cstring>

namespace qmnet {

uint16_t InternetChecksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < size; i += 2) {
        uint16_t word = 0;
        std::memcpy(&word, data + i, 2);
        sum += word;
    }
    if (i < size) {
        // The odd byte goes where it stands in memory: the low half of a word on this machine.
        uint16_t word = 0;
        std::memcpy(&word, data + i, 1);
        sum += word;
    }
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum);
}

std::array<uint8_t, kEchoRequestSize> BuildEchoRequest(uint16_t identifier, uint16_t sequence, uint32_t tickCount) {
    std::array<uint8_t, kEchoRequestSize> packet{};
    packet[0] = 8;
    packet[1] = 0;
    std::memcpy(&packet[4], &identifier, 2);
    std::memcpy(&packet[6], &sequence, 2);
    packet[8] = 0;
    std::memcpy(&packet[9], &tickCount, 4);
    for (size_t i = 0; i < 32; ++i)
        packet[13 + i] = static_cast<uint8_t>(0x20 + i);
    const uint16_t checksum = InternetChecksum(packet.data(), packet.size());
    std::memcpy(&packet[2], &checksum, 2);
    return packet;
}

bool IsEchoReplyTo(const uint8_t* datagram, size_t size, const std::array<uint8_t, kEchoRequestSize>& request) {
    if (!datagram || size < kEchoHeaderSize)
        return false;
    if ((datagram[0] >> 4) == 4) {
        // An IPv4 header: its length in 32-bit words is the low nibble of its first byte.
        const size_t headerSize = static_cast<size_t>(datagram[0] & 0x0F) * 4;
        if (headerSize < 20 || headerSize + kEchoHeaderSize > size || datagram[9] != 1)
            return false;
        datagram += headerSize;
        size -= headerSize;
    }
    if (size != kEchoRequestSize || datagram[0] != 0 || datagram[1] != 0)
        return false;
    if (std::memcmp(datagram + 4, request.data() + 4, 4) != 0)
        return false; // another identifier or sequence number: not our answer
    if (InternetChecksum(datagram, size) != 0)
        return false;
    return std::memcmp(datagram + kEchoHeaderSize, request.data() + kEchoHeaderSize, size - kEchoHeaderSize) == 0;
}

} // namespace qmnet
