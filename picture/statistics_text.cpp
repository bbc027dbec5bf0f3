/*
 * Turns a picture file's raw figures into the ten lines of text, without keeping state:
 * StatisticsLines builds them in one go, unpacking the packed stamp through the date and time
 * functions and computing the data size from the two sides.
 */
#include "picture/statistics_text.h"

#include <climits>

#include "textutil/textutil.h"

namespace zed::picture {

std::string TwoDigits(int n) {
  const std::string text = textutil::NumberToText(n);
  if (text.size() == 1) return std::string{'0', text[0]};
  return text;
}

namespace {

// `count` must stay below 32, or the shift that builds the mask is undefined.
int Bits(std::uint32_t stamp, int low, int count) {
  return static_cast<int>((stamp >> low) & ((1u << count) - 1));
}

// The length of a file beyond 2 GiB does not fit the number texts of the panel's other lines.
std::string LengthText(std::int64_t n) {
  if (n >= INT32_MIN && n <= INT32_MAX) return textutil::NumberToText(static_cast<std::int32_t>(n));
  return std::to_string(n);
}

}  // namespace

std::string StampDate(std::uint32_t stamp) {
  // The year takes the top seven bits, counted from 1980, so a stamp of 0 gives "00/00/1980".
  const int year = static_cast<int>(stamp >> 25) + 1980;
  return TwoDigits(Bits(stamp, 16, 5)) + "/" + TwoDigits(Bits(stamp, 21, 4)) + "/" +
         textutil::NumberToText(year);
}

std::string StampTime(std::uint32_t stamp) {
  // Seconds are stored halved to fit five bits: a field of 29 shows as 58, and odd seconds cannot
  // appear.
  return TwoDigits(Bits(stamp, 11, 5)) + ":" + TwoDigits(Bits(stamp, 5, 6)) + ":" +
         TwoDigits(Bits(stamp, 0, 5) * 2);
}

std::int32_t DataSize(std::int32_t width, std::int32_t height) {
  // Widened before multiplying, since signed 32-bit overflow is undefined; 50000 x 50000 then
  // wraps to -1794967296.
  const std::int64_t exact = std::int64_t{width} * height;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(exact));
}

std::array<std::string, 10> StatisticsLines(const PictureStatistics& s) {
  return {
      "File name: " + s.shownName,
      "Title:",
      "Create date: " + StampDate(s.stamp),
      "Create time: " + StampTime(s.stamp),
      "File size: " + LengthText(s.fileBytes) + " bytes",
      "Data size: " + textutil::NumberToText(DataSize(s.width, s.height)) + " bytes",
      "Colors number: 256 colors",
      "Used: " + textutil::NumberToText(s.usedColors) + " colors",
      "Horizontal size: " + textutil::NumberToText(s.width) + " pixels",
      "Vertical size: " + textutil::NumberToText(s.height) + " pixels",
  };
}

}  // namespace zed::picture
