// The built ZEDcells, started by an ordinary user, leaves Xlib's parsed compose table in its
// own cache folder, so the next start maps it instead of parsing the locale's table again; a
// folder the user names in XCOMPOSECACHE is left to Xlib.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/other_user.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::PaletteColor;
using e2e::Screenshot;
using e2e::WindowedProgram;
using testing_support::kVictimUid;

// It changes the user and then executes the editor in the same process, so the exit code waited
// for is the editor's own.
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// Each test has a directory of its own, with a home belonging to the other user, so no table from
// an earlier test can be found there.
class ComposeCacheWindow : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  ComposeCacheWindow() : ScratchDirectory("zed-compose-e2e") {}

  void SetUp() override {
    if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "Xlib keeps no compose cache for root";
    // A returned value is the reason to skip; otherwise program_ is the path StartAndEnd hands to
    // setpriv.
    if (const auto why = testing_support::ProgramForUser(kVictimUid, dir, ZEDCELLS_PATH, kSetpriv, program_))
      GTEST_SKIP() << *why;
    fs::create_directory(dir / "home");
    // Root made the directory; without the change of owner the editor could not create its cache
    // folder inside.
    ASSERT_EQ(::chown((dir / "home").c_str(), kVictimUid, kVictimUid), 0);
  }

  // The editor as the user, in a UTF-8 locale, until its start-up screen shows; then ended.
  void StartAndEnd(std::vector<std::pair<std::string, std::string>> environment = {}) {
    const std::string id = std::to_string(kVictimUid);
    // HOME and XDG_CACHE_HOME are both set here so that the tester's own values do not decide
    // where the cache goes.
    environment.push_back({"HOME", (dir / "home").string()});
    environment.push_back({"LANG", "C.UTF-8"});
    environment.push_back({"XDG_CACHE_HOME", ""});
    WindowedProgram p(WindowedProgram::Options{
        .path = kSetpriv, .args = {"--reuid=" + id, "--regid=" + id, "--clear-groups", program_},
        .workingDirectory = (dir / "home").string(), .title = "ZEDcells", .environment = environment});
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(p.WaitForWindow()) << p.Output() << p.Errors();
    // The key that ends the editor is sent only after this pixel shows the start-up screen is
    // drawn.
    EXPECT_TRUE(p.WaitForScreen([&](const Screenshot& s) { return p.ScreenPixel(s, 0, 10) == PaletteColor(30); }))
        << "the start-up screen never showed";
    EXPECT_TRUE(p.Key("e"));
    EXPECT_EQ(p.WaitForExit(), 0) << p.Errors();
  }

  std::vector<fs::path> Kept(const fs::path& folder) const {
    std::vector<fs::path> files;
    // A missing folder gives an empty list, where the iterator would throw, so the tests fail on a
    // count with its message.
    if (fs::is_directory(folder))
      for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    return files;
  }

  std::string program_;
};

TEST_F(ComposeCacheWindow, TheParsedTableIsKeptInTheUsersCacheAndMappedNextTime) {
  const fs::path folder = dir / "home/.cache/zedcells/compose";
  StartAndEnd();
  const auto kept = Kept(folder);
  // This must hold before kept[0] is used below.
  ASSERT_EQ(kept.size(), 1u) << "Xlib wrote no parsed table into " << folder;
  struct stat first;
  ASSERT_EQ(::stat(kept[0].c_str(), &first), 0);
  EXPECT_EQ(first.st_uid, kVictimUid);
  // Rules out a file that was created but left empty or nearly so.
  EXPECT_GT(first.st_size, 1000);
  StartAndEnd();
  struct stat second;
  ASSERT_EQ(::stat(kept[0].c_str(), &second), 0);
  EXPECT_EQ(Kept(folder).size(), 1u);
  EXPECT_EQ(second.st_mtim.tv_sec, first.st_mtim.tv_sec) << "the second start read the table, not wrote it";
  // A rewrite within the same second would show only in the nanoseconds; the count above rules out
  // a second file beside the first.
  EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
}

TEST_F(ComposeCacheWindow, AFolderTheUserNamesIsLeftToXlib) {
  const fs::path own = dir / "home/mine";
  fs::create_directory(own);
  ASSERT_EQ(::chown(own.c_str(), kVictimUid, kVictimUid), 0);
  fs::permissions(own, fs::perms(0700));
  StartAndEnd({{"XCOMPOSECACHE", own.string()}});
  EXPECT_FALSE(fs::exists(dir / "home/.cache/zedcells")) << "nothing made beside the user's own choice";
  // The table did land in the named folder, so the variable reached Xlib and caching was not
  // simply off.
  EXPECT_EQ(Kept(own).size(), 1u);
}

}  // namespace
