#pragma once
// The browser page: the emulated screen on a canvas, keyboard and mouse from the page (the mouse
// through Pointer Lock), the speaker through WebAudio and the console into the page.
//
// The programs poll in loops as on DOS. Each wait for input (and each Sleep) hands the thread
// back to the browser until something happens (Asyncify unwinds the program's stack and winds
// it up again), so the page stays live and an idle program costs nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/window/changed_area.h"
#include "hosts/window/frame_layout.h"
#include "hosts/window/mouse_capture.h"
#include "pc/host.h"

namespace pc {

class WebHost : public Host {
 public:
  WebHost();  // listens to the canvas and the page
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  bool EnterGraphics(Screen& screen, std::string_view title) override;
  void LeaveGraphics() override;
  void CollectInput(InputQueue& input, InputWait wait) override;
  void ProgramUsesMouse() override;
  void StartTone(unsigned hz) override;
  void StopTone() override;
  void Sleep(unsigned ms, InputQueue& input) override;
  bool WriteConsole(std::string_view utf8) override;
  bool KeepFiles() override;  // waits for the page's storage (IndexedDB) to confirm

  void SetTitle(std::string_view utf8) override;
  void WriteError(std::string_view utf8) override;
  // The system clipboard through the page (web/clipboard.js), and its live region for a screen
  // reader.
  void OfferClipboard(std::string_view file, std::string_view text) override;
  std::optional<ClipboardContent> RequestClipboard() override;
  void Announce(Announcement kind, std::string_view utf8) override;

  // The page hands the program a file it put at `utf8Path` (Open…, a drop, a share).
  void HandFile(std::string_view utf8Path);

  // The user asked the page to end the program (as closing its window would).
  void RequestClose();

  // --- the page's events, called by the browser's event handlers ------------------------
  bool KeyDown(std::string_view key, std::string_view code, bool ctrl, bool alt, bool meta);
  bool MouseDown(int button);
  bool MouseUp(int button);
  void MouseMotion(int dx, int dy, double cssPixelsPerScreenPixel);
  void PointerLockChanged(bool lockedOnCanvas);
  // A finger, a pen (or a mouse the user chose to point with) at screen pixel (x, y), with
  // `buttons` held (bit 0 left, bit 1 right): an absolute place, no pointer lock.
  void PointerAt(int x, int y, int buttons);
  // Whether the page takes the mouse as such a pointer rather than under the pointer lock.
  void SetDirectPointing(bool on);
  // The canvas's place is `w` x `h` device pixels (the page keeps it 4:3). From the screen's
  // own size up the canvas holds the screen's pixels and the page scales them; below it, one
  // pixel a device pixel, each the average of the screen pixels it covers. A new size is
  // painted at once, without waking the program.
  void SetCanvasSize(int w, int h);

 private:
  void Listen(bool on);     // to the canvas's and the page's events, or no more
  void Arrived();           // wakes a program waiting for input
  void Take(InputQueue& input);
  void ShowChanges();       // hands what changed to the page, drawn at its next animation frame
  void ConvertToCanvas(const Screen& from, PixelRect area);
  void WaitForInput(int timeoutMs, InputQueue& input);
  void WaitingForKey(bool on);  // tells the page, which offers the device's keyboard

  Screen* screen_ = nullptr;
  ChangedArea changes_;                 // against what the page was last given
  bool needAll_ = false;                // the next frame is the whole screen (the first one)
  // The canvas's pixels, read by the page: the screen's 1024 x 768, or fewer when shrunk, rows
  // canvas_.w apart. Not cleared when made: the first frame converts the whole screen, and
  // clearing 3 MB was the largest part of the host's start.
  std::unique_ptr<std::uint32_t[]> rgba_;
  ViewRect canvas_{0, 0, kScreenWidth, kScreenHeight};
  InputQueue arrived_;                  // events not yet collected by the program
  MouseCapture mouse_;
  bool locked_ = false;
  double lockLostMs_ = -1e9;
  double lastYieldMs_ = 0;
  bool directPointing_ = false;
  bool pointed_ = false;        // a pointer position was passed on since the program started
  int pointX_ = 0, pointY_ = 0;
  int pointButtons_ = 0;
  bool waitingForKey_ = false;
};

}  // namespace pc
