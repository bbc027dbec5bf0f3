// The editor's reading on a hostile machine: where it reads a picture (the start-up file, Load
// As) or the clipboard (a paste), something that is no file, or a sparse file of 100 GiB. Each
// is answered at once — refused like a missing file (its tone, nothing changed) or loaded — and
// the exit key after it ends the run.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/hostile_files.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace editor_test;
using testing_support::NotAFile;
using Tones = std::vector<pc::ToneRecord>;

const pc::ToneRecord kFailure{500, 300};
const pc::ToneRecord kClipboardFailure{2000, 200};

enum class Read { StartUp, LoadAs, Paste };

const char* Describe(Read r) {
  switch (r) {
    case Read::StartUp: return "the start-up file";
    case Read::LoadAs: return "Load As";
    case Read::Paste: return "a paste";
  }
  return "?";
}

class HostileFiles : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  HostileFiles() : ScratchDirectory("zed-hostile") {
    Put("OLD.ZED", testing_support::PictureFile(40, 40, testing_support::PatternCells(40, 40)));
  }

  // The path a read of kind `r` takes its file from.
  std::filesystem::path Target(Read r) const { return dir / (r == Read::Paste ? "ZEDCELLS.TMP" : "THING.ZED"); }

  // The editor run on the read `r` of Target(r), then the exit key. The start-up read starts
  // untitled on THING.ZED; the others start on OLD.ZED. Fails unless the run ends by itself
  // within a generous bound; `release` is called before the run is waited for in full.
  EditorRun& RunRead(Read r, const std::function<void()>& release = {}) {
    pc::InputScript script;
    if (r == Read::LoadAs) script.Type("lthing\r");
    if (r == Read::Paste) script.Extended(pc::scan::F5);
    script.Type("e");
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.machine.args() = {r == Read::StartUp ? "thing.zed" : "old.zed"};
    auto ended = std::async(std::launch::async, [&] { return run.Run(RunEnd::Either); });
    const bool answered = ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (release) release();
    const pc::RunResult result = ended.get();
    EXPECT_TRUE(answered) << Describe(r) << ": the editor did not answer";
    EXPECT_FALSE(result.inputExhausted) << Describe(r) << ": " << result.error;
    EXPECT_EQ(result.exitCode, 0) << Describe(r);
    return run;
  }

  // What a refused read leaves: its tone, and the picture the run started with.
  void ExpectRefused(Read r, const EditorRun& run, const std::string& what) {
    SCOPED_TRACE(std::string(Describe(r)) + ", " + what);
    const zed::editor::EditorState& s = *run.state;
    EXPECT_EQ(run.host.tones(), (Tones{r == Read::Paste ? kClipboardFailure : kFailure}));
    EXPECT_EQ(s.FileName, r == Read::StartUp ? "" : "OLD.ZED");
    ExpectPictureAsStarted(r, s);
  }

  // The 40 x 40 picture a run of `r` started with: OLD.ZED's, or the untitled one of zeros.
  static void ExpectPictureAsStarted(Read r, const zed::editor::EditorState& s) {
    EXPECT_EQ(s.PicWidth, 40);
    EXPECT_EQ(s.PicHeight, 40);
    const std::string old = testing_support::PatternCells(40, 40);
    for (int y = 1; y <= 40; ++y)
      for (int x = 1; x <= 40; ++x) {
        const int want = r == Read::StartUp ? 0 : static_cast<std::uint8_t>(old[(y - 1) * 40 + x - 1]);
        ASSERT_EQ(s.PictureGrid[x][y], want) << x << ", " << y;
      }
  }

 private:
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

TEST_F(HostileFiles, WhatIsNoFileIsRefusedAtOnceLikeAMissingFile) {
  for (const Read r : {Read::StartUp, Read::LoadAs, Read::Paste}) {
    for (const NotAFile::Kind kind : NotAFile::All()) {
      NotAFile thing(kind, Target(r));
      const EditorRun& run = RunRead(r, [&] { thing.Release(); });
      ExpectRefused(r, run, NotAFile::Describe(kind));
    }
  }
}

// 100 GiB that take no room: a line without end is refused (no line of a picture is that long),
// sizes no picture has are refused, and a real header loads its picture of zeros; all of it at
// once, reading no more than the header and the cells kept.
TEST_F(HostileFiles, SparseFilesOf100GiBAreRefusedOrLoadedAtOnce) {
  for (const Read r : {Read::StartUp, Read::LoadAs}) {
    for (const testing_support::SparseCase& c : testing_support::SparseCases()) {
      testing_support::PutSparse(Target(r), c.head);
      const EditorRun& run = RunRead(r);
      if (c.head != "T\r\n40\r\n40\r\n") {
        ExpectRefused(r, run, c.what);
        continue;
      }
      SCOPED_TRACE(std::string(Describe(r)) + ", " + c.what);
      const zed::editor::EditorState& s = *run.state;
      EXPECT_TRUE(run.host.tones().empty());
      EXPECT_EQ(s.FileName, "THING.ZED");
      EXPECT_EQ(s.PicWidth, 40);
      for (int y = 1; y <= 40; ++y)
        for (int x = 1; x <= 40; ++x) ASSERT_EQ(s.PictureGrid[x][y], 0) << x << ", " << y;
    }
  }
  // The clipboard: a block of zeros is all transparent; a line without end refuses the file.
  testing_support::PutSparse(Target(Read::Paste), "c\r\n3\r\n2\r\n");
  const EditorRun& zeros = RunRead(Read::Paste);
  EXPECT_TRUE(zeros.host.tones().empty());
  EXPECT_EQ(zeros.state->AnchorX, 3);
  ExpectPictureAsStarted(Read::Paste, *zeros.state);
  testing_support::PutSparse(Target(Read::Paste), "x");
  ExpectRefused(Read::Paste, RunRead(Read::Paste), "one byte and no CR at all");
}

// The longest line a reader takes is 64 KiB: one of exactly that length is an identification
// text like any other, one byte more refuses the file before any size tone.
TEST_F(HostileFiles, ALineOneByteOver64KiBRefusesTheFile) {
  const std::string k64(64 * 1024, 'T');
  for (const Read r : {Read::StartUp, Read::LoadAs, Read::Paste}) {
    SCOPED_TRACE(Describe(r));
    Put(Target(r).filename().string(), k64 + "\r\n300\r\n2\r\n" + std::string(480, '\x07'));
    const EditorRun& fits = RunRead(r);
    if (r == Read::Paste) {
      EXPECT_TRUE(fits.host.tones().empty());
      EXPECT_EQ(fits.state->AnchorX, 300 % 256);
      EXPECT_EQ(fits.state->PictureGrid[1][1], 7);
    } else {
      EXPECT_EQ(fits.host.tones(), (Tones{{1000, 100}}));
      EXPECT_EQ(fits.state->PicWidth, 240);
    }
    Put(Target(r).filename().string(), k64 + "T\r\n300\r\n2\r\n" + std::string(480, '\x07'));
    ExpectRefused(r, RunRead(r), "line 1 of 65537 bytes");
    // Only the failure tone, no clamp tone for the width before it; and no paste of a 300 x 0
    // block: the file is refused as a whole.
    Put(Target(r).filename().string(), "T\r\n300\r\n2" + std::string(64 * 1024, ' ') + "\r\n" +
                                           std::string(480, '\x07'));
    ExpectRefused(r, RunRead(r), "line 3 of 65537 bytes");
  }
}

}  // namespace
