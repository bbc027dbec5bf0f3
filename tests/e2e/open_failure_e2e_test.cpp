// The built ZEDcells and ZEDshow given a picture they cannot open: the one line on standard
// error says which file and why, as the open itself found it — a missing file, a directory, a
// named pipe, a name too long, another user's link in a shared directory, a file the user may
// not read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "hostile_files.h"
#include "other_user.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::Screenshot;
using e2e::WindowedProgram;
using testing_support::kPlanterUid;
using testing_support::kVictimUid;
using testing_support::NotAFile;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
const std::string kPicture = "T\r\n1\r\n1\r\n\x05";

struct Case {
  const char* what;
  std::string name;
  std::string why;
  bool needsRoot = false;       // to give a link to another user
  bool asOrdinaryUser = false;  // root would read it
};

// Everything stands in a sticky, world-writable directory owned by root, as /tmp is.
class OpenFailureWindow : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  OpenFailureWindow() : ScratchDirectory("zed-open-e2e") {}

  void SetUp() override {
    fs::permissions(dir, fs::perms(0755));
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", fs::perms(01777));
    Put("shared/DIR.ZED/inside", "");
    Put("store/pic.zed", kPicture);
    pipe_ = std::make_unique<NotAFile>(NotAFile::Kind::HeldPipe, dir / "shared/PIPE.ZED");
    Put("shared/SECRET.ZED", kPicture);
    fs::permissions(dir / "shared/SECRET.ZED", fs::perms(0600));
    fs::create_symlink("../store/pic.zed", dir / "shared/LINK.ZED");
    if (root_) {
      ASSERT_EQ(::lchown((dir / "shared/LINK.ZED").c_str(), kPlanterUid, kPlanterUid), 0);
    }
  }

  static std::vector<Case> Cases() {
    return {
        {"a missing file", "NOPE.ZED", "no such file"},
        {"a directory", "dir.zed", "is a directory"},
        {"a named pipe a writer holds", "pipe.zed", "not a regular file"},
        {"a name too long", std::string(300, 'N'), "the name is too long"},
        {"another user's link", "link.zed",
         "is a symbolic link another user made in a shared directory; not followed", true},
        {"a file only root may read", "secret.zed", "permission denied", true, true},
    };
  }

  // Why a case cannot run here; empty when it can.
  std::string CannotRun(const Case& c) const {
    if (c.needsRoot && !root_) return "only root can plant another user's link or run as an ordinary user";
    if (c.asOrdinaryUser && ::access(kSetpriv, X_OK) != 0) return std::string(kSetpriv) + " is needed";
    if (c.asOrdinaryUser && !testing_support::UserCanReach(kVictimUid, dir / "shared", X_OK))
      return "an ordinary user cannot reach " + dir.string();
    return "";
  }

  // The program started on `c.name` in the shared directory, as root or as an ordinary user.
  std::unique_ptr<WindowedProgram> Start(const std::string& program, const std::string& title,
                                         const Case& c) {
    if (!c.asOrdinaryUser) {
      return std::make_unique<WindowedProgram>(WindowedProgram::Options{
          .path = program, .args = {c.name}, .workingDirectory = dir / "shared", .title = title,
          .environment = {}});
    }
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "home");
    EXPECT_EQ(::chown((dir / "home").c_str(), kVictimUid, kVictimUid), 0);
    const std::string copy = testing_support::CopyForUser(program, dir / "bin").string();
    const std::string id = std::to_string(kVictimUid);
    return std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = kSetpriv,
        .args = {"--reuid=" + id, "--regid=" + id, "--clear-groups", copy, c.name},
        .workingDirectory = dir / "shared", .title = title,
        .environment = {{"HOME", (dir / "home").string()}, {"XDG_STATE_HOME", ""}}});
  }

  const bool root_ = testing_support::CanSwitchUsers();
  std::unique_ptr<NotAFile> pipe_;
};

// The editor starts with its untitled picture all the same and takes its keys.
TEST_F(OpenFailureWindow, TheEditorSaysWhyItsStartUpFileDidNotOpen) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    if (const std::string no = CannotRun(c); !no.empty()) {
      std::cout << "skipped (" << c.what << "): " << no << "\n";
      continue;
    }
    auto editor = Start(ZEDCELLS_PATH, "ZEDcells", c);
    ASSERT_TRUE(editor->WaitForWindow()) << editor->Errors();
    ASSERT_TRUE(editor->WaitForScreen([&](const Screenshot& s) { return editor->Shows(s, 0, 10, 30); }));
    ASSERT_TRUE(editor->Focus());
    ASSERT_TRUE(editor->Key("e"));
    EXPECT_EQ(editor->WaitForExit(), 0);
    EXPECT_EQ(editor->Errors(), "ZEDcells: " + c.name + ": " + c.why + "\n");
  }
}

// The viewer sounds its tone and ends by itself, with code 0.
TEST_F(OpenFailureWindow, TheViewerSaysWhyItsFileDidNotOpen) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    if (const std::string no = CannotRun(c); !no.empty()) {
      std::cout << "skipped (" << c.what << "): " << no << "\n";
      continue;
    }
    auto viewer = Start(ZEDSHOW_PATH, "ZEDshow", c);
    EXPECT_EQ(viewer->WaitForExit(), 0);
    EXPECT_EQ(viewer->Output(), "");
    EXPECT_EQ(viewer->Errors(), "ZEDshow: " + c.name + ": " + c.why + "\n");
  }
}

}  // namespace
