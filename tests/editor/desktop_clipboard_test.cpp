// The desktop's clipboard: F9 offers what it cuts, Ctrl+V takes a block from it into the
// clipboard file, which F5 to F8 then paste as ever; anything else is the clipboard's tone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/clipboard_text.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace editor_test;
using pc::ClipboardContent;
using pc::ToneRecord;
namespace scan = pc::scan;

// The failing cases compare this with the whole list of tones, so a second tone would fail them
// too.
const ToneRecord kClipboardTone{2000, 200};
const std::string kHeader = "ZEDcells 256 colors picture, ver 2.1\r\n";

// Builds the clipboard file: header, width and height as lines ended by CR LF, then one raw byte
// per cell, row by row, with nothing after the last. The number of cells is not checked, which
// lets a test pass too few on purpose.
std::string BlockFile(int w, int h, const std::string& cells) {
  return kHeader + std::to_string(w) + "\r\n" + std::to_string(h) + "\r\n" + cells;
}

class DesktopClipboard : public testing_support::ScratchDirTest {
 protected:
  // The working directory and the clipboard must be set before Run, which plays the script to its
  // end. The returned reference stays valid through later calls, since runs_ owns each editor on
  // the heap and a growing vector moves only the pointers.
  EditorRun& Editor(pc::InputScript script, std::optional<ClipboardContent> clipboard = std::nullopt) {
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.host.SetClipboard(std::move(clipboard));
    run.Run(RunEnd::ScriptUsedUp);
    return run;
  }

 private:
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

TEST_F(DesktopClipboard, ACutIsOfferedAsTheClipboardFilesBytesAndItsTextForm) {
  // Colour 26, 13 and 10 among the cells: the bytes a text would lose.
  Put("PIC.ZED", testing_support::PictureFile(3, 2, std::string("\x1A\x0D\x0A\x01\x00\xFF", 6)));
  pc::InputScript script;
  // The two F9 presses mark opposite corners: 1, 1 to 3, 2 takes in the whole 3 x 2 picture, so
  // the file must hold the same six cell bytes.
  script.Type("lPIC\r").MoveTo(CellCenter(1), CellCenter(1)).Extended(scan::F9);
  script.MoveTo(CellCenter(3), CellCenter(2)).Extended(scan::F9);
  EditorRun& run = Editor(script);
  const std::string file = Get("ZEDCELLS.TMP");
  EXPECT_EQ(file, BlockFile(3, 2, std::string("\x1A\x0D\x0A\x01\x00\xFF", 6)));
  ASSERT_TRUE(run.host.clipboard().has_value());
  EXPECT_EQ(run.host.clipboard()->form, ClipboardContent::Form::File);
  EXPECT_TRUE(run.host.clipboard()->data == file);
  EXPECT_EQ(run.host.offeredText(), pc::ClipboardTextOf(file));
}

TEST_F(DesktopClipboard, ACancelledOrFailedCutOffersNothing) {
  EditorRun& cancelled = Editor(pc::InputScript().Extended(scan::F9).Key(27));
  EXPECT_FALSE(cancelled.host.clipboard().has_value());
  // A directory with the clipboard file's name keeps the cut from writing it; the failure must be
  // heard as one tone and nothing may reach the desktop.
  std::filesystem::create_directory(dir / "ZEDCELLS.TMP");
  EditorRun& failed = Editor(pc::InputScript().Extended(scan::F9).Extended(scan::F9));
  EXPECT_EQ(failed.host.tones(), std::vector<ToneRecord>{kClipboardTone});
  EXPECT_FALSE(failed.host.clipboard().has_value());
}

TEST_F(DesktopClipboard, CtrlVTakesABlockInEveryFormThenF5PastesIt) {
  const std::string block = BlockFile(2, 2, std::string("\x05\x0D\x1A\x00", 4));
  const std::string text = pc::ClipboardTextOf(block);
  ASSERT_FALSE(text.empty());
  std::string crlf;
  // Turns each LF into CR LF, for the case where the text comes back with other line ends.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Case {
    const char* what;
    ClipboardContent content;
  };
  const Case cases[] = {
      {"a format keeping the bytes", {ClipboardContent::Form::File, block}},
      {"the text form", {ClipboardContent::Form::Text, text}},
      {"the text form with CR LF line ends", {ClipboardContent::Form::Text, crlf}},
  };
  for (const Case& c : cases) {
    // An older one-cell block lies in the file, so finding the new block there proves that Ctrl+V
    // replaced it.
    Put("ZEDCELLS.TMP", BlockFile(1, 1, "\x07"));
    pc::InputScript script;
    script.Key(22).MoveTo(CellCenter(4), CellCenter(6)).Extended(scan::F5);
    EditorRun& run = Editor(script, c.content);
    EXPECT_TRUE(Get("ZEDCELLS.TMP") == block) << c.what;
    EXPECT_TRUE(run.host.tones().empty()) << c.what;
    // Only Ctrl+V (key 22) asks the desktop; F5 must then paste without a second request.
    EXPECT_EQ(run.host.clipboardRequests(), 1) << c.what;
    const auto& g = run.state->PictureGrid;
    EXPECT_EQ((std::vector<int>{g[4][6], g[5][6], g[4][7], g[5][7]}), (std::vector<int>{5, 13, 26, 0}))
        << c.what << ": colour 0 is transparent, the rest pasted";
    EXPECT_EQ(List(), std::set<std::string>{"ZEDCELLS.TMP"}) << c.what << ": nothing left beside it";
  }
}

TEST_F(DesktopClipboard, CtrlVWithoutABlockSoundsTheClipboardToneAndKeepsTheFile) {
  const std::string old = BlockFile(1, 1, "\x07");
  struct Case {
    const char* what;
    std::optional<ClipboardContent> content;
  };
  // The last three each break one rule: the text gives one cell where 2 x 1 needs two, the bytes
  // give two where 2 x 2 needs four, and the widest has all its 241 cells but exceeds the limit of
  // 240.
  const Case cases[] = {
      {"an empty clipboard", std::nullopt},
      {"some text", ClipboardContent{ClipboardContent::Form::Text, "a house, two windows"}},
      {"a text form a cell short",
       ClipboardContent{ClipboardContent::Form::Text, "ZEDcells block\nid\n2\n1\n05\n"}},
      {"bytes that are no block", ClipboardContent{ClipboardContent::Form::File, BlockFile(2, 2, "ab")}},
      {"a block of 241 cells' width",
       ClipboardContent{ClipboardContent::Form::File, BlockFile(241, 1, std::string(241, '\1'))}},
  };
  for (const Case& c : cases) {
    Put("ZEDCELLS.TMP", old);
    EditorRun& run = Editor(pc::InputScript().Key(22), c.content);
    EXPECT_EQ(run.host.tones(), std::vector<ToneRecord>{kClipboardTone}) << c.what;
    EXPECT_EQ(Get("ZEDCELLS.TMP"), old) << c.what;
    // Leaves the test on an empty list, since back() below needs an element.
    ASSERT_FALSE(run.host.announcements().empty()) << c.what;
    EXPECT_EQ(run.host.announcements().back().kind, pc::Announcement::Failure) << c.what;
  }
  // A block that cannot be written: a directory stands where the file should be.
  std::filesystem::remove(dir / "ZEDCELLS.TMP");
  std::filesystem::create_directory(dir / "ZEDCELLS.TMP");
  // This block is valid, so the tone can come only from the failed write.
  EditorRun& run = Editor(pc::InputScript().Key(22),
                          ClipboardContent{ClipboardContent::Form::File, BlockFile(1, 1, "\x07")});
  EXPECT_EQ(run.host.tones(), std::vector<ToneRecord>{kClipboardTone});
  EXPECT_TRUE(std::filesystem::is_directory(dir / "ZEDCELLS.TMP"));
}

TEST_F(DesktopClipboard, ABlockCutInOneEditorIsPastedInAnotherThroughTheDesktop) {
  Put("PIC.ZED", testing_support::PictureFile(4, 1, std::string("\x01\x02\x03\x04", 4)));
  pc::InputScript cut;
  cut.Type("lPIC\r").MoveTo(CellCenter(2), CellCenter(1)).Extended(scan::F9);
  cut.MoveTo(CellCenter(4), CellCenter(1)).Extended(scan::F9);
  EditorRun& first = Editor(cut);
  // With the first editor's file gone, the second can get the block only from the clipboard text.
  std::filesystem::remove(dir / "ZEDCELLS.TMP");
  // The other editor sees only the text another program pasted it as.
  pc::InputScript paste;
  paste.Key(22).MoveTo(CellCenter(1), CellCenter(3)).Extended(scan::F6);
  EditorRun& second = Editor(paste, ClipboardContent{ClipboardContent::Form::Text, first.host.offeredText()});
  const auto& g = second.state->PictureGrid;
  // Cells 2 to 4 of the row were cut as a 3 x 1 block; F6 lays it 1 x 3, from cell 1, 3 downwards.
  EXPECT_EQ((std::vector<int>{g[1][3], g[1][4], g[1][5]}), (std::vector<int>{2, 3, 4}))
      << "the row turned a quarter-turn into a column";
}

}  // namespace
