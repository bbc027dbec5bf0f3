// The desktop's clipboard between the built editors' real windows: a block cut with F9 in one
// editor is taken with Ctrl+V by another running in another directory, byte for byte into its
// clipboard file, and pasted there with F5; Ctrl+V with anything but a block on the clipboard
// sounds the clipboard's tone and leaves the clipboard file alone. Run on X11 (the CLIPBOARD
// selection, where another program's text is tried too) and as clients of weston.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/clipboard_text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/recorded_tones.h"
#include "tests/e2e/x11_desktop.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::Screenshot;
using e2e::WindowedProgram;
using testing_support::PatternCells;
using testing_support::PictureFile;

// The side of an untitled picture.
constexpr int kUntitled = 40;

class DesktopClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.Put("a/PIC.ZED", PictureFile(240, 240, PatternCells(240, 240, 2)));
    fs::create_directories(scratch_.dir / "b");
    if (e2e::OnWeston()) {
      // The X pointer leaves the compositor's window: the compositor's own pointer stays drawn
      // where it last was.
      ASSERT_EQ(e2e::RunCommand({"xdotool", "mousemove", "10000", "10000"}).status, 0);
    }
  }

  // An editor in directory `dir` of the scratch directory, its sound heard in `dir`.raw.
  std::unique_ptr<WindowedProgram> StartEditor(const std::string& dir, std::vector<std::string> args = {}) {
    auto editor = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = ZEDCELLS_PATH, .args = std::move(args), .workingDirectory = (scratch_.dir / dir).string(),
        .title = "ZEDcells", .environment = e2e::DiskAudio(Sound(dir))});
    EXPECT_TRUE(editor->WaitForWindow()) << editor->Output() << editor->Errors();
    EXPECT_TRUE(editor->WaitForScreen([&](const Screenshot& s) { return editor->Shows(s, 782, 110, 9); }))
        << "the start-up screen never showed";
    return editor;
  }
  fs::path Sound(const std::string& dir) const { return scratch_.dir / (dir + ".raw"); }

  // Cuts the picture from cell 1, 1 as far as the mouse takes the cursor: to its last cell on
  // X11, where the motion is the device's; as far as the X pointer goes on weston, whose
  // pointer stops at the edge of its window.
  void CutFromTheCorner(WindowedProgram& editor) {
    ASSERT_TRUE(editor.Capture());
    ASSERT_TRUE(editor.MoveBy(-300, -300));  // the driver holds it on cell 1, 1
    ASSERT_TRUE(editor.Key("F9"));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(editor.MoveBy(300, 300));
    ASSERT_TRUE(editor.Key("F9"));
    ASSERT_TRUE(e2e::WaitUntil([&] { return scratch_.Has("a/ZEDCELLS.TMP"); })) << "no cut was written";
  }

  static void EndWithKey(WindowedProgram& editor) {
    ASSERT_TRUE(editor.Key("e"));
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Errors();
  }
  // An editor another window may cover is ended as the desktop's logout would.
  static void EndWithSigterm(WindowedProgram& editor) {
    ASSERT_EQ(kill(editor.pid(), SIGTERM), 0);
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Errors();
  }

  const testing_support::ScratchDirectory scratch_{"zed-clipboard-e2e"};
};

// The picture F5 at cell 1, 1 makes of an untitled picture with the cut `block`: what falls
// beyond its edges is dropped.
std::string PastedAtTheCorner(const std::string& block) {
  const pc::BlockShape shape = *pc::CutBlockShape(block);
  const std::string cells = block.substr(block.size() - static_cast<std::size_t>(shape.width * shape.height));
  std::string picture(kUntitled * kUntitled, '\0');
  for (int y = 0; y < std::min(shape.height, kUntitled); ++y)
    for (int x = 0; x < std::min(shape.width, kUntitled); ++x) {
      const char c = cells[static_cast<std::size_t>(y * shape.width + x)];
      if (c != '\0') picture[static_cast<std::size_t>(y * kUntitled + x)] = c;
    }
  return PictureFile(kUntitled, kUntitled, picture);
}

// What another program puts on the clipboard: only a block's text form, however a chat or an
// e-mail re-wrapped it, is taken; anything else is the clipboard's tone, the clipboard file
// left as it was.
TEST_F(DesktopClipboard, CtrlVTakesOnlyABlocksTextFormFromAnotherProgram) {
  const std::string_view cutTitle = "ZEDcells 256 colors picture, ver 2.1";
  const std::string earlier = PictureFile(2, 1, "\x05\x06", cutTitle);
  const std::string block = PictureFile(3, 2, std::string("\x01\x00\x1A\x0D\x0A\xFF", 6), cutTitle);
  std::string rewrapped;
  for (const char c : pc::ClipboardTextOf(block)) {
    rewrapped += c == '\n' ? std::string("\r\n    ") : std::string(1, c);
  }
  std::string cellLost = pc::ClipboardTextOf(block);
  cellLost.resize(cellLost.size() - 4);
  const struct {
    const char* what;
    std::optional<std::string> clipboard;  // nothing: no one owns it
    bool taken;
  } cases[] = {
      {"nothing on the clipboard", std::nullopt, false},
      {"other text", std::string("hello, world\n"), false},
      {"a text form that lost a cell", cellLost, false},
      {"the text form indented, with CR LF", rewrapped, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // On weston no other program is there to own the clipboard, and the compositor keeps what
    // was put there after its owner ended: this test comes first, before any cut.
    if (e2e::OnWeston() && c.clipboard) continue;
    scratch_.Put("b/ZEDCELLS.TMP", earlier);
    fs::remove(Sound("b"));
    std::optional<e2e::ClipboardOwner> owner;
    if (c.clipboard) {
      owner.emplace(*c.clipboard);
      ASSERT_TRUE(owner->owns());
    }
    auto editor = StartEditor("b");
    ASSERT_TRUE(editor->Focus());
    ASSERT_TRUE(editor->Key("ctrl+v"));
    EndWithKey(*editor);
    EXPECT_EQ(scratch_.Get("b/ZEDCELLS.TMP"), c.taken ? block : earlier);
    const auto tones = e2e::TonesIn(Sound("b"));
    std::cout << c.what << ": " << e2e::Describe(tones) << "\n";
    if (c.taken) {
      EXPECT_TRUE(tones.empty()) << e2e::Describe(tones);
    } else {
      ASSERT_EQ(tones.size(), 1u) << e2e::Describe(tones);
      EXPECT_EQ(tones[0].hz, 2000) << e2e::Describe(tones);
    }
    if (owner) {
      EXPECT_EQ(owner->answered(), 1) << "the editor asked the clipboard once";
    }
  }
}

TEST_F(DesktopClipboard, ABlockCutInOneEditorIsTakenByAnotherInAnotherDirectory) {
  auto cutter = StartEditor("a", {"PIC.ZED"});
  CutFromTheCorner(*cutter);
  const std::string block = scratch_.Get("a/ZEDCELLS.TMP");
  const std::optional<pc::BlockShape> shape = pc::CutBlockShape(block);
  ASSERT_TRUE(shape);
  std::cout << "the block: " << shape->width << " x " << shape->height << " cells, its text form "
            << pc::ClipboardTextOf(block).size() << " bytes\n";
  if (e2e::OnWeston()) {
    EXPECT_GT(shape->width * shape->height, 1000) << "the cut is too small to show much";
  } else {
    EXPECT_EQ(shape->width * shape->height, 240 * 240) << "the cut is not the whole picture";
  }
  if (!e2e::OnWeston()) {
    EXPECT_EQ(e2e::ClipboardText(), pc::ClipboardTextOf(block))
        << "the CLIPBOARD selection holds its text form";
  }

  // The other editor, over the first: its mouse, its keys.
  auto taker = StartEditor("b");
  ASSERT_TRUE(taker->Capture());
  ASSERT_TRUE(taker->Key("ctrl+v"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return scratch_.Has("b/ZEDCELLS.TMP"); }))
      << "Ctrl+V wrote no clipboard file";
  EXPECT_EQ(scratch_.Get("b/ZEDCELLS.TMP"), block);
  ASSERT_TRUE(taker->MoveBy(-300, -300));
  ASSERT_TRUE(taker->Key("F5"));
  ASSERT_TRUE(taker->Type("sout"));
  ASSERT_TRUE(taker->Key("Return"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return scratch_.Has("b/OUT.ZED"); }))
      << "the pasted picture was never saved";
  EXPECT_EQ(scratch_.Get("b/OUT.ZED"), PastedAtTheCorner(block));
  EndWithKey(*taker);
  EndWithSigterm(*cutter);
  EXPECT_EQ(e2e::Describe(e2e::TonesIn(Sound("a"))), "no tone");
  EXPECT_EQ(e2e::Describe(e2e::TonesIn(Sound("b"))), "no tone");
}

}  // namespace
