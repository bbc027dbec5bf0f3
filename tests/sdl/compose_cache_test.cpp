// The folder the host names for Xlib's parsed compose table: made below the user's cache, and
// never where Xlib keeps a cache by itself, for root, or through a folder that is not the
// user's alone.
#include "hosts/sdl/compose_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/other_user.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kPlanterUid;
using testing_support::kVictimUid;

// One start to try. `arrange` may change both the files below the home and the setting handed to
// the code, so a row can test what is on disk, what the environment says, or the two together.
struct Case {
  const char* what;
  // Prepares the home (as root where the test runs as root) and says what differs from a
  // plain start of the user.
  std::function<void(const fs::path& home, pc::ComposeCacheSetting& s)> arrange;
  const char* expected;  // below the scratch folder; "" for none
};

class ComposeCache : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  ComposeCache() : ScratchDirectory("zed-compose") {}

  // Run as root, the tests act for an ordinary user; otherwise they act for whoever runs them. The
  // scratch folder is opened to 0755 so that this other user can pass through it, and the test is
  // skipped where a folder further up still bars the way.
  void SetUp() override {
    user_ = testing_support::CanSwitchUsers() ? kVictimUid : ::geteuid();
    fs::permissions(dir, fs::perms(0755));
    if (user_ != ::geteuid() && !testing_support::UserCanReach(user_, dir, X_OK))
      GTEST_SKIP() << "an ordinary user cannot reach " << dir << " (a private TMPDIR?)";
  }

  // lchown changes a link itself and not its target, so a planted link gets the owner asked for.
  // Without the right to switch users this does nothing: what the test made is its user's already.
  void Own(const fs::path& p, uid_t uid) const {
    if (testing_support::CanSwitchUsers()) {
      ASSERT_EQ(::lchown(p.c_str(), uid, static_cast<gid_t>(uid)), 0) << p;
    }
  }

  // The folder the user's start would name, asked as that user.
  std::optional<std::string> FolderFor(const pc::ComposeCacheSetting& s) const {
    // The optional is empty when no answer came back, which is distinct from an empty string, the
    // answer that no folder is to be used.
    return testing_support::RunAsUser(user_ == ::geteuid() ? 0 : user_,
                                      [&] { return pc::ComposeCacheFolder(s); });
  }

  uid_t user_ = 0;
};

TEST_F(ComposeCache, AFolderOfTheUsersOwnOrNone) {
  const Case cases[] = {
      {"a plain start: below ~/.cache, made", [](const fs::path&, pc::ComposeCacheSetting&) {},
       "home/.cache/zedcells/compose"},
      {"below XDG_CACHE_HOME where it names a folder",
       [&](const fs::path& home, pc::ComposeCacheSetting& s) {
         // The setting holds only a pointer, so the text must outlive this lambda. It is assigned
         // apart from the declaration because a static's initializer would run only the first
         // time.
         static std::string xdg;
         xdg = (home / "xdg").string();
         s.cacheHome = xdg.c_str();
       },
       "home/xdg/zedcells/compose"},
      {"a relative XDG_CACHE_HOME is no folder",
       [](const fs::path&, pc::ComposeCacheSetting& s) { s.cacheHome = "relative/cache"; },
       "home/.cache/zedcells/compose"},
      {"XCOMPOSECACHE already set", [](const fs::path&, pc::ComposeCacheSetting& s) { s.composeCache = "/x"; }, ""},
      {"the user keeps ~/.compose-cache",
       [](const fs::path& home, pc::ComposeCacheSetting&) { fs::create_directory(home / ".compose-cache"); }, ""},
      {"root", [](const fs::path&, pc::ComposeCacheSetting& s) { s.uid = s.euid = 0; }, ""},
      {"a set-user-id start", [](const fs::path&, pc::ComposeCacheSetting& s) { s.uid = s.euid + 1; }, ""},
      {"no home", [](const fs::path&, pc::ComposeCacheSetting& s) { s.home = nullptr; }, ""},
      {"no X display (Wayland alone)", [](const fs::path&, pc::ComposeCacheSetting& s) { s.display = nullptr; }, ""},
      {"an empty DISPLAY", [](const fs::path&, pc::ComposeCacheSetting& s) { s.display = ""; }, ""},
      {"~/.cache a link planted elsewhere",
       [](const fs::path& home, pc::ComposeCacheSetting&) {
         fs::create_directory(home / "elsewhere");
         fs::create_directory_symlink(home / "elsewhere", home / ".cache");
       },
       ""},
      {"a cache folder others may write into (XDG_CACHE_HOME=/tmp)",
       [](const fs::path& home, pc::ComposeCacheSetting& s) {
         static std::string shared;
         fs::create_directory(home / "shared");
         // The folder will belong to the user like the rest of the home, so only its write
         // permission for others can make the answer empty.
         fs::permissions(home / "shared", fs::perms(01777));
         shared = (home / "shared").string();
         s.cacheHome = shared.c_str();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path home = dir / "home";
    // Each case starts from an empty home, or a folder made by an earlier case would still be
    // found by the checks below.
    fs::remove_all(home);
    fs::create_directory(home);
    fs::permissions(home, fs::perms(0755));
    const std::string homeText = home.string();
    pc::ComposeCacheSetting s{":0", nullptr, homeText.c_str(), nullptr, user_, user_};
    c.arrange(home, s);
    // Ownership is handed over after `arrange`, which may have made files as root. The iterator
    // does not yield the home itself, hence the separate call.
    for (const auto& e : fs::recursive_directory_iterator(home)) Own(e.path(), user_);
    Own(home, user_);
    const auto folder = FolderFor(s);
    ASSERT_TRUE(folder);
    // An empty `expected` must stay empty: joined to `dir` it would name the scratch folder.
    const std::string expected = *c.expected ? (dir / c.expected).string() : "";
    EXPECT_EQ(*folder, expected);
    if (expected.empty()) {
      // With the planted link this path leads through it, so a folder made in its target is
      // noticed too.
      EXPECT_FALSE(fs::exists(home / ".cache" / "zedcells")) << "nothing made where none is named";
      continue;
    }
    struct stat st;
    ASSERT_EQ(::stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, user_);
    EXPECT_EQ(FolderFor(s), expected) << "a second start takes the same folder";
  }
}

TEST_F(ComposeCache, AFolderOnTheWayOfAnotherUserIsNotUsed) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can give a folder to another user";
  const fs::path home = dir / "home";
  // The home and .cache are the user's own; only zedcells, the last folder on the way, is given to
  // someone else.
  fs::create_directories(home / ".cache" / "zedcells");
  fs::permissions(home, fs::perms(0755));
  Own(home, user_);
  Own(home / ".cache", user_);
  Own(home / ".cache" / "zedcells", kPlanterUid);
  const std::string homeText = home.string();
  // This also fails on an empty optional, so a call that gave no answer does not pass for a
  // refusal.
  EXPECT_EQ(FolderFor({":0", nullptr, homeText.c_str(), nullptr, user_, user_}), std::string());
  EXPECT_FALSE(fs::exists(home / ".cache" / "zedcells" / "compose"));
}

}  // namespace
