/*
 * Checks the 32-bit DOS time stamp from three sides: packing and unpacking plain field values,
 * turning a time_t into local time first, and reading the stamp of an open file. The date sits in
 * the high word and the time in the low one, with seconds stored halved. Tests that depend on
 * local time set TZ for the whole process through LocalZone, which must live until the last
 * conversion is done.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "dos/dos_file.h"
#include "dos/file_stamp.h"
#include "tests/support/scratch_dir.h"

namespace pc {
// Found by the test framework's printer next to the type.
void PrintTo(const DosDateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
      << t.second;
}
}  // namespace pc

namespace {

using namespace pc;

std::string Show(const DosDateTime& t) { return ::testing::PrintToString(t); }

// The unpacked time is listed apart from the input because packing loses detail: odd seconds round
// down, and times outside 1980 to 2107 move to the nearest end.
struct StampCase {
  DosDateTime time;
  std::uint32_t stamp;
  DosDateTime unpacked;
};

TEST(FileStamp, PacksAndUnpacksTheDosWords) {
  const DosDateTime first{1980, 1, 1, 0, 0, 0};
  const DosDateTime last{2107, 12, 31, 23, 59, 58};
  // For the first row the date word is 16 << 9 | 3 << 5 | 5 = 0x2065 and the time word is 9 << 11
  // | 7 << 5 | 2 = 0x48E2. A leap second would halve to 30, but the expected field is 29, which
  // unpacks to 58.
  const StampCase table[] = {
      {{1996, 3, 5, 9, 7, 4}, 0x206548E2, {1996, 3, 5, 9, 7, 4}},
      {{1996, 3, 5, 9, 7, 5}, 0x206548E2, {1996, 3, 5, 9, 7, 4}},  // odd second
      {{2024, 2, 29, 12, 34, 56}, 0x585D645C, {2024, 2, 29, 12, 34, 56}},
      {{2016, 12, 31, 23, 59, 60}, 0x499FBF7D, {2016, 12, 31, 23, 59, 58}},  // leap second
      {first, 0x00210000, first},
      {{1980, 1, 1, 0, 0, 1}, 0x00210000, first},
      {{1979, 12, 31, 23, 59, 59}, 0x00210000, first},
      {{1970, 1, 1, 0, 0, 0}, 0x00210000, first},
      {last, 0xFF9FBF7D, last},
      {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7D, last},
      {{2108, 1, 1, 0, 0, 0}, 0xFF9FBF7D, last},
      {{2200, 6, 15, 12, 0, 0}, 0xFF9FBF7D, last},
  };
  for (const StampCase& c : table) {
    const std::uint32_t stamp = PackFileStamp(c.time);
    EXPECT_EQ(stamp, c.stamp) << Show(c.time);
    EXPECT_EQ(UnpackFileStamp(stamp), c.unpacked) << Show(c.time);
  }
}

TEST(FileStamp, FieldsSitWhereTheViewerLooks) {
  // Read back with the viewer's own shifts, not with UnpackFileStamp.
  const std::uint32_t stamp = PackFileStamp({1996, 3, 5, 9, 7, 4});
  EXPECT_EQ((stamp >> 25) + 1980, 1996u);
  EXPECT_EQ(stamp >> 21 & 0x0F, 3u);
  EXPECT_EQ(stamp >> 16 & 0x1F, 5u);
  EXPECT_EQ(stamp >> 11 & 0x1F, 9u);
  EXPECT_EQ(stamp >> 5 & 0x3F, 7u);
  EXPECT_EQ((stamp & 0x1F) * 2, 4u);
  // Each field at its largest value on its own does not spill into a neighbour.
  EXPECT_EQ(PackFileStamp({1980, 12, 1, 0, 0, 0}), 0x01810000u);
  // Day 31 is 0x1F and month 1 is 0x20 in the date word, giving 0x3F with no carry into the month.
  EXPECT_EQ(PackFileStamp({1980, 1, 31, 0, 0, 0}), 0x003F0000u);
  EXPECT_EQ(PackFileStamp({1980, 1, 1, 23, 0, 0}), 0x0021B800u);
  EXPECT_EQ(PackFileStamp({1980, 1, 1, 0, 59, 0}), 0x00210760u);
  EXPECT_EQ(PackFileStamp({1980, 1, 1, 0, 0, 59}), 0x0021001Du);
}

// Sets the time zone for one test and puts the previous one back.
class LocalZone {
 public:
  explicit LocalZone(const char* tz) {
    // The value is copied, since the pointer from getenv may not outlive the setenv that follows.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~LocalZone() {
    // An unset TZ differs from an empty one, so a variable that was absent is removed again.
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

// timegm reads the fields as UTC whatever TZ says, so the inputs stay fixed while a LocalZone is
// active. tm counts years from 1900 and months from 0.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return ::timegm(&t);
}

TEST(FileStamp, MomentsAreTakenInLocalTime) {
  LocalZone zone("ZED-3");  // three hours east of UTC, no summer time
  EXPECT_EQ(UnpackFileStamp(LocalFileStamp(Utc(1996, 3, 5, 6, 7, 4))),
            (DosDateTime{1996, 3, 5, 9, 7, 4}));
  // 22:30 plus three hours is 01:30 the next day, so the shift must carry through day, month and
  // year.
  EXPECT_EQ(UnpackFileStamp(LocalFileStamp(Utc(1999, 12, 31, 22, 30, 0))),
            (DosDateTime{2000, 1, 1, 1, 30, 0}));
  EXPECT_EQ(LocalFileStamp(0), 0x00210000u);  // 1970 is before the range
  EXPECT_EQ(LocalFileStamp(std::numeric_limits<std::time_t>::max()), 0u);  // no such local time
}

class FileStampOfFile : public testing_support::ScratchDirTest {};

TEST_F(FileStampOfFile, OpenFileGivesItsLastWriteTime) {
  // POSIX zone signs run backwards: +5 is five hours west of UTC.
  LocalZone zone("ZED+5");
  Put("pic.zed", "x");
  // The first entry is the access time, the second the write time. They differ by years, so a
  // stamp taken from the wrong one would show.
  const timespec times[2] = {{Utc(2001, 1, 1, 0, 0, 0), 0}, {Utc(1996, 3, 5, 14, 7, 5), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "pic.zed").c_str(), times, 0), 0);
  Run([&] {
    DosFile f;
    EXPECT_EQ(f.Stamp(), 0u);  // nothing open
    ASSERT_TRUE(f.OpenForReading("PIC.ZED"));
    // 14:07:05 UTC is 09:07:05 local time, and the odd second rounds down to 4.
    EXPECT_EQ(UnpackFileStamp(f.Stamp()), (DosDateTime{1996, 3, 5, 9, 7, 4}));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(f.Stamp(), 0u);
  });
}

}  // namespace
