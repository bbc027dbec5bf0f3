#pragma once
// A file's last-write date and time as DOS keeps it: the date word in the high 16 bits (year
// since 1980 in bits 25-31, month 21-24, day 16-20) and the time word in the low 16 (hour 11-15,
// minute 5-10, seconds / 2 in bits 0-4).
#include <cstdint>
#include <ctime>

namespace pc {

// Calendar values as people write them: year 1996, month 1-12, day 1-31, hour 0-23, ...
struct DosDateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const DosDateTime&, const DosDateTime&) = default;
};

// The stamp can hold the years 1980 to 2107 only: a time before that range packs as its first
// moment, one after it as its last. Odd seconds round down to the even second below.
std::uint32_t PackFileStamp(const DosDateTime& t);
DosDateTime UnpackFileStamp(std::uint32_t stamp);

// The stamp of a moment, in local time; 0 when the moment has no local time.
std::uint32_t LocalFileStamp(std::time_t t);

}  // namespace pc
