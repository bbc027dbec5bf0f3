#include "viewer/startup.h"

#include <memory>
#include <string>

#include "codepage/codepage.h"
#include "dos/open_failure.h"
#include "pc/command_line.h"
#include "pc/console.h"
#include "pc/desktop.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/keyboard.h"
#include "pc/linked_images.h"
#include "pc/machine.h"
#include "pc/speaker.h"
#include "viewer/file_statistics.h"
#include "viewer/info_panel.h"
#include "viewer/picture_reading.h"
#include "viewer/view_screen.h"

namespace zed::viewer {

StartupImages LinkedStartupImages() { return {pc::GothicFontImage(), pc::Svga256DriverImage()}; }

void StartupFail(std::string_view label) {
  std::string line(label);
  line += ": ";
  line += pc::GraphErrorMsg(pc::GraphResult());
  pc::WriteLine(line);
  pc::Halt(1);
}

namespace {

[[noreturn]] void EndViewer() {
  pc::CloseGraph();
  pc::Halt(0);
}

// Sounded while the screen is still blank: the file named cannot be opened. The line on
// standard error says which and why (as `file`'s open found it), for a machine without sound.
[[noreturn]] void FileMissing(const ViewerState& s, const pc::DosFile& file) {
  pc::WriteErrorLine("ZEDshow: " + pc::Cp866ToUtf8(s.ViewFileName) + ": " + pc::WhyNotReadable(file));
  pc::Sound(500);
  pc::Delay(300);
  pc::NoSound();
  EndViewer();
}

}  // namespace

void RunViewer(ViewerState& s, const StartupImages& images) {
  // Closing the window is the key the viewer waits for.
  pc::Current().SetCloseHandler([] { EndViewer(); });
  if (pc::RegisterBGIfont(images.gothic) < 0) StartupFail("Gothic Font ");
  // A mode that cannot be entered is left to the library, which stops the program at the first
  // drawing call.
  if (!pc::StartSvgaGraphics(images.driver)) StartupFail("SVGA Driver ");
  // "--" ends the options, as on any Linux command line: the name after it is the picture's,
  // whatever it looks like.
  const int named = pc::ParamStr(1) == "--" ? 2 : 1;
  if (pc::ParamCount() < named) EndViewer();

  s.ViewFileName = pc::ParamStr(named);
  pc::SetWindowTitle("ZEDshow - " + pc::Cp866ToUtf8(s.ViewFileName));
  pc::DosFile file;
  switch (ReadViewPicture(s, file)) {
    case ViewRead::Read:
      break;
    case ViewRead::CannotOpen:
      FileMissing(s, file);
    case ViewRead::Interrupted:
      EndViewer();
  }

  DrawBackground();
  DrawWell(s);
  DrawBevels(s);
  DrawDivider();
  DrawPicture(s);
  ReadFileStatistics(s);
  DrawInfoPanel(s);
  DrawTitle(s);

  pc::ReadKey();
  EndViewer();
}

void ZEDshowMain() {
  auto state = std::make_unique<ViewerState>();
  RunViewer(*state, LinkedStartupImages());
}

}  // namespace zed::viewer
