/*
 * Replaces files in a scratch directory, either in one call or through a replacement's separate
 * steps, and compares content, mode and listing with what stood there before. A writer fills a
 * temporary beside the target; the replacement is then pending until PutInPlace gives the
 * temporary the target's name, or Discard or the destructor removes it. Listings are compared as
 * whole sets, so a leftover temporary fails a test even where the content is right.
 */
#include "dos/safe_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

using namespace pc;

class SafeWriteTest : public testing_support::ScratchDirTest {
 protected:
  // The bytes are captured by value: the argument is usually a temporary string, gone before the
  // writer runs, and the failure table runs each writer twice.
  static FileWriter Text(const std::string& bytes) {
    return [bytes](DosFile& f) { f.WriteText(bytes); };
  }
  // Uses lstat, so a symbolic link is reported as itself and not as its target. The file type bits
  // are included; callers after the permissions alone mask with 07777.
  mode_t Mode(const std::string& rel) const {
    struct stat st {};
    EXPECT_EQ(::lstat((dir / rel).c_str(), &st), 0) << rel;
    return st.st_mode;
  }
};

mode_t CurrentUmask() {
  // The mask can only be read by setting it, so it is zero for a moment and then put back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

TEST_F(SafeWriteTest, NewFileGetsTheContentAndTheModeOfAFreshFileAndNothingElseIsLeft) {
  ASSERT_TRUE(ReplaceFile(dir, "PIC.ZED", Text("new")));
  EXPECT_EQ(Get("PIC.ZED"), "new");
  // With a umask of 022 this expects 0666 & ~022 = 0644.
  EXPECT_EQ(Mode("PIC.ZED") & 07777, 0666 & ~CurrentUmask());
  EXPECT_EQ(List(), std::set<std::string>{"PIC.ZED"});
}

TEST_F(SafeWriteTest, ExistingFileIsReplacedUnderItsOwnSpellingAndKeepsItsMode) {
  Put("pic.zed", "old contents, longer");
  // Under the common umask of 022 a fresh file would get 0640 only by inheriting it, since its own
  // mode would be 0644.
  ASSERT_EQ(::chmod((dir / "pic.zed").c_str(), 0640), 0);
  // The one-call form below the machine's working directory, as the programs use it.
  Run([&] { EXPECT_TRUE(ReplaceFile("PIC.ZED", Text("new"))); });
  EXPECT_EQ(Get("pic.zed"), "new");
  EXPECT_EQ(Mode("pic.zed") & 07777, 0640u);
  EXPECT_EQ(List(), std::set<std::string>{"pic.zed"});
}

TEST_F(SafeWriteTest, SymbolicLinkIsWrittenThroughAndStays) {
  Put("store/real.zed", "old");
  std::filesystem::create_symlink("store/real.zed", dir / "LINK.ZED");
  // A relative link is resolved from the directory that holds it, so the new file must appear as
  // store/nothing.zed and not at the top.
  std::filesystem::create_symlink("nothing.zed", dir / "store/DANGLING.ZED");
  ASSERT_TRUE(ReplaceFile(dir, "link.zed", Text("through")));
  ASSERT_TRUE(ReplaceFile(dir, "STORE\\DANGLING.ZED", Text("made")));
  // A rename onto the link's own name would leave a regular file here and the old bytes in
  // store/real.zed.
  EXPECT_TRUE(S_ISLNK(Mode("LINK.ZED")));
  EXPECT_TRUE(S_ISLNK(Mode("store/DANGLING.ZED")));
  EXPECT_EQ(Get("store/real.zed"), "through");
  EXPECT_EQ(Get("store/nothing.zed"), "made");
  EXPECT_EQ(List(), (std::set<std::string>{"LINK.ZED", "store"}));
  EXPECT_EQ(List("store"), (std::set<std::string>{"DANGLING.ZED", "nothing.zed", "real.zed"}));
}

// A write error after the temporary was created: the file-size limit makes the system refuse
// the bytes, as a full disk would.
void WriteBeyondTheSizeLimit(DosFile& f) {
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Only the soft limit is lowered: an ordinary user could not raise a lowered hard limit again.
  small.rlim_cur = 100;
  // SIGXFSZ ends the process by default; ignored, it lets the write fail with EFBIG instead.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  f.WriteText(std::string(200'000, 'x'));
  // Syncing while the limit still holds makes bytes not yet handed to the system meet it too.
  f.Sync();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
}

TEST_F(SafeWriteTest, EveryFailureReportsAndLeavesTheTargetAndNoTemporary) {
  struct Case {
    const char* what;
    std::string name;
    FileWriter write;
    WriteRefusal why;
    // Applies to OLD.ZED in each case, also where the name asked for is another one.
    mode_t mode = 0644;  // OLD.ZED's
    int error = 0;       // the system's reason, where the system refused
  } cases[] = {
      {"a directory where the file should be", "SUB", Text("new"), WriteRefusal::NotAFile},
      {"a missing directory", "NODIR\\PIC.ZED", Text("new"), WriteRefusal::Failed, 0644, ENOENT},
      {"a file standing where a directory should be", "OLD.ZED\\PIC.ZED", Text("new"),
       WriteRefusal::Failed, 0644, ENOTDIR},
      {"a write error", "OLD.ZED", WriteBeyondTheSizeLimit, WriteRefusal::Failed, 0644, EFBIG},
      {"a device", "/dev/full", Text("new"), WriteRefusal::NotAFile},
      {"a read-only file", "OLD.ZED", Text("new"), WriteRefusal::ReadOnly, 0444},
      {"a file without any write permission", "OLD.ZED", Text("new"), WriteRefusal::ReadOnly, 0550},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // After the 0444 case an ordinary user's Put cannot open the file and changes nothing; it
    // still holds "old", and chmod needs only ownership.
    Put("OLD.ZED", "old");
    ASSERT_EQ(::chmod((dir / "OLD.ZED").c_str(), c.mode), 0);
    Put("SUB/inside", "kept");
    FileReplacement replacement;
    EXPECT_FALSE(replacement.Write(dir, c.name, c.write));
    EXPECT_EQ(replacement.refusal(), c.why);
    EXPECT_EQ(replacement.error(), c.error);
    // A refused write leaves nothing pending, so putting it in place must fail as well, and the
    // one-call form must refuse the same name.
    EXPECT_FALSE(replacement.IsPending());
    EXPECT_FALSE(replacement.PutInPlace());
    EXPECT_FALSE(ReplaceFile(dir, c.name, c.write));
    EXPECT_EQ(Get("OLD.ZED"), "old");
    EXPECT_EQ(Mode("OLD.ZED") & 07777, c.mode);
    EXPECT_EQ(Get("SUB/inside"), "kept");
    EXPECT_EQ(List(), (std::set<std::string>{"OLD.ZED", "SUB"}));
    EXPECT_EQ(List("SUB"), std::set<std::string>{"inside"});
  }
  // Root could rename a regular file over the device, so its type is checked once all cases have
  // run.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Save's order: the temporary first, then the old file renamed away, then the temporary in
// place under the name, which no longer exists by then.
TEST_F(SafeWriteTest, StepsApartLeaveTheTargetAloneUntilPutInPlace) {
  Put("PIC.ZED", "old");
  ASSERT_EQ(::chmod((dir / "PIC.ZED").c_str(), 0600), 0);
  FileReplacement replacement;
  ASSERT_TRUE(replacement.Write(dir, "pic.zed", Text("new")));
  EXPECT_TRUE(replacement.IsPending());
  // Asked for as pic.zed, the target is reported in the spelling found on disk.
  EXPECT_EQ(replacement.target(), dir / "PIC.ZED");
  // The same directory means the same file system, which a rename needs.
  EXPECT_EQ(replacement.temporary().parent_path(), dir);
  EXPECT_EQ(Get("PIC.ZED"), "old");
  std::filesystem::rename(dir / "PIC.ZED", dir / "PIC.BAK");
  ASSERT_TRUE(replacement.PutInPlace());
  EXPECT_FALSE(replacement.IsPending());
  EXPECT_EQ(Get("PIC.ZED"), "new");
  // The name was free when the temporary took it, so the mode must come from what Write found
  // earlier.
  EXPECT_EQ(Mode("PIC.ZED") & 07777, 0600u);
  EXPECT_EQ(Get("PIC.BAK"), "old");
  EXPECT_EQ(List(), (std::set<std::string>{"PIC.BAK", "PIC.ZED"}));
  EXPECT_FALSE(replacement.PutInPlace());  // nothing pending any more
}

TEST_F(SafeWriteTest, DiscardingOrDroppingAPendingReplacementRemovesOnlyTheTemporary) {
  Put("PIC.ZED", "old");
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Write(dir, "PIC.ZED", Text("new")));
    // The target and one temporary; the count is still two after the second of the two later
    // writes.
    EXPECT_EQ(List().size(), 2u);
    replacement.Discard();
    EXPECT_FALSE(replacement.PutInPlace());
    ASSERT_TRUE(replacement.Write(dir, "PIC.ZED", Text("newer")));
    ASSERT_TRUE(replacement.Write(dir, "PIC.ZED", Text("newest")));  // the first is discarded
    EXPECT_EQ(List().size(), 2u);
  }
  // The block ended with "newest" still pending, so the destructor had to remove that temporary.
  EXPECT_EQ(Get("PIC.ZED"), "old");
  EXPECT_EQ(List(), std::set<std::string>{"PIC.ZED"});
}

// A process killed while writing leaves its temporary; the next write of that target removes
// the temporaries of processes that are gone, and only those: not a running process's, not
// another target's, not a file that merely looks alike.
TEST_F(SafeWriteTest, TheNextWriteRemovesTemporariesLeftByAProcessThatIsGone) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and buffered output the child copied from the test process.
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // its id now names no process
  // Process 1 runs as long as the system does, so its temporary counts as one in use.
  const std::string dead = std::to_string(child), alive = "1";
  Put("PIC.ZED", "old");
  // The names are made of a dot, the target, a process id, a number and .tmp: for id 4321,
  // .PIC.ZED.4321.0.tmp. Both numbers, 0 and 7, must go.
  Put(".PIC.ZED." + dead + ".0.tmp", "half");
  Put(".PIC.ZED." + dead + ".7.tmp", "half");
  Put(".PIC.ZED." + alive + ".0.tmp", "another editor's");
  Put(".OTHER.ZED." + dead + ".0.tmp", "another target's");
  Put(".PIC.ZED." + dead + ".x.tmp", "not ours");
  ASSERT_TRUE(ReplaceFile(dir, "PIC.ZED", Text("new")));
  EXPECT_EQ(Get("PIC.ZED"), "new");
  EXPECT_EQ(List(), (std::set<std::string>{"PIC.ZED", ".PIC.ZED.1.0.tmp", ".OTHER.ZED." + dead + ".0.tmp",
                                           ".PIC.ZED." + dead + ".x.tmp"}));
}

}  // namespace
