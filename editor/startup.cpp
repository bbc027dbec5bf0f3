#include "startup.h"

#include <memory>

#include "banner.h"
#include "fixed_screen.h"
#include "graph.h"
#include "graphics_start.h"
#include "linked_images.h"
#include "machine.h"
#include "mouse_driver.h"
#include "new_picture.h"
#include "rendering.h"
#include "screen_layout.h"

namespace zed {

StartupImages LinkedStartupImages() {
  return {pc::GothicFontImage(), pc::SmallFontImage(), pc::ScriptFontImage(),
          pc::Svga256DriverImage()};
}

void RunEditor(EditorState& s, const StartupImages& images) {
  // Closing the window ends the program the way the exit key does.
  pc::Current().SetCloseHandler([] { ExitSequence(); });
  PrintBanner();
  if (pc::RegisterBGIfont(images.gothic) < 0) StartupFail("Gothic Font ");
  if (pc::RegisterBGIfont(images.small) < 0) StartupFail("Small Font ");
  if (pc::RegisterBGIfont(images.script) < 0) StartupFail("Script Font ");
  // Autodetection calls DetectSvgaMode. A mode that cannot be entered is left to the library,
  // which stops the program at the first drawing call.
  if (!pc::StartSvgaGraphics(s.GraphDriver, s.GraphMode, images.driver)) StartupFail("SVGA Driver ");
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

void ExitSequence() {
  pc::CloseGraph();
  PrintBanner();
  pc::Halt(0);
}

}  // namespace zed
