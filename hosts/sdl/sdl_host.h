#pragma once
// The real window: the emulated screen in an SDL2 window, the keyboard and mouse from it, files
// dropped on it, the desktop's clipboard, the speaker through SDL audio and the console on stdout.
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/sdl/frame_convert.h"
#include "hosts/sdl/key_mapping.h"
#include "hosts/sdl/sdl_drop.h"
#include "hosts/sdl/wayland_frames.h"
#include "hosts/window/changed_area.h"
#include "hosts/window/frame_layout.h"
#include "hosts/window/mouse_capture.h"
#include "pc/host.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace pc {

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool EnterGraphics(Screen& screen, std::string_view title) override;
  void LeaveGraphics() override;
  std::string WhyNoGraphics() const override { return whyNoWindow_; }
  void CollectInput(InputQueue& input, InputWait wait) override;
  void ProgramUsesMouse() override;
  void StartTone(unsigned hz) override;
  void StopTone() override;
  void Sleep(unsigned ms, InputQueue& input) override;
  bool WriteConsole(std::string_view utf8) override;
  void SetTitle(std::string_view utf8) override;
  void WriteError(std::string_view utf8) override;
  void Notify(std::string_view from, std::string_view summary, std::string_view body) override;
  // The desktop's clipboard (sdl_clipboard.cpp). A screen reader's words have no way out of an
  // SDL window: Announce stays the interface's no-op.
  void OfferClipboard(std::string_view file, std::string_view text) override;
  std::optional<ClipboardContent> RequestClipboard() override;

 private:
  bool StartVideo();
  bool OpenWindow(std::string_view title);
  void TakeFramePath();
  void CloseWindow();

  void HandleEvent(const SDL_Event& e, InputQueue& input);
  void HandleWindowEvent(const SDL_Event& e, InputQueue& input);
  void DoHostAction(HostAction action, InputQueue& input);
  void SyncCapture();
  void SetRelativeMode(bool on);
  double MotionScale() const;
  void WaitForEvents(std::uint32_t timeoutMs, InputQueue& input);
  bool TakeEvents(InputQueue& input);
  void ApplyFullscreenWish();
  void LimitWindowSize();
  void TellMaximumSize();
  bool ShrinkOversizedWindow();

  // Frames: shown when pixels changed, at most once per display refresh.
  bool FrameWaiting() const;
  std::uint32_t MsUntilFrameDue() const;
  void PresentIfDue();
  void TakeChanges();
  bool TakeSurface();
  void LayOut();
  void PaintAll();
  void PaintChanges();
  void Send(const SDL_Rect* rects, int count);

  bool OpenAudio();
  static void AudioCallback(void* self, std::uint8_t* stream, int len);

  bool videoUp_ = false;
  std::string whyNoWindow_;  // why the last EnterGraphics failed
  SDL_Window* window_ = nullptr;
  std::string title_;  // set by the program; empty: the program's name
  int eventFd_ = -1;
  Screen* screen_ = nullptr;
  ChangedArea changes_;  // sent with the next frame
  bool needAll_ = false;  // resized or laid out anew: paint and send the whole window again
  bool resend_ = false;   // shown or exposed: send the window's pixels again, as they are
  bool sizeUnsure_ = false;  // the window system's size may differ from SDL's: ask it at the next layout
  // The window's pixels as last laid out: the screen is shown at view_ inside them.
  SDL_Surface* surface_ = nullptr;
  // Painted instead when the window's pixels are not 32-bit words of 8-bit channels.
  SDL_Surface* shadow_ = nullptr;
  std::unique_ptr<WaylandFrames> wayland_;  // the frames' way where SDL has no window surface
  int surfaceW_ = 0, surfaceH_ = 0;
  ViewRect view_;
  PixelPalette palette_{};
  std::optional<std::uint64_t> frameSlotMs_;  // when changes were last looked for
  std::uint32_t frameIntervalMs_ = 16;
  std::optional<std::uint64_t> lastKeyMs_;  // when the last key went down, if one did
  bool keysRepeatHere_ = false;   // keys repeat in SDL, not in the window system (Wayland)
  std::bitset<512> keysHeld_;     // by scan code

  KeyTranslator keys_;
  DropReceiver drops_;
  MouseCapture mouse_;
  bool relativeMode_ = false;
  bool fullscreen_ = false;
  bool fullscreenWanted_ = false;  // Alt+Enter pressed an odd number of times since the last change
  int maxW_ = 0, maxH_ = 0;  // the largest display: no window is let grow beyond it
  bool maxSizeTold_ = false;  // whether the window manager knows that bound yet

  bool audioTried_ = false;
  std::uint32_t audioDevice_ = 0;
  int audioRate_ = 0;
  std::atomic<unsigned> toneHz_{0};
  double phase_ = 0;  // owned by the audio thread
};

}  // namespace pc
