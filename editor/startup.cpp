#include "editor/startup.h"

#include <memory>

#include "dos/dos_path.h"
#include "editor/banner.h"
#include "editor/fixed_screen.h"
#include "editor/new_picture.h"
#include "editor/recovery.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "pc/command_line.h"
#include "pc/desktop.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/linked_images.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"

namespace zed::editor {

StartupImages LinkedStartupImages() {
  return {pc::GothicFontImage(), pc::SmallFontImage(), pc::ScriptFontImage(),
          pc::Svga256DriverImage()};
}

namespace {

// The picture file named by argument `i`, when there is one.
void TakePictureName(EditorState& s, int i) {
  if (i > pc::ParamCount()) return;
  s.Startup.kind = StartupPicture::Kind::File;
  s.Startup.name = pc::ParamStr(i);
}

// "--recover" opens a recovery file as an untitled picture (the newest, or the one named after
// it), "--recover --list" lists them and ends; any other first argument names a picture file.
// "--" ends the options, as on any Linux command line: the argument after it is a name whatever
// it looks like (`ZEDcells -- --recover` edits the picture file --RECOVER).
void TakeCommandLine(EditorState& s) {
  if (pc::ParamStr(1) != "--recover") {
    TakePictureName(s, pc::ParamStr(1) == "--" ? 2 : 1);
    return;
  }
  int named = 2;
  if (pc::ParamStr(2) == "--") {
    named = 3;
  } else if (pc::ParamStr(2) == "--list") {
    pc::Halt(ListRecoveredPictures() ? 0 : 1);
  }
  s.Startup.kind = StartupPicture::Kind::Recovered;
  if (named <= pc::ParamCount()) {
    s.Startup.recovered = pc::ResolveDosPath(pc::ParamStr(named));
    return;
  }
  const std::filesystem::path dir = RecoveryDirectory();
  const RecoveryStore store = OpenRecoveryStore(dir, false);
  if (!store.why.empty()) {
    pc::WriteErrorLine("ZEDcells: " + store.why);
    pc::Halt(1);
  }
  const std::vector<RecoveredPicture> kept =
      store.dir.IsOpen() ? ListRecovered(store.dir, dir) : std::vector<RecoveredPicture>{};
  if (kept.empty()) {
    const std::string where = dir.empty() ? std::string("the state directory") : dir.string();
    pc::WriteErrorLine("ZEDcells: no recovered picture in " + where);
    // Asked for from the menu's action, the answer must not vanish with standard error.
    pc::NotifyUser("No recovered picture", "There is none in " + where + ".");
    pc::Halt(1);
  }
  s.Startup.recovered = kept.front().path;
  s.Startup.store = store.dir;
}

}  // namespace

void RunEditor(EditorState& s, const StartupImages& images) {
  // Closing the window ends the program the way the exit key does.
  pc::Current().SetCloseHandler([&s] { ExitSequence(s); });
  TakeCommandLine(s);
  PrintBanner();
  if (pc::RegisterBGIfont(images.gothic) < 0) StartupFail("Gothic Font ");
  if (pc::RegisterBGIfont(images.small) < 0) StartupFail("Small Font ");
  if (pc::RegisterBGIfont(images.script) < 0) StartupFail("Script Font ");
  // Autodetection calls DetectSvgaMode. A mode that cannot be entered is left to the library,
  // which stops the program at the first drawing call.
  if (!pc::StartSvgaGraphics(images.driver)) StartupFail("SVGA Driver ");
  s.MouseStep = 10;
  s.CurrentColor = 1;
  s.CursorX = 1;
  s.CursorY = 1;
  // The driver's own pointer is never shown: the cursor outline is the only pointer.
  s.MouseRegs.AX = 0;
  pc::Int33(s.MouseRegs);
  DrawLogo();
  DrawFrames();
  DrawLegend();
  DrawPaletteStrip();
  ShowCellStatus(s);
  pc::SetColor(kStatusColor);
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, kStatusTextSize);
  ShowColorStatus(s);
  s.PicWidth = 40;
  s.PicHeight = 40;
  RunPictureCycles(s);
}

void ZEDcellsMain() {
  auto state = std::make_unique<EditorState>();
  RunEditor(*state, LinkedStartupImages());
}

void ExitSequence(const EditorState& s) {
  pc::CloseGraph();
  PrintBanner();
  KeepUnsavedPicture(s);
  pc::Halt(0);
}

}  // namespace zed::editor
