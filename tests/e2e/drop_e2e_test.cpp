// Files dropped on the built programs' real windows as a file manager drops them (XDND): the
// editor loads the first of them as Load As loads a name, shows what the scripted host shows
// after the same file was handed to it, names it in the title, keeps unsaved changes as a
// recovered picture first, and refuses what Load As refuses with its tone; the viewer shows a
// dropped picture as if it had been started on it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/startup.h"
#include "hosts/headless/headless_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/recorded_tones.h"
#include "tests/e2e/same_screen.h"
#include "tests/e2e/x11_desktop.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/state_home.h"

namespace {

namespace fs = std::filesystem;
using e2e::Screenshot;
using e2e::WindowedProgram;
using testing_support::PatternCells;
using testing_support::PictureFile;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DroppedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work());
    // Where a file manager shows them: elsewhere than the editor's directory, names in any case
    // and with blanks.
    scratch_.Put("Pictures of mine/Garden Plan.zed", PictureFile(30, 20, PatternCells(30, 20, 5)));
    scratch_.Put("Pictures of mine/other.zed", PictureFile(8, 8, PatternCells(8, 8, 9)));
    scratch_.Put("Pictures of mine/notes.txt", "shopping list\r\nmilk\r\nbread\r\n");
    scratch_.Put("work/START.ZED", PictureFile(40, 40, std::string(1600, '\3')));
  }

  fs::path work() const { return scratch_.dir / "work"; }
  fs::path state() const { return scratch_.dir / "state"; }
  fs::path sound() const { return scratch_.dir / "sound.raw"; }
  std::string Picture(const std::string& name) const {
    return (scratch_.dir / "Pictures of mine" / name).string();
  }

  std::unique_ptr<WindowedProgram> Start(const char* path, const char* title, std::vector<std::string> args) {
    auto environment = e2e::DiskAudio(sound());
    environment.emplace_back("XDG_STATE_HOME", state().string());
    auto p = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = path, .args = std::move(args), .workingDirectory = work().string(), .title = title,
        .environment = environment});
    EXPECT_TRUE(p->WaitForWindow()) << p->Output() << p->Errors();
    EXPECT_TRUE(p->Focus());
    return p;
  }
  std::unique_ptr<WindowedProgram> StartEditor(std::vector<std::string> args = {}) {
    auto editor = Start(ZEDCELLS_PATH, "ZEDcells", std::move(args));
    EXPECT_TRUE(editor->WaitForScreen([&](const Screenshot& s) { return editor->Shows(s, 0, 10, 30); }))
        << "the start-up screen never showed";
    return editor;
  }

  // Drops the files on the window, where a user lets go of them.
  void Drop(WindowedProgram& p, const std::vector<std::string>& paths) {
    if (e2e::OnWeston()) return DragOnWeston(p, paths);
    const auto g = p.Geometry();
    ASSERT_TRUE(g);
    const e2e::DropOutcome outcome = e2e::DropFiles(g->x + g->width / 2, g->y + g->height / 2, paths);
    ASSERT_EQ(outcome, e2e::DropOutcome::Taken) << e2e::Describe(outcome);
  }

  // A drag out of another client's window (wayland_drag_source.cpp), with the pointer pressed in
  // it, moved onto the program's window, and let go: the compositor's own drag and drop.
  void DragOnWeston(WindowedProgram& target, const std::vector<std::string>& paths) {
#ifdef WAYLAND_DRAG_SOURCE_PATH
    std::vector<std::string> uris;
    for (const std::string& path : paths) uris.push_back(e2e::FileUri(path));
    WindowedProgram source({.path = WAYLAND_DRAG_SOURCE_PATH, .args = uris, .workingDirectory = {},
                            .title = "drag source", .environment = {}});
    ASSERT_TRUE(source.WaitForLine("ready")) << source.Errors();
    ASSERT_TRUE(source.WaitForWindow());
    const auto from = source.Geometry();
    const auto to = target.Geometry();
    ASSERT_TRUE(from && to);
    // A point of the target's window that the source's does not cover: its middle, or beside
    // the source where that lies over it.
    int x = to->x + to->width / 2;
    const int y = to->y + to->height / 2;
    if (x >= from->x - 20 && x < from->x + from->width + 20) {
      x = from->x > to->x + 200 ? from->x - 150 : from->x + from->width + 150;
    }
    const auto move = [](int mx, int my) {
      return e2e::RunCommand({"xdotool", "mousemove", std::to_string(mx), std::to_string(my)}).status == 0;
    };
    ASSERT_TRUE(move(from->x + from->width / 2, from->y + from->height / 2));
    ASSERT_EQ(e2e::RunCommand({"xdotool", "mousedown", "1"}).status, 0);
    ASSERT_TRUE(source.WaitForLine("dragging")) << source.Output() << source.Errors();
    // Through the way there, as a hand moves.
    for (int step = 1; step <= 8; ++step) {
      ASSERT_TRUE(move(from->x + from->width / 2 + (x - from->x - from->width / 2) * step / 8,
                       from->y + from->height / 2 + (y - from->y - from->height / 2) * step / 8));
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_EQ(e2e::RunCommand({"xdotool", "mouseup", "1"}).status, 0);
    EXPECT_EQ(source.WaitForExit(), 0) << source.Output() << source.Errors();
    EXPECT_TRUE(source.WaitForLine("dropped")) << source.Output();
    // The compositor draws its pointer where it was last: in a corner of the output the window
    // leaves free, off the screens the tests compare.
    const int outputWidth = 1200, outputHeight = 900;
    ASSERT_TRUE(move(to->x > outputWidth - to->x - to->width ? 1 : outputWidth - 2,
                     to->y > outputHeight - to->y - to->height ? 1 : outputHeight - 2));
#else
    (void)target;
    (void)paths;
    GTEST_SKIP() << "no Wayland drag source was built (wayland-protocols is missing)";
#endif
  }

  // The window's title, as the X server has it (weston keeps its clients' titles to itself).
  static std::string Title(WindowedProgram& p) {
    std::string name = e2e::RunCommand({"xdotool", "getwindowname", std::to_string(p.window())}).out;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
  static bool TitleBecomes(WindowedProgram& p, const std::string& title) {
    return e2e::WaitUntil([&] { return Title(p) == title; });
  }

  // The editor's screen on the scripted host after `script`, in the same directory.
  const pc::Screen& ScriptedEditor(pc::InputScript script) {
    const testing_support::ScratchDirectory scriptedState("zed-drop-scripted");
    const testing_support::StateHome home(scriptedState.dir);
    machine_.reset();
    host_ = std::make_unique<pc::HeadlessHost>(std::move(script));
    machine_ = std::make_unique<pc::Machine>(*host_);
    machine_->programName() = "ZEDcells";
    machine_->workingDirectory() = work();
    machine_->args() = {"START.ZED"};
    const pc::RunResult r = pc::RunProgram(*machine_, zed::editor::ZEDcellsMain);
    EXPECT_TRUE(r.inputExhausted) << r.error;
    return machine_->screen();
  }

  std::vector<fs::path> Recovered() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(state() / "zedcells", ec))
      if (e.path().extension() == ".ZED") found.push_back(e.path());
    return found;
  }

  const testing_support::ScratchDirectory scratch_{"zed-drop-e2e"};
  std::unique_ptr<pc::HeadlessHost> host_;
  std::unique_ptr<pc::Machine> machine_;
};

TEST_F(DroppedFile, TheEditorOpensTheFirstFileOfADropAsLoadAsWould) {
  const std::string garden = Picture("Garden Plan.zed");
  const pc::Screen& reference = ScriptedEditor(pc::InputScript().HandFile(garden));
  auto editor = StartEditor({"START.ZED"});
  Drop(*editor, {garden, Picture("other.zed")});
  if (!e2e::OnWeston()) {
    EXPECT_TRUE(TitleBecomes(*editor, "ZEDcells - " + garden)) << Title(*editor);
  }
  e2e::ExpectScreenThenExit(*editor, reference, "drop_editor_differs.png");
  EXPECT_EQ(e2e::WithoutDiskAudioLines(editor->Errors()), "");
  EXPECT_TRUE(Recovered().empty()) << "START.ZED was unchanged";
  EXPECT_EQ(e2e::Describe(e2e::TonesIn(sound())), "no tone");
}

// A folder or a file that is no picture: the tone of a failed load, the picture and its name as
// they were, nothing said on standard error.
TEST_F(DroppedFile, TheEditorRefusesWhatLoadAsRefusesWithItsTone) {
  for (const std::string& refused : {Picture("notes.txt"), (scratch_.dir / "Pictures of mine").string()}) {
    SCOPED_TRACE(refused);
    fs::remove(sound());
    const pc::Screen& reference = ScriptedEditor(pc::InputScript().HandFile(refused));
    auto editor = StartEditor({"START.ZED"});
    Drop(*editor, {refused});
    e2e::ExpectScreenThenExit(*editor, reference, "drop_refused_differs.png");
    const auto tones = e2e::TonesIn(sound());
    std::cout << "heard: " << e2e::Describe(tones) << "\n";
    ASSERT_EQ(tones.size(), 1u) << e2e::Describe(tones);
    EXPECT_EQ(tones[0].hz, 500) << e2e::Describe(tones);
    EXPECT_TRUE(Recovered().empty());
    EXPECT_EQ(e2e::WithoutDiskAudioLines(editor->Errors()), "");
  }
}

TEST_F(DroppedFile, OverUnsavedChangesTheEditorKeepsThemFirst) {
  const std::string garden = Picture("Garden Plan.zed");
  const pc::Screen& reference = ScriptedEditor(
      pc::InputScript().Extended(pc::scan::F4).Extended(pc::scan::F4).HandFile(garden));
  auto editor = StartEditor({"START.ZED"});
  ASSERT_TRUE(editor->Key("F4 F4"));  // cell 1, 1 in colour 1
  ASSERT_TRUE(editor->WaitForScreen([&](const Screenshot& s) { return editor->Shows(s, 10, 10, 1); }))
      << "the change never showed";
  Drop(*editor, {garden});
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Recovered().empty(); })) << editor->Errors();
  if (!e2e::OnWeston()) {
    EXPECT_TRUE(TitleBecomes(*editor, "ZEDcells - " + garden)) << Title(*editor);
  }
  const std::vector<fs::path> kept = Recovered();
  ASSERT_EQ(kept.size(), 1u) << editor->Errors();
  std::string changed(1600, '\3');
  changed[0] = '\1';
  EXPECT_EQ(Read(kept[0]), PictureFile(40, 40, changed));
  EXPECT_EQ(e2e::WithoutDiskAudioLines(editor->Errors()),
            "ZEDcells: the unsaved picture is kept in " + kept[0].string() +
                "; open it again with: ZEDcells --recover\n");
  e2e::ExpectScreenThenExit(*editor, reference, "drop_unsaved_differs.png");
  EXPECT_EQ(Recovered().size(), 1u) << "the dropped picture was not changed: nothing more is kept";
  EXPECT_EQ(scratch_.Get("work/START.ZED"), PictureFile(40, 40, std::string(1600, '\3')));
}

TEST_F(DroppedFile, TheViewerShowsADroppedPictureAsIfStartedOnIt) {
  const std::string garden = Picture("Garden Plan.zed");
  // The viewer started on the dropped file is the reference.
  auto started = Start(ZEDSHOW_PATH, "ZEDshow", {garden});
  std::optional<Screenshot> want = started->WaitForScreen([&](const Screenshot& s) {
    return started->Shows(s, 31, 31, static_cast<std::uint8_t>(PatternCells(30, 20, 5)[0]));
  });
  ASSERT_TRUE(want) << "the viewer never showed the picture it was started on";
  const auto wantMap = started->MapIn(*want);
  ASSERT_TRUE(wantMap);
  ASSERT_TRUE(started->Key("space"));
  EXPECT_EQ(started->WaitForExit(), 0);

  auto viewer = Start(ZEDSHOW_PATH, "ZEDshow", {"START.ZED"});
  ASSERT_TRUE(viewer->WaitForScreen([&](const Screenshot& s) { return viewer->Shows(s, 31, 31, 3); }));
  Drop(*viewer, {garden, Picture("other.zed")});
  long differing = -1;
  const auto same = viewer->WaitForScreen([&](const Screenshot& s) {
    const auto map = viewer->MapIn(s);
    if (!map) return false;
    differing = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) differing += map->At(s, x, y) != wantMap->At(*want, x, y);
    return differing == 0;
  });
  if (!same) {
    if (auto now = Screenshot::Take()) e2e::SaveScreenshot(*now, "drop_viewer_differs.png");
  }
  EXPECT_TRUE(same) << differing << " screen pixels differ from the viewer started on the file";
  if (!e2e::OnWeston()) {
    EXPECT_EQ(Title(*viewer), "ZEDshow - " + garden);
  }
  ASSERT_TRUE(viewer->Key("space"));
  EXPECT_EQ(viewer->WaitForExit(), 0);
  EXPECT_EQ(e2e::WithoutDiskAudioLines(viewer->Errors()), "");
}

}  // namespace
