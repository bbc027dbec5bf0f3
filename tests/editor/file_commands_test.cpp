// The file commands on the scripted host, over real files in a scratch directory.
#include "editor/format_picture.h"
#include "editor/load_picture.h"
#include "editor/save_picture.h"

#include "editor/backup_name.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace editor_test;
using pc::ToneRecord;
using Tones = std::vector<ToneRecord>;

const ToneRecord kFailure{500, 300};
const ToneRecord kClamped{1000, 100};

constexpr pc::PixelRect kNameArea{783, 101, 1022, 126};
constexpr pc::PixelRect kWidthArea{783, 131, 901, 156};
constexpr pc::PixelRect kHeightArea{904, 131, 1022, 156};

using testing_support::PatternCells;
using testing_support::PictureFile;

class FileCommands : public testing_support::ScratchDirTest {
 protected:
  // The editor in the scratch directory, started with `args`, run until the script is used up
  // (or, when the test says so, until the program ends).
  EditorRun& Editor(pc::InputScript script, std::vector<std::string> args = {},
                    editor_test::RunEnd expected = editor_test::RunEnd::ScriptUsedUp) {
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.machine.args() = std::move(args);
    result = run.Run(expected);
    return run;
  }
  // Files in the scratch directory: nothing else, no temporary left behind.
  std::set<std::string> Files() const { return List(); }

  pc::RunResult result;

 private:
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

pc::InputScript Typed(const std::string& keys) {
  pc::InputScript script;
  script.Type(keys);
  return script;
}

int NameMismatches(const pc::Screen& screen, const std::string& name) {
  return TextMismatches(screen, MaskOf({{786, 100, name}}, pc::GothicFont, 3), kNameArea, 2, 0);
}

int SizeMismatches(const pc::Screen& screen, int w, int h) {
  const TextMask sizes = MaskOf({{786, 130, std::to_string(w)}, {907, 130, std::to_string(h)}},
                                pc::GothicFont, 3);
  return TextMismatches(screen, sizes, kWidthArea, 2, 0) +
         TextMismatches(screen, sizes, kHeightArea, 2, 0);
}

// While it lives, a file cannot grow beyond 100 bytes: the system refuses the bytes beyond, as
// a full disk would.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit small = saved_;
    small.rlim_cur = 100;
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_ {};
  void (*oldHandler_)(int) = nullptr;
};

// --- the bytes of a file -------------------------------------------------------------------

TEST_F(FileCommands, SaveAsWritesTheExampleFileByteForByte) {
  // 2 x 1, cells 5 and 13: 36 bytes of text, then 0D 0A, "2" 0D 0A, "1" 0D 0A, 05 0D.
  const std::string example = std::string("ZEDcells 256 colors picture, ver 2.3") +
                              "\x0D\x0A" "2\x0D\x0A" "1\x0D\x0A" "\x05\x0D";
  ASSERT_EQ(example.size(), 46u);
  Put("SRC.ZED", example);
  EditorRun& run = Editor(Typed("spic\r"), {"SRC.ZED"});
  EXPECT_EQ(run.state->PictureGrid[1][1], 5);
  EXPECT_EQ(run.state->PictureGrid[2][1], 13);
  EXPECT_EQ(Get("PIC.ZED"), example);
  EXPECT_EQ(run.state->FileName, "PIC.ZED");
  EXPECT_TRUE(run.host.tones().empty());
}

// Loaded and saved again, every picture gives back its bytes: all 256 colours, CR, LF and SUB
// also first and last, the smallest and the largest picture; Save As and Save alike.
TEST_F(FileCommands, EveryByteSurvivesALoadAndBothSaves) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  struct Case { const char* what; int w, h; std::string cells; std::size_t size; };
  const Case cases[] = {
      {"every colour", 16, 16, all, 38 + 4 + 4 + 256},
      {"SUB CR LF", 3, 1, "\x1A\x0D\x0A", 38 + 3 + 3 + 3},
      {"LF CR SUB", 1, 3, "\x0A\x0D\x1A", 38 + 3 + 3 + 3},
      {"1 x 1 of colour 26", 1, 1, "\x1A", 45},
      {"1 x 1 of colour 10", 1, 1, "\x0A", 45},
      {"240 x 240", 240, 240, PatternCells(240, 240), 57648},
      {"240 x 1", 240, 1, PatternCells(240, 1), 38 + 5 + 3 + 240},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("PIC.ZED");
    for (const auto& name : Files()) std::filesystem::remove(dir / name);
    const std::string file = PictureFile(c.w, c.h, c.cells);
    ASSERT_EQ(file.size(), c.size) << c.what;
    Put("SRC.ZED", file);
    EditorRun& run = Editor(Typed("spic\r"), {"SRC.ZED"});
    EXPECT_EQ(CellsOf(*run.state), c.cells) << c.what;
    EXPECT_EQ(Get("PIC.ZED"), file) << c.what;
    // Save over it: the same bytes again, the first version kept as the backup.
    Editor(Typed("r"), {"PIC.ZED"});
    EXPECT_EQ(Get("PIC.ZED"), file) << c.what;
    EXPECT_EQ(Get("PIC.BAK"), file) << c.what;
    EXPECT_EQ(Files(), (std::set<std::string>{"SRC.ZED", "PIC.ZED", "PIC.BAK"})) << c.what;
  }
}

// --- what the editor reads ------------------------------------------------------------------

// Load As of a file holding `bytes`, into a 40 x 40 picture painted all over.
TEST_F(FileCommands, ReadsFilesWithTheFormatsToleranceAndRefusesSizesItCannotShow) {
  constexpr int kRefused = 0;
  const std::string id = "ZEDcells 256 colors picture, ver 2.3\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int w, h;            // kRefused: the picture stays as it was
    Tones tones;
    std::string cells;   // the first cells of the loaded picture, in file order
  };
  const Case cases[] = {
      {"a blank before a number", id + "  2\r\n 1\r\n\x05\x07", 2, 1, {}, "\x05\x07"},
      {"a sign and a $ number", id + "+2\r\n$1\r\n\x05\x07", 2, 1, {}, "\x05\x07"},
      {"an empty line 1", "\r\n2\r\n1\r\n\x05\x07", 2, 1, {}, "\x05\x07"},
      {"CR alone ends a line", id + "2\r1\r\x05\x07", 2, 1, {}, "\x05\x07"},
      {"a short file: colour 26", id + "3\r\n1\r\n\x05", 3, 1, {}, "\x05\x1A\x1A"},
      {"cut short after line 3", id + "2\r\n2\r\n", 2, 2, {}, "\x1A\x1A\x1A\x1A"},
      {"extra bytes ignored", id + "2\r\n1\r\n\x05\x07\x09\x09\x09", 2, 1, {}, "\x05\x07"},
      {"an LF alone in line 1 is part of it", "ID\n9\r\n2\r\n1\r\n\x05\x07", 2, 1, {}, "\x05\x07"},
      {"a 300-character line 1", std::string(300, 'x') + "\r\n2\r\n1\r\n\x05\x07", 2, 1, {},
       "\x05\x07"},
      {"a SUB in line 3 stays for the cells", id + "2\r\n1\x1A\x07", 2, 1, {}, "\x1A\x07"},
      {"a width of 300: 240 and one tone", id + "300\r\n1\r\n" + PatternCells(240, 1), 240, 1,
       {kClamped}, PatternCells(240, 1)},
      {"both above 240: a tone each", id + "250\r\n32767\r\n", 240, 240, {kClamped, kClamped},
       "\x1A"},
      {"a blank after a number", id + "40 \r\n1\r\n", kRefused, 0, {kFailure}, ""},
      {"letters", id + "abc\r\n1\r\n", kRefused, 0, {kFailure}, ""},
      {"a height of 0", id + "1\r\n0\r\n", kRefused, 0, {kFailure}, ""},
      {"a negative width", id + "-5\r\n1\r\n", kRefused, 0, {kFailure}, ""},
      {"32768", id + "32768\r\n1\r\n", kRefused, 0, {kFailure}, ""},
      {"32768 after a clamped width", id + "241\r\n32768\r\n", kRefused, 0, {kClamped, kFailure},
       ""},
      {"an empty file", "", kRefused, 0, {kFailure}, ""},
      {"LF line ends only", "ID\n2\n1\n\x05\x07", kRefused, 0, {kFailure}, ""},
      {"an LF alone after the width", id + "2\n1\r\n\x05\x07", kRefused, 0, {kFailure}, ""},
      {"a SUB in line 1", "ID\x1A\r\n2\r\n1\r\n", kRefused, 0, {kFailure}, ""},
      {"a SUB in line 2", id + "2\x1A\r\n1\r\n", kRefused, 0, {kFailure}, ""},
  };
  for (const Case& c : cases) {
    Put("PIC.ZED", c.bytes);
    Put("OLD.ZED", PictureFile(40, 40, PatternCells(40, 40)));
    pc::InputScript script;
    script.MoveTo(CellCenter(7), CellCenter(9)).Type("lpic\r");
    EditorRun& run = Editor(script, {"old.zed"});
    const zed::editor::EditorState& s = *run.state;
    EXPECT_EQ(run.host.tones(), c.tones) << c.what;
    const pc::Screen& screen = run.screen();
    if (c.w == kRefused) {
      EXPECT_EQ(s.FileName, "OLD.ZED") << c.what;
      EXPECT_EQ(s.PicWidth, 40) << c.what;
      EXPECT_EQ(s.PicHeight, 40) << c.what;
      EXPECT_EQ(CellsOf(s), PatternCells(40, 40)) << c.what;
      EXPECT_EQ(s.CursorX, 7) << c.what;
      EXPECT_EQ(s.CursorY, 9) << c.what;
      EXPECT_EQ(NameMismatches(screen, "OLD.ZED"), 0) << c.what;
      EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0) << c.what;
      continue;
    }
    EXPECT_EQ(s.FileName, "PIC.ZED") << c.what;
    EXPECT_EQ(s.PicWidth, c.w) << c.what;
    EXPECT_EQ(s.PicHeight, c.h) << c.what;
    EXPECT_EQ(CellsOf(s).substr(0, c.cells.size()), c.cells) << c.what;
    EXPECT_EQ(NameMismatches(screen, "PIC.ZED"), 0) << c.what;
    EXPECT_EQ(SizeMismatches(screen, c.w, c.h), 0) << c.what;
    EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0) << c.what;
    EXPECT_EQ(PreviewMismatches(screen, s), 0) << c.what;
  }
}

TEST_F(FileCommands, AWidthAbove240IsReadWith240CellsPerRow) {
  // 241 cells per row in the file: the second row starts one byte early.
  std::string cells;
  for (int k = 0; k < 241 * 2; ++k) cells += static_cast<char>(k % 241 == 0 ? 99 : 1);
  Put("WIDE.ZED", PictureFile(241, 2, cells));
  EditorRun& run = Editor(Typed(""), {"WIDE.ZED"});
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(run.host.tones(), (Tones{kClamped}));
  EXPECT_EQ(s.PicWidth, 240);
  EXPECT_EQ(s.PictureGrid[1][1], 99);
  EXPECT_EQ(s.PictureGrid[1][2], 1);  // the file's last cell of row 1
  EXPECT_EQ(s.PictureGrid[2][2], 99);
}

// --- the start-up load ----------------------------------------------------------------------

TEST_F(FileCommands, StartUpLoadsTheNamedFileFoundInAnyCase) {
  Put("pic.zed", PictureFile(13, 7, PatternCells(13, 7)));
  pc::InputScript script;
  script.MoveTo(CellCenter(20), CellCenter(20));  // beyond the new picture: pulled in
  EditorRun& run = Editor(script, {"pic.zed"});
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(s.FileName, "PIC.ZED");
  EXPECT_EQ(s.PicWidth, 13);
  EXPECT_EQ(s.PicHeight, 7);
  EXPECT_EQ(s.CellSize, 59);
  EXPECT_EQ(s.PreviewScale, 18);
  EXPECT_EQ(CellsOf(s), PatternCells(13, 7));
  EXPECT_EQ(s.CursorX, 13);
  EXPECT_EQ(s.CursorY, 7);
  EXPECT_EQ(run.machine.mouse().maxX(), 129);
  EXPECT_EQ(run.machine.mouse().maxY(), 69);
  EXPECT_TRUE(run.host.tones().empty());
  const pc::Screen& screen = run.screen();
  EXPECT_EQ(NameMismatches(screen, "PIC.ZED"), 0);
  EXPECT_EQ(SizeMismatches(screen, 13, 7), 0);
  EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(screen, s), 0);
  const TextMask status = CellStatusMask(13, 7, s.PictureGrid[13][7]);
  EXPECT_EQ(TextMismatches(screen, status, {908, 416, 950, 431}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, status, {908, 446, 950, 461}, 2, 0), 0);
  EXPECT_EQ(Files(), std::set<std::string>{"pic.zed"});  // reading changes nothing on disk
}

// A name that opens nothing, or a file that cannot be shown: one tone, an empty name box and
// the untitled 40 x 40 picture; a later New shows "(Untitled)" and never loads again.
TEST_F(FileCommands, StartUpWithAFileItCannotLoadKeepsTheUntitledPicture) {
  Put("EMPTY.ZED", "");
  Put("ZERO.ZED", PictureFile(0, 5, ""));
  std::filesystem::create_directory(dir / "DIR.ZED");
  for (const char* arg : {"MISSING.ZED", "empty.zed", "ZERO.ZED", "DIR.ZED", "NODIR\\PIC.ZED"}) {
    EditorRun& run = Editor(Typed(""), {arg});
    const zed::editor::EditorState& s = *run.state;
    EXPECT_EQ(run.host.tones(), (Tones{kFailure})) << arg;
    EXPECT_TRUE(s.FileName.empty()) << arg;
    EXPECT_EQ(s.PicWidth, 40) << arg;
    EXPECT_EQ(s.PicHeight, 40) << arg;
    const pc::Screen& screen = run.screen();
    EXPECT_EQ(CountNot(screen, 783, 101, 1022, 126, 0), 0) << arg;  // empty, not "(Untitled)"
    EXPECT_EQ(SizeMismatches(screen, 40, 40), 0) << arg;
    EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0) << arg;
    EXPECT_EQ(PreviewMismatches(screen, s), 0) << arg;
  }
  Put("PIC.ZED", PictureFile(3, 3, PatternCells(3, 3)));
  EditorRun& run = Editor(Typed("n"), {"MISSING.ZED"});
  EXPECT_EQ(run.host.tones(), (Tones{kFailure}));
  EXPECT_EQ(NameMismatches(run.screen(), "(Untitled)"), 0);
  // The argument is looked at in the first picture cycle only.
  EditorRun& again = Editor(Typed("n"), {"PIC.ZED"});
  EXPECT_EQ(again.state->PicWidth, 3);  // New keeps the size of the loaded picture
  EXPECT_TRUE(again.state->FileName.empty());
  EXPECT_EQ(CellsOf(*again.state), std::string(9, '\0'));
}

// "--" ends the options: the argument after it names a picture file, whatever it looks like.
TEST_F(FileCommands, AfterADoubleDashTheNextArgumentIsAPictureFile) {
  Put("--RECOVER", PictureFile(3, 2, PatternCells(3, 2)));
  Put("--LIST", PictureFile(5, 4, PatternCells(5, 4)));
  const struct {
    std::vector<std::string> args;
    std::string fileName;  // empty: untitled
    int width;
  } cases[] = {
      {{"--", "--recover"}, "--RECOVER", 3},
      {{"--", "--list", "PIC.ZED"}, "--LIST", 5},
      {{"--"}, "", 40},  // no picture named: as without arguments
  };
  for (const auto& c : cases) {
    EditorRun& run = Editor(Typed(""), c.args);
    const std::string what = c.args.size() > 1 ? c.args[1] : "--";
    EXPECT_EQ(run.state->FileName, c.fileName) << what;
    EXPECT_EQ(run.state->PicWidth, c.width) << what;
    EXPECT_TRUE(run.host.tones().empty()) << what;
    EXPECT_EQ(run.host.errors(), "") << what;
    EXPECT_EQ(NameMismatches(run.screen(), c.fileName.empty() ? "(Untitled)" : c.fileName), 0)
        << what;
  }
}

// --- Load As --------------------------------------------------------------------------------

TEST_F(FileCommands, LoadAsThatOpensNothingChangesNothingButTheNameBox) {
  Put("OLD.ZED", PictureFile(40, 40, PatternCells(40, 40)));
  struct Case { const char* what; std::vector<std::string> args; std::string keys; Tones tones;
                std::string fileName; };
  const Case cases[] = {
      {"Esc, titled", {"OLD.ZED"}, "lnew\x1b", {}, "OLD.ZED"},
      {"Esc, untitled", {}, "lnew\x1b", {}, ""},
      {"a missing name, titled", {"OLD.ZED"}, "lnew\r", {kFailure}, "OLD.ZED"},
      {"a missing name, untitled", {}, "lnew\r", {kFailure}, ""},
      {"an empty name", {"OLD.ZED"}, "l\r", {kFailure}, "OLD.ZED"},
  };
  for (const Case& c : cases) {
    // The same run without the command, for the screen.
    EditorRun& before = Editor(Typed(""), c.args);
    EditorRun& run = Editor(Typed(c.keys), c.args);
    EXPECT_EQ(run.host.tones(), c.tones) << c.what;
    EXPECT_EQ(run.state->FileName, c.fileName) << c.what;
    // Untitled, the box is left empty: "(Untitled)" is gone.
    EXPECT_EQ(CountDifferences(run.screen(), before.screen(), kNameArea), 0) << c.what;
    EXPECT_EQ(NameMismatches(run.screen(), c.fileName), 0) << c.what;
    EXPECT_EQ(CellsOf(*run.state), CellsOf(*before.state)) << c.what;
  }
}

TEST_F(FileCommands, LoadAsClearsThePictureShownSoFarBeforeReadingASmallerOne) {
  Put("BIG.ZED", PictureFile(40, 40, PatternCells(40, 40)));
  Put("SMALL.ZED", PictureFile(10, 10, std::string(100, '\x05')));
  EditorRun& run = Editor(Typed("lsmall\rf\b\b40\r\b\b40\r"), {"BIG.ZED"});
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(s.FileName, "SMALL.ZED");
  for (int x = 1; x <= 40; ++x)
    for (int y = 1; y <= 40; ++y)
      ASSERT_EQ(s.PictureGrid[x][y], x <= 10 && y <= 10 ? 5 : 0) << x << ", " << y;
  EXPECT_EQ(EditAreaMismatches(run.screen(), s, /*withCursor=*/true), 0);
}

TEST_F(FileCommands, LoadAsKeepsCellsOutsideThePictureShownSoFar) {
  // Shown: the 10 x 10 corner of a 40 x 40 picture. The 10 x 40 file that is loaded has no cell
  // bytes at all (colour 26); cells beyond both sizes keep their colours and show again when
  // Format makes the picture 40 x 40.
  Put("BIG.ZED", PictureFile(40, 40, PatternCells(40, 40)));
  Put("TALL.ZED", PictureFile(10, 40, ""));
  EditorRun& run = Editor(Typed("f\b\b10\r\b\b10\rltall\rf\b\b40\r\r"), {"BIG.ZED"});
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(s.PicWidth, 40);
  EXPECT_EQ(s.PicHeight, 40);
  EXPECT_EQ(s.PictureGrid[10][40], 26);  // read from the file
  EXPECT_EQ(s.PictureGrid[1][1], 26);
  EXPECT_EQ(s.PictureGrid[11][1], static_cast<std::uint8_t>(PatternCells(40, 40)[10]));
  EXPECT_EQ(s.PictureGrid[40][40], static_cast<std::uint8_t>(PatternCells(40, 40).back()));
  EXPECT_EQ(EditAreaMismatches(run.screen(), s, /*withCursor=*/true), 0);
}

// --- Save As and Save -----------------------------------------------------------------------

TEST_F(FileCommands, SaveAsNamesThePictureOnlyOnceItIsWritten) {
  const std::string picture = PictureFile(40, 40, PatternCells(40, 40));
  Put("OLD.ZED", picture);
  Put("PIC.ZED", "an older picture");
  std::filesystem::create_directory(dir / "DIR.ZED");
  {
    EditorRun& run = Editor(Typed("spic\r"), {"OLD.ZED"});
    EXPECT_EQ(Get("PIC.ZED"), picture);  // replaced, no backup
    EXPECT_EQ(run.state->FileName, "PIC.ZED");
    EXPECT_TRUE(run.host.tones().empty());
    EXPECT_EQ(NameMismatches(run.screen(), "PIC.ZED"), 0);
    EXPECT_EQ(Files(), (std::set<std::string>{"OLD.ZED", "PIC.ZED", "DIR.ZED"}));
  }
  struct Case { const char* what; std::string keys; Tones tones; bool diskFull; };
  const Case cases[] = {
      {"Esc", "spic\x1b", {}, false},
      {"a directory of that name", "sdir\r", {kFailure}, false},
      {"a write error over an existing file", "spic\r", {kFailure}, true},
      {"a write error under a new name", "snew\r", {kFailure}, true},
  };
  for (const Case& c : cases) {
    Put("PIC.ZED", "an older picture");
    EditorRun& before = Editor(Typed(""), {"OLD.ZED"});
    std::optional<FileSizeLimit> full;
    if (c.diskFull) full.emplace();
    EditorRun& run = Editor(Typed(c.keys), {"OLD.ZED"});
    full.reset();
    EXPECT_EQ(run.host.tones(), c.tones) << c.what;
    EXPECT_EQ(run.state->FileName, "OLD.ZED") << c.what;
    EXPECT_EQ(CountDifferences(run.screen(), before.screen()), 0) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "DIR.ZED")) << c.what;
    EXPECT_EQ(Get("PIC.ZED"), "an older picture") << c.what;
    EXPECT_EQ(Files(), (std::set<std::string>{"OLD.ZED", "PIC.ZED", "DIR.ZED"})) << c.what;
  }
}

TEST_F(FileCommands, SaveAsWritesTheEntryThatMatchesInAnyCase) {
  Put("OLD.ZED", PictureFile(1, 1, "\x07"));
  Put("pic.zed", "old");
  Editor(Typed("sPic\r"), {"OLD.ZED"});
  EXPECT_EQ(Files(), (std::set<std::string>{"OLD.ZED", "pic.zed"}));
  EXPECT_EQ(Get("pic.zed"), PictureFile(1, 1, "\x07"));
}

// Where control goes after a command, seen in what is drawn in answer to its last key: the
// common end of the key tests redraws the cursor outline (x from 0 for cell 1, 1); the top of
// the loop draws nothing more.
TEST_F(FileCommands, SuccessGoesOnThroughTheKeyTestsAndFailureToTheTopOfTheLoop) {
  struct Case { const char* what; std::string keys; bool finished; };
  const Case cases[] = {
      {"Save As", "sa\r", true},
      {"Save As cancelled", "sa\x1b", false},
      {"Save As that fails", "sdir\r", false},
      {"Load As that fails", "lmissing\r", false},
      {"Save", "r", true},
      {"Save that fails", "sa\rr", false},
  };
  for (const Case& c : cases) {
    for (const auto& name : Files()) std::filesystem::remove_all(dir / name);
    Put("OLD.ZED", PictureFile(2, 2, "\x01\x02\x03\x04"));
    std::filesystem::create_directory(dir / "DIR.ZED");
    if (std::string(c.what) == "Save that fails") std::filesystem::create_directory(dir / "A.BAK");
    EditorRun& run = Editor(Typed(c.keys), {"OLD.ZED"});
    const pc::PixelRect last = run.host.DrawnAfterStep(c.keys.size());
    if (c.finished) {
      EXPECT_EQ(last.x1, 0) << c.what;
      EXPECT_EQ(run.state->LastKey, c.keys.back()) << c.what;
    } else {
      EXPECT_TRUE(last.Empty() || last.x1 >= 782) << c.what;
    }
  }
}

TEST_F(FileCommands, SaveKeepsThePreviousFileAsTheBackup) {
  Put("OLD.ZED", PictureFile(1, 1, "\x07"));
  Put("OLD.BAK", "an old backup");
  pc::InputScript script;
  script.MoveTo(CellCenter(1), CellCenter(1)).Click(1);  // colour 1 now
  script.Key('R');
  std::filesystem::permissions(dir / "OLD.ZED", std::filesystem::perms(0640));
  EditorRun& run = Editor(script, {"OLD.ZED"});
  EXPECT_TRUE(run.host.tones().empty());
  EXPECT_EQ(Get("OLD.BAK"), PictureFile(1, 1, "\x07"));
  EXPECT_EQ(Get("OLD.ZED"), PictureFile(1, 1, "\x01"));
  EXPECT_EQ(std::filesystem::status(dir / "OLD.ZED").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(Files(), (std::set<std::string>{"OLD.ZED", "OLD.BAK"}));
}

// A name that is a symbolic link: the file behind it is written, and the link stays. Save gives
// that file its backup name beside it, so the backup holds the previous picture and the link
// leads to the new one.
TEST_F(FileCommands, SymbolicLinksAreWrittenThroughAndStay) {
  namespace fs = std::filesystem;
  Put("REAL/pic.zed", PictureFile(1, 1, "\x07"));
  Put("REAL/other.zed", "another picture");
  fs::create_symlink("REAL/pic.zed", dir / "PIC.ZED");
  fs::create_symlink("REAL/other.zed", dir / "OTHER.ZED");
  pc::InputScript script;
  script.MoveTo(CellCenter(1), CellCenter(1)).Click(1);  // colour 1 now
  script.Type("rsother\r");
  Editor(script, {"PIC.ZED"});
  EXPECT_TRUE(fs::is_symlink(dir / "PIC.ZED"));
  EXPECT_TRUE(fs::is_symlink(dir / "OTHER.ZED"));
  EXPECT_FALSE(fs::is_symlink(dir / "REAL/pic.bak"));
  EXPECT_EQ(Get("REAL/pic.zed"), PictureFile(1, 1, "\x01"));
  EXPECT_EQ(Get("REAL/pic.bak"), PictureFile(1, 1, "\x07"));
  EXPECT_EQ(Get("REAL/other.zed"), PictureFile(1, 1, "\x01"));
  EXPECT_EQ(Files(), (std::set<std::string>{"PIC.ZED", "OTHER.ZED", "REAL"}));
  EXPECT_EQ(List("REAL"), (std::set<std::string>{"pic.zed", "pic.bak", "other.zed"}));
}

// A picture opened through a link named as its own file's backup: the backup Save would make is
// the very name the picture was opened by. Save refuses, and the link and the file stay.
TEST_F(FileCommands, SaveOfAPictureOpenedThroughItsBackupsNameRefuses) {
  namespace fs = std::filesystem;
  const std::string old = PictureFile(1, 1, "\x07");
  Put("PIC.ZED", old);
  fs::create_symlink("PIC.ZED", dir / "PIC.BAK");
  pc::InputScript script;
  script.MoveTo(CellCenter(1), CellCenter(1)).Click(1);  // colour 1 now
  script.Key('R');
  EditorRun& run = Editor(script, {"PIC.BAK"});
  EXPECT_EQ(run.state->FileName, "PIC.BAK");
  EXPECT_EQ(run.host.tones(), (Tones{kFailure}));
  std::error_code notALink;
  EXPECT_EQ(fs::read_symlink(dir / "PIC.BAK", notALink), "PIC.ZED") << notALink.message();
  EXPECT_EQ(Get("PIC.ZED"), old);
  EXPECT_EQ(Files(), (std::set<std::string>{"PIC.ZED", "PIC.BAK"}));
}

TEST_F(FileCommands, SaveOfAnUntitledPictureDoesNothing) {
  EditorRun& before = Editor(Typed("x"));
  EditorRun& run = Editor(Typed("r"));
  EXPECT_TRUE(run.host.tones().empty());
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(CountDifferences(run.screen(), before.screen()), 0);
}

TEST(BackupName, TheExtensionIsReplacedInItsOwnCaseOrBakIsAdded) {
  struct Case {
    const char* leaf;
    const char* backup;
  } const cases[] = {
      {"PIC.ZED", "PIC.BAK"},
      {"pic.zed", "pic.bak"},
      {"house one.zed", "house one.bak"},
      {"Pic.Zed", "Pic.BAK"},  // not all small letters
      {"pic.zeD", "pic.BAK"},
      {"p.z1", "p.bak"},
      {"P.123", "P.BAK"},  // no letters at all
      {"ABC", "ABC.BAK"},
      {"abc", "abc.BAK"},  // no extension: nothing to take the case from
      {"PIC.", "PIC.BAK"},
      {"a.b.zed", "a.b.bak"},  // only the last dot starts the extension
      {".ZED", ".BAK"},
      {"пик.зед", "пик.bak"},
      {"ПИК.ЗЕД", "ПИК.BAK"},
      {"ПИК.ЗеД", "ПИК.BAK"},
  };
  for (const Case& c : cases) EXPECT_EQ(zed::editor::BackupLeafName(c.leaf), c.backup) << c.leaf;
}

// Every file below `root`, as paths relative to it (directories only by what they hold).
std::set<std::string> FilesBelow(const std::filesystem::path& root) {
  std::set<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (!e.is_directory() || std::filesystem::is_symlink(e.symlink_status()))
      files.insert(e.path().lexically_relative(root).string());
  return files;
}

// The backup lies beside the file, in the file's own directory (behind a link: the directory
// the link leads to), named from the file's last component; nothing else is touched.
TEST_F(FileCommands, SaveKeepsTheBackupBesideTheFileNamedFromIt) {
  namespace fs = std::filesystem;
  const std::string old = PictureFile(1, 1, "\x07"), saved = PictureFile(1, 1, "\x01");
  struct Case {
    const char* what;
    std::string file;    // the picture on the disk
    std::string arg;     // how the editor is started on it
    std::string link;    // when not empty, `arg` is a link to `file` made under this name
    std::string backup;  // where the previous version is afterwards
    std::vector<std::string> others;  // files that stay as they were
    bool oldBackup = false;           // an old backup is there under `backup` beforehand
  };
  const Case cases[] = {
      {"no extension, in a subdirectory", "pics/sub/PIC", "pics\\sub\\pic", "", "pics/sub/PIC.BAK",
       {"pics/SUB.BAK"}},
      {"a name of a few letters", "ABC", "abc", "", "ABC.BAK", {".BAK"}},
      {"small letters and a blank", "house one.zed", "HOUSE ONE.ZED", "", "house one.bak",
       {}},
      {"directories with dots", "my.pics/v1.2/pic", "MY.PICS/V1.2/PIC", "", "my.pics/v1.2/pic.BAK",
       {"my.pics/v1.BAK", "my.BAK"}},
      {"an old backup in other letters is the one replaced", "PIC.ZED", "PIC.ZED", "", "pic.BaK",
       {}, true},
      {"a link: the backup beside the file it leads to", "store/real.zed", "LINK.ZED", "LINK.ZED",
       "store/real.bak", {"LINK.BAK"}},
  };
  for (const Case& c : cases) {
    for (const auto& name : Files()) fs::remove_all(dir / name);
    Put(c.file, old);
    if (c.oldBackup) Put(c.backup, "an old backup");
    for (const std::string& other : c.others) Put(other, "unrelated");
    if (!c.link.empty()) fs::create_symlink(c.file, dir / c.link);
    std::set<std::string> expected = FilesBelow(dir);
    expected.insert(c.backup);
    pc::InputScript script;
    script.MoveTo(CellCenter(1), CellCenter(1)).Click(1);  // colour 1 now
    script.Key('R');
    EditorRun& run = Editor(script, {c.arg});
    EXPECT_TRUE(run.host.tones().empty()) << c.what;
    EXPECT_EQ(Get(c.file), saved) << c.what;
    EXPECT_EQ(Get(c.backup), old) << c.what;
    for (const std::string& other : c.others) EXPECT_EQ(Get(other), "unrelated") << c.what;
    EXPECT_EQ(FilesBelow(dir), expected) << c.what;
    if (!c.link.empty()) {
      EXPECT_TRUE(fs::is_symlink(dir / c.link)) << c.what;
    }
  }
}

// A link to a picture on another file system: the backup is made there, beside the file, so
// Save works as it does for the file itself.
TEST_F(FileCommands, SaveThroughALinkToAnotherFileSystem) {
  namespace fs = std::filesystem;
  std::string other = "/dev/shm/zed-backup-XXXXXX";
  if (!fs::is_directory("/dev/shm") || ::mkdtemp(other.data()) == nullptr)
    GTEST_SKIP() << "no /dev/shm to hold a picture on another file system";
  struct stat here {}, there {};
  ::stat(dir.c_str(), &here);
  ::stat(other.c_str(), &there);
  if (here.st_dev == there.st_dev) std::cout << "note: /dev/shm is on the same file system here\n";
  const std::string old = PictureFile(1, 1, "\x07");
  { std::ofstream(fs::path(other) / "pic.zed", std::ios::binary) << old; }
  fs::create_symlink(fs::path(other) / "pic.zed", dir / "PIC.ZED");
  pc::InputScript script;
  script.MoveTo(CellCenter(1), CellCenter(1)).Click(1);
  script.Key('R');
  EditorRun& run = Editor(script, {"PIC.ZED"});
  EXPECT_TRUE(run.host.tones().empty());
  std::ifstream saved(fs::path(other) / "pic.zed", std::ios::binary), backup(fs::path(other) / "pic.bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), PictureFile(1, 1, "\x01"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), old);
  EXPECT_EQ(FilesBelow(other), (std::set<std::string>{"pic.zed", "pic.bak"}));
  EXPECT_EQ(Files(), std::set<std::string>{"PIC.ZED"});
  fs::remove_all(other);
}

// A file without any write permission carries the read-only attribute: no save replaces it,
// not even root's, and the clipboard file is no exception.
TEST_F(FileCommands, ReadOnlyFilesAreNotReplaced) {
  const ToneRecord kClipboardFailure{2000, 200};
  const std::string old = PictureFile(1, 1, "\x07");
  pc::InputScript cut;
  cut.MoveTo(CellCenter(1), CellCenter(1)).Extended(pc::scan::F9);
  cut.MoveTo(CellCenter(2), CellCenter(2)).Extended(pc::scan::F9);
  struct Case {
    const char* what;
    std::string file;
    pc::InputScript script;
    ToneRecord tone;
  } const cases[] = {
      {"Save", "PIC.ZED", Typed("r"), kFailure},
      {"Save As", "PIC.ZED", Typed("spic\r"), kFailure},
      {"a cut", "ZEDCELLS.TMP", cut, kClipboardFailure},
  };
  for (const Case& c : cases) {
    for (const unsigned mode : {0444u, 0400u, 0555u}) {
      SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
      for (const auto& name : Files()) std::filesystem::remove_all(dir / name);
      Put("PIC.ZED", old);
      Put("PIC.BAK", "an old backup");
      if (c.file != "PIC.ZED") Put(c.file, old);
      std::filesystem::permissions(dir / c.file, std::filesystem::perms(mode));
      EditorRun& run = Editor(c.script, {"PIC.ZED"});
      EXPECT_EQ(run.host.tones(), (Tones{c.tone}));
      EXPECT_EQ(run.state->FileName, "PIC.ZED");
      EXPECT_EQ(Get(c.file), old);
      EXPECT_EQ(std::filesystem::status(dir / c.file).permissions(), std::filesystem::perms(mode));
      EXPECT_EQ(Get("PIC.BAK"), "an old backup");
      std::set<std::string> expected{"PIC.ZED", "PIC.BAK"};
      expected.insert(c.file);
      EXPECT_EQ(Files(), expected);
    }
  }
}

// Each way Save can fail: one tone, the picture in memory as it was, and on disk what each step
// before the failure left; the file is never lost to a new one that could not be written.
TEST_F(FileCommands, SaveThatFailsKeepsWhatItCouldNotReplace) {
  const std::string old = PictureFile(1, 1, "\x07");
  struct Case {
    const char* what;
    std::string fileName;
    std::function<void()> prepare;
    std::set<std::string> files;  // what is left in the scratch directory
    std::string picture;          // PIC.ZED afterwards, when it is a file
    std::string backup;           // PIC.BAK afterwards, when it is a file
    bool diskFull = false;
  };
  const Case cases[] = {
      {"the file was deleted meanwhile: the old backup goes, nothing is written", "PIC.ZED",
       [&] { std::filesystem::remove(dir / "PIC.ZED"); }, {}, "", ""},
      {"a directory stands at the file's name", "PIC.ZED",
       [&] {
         std::filesystem::remove(dir / "PIC.ZED");
         std::filesystem::create_directory(dir / "PIC.ZED");
       },
       {"PIC.ZED", "PIC.BAK"}, "", "an old backup"},
      {"a directory stands at the backup name", "PIC.ZED",
       [&] {
         std::filesystem::remove(dir / "PIC.BAK");
         std::filesystem::create_directory(dir / "PIC.BAK");
       },
       {"PIC.ZED", "PIC.BAK"}, old, ""},
      {"the file's directory is gone", "GONE\\PIC.ZED", [] {}, {"PIC.ZED", "PIC.BAK"}, old,
       "an old backup"},
      {"a backup itself", "PIC.BAK", [] {}, {"PIC.ZED", "PIC.BAK"}, old, "an old backup"},
      {"a backup itself, any case", "pic.bak", [] {}, {"PIC.ZED", "PIC.BAK"}, old,
       "an old backup"},
      {"a write error (the disk full)", "PIC.ZED", [] {}, {"PIC.ZED", "PIC.BAK"}, old,
       "an old backup", true},
  };
  for (const Case& c : cases) {
    for (const auto& name : Files()) std::filesystem::remove_all(dir / name);
    Put("PIC.ZED", old);
    Put("PIC.BAK", "an old backup");
    c.prepare();
    auto s = StateOfSize(40, 40);  // 1,646 bytes: more than a full disk takes
    s->PictureGrid[1][1] = 1;
    s->FileName = c.fileName;
    testing_support::Rig saving;
    saving.machine.workingDirectory() = dir;
    bool saved = true;
    {
      std::optional<FileSizeLimit> full;
      if (c.diskFull) full.emplace();
      InGraphics(saving, [&] { saved = zed::editor::SaveWithBackup(*s); });
    }
    EXPECT_FALSE(saved) << c.what;
    EXPECT_EQ(saving.host.tones(), (Tones{kFailure})) << c.what;
    EXPECT_EQ(s->PictureGrid[1][1], 1) << c.what;
    EXPECT_EQ(s->FileName, c.fileName) << c.what;
    EXPECT_EQ(Files(), c.files) << c.what;
    if (!c.picture.empty()) {
      EXPECT_EQ(Get("PIC.ZED"), c.picture) << c.what;
    }
    if (!c.backup.empty()) {
      EXPECT_EQ(Get("PIC.BAK"), c.backup) << c.what;
    }
  }
}

}  // namespace
