#pragma once
// A picture file's statistics as the viewer's panel writes them: its name, the date and time it
// was last written, its length and data size, the colours it uses and its sides. The viewer
// draws these lines; zedconv --info prints them.
#include <array>
#include <cstdint>
#include <string>

namespace zed::picture {

struct PictureStatistics {
  std::string shownName;    // as the panel shows it: the file's own name, upper-cased
  std::uint32_t stamp = 0;  // DOS date and time, 0 when unknown
  std::int64_t fileBytes = 0;
  std::int32_t width = 0;  // the size lines as read, never clamped
  std::int32_t height = 0;
  std::int32_t usedColors = 0;
};

// A day, month, hour, minute or second: its decimal text, with a "0" in front of one digit.
std::string TwoDigits(int n);
// "DD/MM/YYYY" and "HH:MM:SS" of a DOS date and time stamp.
std::string StampDate(std::uint32_t stamp);
std::string StampTime(std::uint32_t stamp);
// Width times height as DOS kept it: the low 32 bits of the exact product, as a signed number.
std::int32_t DataSize(std::int32_t width, std::int32_t height);

// The ten lines of the panel, top to bottom; the second is "Title:" alone (the title is drawn
// apart from it).
std::array<std::string, 10> StatisticsLines(const PictureStatistics& s);

}  // namespace zed::picture
