#pragma once
// CRC-32 (the common reflected 0xEDB88320 polynomial), used to tell a damaged linked image.
#include <array>
#include <cstdint>
#include <span>

namespace pc {
namespace checksum_detail {

// The remainder of each byte value, so that a byte costs one lookup instead of eight shifts:
// the linked images are checked at every start, before the window shows.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    table[i] = crc;
  }
  return table;
}

inline constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace checksum_detail

constexpr std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = (crc >> 8) ^ checksum_detail::kCrcTable[(crc ^ b) & 0xFFu];
  return ~crc;
}

}  // namespace pc
