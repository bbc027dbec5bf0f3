// A long random session: the whole editor in a scratch directory, driven by hundreds of thousands
// of random steps of what a user does (every legend key and others, names and sizes typed into
// their fields, the mouse across and beyond the picture with both buttons, selections confirmed
// and cancelled, pastes, saves and loads, undo and redo). The steps are grouped into actions, each of which
// leaves the editor back at the top of its loop; there the state, the screen and the picture are
// checked. The scripted host meanwhile checks at every poll that each changed pixel was marked.
//
// Seeded and reproducible: ZED_SESSION_SEED and ZED_SESSION_STEPS choose another session (a
// failure names its seed and the action that broke the invariant, to run it again).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor/key_bindings.h"
#include "editor/startup.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "tests/editor/editor_invariants.h"
#include "tests/editor/poll_hook_host.h"

namespace {

namespace scan = pc::scan;
using zed::editor::KeyGroup;
using zed::editor::KeyKind;

// The codes of the editor's keys, as its key table has them.
std::vector<std::uint8_t> CodesOf(KeyKind kind, KeyGroup group) {
  std::vector<std::uint8_t> codes;
  for (const zed::editor::KeyBinding& b : zed::editor::KeyBindings())
    if (b.kind == kind && b.group == group)
      for (std::uint8_t c : b.codes)
        if (c != 0) codes.push_back(c);
  if (codes.empty()) throw std::logic_error("no key in the table's group");
  return codes;
}

// The codes of one command's key (a character key).
std::vector<std::uint8_t> KeysOf(std::string_view command) {
  for (const zed::editor::KeyBinding& b : zed::editor::KeyBindings()) {
    if (command != b.command || b.kind != KeyKind::Character) continue;
    std::vector<std::uint8_t> codes;
    for (std::uint8_t c : b.codes)
      if (c != 0) codes.push_back(c);
    return codes;
  }
  throw std::logic_error("no such command in the key table: " + std::string(command));
}

// Those of `candidates` that no test of `kind` takes.
template <std::size_t N>
std::vector<std::uint8_t> Untaken(KeyKind kind, const std::uint8_t (&candidates)[N]) {
  std::vector<std::uint8_t> codes;
  for (std::uint8_t c : candidates)
    if (zed::editor::FindBinding(kind, c) == nullptr) codes.push_back(c);
  return codes;
}

// What an action may change besides the cells of the picture it works on.
enum class Reach {
  InsidePicture,  // cells inside the picture only
  NoCell,         // no cell at all (the size entry)
  Anything,       // a new picture or a load: the grid is the command's
};

struct Boundary {
  std::size_t steps;  // script steps up to the end of the action
  Reach reach;
  std::string what;
  bool buttonsHeld;   // a button held down paints the cursor cell whatever the action
};

class SessionBuilder {
 public:
  explicit SessionBuilder(std::uint64_t seed) : rng_(seed) {}

  void Build(std::size_t minSteps) {
    while (script_.steps().size() < minSteps) Action();
    script_.Key('e');
  }
  pc::InputScript& script() { return script_; }
  const std::vector<Boundary>& boundaries() const { return boundaries_; }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Uniform(1, 100) <= percent; }
  template <typename T, std::size_t N>
  T Pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
  }
  std::uint8_t Pick(const std::vector<std::uint8_t>& items) {
    return items.at(static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1)));
  }
  void KeyOf(std::string_view command) { script_.Key(static_cast<char>(Pick(KeysOf(command)))); }

  void End(Reach reach, std::string what) {
    boundaries_.push_back({script_.steps().size(), reach, std::move(what), held_ != 0});
  }

  void Buttons(std::uint8_t mask) {
    script_.Buttons(mask);
    held_ = mask;
  }
  void Click(std::uint8_t mask) {
    script_.Click(mask);
    held_ = static_cast<std::uint8_t>(held_ & ~mask);
  }

  // Anywhere the mouse can be sent: inside the picture mostly, often far beyond it.
  void RandomMove() {
    if (Chance(70)) {
      script_.MoveTo(Uniform(-50, Chance(80) ? 800 : 3000), Uniform(-50, Chance(80) ? 800 : 3000));
    } else {
      script_.MoveBy(Uniform(-400, 400), Uniform(-400, 400));
    }
  }

  void Action() {
    const int kind = Uniform(1, 100);
    if (kind <= 30) return Mouse();
    if (kind <= 55) return LegendKey();
    if (kind <= 62) return OtherKey();
    if (kind <= 74) return Selection();
    if (kind <= 83) return PasteKey();
    // Saves wait for the disk (every one is synced before it replaces a file): fewer of them.
    if (kind <= 87) return NameCommand();
    if (kind <= 92) return SizeEntry();
    if (kind <= 94) return Save();
    if (kind <= 97) return UndoRedo();
    if (kind == 98) return DesktopClipboard();
    if (kind == 99) return HandedFile();
    KeyOf("NewPicture");
    End(Reach::Anything, "new picture");
  }

  // Moves with the buttons pressed and released in between, quick clicks included.
  void Mouse() {
    const int moves = Uniform(1, 8);
    for (int i = 0; i < moves; ++i) {
      RandomMove();
      if (Chance(35)) Buttons(static_cast<std::uint8_t>(Uniform(0, 3)));
      if (Chance(10)) Click(static_cast<std::uint8_t>(Uniform(1, 3)));
    }
    if (Chance(70)) Buttons(0);
    End(Reach::InsidePicture, "mouse");
  }

  // The colour and view keys: they act at once and read nothing more.
  void LegendKey() {
    static const std::vector<std::uint8_t> chars = CodesOf(KeyKind::Character, KeyGroup::ColorAndView);
    static const std::vector<std::uint8_t> codes = CodesOf(KeyKind::ScanCode, KeyGroup::ColorAndView);
    if (Chance(25)) {
      script_.Key(static_cast<char>(Pick(chars)));
    } else {
      script_.Extended(Pick(codes));
    }
    End(Reach::InsidePicture, "legend key");
  }

  // Keys no test takes: they only put the cursor outline and the cell status back.
  void OtherKey() {
    static constexpr std::uint8_t typed[] = {'p', 'P', 'x', '1', '9', ' ', '\t', '\r', 8, '#', 'z', 127};
    static constexpr std::uint8_t extended[] = {scan::F10,    scan::F11,    scan::F12, scan::Home,
                                                scan::End,    scan::Insert, scan::Delete, 1, 200};
    static const std::vector<std::uint8_t> chars = Untaken(KeyKind::Character, typed);
    static const std::vector<std::uint8_t> codes = Untaken(KeyKind::ScanCode, extended);
    if (Chance(50)) {
      script_.Key(static_cast<char>(Pick(chars)));
    } else {
      script_.Extended(Pick(codes));
    }
    End(Reach::InsidePicture, "other key");
  }

  // F3, F4 or F9: the corner moved about (buttons do nothing meanwhile), then confirmed with the
  // same key or cancelled with any other one (the exit key included: it only cancels here).
  void Selection() {
    static const std::vector<std::uint8_t> tools = CodesOf(KeyKind::ScanCode, KeyGroup::Selection);
    const std::uint8_t tool = Pick(tools);
    script_.Extended(tool);
    const int moves = Uniform(0, 6);
    for (int i = 0; i < moves; ++i) {
      RandomMove();
      if (Chance(20)) Click(static_cast<std::uint8_t>(Uniform(1, 3)));
    }
    if (Chance(65)) {
      script_.Extended(tool);
    } else if (Chance(50)) {
      static constexpr char cancels[] = {27, 'e', 'l', 's', 'f', 'n', 'x'};
      script_.Key(Pick(cancels));
    } else {
      static constexpr std::uint8_t others[] = {scan::F3, scan::F4, scan::F9, scan::F5,
                                                scan::Down, scan::F1, scan::F10};
      std::uint8_t other = Pick(others);
      if (other == tool) other = scan::F8;
      script_.Extended(other);
    }
    End(Reach::InsidePicture, "selection");
  }

  void PasteKey() {
    static const std::vector<std::uint8_t> pastes = CodesOf(KeyKind::ScanCode, KeyGroup::Paste);
    script_.Extended(Pick(pastes));
    End(Reach::InsidePicture, "paste");
  }

  // A name from a small pool, so that loads find what saves wrote; sometimes with keys the field
  // refuses, a Backspace, more than 8 characters, or cancelled with Esc.
  void TypeName() {
    static constexpr const char* names[] = {"A", "B", "PIC1", "long_name1", "x-1"};
    const std::string name = Pick(names);
    for (char c : name) {
      script_.Key(c);
      if (Chance(5)) script_.Key(Pick({'!', '.', ' ', '*'}));
      if (Chance(5)) script_.Key(8).Key(c);
    }
  }

  void NameCommand() {
    const bool load = Chance(50);
    KeyOf(load ? "LoadAs" : "SaveAs");
    TypeName();
    const bool cancel = Chance(20);
    script_.Key(cancel ? 27 : 13);
    End(load && !cancel ? Reach::Anything : Reach::NoCell, load ? "load as" : "save as");
  }

  // Some keys (digits, Backspace, Enter, keys the field ignores) first, then a certain way out:
  // the box emptied and a valid side typed. A random Enter may end the field early; whatever
  // then reaches the loop is harmless there.
  void TypeSide() {
    const int noise = Uniform(0, 4);
    for (int i = 0; i < noise; ++i) {
      const int k = Uniform(1, 10);
      if (k <= 5) script_.Key(static_cast<char>('0' + Uniform(0, 9)));
      else if (k <= 7) script_.Key(8);
      else if (k <= 8) script_.Key(13);
      else if (k <= 9) script_.Key(Pick({'x', '#', ' '}));
      else script_.Extended(scan::Left);
    }
    script_.Key(8).Key(8).Key(8);
    const int side = Chance(15) ? Pick({1, 2, 239, 240}) : Uniform(1, 240);
    script_.Type(std::to_string(side)).Key(13);
  }

  void SizeEntry() {
    KeyOf("FormatPicture");
    TypeSide();
    TypeSide();
    End(Reach::NoCell, "format");
  }

  // Ctrl+Z and Ctrl+Y, a few in a row: the picture, its size and name as they were.
  void UndoRedo() {
    const int keys = Uniform(1, 4);
    for (int i = 0; i < keys; ++i) KeyOf(Chance(60) ? "Undo" : "Redo");
    End(Reach::Anything, "undo and redo");
  }

  void Save() {
    KeyOf("SaveWithBackup");
    End(Reach::NoCell, "save");
  }

  // Ctrl+V: the block the last confirmed cut offered (the scripted desktop keeps it), or the
  // clipboard's tone before any.
  void DesktopClipboard() {
    KeyOf("TakeDesktopClipboard");
    End(Reach::NoCell, "ctrl+v");
  }

  // A file handed from outside, by a name a save may have written (in small letters), or by none.
  void HandedFile() {
    static constexpr const char* names[] = {"a.zed", "b.zed", "pic1.zed", "long_nam.zed", "none.zed"};
    script_.HandFile(Pick(names));
    End(Reach::Anything, "handed file");
  }

  std::mt19937_64 rng_;
  pc::InputScript script_;
  std::vector<Boundary> boundaries_;
  std::uint8_t held_ = 0;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

// The grid is column after column: whole columns outside the picture, and the parts above and
// below it of the columns inside.
bool SameCellsOutside(const zed::picture::CellGrid& a, const zed::picture::CellGrid& b, int width, int height) {
  for (int x = 0; x < zed::picture::kGridSide; ++x) {
    const bool column = x >= 1 && x <= width;
    if (!column) {
      if (std::memcmp(a[x].data(), b[x].data(), zed::picture::kGridSide) != 0) return false;
      continue;
    }
    if (a[x][0] != b[x][0]) return false;
    const std::size_t below = static_cast<std::size_t>(zed::picture::kGridSide - 1 - height);
    if (std::memcmp(a[x].data() + height + 1, b[x].data() + height + 1, below) != 0) return false;
  }
  return true;
}

bool SameBorder(const zed::picture::CellGrid& a, const zed::picture::CellGrid& b) {
  for (int i = 0; i < zed::picture::kGridSide; ++i)
    if (a[0][i] != b[0][i] || a[i][0] != b[i][0]) return false;
  return true;
}

std::string FirstDifference(const zed::picture::CellGrid& a, const zed::picture::CellGrid& b) {
  for (int y = 0; y < zed::picture::kGridSide; ++y)
    for (int x = 0; x < zed::picture::kGridSide; ++x)
      if (a[x][y] != b[x][y])
        return "cell " + std::to_string(x) + "," + std::to_string(y) + " from " +
               std::to_string(a[x][y]) + " to " + std::to_string(b[x][y]);
  return "none";
}

// The session's directory: in memory where the system has such a place, as thousands of saves,
// each synced to the disk before it replaces a file, would otherwise spend most of the run
// waiting for the disk.
class RandomSession : public ::testing::Test {
 protected:
  RandomSession() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zed-session-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
    dir = pattern;
  }
  ~RandomSession() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

TEST_F(RandomSession, EveryActionLeavesTheEditorConsistent) {
  const std::uint64_t seed = FromEnvironment("ZED_SESSION_SEED", 20261221);
  const std::size_t steps = FromEnvironment("ZED_SESSION_STEPS", 200000);
  const std::string replay = "seed " + std::to_string(seed) + " (run again with ZED_SESSION_SEED=" +
                             std::to_string(seed) + " ZED_SESSION_STEPS=" + std::to_string(steps) + ")";
  SCOPED_TRACE(replay);

  SessionBuilder session(seed);
  session.Build(steps);
  const std::vector<Boundary>& ends = session.boundaries();

  editor_test::PollHookHost host(session.script());
  pc::Machine machine(host);
  machine.programName() = "ZEDcells";
  machine.workingDirectory() = dir;
  auto state = std::make_unique<zed::editor::EditorState>();
  auto before = std::make_unique<zed::picture::CellGrid>();
  std::size_t next = 0;
  int beforeWidth = 0, beforeHeight = 0;
  std::string firstFault;

  host.OnPoll([&](std::size_t delivered) {
    if (!firstFault.empty() || state->Startup.kind != zed::editor::StartupPicture::Kind::None) return;
    if (next == 0 && delivered == 0 && beforeWidth == 0) {
      *before = state->PictureGrid;  // the first picture, before any action
      beforeWidth = state->PicWidth;
      beforeHeight = state->PicHeight;
      return;
    }
    if (next >= ends.size() || delivered < ends[next].steps) return;
    const Boundary& end = ends[next];
    if (delivered > end.steps) {
      firstFault = "action " + std::to_string(next + 1) + " (" + end.what + ", ending at step " +
                   std::to_string(end.steps) + ") never came back to the loop before step " +
                   std::to_string(delivered) + ", " + session.script().Describe(delivered - 1);
      return;
    }
    std::string fault = editor_test::EditorFault(*state, machine.screen(), next % 16 == 0);
    if (fault.empty() && !SameBorder(*before, state->PictureGrid))
      fault = "a cell of the grid's spare border changed";
    if (fault.empty() && end.reach == Reach::NoCell && !end.buttonsHeld &&
        std::memcmp(before->data(), state->PictureGrid.data(), sizeof(zed::picture::CellGrid)) != 0)
      fault = "a command that changes no cell changed one: " + FirstDifference(*before, state->PictureGrid);
    if (fault.empty() && end.reach == Reach::InsidePicture &&
        (state->PicWidth != beforeWidth || state->PicHeight != beforeHeight))
      fault = "the picture's size changed";
    // A held button paints the cursor cell of whichever picture size stands at the moment.
    if (fault.empty() && end.reach != Reach::Anything &&
        !SameCellsOutside(*before, state->PictureGrid, std::max<int>(beforeWidth, state->PicWidth),
                          std::max<int>(beforeHeight, state->PicHeight)))
      fault = "a cell outside the picture changed: " + FirstDifference(*before, state->PictureGrid);
    if (!fault.empty()) {
      firstFault = "after action " + std::to_string(next + 1) + " (" + end.what + ", ending at step " +
                   std::to_string(end.steps) + "): " + fault;
    }
    *before = state->PictureGrid;
    beforeWidth = state->PicWidth;
    beforeHeight = state->PicHeight;
    ++next;
  });

  pc::RunResult r;
  try {
    r = pc::RunProgram(machine, [&] { zed::editor::RunEditor(*state, zed::editor::LinkedStartupImages()); });
  } catch (const std::exception& e) {  // the screen-marking check, or a fault of the program
    FAIL() << e.what() << ", " << replay;
  }
  EXPECT_EQ(firstFault, "");
  EXPECT_FALSE(r.inputExhausted) << r.error;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(host.stepsDelivered(), session.script().steps().size()) << "the exit key came early";
  EXPECT_EQ(next, ends.size()) << "not every action was checked";
  EXPECT_FALSE(host.inGraphics());
  // No temporary of a save is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".ZED") || name.ends_with(".BAK") || name == "ZEDCELLS.TMP") << name;
  }
}

}  // namespace
