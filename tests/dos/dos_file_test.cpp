#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "dos/dos_file.h"
#include "tests/support/hostile_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace pc;

class DosFileTest : public testing_support::ScratchDirTest {};

std::string AllByteValues() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Deterministic, not periodic with the buffer size.
std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

TEST_F(DosFileTest, EveryByteValueGoesToDiskAndComesBackUnchanged) {
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("ALL.BIN"));
    for (int b = 0; b < 256; ++b) f.WriteByte(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(f.Close());
  });
  EXPECT_EQ(Get("ALL.BIN"), AllByteValues());  // no CR added before LF, no SUB at the end
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("all.bin"));
    EXPECT_EQ(f.Length(), 256);
    for (int b = 0; b < 256; ++b) ASSERT_EQ(f.ReadByte(), std::optional<std::uint8_t>(b)) << b;
    EXPECT_TRUE(f.AtEnd());
    EXPECT_EQ(f.ReadByte(), std::nullopt);
    EXPECT_EQ(f.ReadByte(), std::nullopt);  // stays at the end
    EXPECT_TRUE(f.Close());
  });
}

TEST_F(DosFileTest, TextIsWrittenByteForByteBetweenSingleBytes) {
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("T.TXT"));
    f.WriteText("ZED\r\n40\r\n");
    f.WriteByte(0x1A);
    f.WriteText("");
    f.WriteText(std::string("\n\0\xFF", 3));
    EXPECT_EQ(f.Length(), 13);  // still in the buffer, but counted
    EXPECT_TRUE(f.Close());
  });
  EXPECT_EQ(Get("T.TXT"), std::string("ZED\r\n40\r\n\x1A\n\0\xFF", 13));
}

TEST_F(DosFileTest, LargeFilesCrossTheBufferBothWays) {
  // More than two buffers, and not a multiple of the buffer's size.
  const std::string bytes = Pattern(2 * DosFile::kBufferSize + 57'648);
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("BIG.ZED"));
    for (char c : bytes) f.WriteByte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(f.Length(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(f.Close());
  });
  ASSERT_EQ(Get("BIG.ZED"), bytes);
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("BIG.ZED"));
    std::string back;
    while (auto b = f.ReadByte()) back += static_cast<char>(*b);
    EXPECT_TRUE(back == bytes) << "read " << back.size() << " of " << bytes.size() << " bytes";
    EXPECT_TRUE(f.Close());
  });
}

TEST_F(DosFileTest, BlockReadsAndWritesCrossTheBufferAndMixWithSingleBytes) {
  const std::string bytes = Pattern(2 * DosFile::kBufferSize + 57'648);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("BIG.ZED"));
    f.WriteByte(data[0]);
    for (std::size_t at = 1; at < bytes.size(); at += 9'999)
      f.WriteBytes({data + at, std::min<std::size_t>(9'999, bytes.size() - at)});
    EXPECT_TRUE(f.Close());
  });
  ASSERT_EQ(Get("BIG.ZED"), bytes);
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("BIG.ZED"));
    std::string back(1, static_cast<char>(*f.ReadByte()));
    std::uint8_t chunk[7'001];
    while (std::size_t n = f.ReadBytes(chunk)) back.append(reinterpret_cast<char*>(chunk), n);
    EXPECT_TRUE(back == bytes) << "read " << back.size() << " of " << bytes.size() << " bytes";
    EXPECT_EQ(f.ReadBytes(chunk), 0u);  // stays at the end
    EXPECT_TRUE(f.Close());
  });
}

TEST_F(DosFileTest, PeekShowsTheNextByteWithoutTakingIt) {
  Put("AB", "ab");
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("AB"));
    EXPECT_FALSE(f.AtEnd());
    EXPECT_EQ(f.PeekByte(), 'a');
    EXPECT_EQ(f.PeekByte(), 'a');
    EXPECT_EQ(f.ReadByte(), 'a');
    EXPECT_EQ(f.PeekByte(), 'b');
    EXPECT_EQ(f.ReadByte(), 'b');
    EXPECT_EQ(f.PeekByte(), std::nullopt);
    EXPECT_TRUE(f.AtEnd());
    EXPECT_TRUE(f.Close());
  });
}

TEST_F(DosFileTest, EmptyFileIsAtItsEndAtOnce) {
  Put("EMPTY", "");
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("EMPTY"));
    EXPECT_EQ(f.Length(), 0);
    EXPECT_TRUE(f.AtEnd());
    EXPECT_EQ(f.ReadByte(), std::nullopt);
    EXPECT_TRUE(f.Close());
  });
}

TEST_F(DosFileTest, CreateEmptiesAnExistingFile) {
  Put("PIC.ZED", Pattern(1000));
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("PIC.ZED"));
    EXPECT_EQ(f.Length(), 0);
    f.WriteText("xyz");
    EXPECT_TRUE(f.Close());
  });
  EXPECT_EQ(Get("PIC.ZED"), "xyz");
}

TEST_F(DosFileTest, OpeningReportsFailureAndLeavesTheFileClosed) {
  Put("Sub/pic.zed", "");
  std::filesystem::create_directory(dir / "PIC.ZED");  // a directory where a file should be
  struct Case {
    const char* name;
    bool forReading;
  };
  const Case table[] = {
      {"MISSING.ZED", true},       {"PIC.ZED", true},        {"SUB", true},
      {"NODIR\\PIC.ZED", true},    {"SUB\\NODIR\\X", true},  {"", true},
      {"PIC.ZED", false},          {"SUB", false},           {"NODIR\\PIC.ZED", false},
      {"SUB\\PIC.ZED\\X", false},  // a file standing where a directory should be
  };
  Run([&] {
    for (const Case& c : table) {
      DosFile f;
      const bool opened = c.forReading ? f.OpenForReading(c.name) : f.Create(c.name);
      EXPECT_FALSE(opened) << (c.forReading ? "open " : "create ") << c.name;
      EXPECT_FALSE(f.IsOpen()) << c.name;
      EXPECT_EQ(f.Length(), -1);
      EXPECT_EQ(f.Stamp(), 0u);
      EXPECT_EQ(f.ReadByte(), std::nullopt);
      EXPECT_FALSE(f.Close());
    }
  });
  EXPECT_EQ(List(), (std::set<std::string>{"PIC.ZED", "Sub"}));
  EXPECT_EQ(List("Sub"), std::set<std::string>{"pic.zed"});
}

// Only a file holds a picture. Whatever else stands at the name — a named pipe (whether or not
// a writer holds it open), a socket, a device — is refused at once, like a missing file: a read
// from any of them could wait for another program, or never end.
TEST_F(DosFileTest, OnlyAFileOpensForReadingAndNothingElseMakesItWait) {
  using testing_support::NotAFile;
  std::filesystem::create_directory(dir / "DIR.ZED");
  // Whether the open answered within a generous bound, and refused. `thing` is let go of before
  // the answer is waited for in full, so that a reader stuck on a pipe ends.
  const auto refusedAtOnce = [&](const std::string& name, NotAFile* thing) {
    auto opened = std::async(std::launch::async, [&] {
      DosFile f;
      const bool ok = f.OpenForReading(dir, name);
      if (ok) f.ReadByte();  // where a pipe with a writer would wait
      return ok || f.IsOpen();
    });
    const bool answered = opened.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (thing) thing->Release();
    return !opened.get() && answered;
  };
  for (const NotAFile::Kind kind : NotAFile::All()) {
    NotAFile thing(kind, dir / "THING.ZED");
    EXPECT_TRUE(refusedAtOnce("thing.zed", &thing))
        << NotAFile::Describe(kind) << " was opened, or held the open or the read";
  }
  EXPECT_TRUE(refusedAtOnce("dir.zed", nullptr)) << "a directory";
  for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"}) {
    DosFile f;
    EXPECT_FALSE(f.OpenForReading("/", device)) << device;
    EXPECT_FALSE(f.IsOpen()) << device;
  }
}

// A named pipe given as a name to write, with no program at its other end: creating it must not
// wait for one (the window would hang with it, beyond even closing it).
TEST_F(DosFileTest, ANamedPipeWithNobodyAtTheOtherEndIsNotCreated) {
  const std::filesystem::path pipe = dir / "PIPE.ZED";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto result = std::async(std::launch::async, [&] {
    DosFile f;
    return f.Create(dir, "pipe.zed");
  });
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int other = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    if (other >= 0) ::close(other);
    result.wait();
    FAIL() << "the create waited for the other end of the pipe";
  }
  EXPECT_FALSE(result.get());
}

// A sparse file's hole is passed without being read, and only the hole: data before and after it
// is read as it stands, and the lengths add up to the file's.
TEST_F(DosFileTest, AHoleIsSkippedWithoutReadingAndDataIsNot) {
  constexpr std::uint64_t kDataAt = 8 << 20;
  const std::filesystem::path path = dir / "SPARSE.ZED";
  testing_support::PutSparse(path, "abc", kDataAt);
  {
    std::ofstream(path, std::ios::binary | std::ios::app) << "xyz";
  }
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  if (static_cast<std::uint64_t>(st.st_blocks) * 512 >= kDataAt)
    GTEST_SKIP() << "this file system keeps no holes";
  DosFile f;
  ASSERT_TRUE(f.OpenForReading(dir, "SPARSE.ZED"));
  EXPECT_EQ(f.SkipZeros(100), 0u) << "data at the start";
  std::uint64_t read = 0, skipped = 0;
  std::string nonZero;
  for (;;) {
    if (const std::uint64_t z = f.SkipZeros(UINT64_MAX)) {
      skipped += z;
      continue;
    }
    const auto b = f.ReadByte();
    if (!b) break;
    ++read;
    if (*b != 0) nonZero += static_cast<char>(*b);
  }
  EXPECT_EQ(nonZero, "abcxyz");
  EXPECT_EQ(read + skipped, kDataAt + 3);
  EXPECT_GT(skipped, kDataAt / 2) << "the hole was read";
  EXPECT_EQ(f.SkipZeros(UINT64_MAX), 0u) << "at the end";
  EXPECT_TRUE(f.Close());

  // The limit holds, and the bytes after the skip are where they belong.
  ASSERT_TRUE(f.OpenForReading(dir, "SPARSE.ZED"));
  std::uint8_t head[DosFile::kBufferSize];
  ASSERT_EQ(f.ReadBytes(head), DosFile::kBufferSize);
  EXPECT_EQ(f.SkipZeros(1000), 1000u);
  EXPECT_EQ(f.SkipZeros(kDataAt - DosFile::kBufferSize - 1000 - 1), kDataAt - DosFile::kBufferSize - 1000 - 1);
  EXPECT_EQ(f.ReadByte(), std::optional<std::uint8_t>(0));
  EXPECT_EQ(f.ReadByte(), std::optional<std::uint8_t>('x'));
  f.SkipToEnd();
  EXPECT_TRUE(f.AtEnd());
  EXPECT_EQ(f.Length(), static_cast<std::int64_t>(kDataAt + 3));
  EXPECT_TRUE(f.Close());
}

TEST_F(DosFileTest, CloseReportsBytesThatDidNotReachTheDisk) {
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("\\dev\\full"));
    f.WriteText("a few bytes, held in the buffer");
    EXPECT_FALSE(f.HasFailed());
    EXPECT_EQ(f.failureError(), 0);
    EXPECT_FALSE(f.Close());
    EXPECT_FALSE(f.IsOpen());
    // The system's reason, for a program that says why.
    EXPECT_EQ(f.failureError(), ENOSPC);

    // More than a buffer: the failure shows while writing, and Close still reports it.
    ASSERT_TRUE(f.Create("/DEV/FULL"));
    for (std::size_t i = 0; i <= DosFile::kBufferSize; ++i) f.WriteByte(1);
    EXPECT_TRUE(f.HasFailed());
    EXPECT_FALSE(f.Close());

    // Syncing reports it before Close does.
    ASSERT_TRUE(f.Create("/dev/full"));
    f.WriteText("more");
    EXPECT_FALSE(f.Sync());
    EXPECT_FALSE(f.Close());

    // The next file starts with a clean record.
    ASSERT_TRUE(f.Create("OK.BIN"));
    EXPECT_FALSE(f.HasFailed());
    EXPECT_EQ(f.failureError(), 0);
    f.WriteByte(1);
    EXPECT_TRUE(f.Close());
  });
  EXPECT_EQ(Get("OK.BIN"), "\x01");
}

TEST_F(DosFileTest, UsingAFileTheWrongWayIsAFailure) {
  Put("IN", "data");
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("IN"));
    EXPECT_FALSE(f.Sync());
    f.WriteByte('x');  // opened with read-only access
    EXPECT_TRUE(f.HasFailed());
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(f.failureError(), EBADF);

    ASSERT_TRUE(f.Create("OUT"));
    EXPECT_EQ(f.ReadByte(), std::nullopt);
    EXPECT_EQ(f.PeekByte(), std::nullopt);
    f.WriteByte('y');
    EXPECT_TRUE(f.Close());

    EXPECT_FALSE(f.Close());  // nothing open any more
  });
  EXPECT_EQ(Get("IN"), "data");
  EXPECT_EQ(Get("OUT"), "y");
}

TEST_F(DosFileTest, OpeningAgainOrGoingAwayWritesOutWhatIsBuffered) {
  Put("B", "b");
  Run([&] {
    {
      DosFile f;
      ASSERT_TRUE(f.Create("A"));
      f.WriteText("first");
      ASSERT_TRUE(f.OpenForReading("B"));  // A is closed on the way
      EXPECT_EQ(f.ReadByte(), 'b');
      ASSERT_TRUE(f.Create("C"));
      f.WriteText("second");
    }  // C is closed when the variable goes away
  });
  EXPECT_EQ(Get("A"), "first");
  EXPECT_EQ(Get("C"), "second");
}

TEST_F(DosFileTest, LengthOfAnOpenFile) {
  Put("PIC.ZED", Pattern(57'648));
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("pic.zed"));
    EXPECT_EQ(f.Length(), 57'648);
    f.ReadByte();
    EXPECT_EQ(f.Length(), 57'648);  // reading does not change it
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(f.Length(), -1);
  });
}

}  // namespace
