/*
 * Converts between calendar fields and a packed 32-bit stamp. LocalFileStamp breaks a moment into
 * local fields and packs them; unpacking cannot restore what clamping and rounding lost. Month,
 * day, hour and minute are masked, not checked: month 16 would pack as 0.
 */
#include "dos/file_stamp.h"

#include <algorithm>

namespace pc {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;  // seven bits of year

}  // namespace

std::uint32_t PackFileStamp(const DosDateTime& t) {
  // The default value is the start of 1980, so this recurses once and gives 0x00210000.
  if (t.year < kFirstYear) return PackFileStamp(DosDateTime{});
  if (t.year > kLastYear) return PackFileStamp(DosDateTime{kLastYear, 12, 31, 23, 59, 58});
  // A leap second has no place of its own: it stays in its minute.
  const int second = std::min(t.second, 59);
  // 17 May 1996 gives 16 << 9 | 5 << 5 | 17, which is 0x20B1.
  const std::uint32_t date = static_cast<std::uint32_t>(t.year - kFirstYear) << 9 |
                             static_cast<std::uint32_t>(t.month & 0x0F) << 5 |
                             static_cast<std::uint32_t>(t.day & 0x1F);
  const std::uint32_t time = static_cast<std::uint32_t>(t.hour & 0x1F) << 11 |
                             static_cast<std::uint32_t>(t.minute & 0x3F) << 5 |
                             static_cast<std::uint32_t>((second / 2) & 0x1F);
  return date << 16 | time;
}

DosDateTime UnpackFileStamp(std::uint32_t stamp) {
  DosDateTime t;
  t.year = static_cast<int>(stamp >> 25) + kFirstYear;
  t.month = static_cast<int>(stamp >> 21 & 0x0F);
  t.day = static_cast<int>(stamp >> 16 & 0x1F);
  t.hour = static_cast<int>(stamp >> 11 & 0x1F);
  t.minute = static_cast<int>(stamp >> 5 & 0x3F);
  t.second = static_cast<int>(stamp & 0x1F) * 2;
  return t;
}

std::uint32_t LocalFileStamp(std::time_t t) {
  std::tm local{};
  // No real moment packs to 0, since month and day are at least 1.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return PackFileStamp(DosDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec});
}

}  // namespace pc
