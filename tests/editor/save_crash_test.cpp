// Crash safety of saving: the editor, loading a 240 x 240 picture and saving it again and again
// (Save with its backup, and Save As over the same file), is killed with SIGKILL at random
// moments. Whenever it died, the picture file is whole, the old or the new picture; so is its
// backup; and whatever else is left is only a temporary of the killed process, which the next
// save removes.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pc/keyboard.h"
#include "picture/picture_file.h"
#include "tests/editor/editor_run.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 240;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole picture file as the editor writes one: 240 x 240 cells, all of one colour (each save
// of the session below gives every cell the next colour). The colour, or -1 when it is not.
int WholeUniformPicture(const std::string& bytes) {
  const std::string header = std::string(zed::picture::PictureFileHeader) + "\r\n240\r\n240\r\n";
  if (bytes.size() != header.size() + kSide * kSide || bytes.compare(0, header.size(), header) != 0)
    return -1;
  const char c = bytes[header.size()];
  for (std::size_t i = header.size(); i < bytes.size(); ++i)
    if (bytes[i] != c) return -1;
  return static_cast<unsigned char>(c);
}

// The editor started on PIC.ZED, then over and over: the next colour (Down), every cell of the
// cursor cell's colour in it (F2), and a save, with the backup (R) or under the same name
// (Save As "PIC"). Runs in the calling process; ends it.
[[noreturn]] void SaveForever(const fs::path& dir, int rounds) {
  pc::InputScript script;
  for (int i = 0; i < rounds; ++i) {
    script.Extended(pc::scan::Down).Extended(pc::scan::F2);
    if (i % 3 == 2) {
      script.Type("sPIC").Key(13);
    } else {
      script.Key('r');
    }
  }
  script.Key('e');
  editor_test::EditorRun run(script);
  run.machine.workingDirectory() = dir;
  run.machine.args() = {"PIC.ZED"};
  const pc::RunResult r = run.Run(editor_test::RunEnd::Either);
  ::_exit(r.inputExhausted ? 1 : r.exitCode);
}

class SaveCrash : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  SaveCrash() : ScratchDirectory("zed-crash") {}
};

TEST_F(SaveCrash, AKilledSaveLeavesTheOldOrTheNewPictureWholeAndOnlyATemporaryBesides) {
  {
    auto grid = std::make_unique<zed::picture::CellGrid>();
    zed::picture::MemorySink sink;
    zed::picture::WritePictureFile(sink, *grid, kSide, kSide);
    std::ofstream(dir / "PIC.ZED", std::ios::binary)
        .write(reinterpret_cast<const char*>(sink.bytes().data()),
               static_cast<std::streamsize>(sink.bytes().size()));
  }
  std::mt19937 rng(12345);
  int changed = 0;
  std::vector<pid_t> killed;
  int previous = WholeUniformPicture(Read(dir / "PIC.ZED"));
  ASSERT_EQ(previous, 0);
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 250)(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the editor ended before it was killed";
    killed.push_back(child);

    const int now = WholeUniformPicture(Read(dir / "PIC.ZED"));
    ASSERT_GE(now, 0) << "PIC.ZED is not a whole picture";
    changed += now != previous;
    previous = now;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name == "PIC.ZED") continue;
      if (name == "PIC.BAK") {
        EXPECT_GE(WholeUniformPicture(Read(entry.path())), 0) << "PIC.BAK is not a whole picture";
        continue;
      }
      // A killed child that had not begun to save yet has not cleaned up after the earlier ones.
      bool ofAKilledOne = false;
      for (pid_t k : killed)
        ofAKilledOne = ofAKilledOne || name.starts_with(".PIC.ZED." + std::to_string(k) + ".");
      EXPECT_TRUE(ofAKilledOne && name.ends_with(".tmp")) << name << " left behind";
    }
  }
  EXPECT_GT(changed, 0) << "no kill came after a save: the test showed nothing";

  // One more session, to its end: its saves leave no temporary of the killed ones.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) SaveForever(dir, 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"PIC.BAK", "PIC.ZED"}));
  EXPECT_GE(WholeUniformPicture(Read(dir / "PIC.ZED")), 0);
}

}  // namespace
