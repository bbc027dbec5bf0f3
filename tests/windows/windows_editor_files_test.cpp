// The editor's file rules on Windows, on the scripted host: Save keeps the previous file as its
// .BAK, a picture Windows will not let be replaced (read-only, held open by another program) is
// refused with the failure tone and stays as it was, names of any alphabet on the command line,
// and unsaved changes kept in %LOCALAPPDATA%\zedcells, where --recover finds them.
#include <gtest/gtest.h>

#include <windows.h>
// The scripted host's WriteConsole, not Windows' macro for WriteConsoleW.
#undef WriteConsole

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "dos/windows_files.h"
#include "editor/recovery.h"
#include "tests/editor/editor_run.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using editor_test::EditorRun;
using editor_test::RunEnd;
using testing_support::PatternCells;
using testing_support::PictureFile;

const pc::ToneRecord kFailure{500, 300};

class WindowsEditorFiles : public testing_support::ScratchDirTest {
 protected:
  EditorRun& Editor(pc::InputScript script, std::vector<std::string> args = {},
                    RunEnd end = RunEnd::ScriptUsedUp) {
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.machine.args() = std::move(args);
    run.Run(end);
    return run;
  }
  static pc::InputScript Typed(const std::string& keys) {
    pc::InputScript script;
    script.Type(keys);
    return script;
  }
  std::wstring Api(const std::string& utf8) const { return pc::windows::ApiPath(dir / Utf8(utf8)); }

 private:
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

TEST_F(WindowsEditorFiles, SaveKeepsThePreviousFileAsItsBackup) {
  const std::string first = PictureFile(3, 2, PatternCells(3, 2, 1));
  const std::string second = PictureFile(3, 2, PatternCells(3, 2, 2));
  Put("pic.zed", first);
  EditorRun& saved = Editor(Typed("r"), {"PIC.ZED"});
  EXPECT_TRUE(saved.host.tones().empty());
  EXPECT_EQ(Get("pic.zed"), first);
  EXPECT_EQ(Get("PIC.BAK"), first);
  // Saved again after the file changed: the backup is the file as it was just before.
  Put("pic.zed", second);
  Editor(Typed("r"), {"PIC.ZED"});
  EXPECT_EQ(Get("PIC.BAK"), second);
  EXPECT_EQ(List(), (std::set<std::string>{"pic.zed", "pic.bak"}));  // in the file's own letter case
}

TEST_F(WindowsEditorFiles, APictureWindowsWillNotLetBeReplacedIsRefusedWithTheTone) {
  const std::string file = PictureFile(2, 2, PatternCells(2, 2));
  struct Case {
    const char* what;
    const char* keys;
    bool readOnly;
    DWORD heldShare;  // 0: not held; else the sharing another program's open grants
  };
  const Case cases[] = {
      {"Save over a read-only file", "r", true, 0},
      {"Save As over a read-only file", "spic\r", true, 0},
      {"Save while another program has it open", "r", false, FILE_SHARE_READ},
      {"Save As while another program has it open", "spic\r", false, FILE_SHARE_READ | FILE_SHARE_WRITE},
  };
  for (const Case& c : cases) {
    Put("PIC.ZED", file);
    if (c.readOnly) {
      ASSERT_TRUE(::SetFileAttributesW(Api("PIC.ZED").c_str(), FILE_ATTRIBUTE_READONLY));
    }
    pc::windows::Handle held;
    if (c.heldShare != 0) {
      held = pc::windows::Handle(::CreateFileW(Api("PIC.ZED").c_str(), GENERIC_READ, c.heldShare, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(held.Valid()) << c.what;
    }
    pc::InputScript script = Typed(c.keys);
    script.Key('1');  // painted after the refusal: the editor went on
    EditorRun& run = Editor(std::move(script), {"PIC.ZED"});
    EXPECT_EQ(run.host.tones(), std::vector<pc::ToneRecord>{kFailure}) << c.what;
    EXPECT_EQ(run.state->FileName, "PIC.ZED") << c.what;
    held.Reset();
    ::SetFileAttributesW(Api("PIC.ZED").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Get("PIC.ZED"), file) << c.what;
    EXPECT_EQ(List(), (std::set<std::string>{"PIC.ZED"})) << c.what << ": no backup, no temporary";
  }
}

TEST_F(WindowsEditorFiles, AStartUpNameOfAnyAlphabetOpensAndIsSavedUnderIt) {
  const std::string file = PictureFile(2, 1, "\x05\x06");
  Put("картинка.zed", file);
  EditorRun& run = Editor(Typed("r"), {pc::Utf8ToCp866("КАРТИНКА.ZED")});
  EXPECT_TRUE(run.host.tones().empty());
  EXPECT_EQ(run.state->PictureGrid[2][1], 6);
  EXPECT_EQ(Get("картинка.zed"), file);
  EXPECT_EQ(Get("картинка.BAK"), file);
}

TEST_F(WindowsEditorFiles, UnsavedChangesAreKeptInTheLocalApplicationDataAndRecovered) {
  const fs::path local = dir / L"Local \u00dcn\u00efcode";
  const wchar_t* before = ::_wgetenv(L"LOCALAPPDATA");
  const std::wstring saved = before ? before : L"";
  ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", local.c_str()), 0);
  ASSERT_EQ(zed::editor::RecoveryDirectory(), local / L"zedcells");
  pc::InputScript paint;
  paint.MoveTo(editor_test::CellCenter(2), editor_test::CellCenter(3)).Click(1).Key('e');
  EditorRun& ended = Editor(std::move(paint), {}, RunEnd::Exit);
  const std::vector<zed::editor::RecoveredPicture> kept = zed::editor::ListRecovered(local / L"zedcells");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].path.filename().native().starts_with(L"UNTITLED-")) << kept[0].path;
  EXPECT_NE(ended.host.errors().find("open it again with: ZEDcells --recover"), std::string::npos)
      << ended.host.errors();
  // --recover opens it as an untitled picture with the painted cell.
  EditorRun& recovered = Editor(pc::InputScript{}, {"--recover"});
  EXPECT_EQ(recovered.state->PictureGrid[2][3], 1);
  EXPECT_EQ(recovered.state->PicWidth, 40);
  ::_wputenv_s(L"LOCALAPPDATA", saved.c_str());
}

}  // namespace
