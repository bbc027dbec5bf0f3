#define SDL_MAIN_HANDLED
#include "sdl_host.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "codepage.h"
#include "frame_changes.h"
#include "frame_convert.h"
#include "window_system_fd.h"

namespace pc {
namespace {

// A program polling in a loop is held this long when nothing happens. Any event ends a wait at
// once, so waiting costs the program nothing; but every wake-up costs the host, so once nothing
// has happened for a while the waits grow and an idle program costs next to nothing.
constexpr std::uint32_t kBriefWaitMs = 4;
constexpr std::uint32_t kIdleBriefWaitMs = 20;
constexpr std::uint64_t kIdleAfterMs = 500;
// A program waiting for a key comes back after this long at most (it asks again).
constexpr std::uint32_t kLongWaitMs = 80;
constexpr std::int16_t kToneAmplitude = 2500;  // of 32767: a beep, not an alarm

constexpr PixelRect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

std::uint64_t NowMs() { return SDL_GetTicks64(); }

// SDL falls back to drivers that draw into memory when no display is there; a window nobody
// can see is no display (unless asked for by name).
bool ShowsOnADisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !invisible || (asked && std::strcmp(asked, driver) == 0);
}

}  // namespace

SdlHost::SdlHost() {
  SDL_SetMainReady();
  // Ctrl+C and kill end the process as they do any console program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Init(0);
}

SdlHost::~SdlHost() {
  CloseWindow();
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  SDL_Quit();
}

// --- the window ---------------------------------------------------------------------------

bool SdlHost::EnterGraphics(Screen& screen, std::string_view title) {
  if (window_) CloseWindow();
  if (!videoUp_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoUp_ = true;
    if (!ShowsOnADisplay()) {
      LeaveGraphics();
      return false;
    }
  }
  if (!OpenWindow(title)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
    return false;
  }
  // The machine owns the screen and lets its host take the drawn area when it shows a frame;
  // the host never draws into it.
  screen_ = &screen;
  if (!shown_) shown_ = std::make_unique<Screen>();
  *shown_ = screen;
  screen_->TakeDrawn();
  dirty_ = kWholeScreen;
  needRender_ = true;
  frameSlotMs_.reset();
  PresentIfDue();
  return true;
}

bool SdlHost::OpenWindow(std::string_view title) {
  int deskW = kScreenWidth, deskH = kScreenHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    deskW = usable.w;
    deskH = usable.h;
  }
  const ViewRect size = InitialWindowSize(deskW, deskH);
  const std::string utf8Title = Cp866ToUtf8(title);
  window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_ || !CreateTexture()) {
    CloseWindow();
    return false;
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    frameIntervalMs_ = std::max(1, 1000 / mode.refresh_rate);
  }
  eventFd_ = WindowSystemFd(window_);
  fullscreen_ = false;
  mouse_ = MouseCapture{};
  relativeMode_ = false;
  SDL_StartTextInput();
  return true;
}

bool SdlHost::CreateTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

void SdlHost::CloseWindow() {
  if (relativeMode_) SDL_SetRelativeMouseMode(SDL_FALSE);
  relativeMode_ = false;
  if (window_) SDL_StopTextInput();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  screen_ = nullptr;
  eventFd_ = -1;
}

void SdlHost::LeaveGraphics() {
  CloseWindow();
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoUp_ = false;
}

// --- frames ---------------------------------------------------------------------------------

bool SdlHost::FrameWaiting() const { return screen_ && (!dirty_.Empty() || needRender_); }

std::uint32_t SdlHost::MsUntilFrameDue() const {
  if (!frameSlotMs_) return 0;
  const std::uint64_t elapsed = NowMs() - *frameSlotMs_;
  return elapsed >= frameIntervalMs_ ? 0 : static_cast<std::uint32_t>(frameIntervalMs_ - elapsed);
}

// Looks at what was drawn at every poll (a repaint with the same pixels then never waits for a
// frame), and shows the changes once their frame is due.
void SdlHost::PresentIfDue() {
  if (!screen_) return;
  TakeChanges();
  if (!FrameWaiting() || MsUntilFrameDue() > 0) return;
  frameSlotMs_ = NowMs();
  UploadChanges();
  Render();
  needRender_ = false;
  lastActivityMs_ = *frameSlotMs_;
}

void SdlHost::TakeChanges() { dirty_.Include(TakeChangedPixels(*screen_, *shown_)); }

void SdlHost::UploadChanges() {
  if (dirty_.Empty()) return;
  const SDL_Rect r{dirty_.x1, dirty_.y1, dirty_.x2 - dirty_.x1 + 1, dirty_.y2 - dirty_.y1 + 1};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &r, &pixels, &pitch) == 0) {
    ConvertToArgb(*shown_, dirty_, static_cast<std::uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(texture_);
  }
  dirty_ = kNoPixels;
}

void SdlHost::Render() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const ViewRect v = FitScreen(outW, outH);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{v.x, v.y, v.w, v.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

double SdlHost::MotionScale() const {
  if (!window_) return 1;
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  const ViewRect v = FitScreen(outW, outH);
  if (v.w <= 0 || outW <= 0 || winW <= 0) return 1;
  // Output pixels per screen pixel, then window pixels (what the pointer moves in) per output
  // pixel: they differ on HiDPI screens.
  return static_cast<double>(v.w) / kScreenWidth * winW / outW;
}

// --- input ----------------------------------------------------------------------------------

void SdlHost::CollectInput(InputQueue& input, InputWait wait) {
  PresentIfDue();
  std::uint32_t timeout = 0;
  if (wait == InputWait::Brief) {
    timeout = NowMs() - lastActivityMs_ >= kIdleAfterMs ? kIdleBriefWaitMs : kBriefWaitMs;
  } else if (wait == InputWait::Long) {
    timeout = kLongWaitMs;
  }
  // A frame drawn just before the wait is shown in it, not after it.
  if (FrameWaiting()) timeout = std::min(timeout, MsUntilFrameDue());
  WaitForEvents(timeout, input);
  PresentIfDue();
}

// Reads the window system once, and when that brought nothing waits on its connection for at
// most `timeoutMs` without spinning. (SDL's own wait reads the connection several times over
// per call, which a program polling in a loop would pay a few hundred times a second.)
void SdlHost::WaitForEvents(std::uint32_t timeoutMs, InputQueue& input) {
  SDL_PumpEvents();
  if (TakeEvents(input) || timeoutMs == 0) return;
  if (eventFd_ >= 0) {
    pollfd p{eventFd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeoutMs)) > 0) {
      SDL_PumpEvents();
      TakeEvents(input);
    }
    return;
  }
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs)) != 1) return;
  HandleEvent(e, input);
  TakeEvents(input);
  lastActivityMs_ = NowMs();
}

bool SdlHost::TakeEvents(InputQueue& input) {
  SDL_Event e;
  bool any = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    HandleEvent(e, input);
    any = true;
  }
  if (any) lastActivityMs_ = NowMs();
  return any;
}

void SdlHost::HandleEvent(const SDL_Event& e, InputQueue& input) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const HostAction action =
          keys_.KeyDown(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, input);
      if (!e.key.repeat) DoHostAction(action, input);
      break;
    }
    case SDL_KEYUP:
      keys_.KeyUp();
      break;
    case SDL_TEXTINPUT:
      keys_.TextInput(e.text.text, input);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && relativeMode_) {
        mouse_.Motion(e.motion.xrel, e.motion.yrel, MotionScale(), input);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || !window_) break;
      const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
      if (button < 0) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouse_.ButtonDown(button, e.button.timestamp, input);
      } else {
        mouse_.ButtonUp(button, input);
      }
      SyncCapture();
      break;
    }
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e, input);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents (or the texture itself) are gone: build it again from what was
      // last shown.
      if (renderer_ && (e.type == SDL_RENDER_TARGETS_RESET || CreateTexture())) {
        dirty_ = kWholeScreen;
        needRender_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlHost::HandleWindowEvent(const SDL_Event& e, InputQueue& input) {
  if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      mouse_.FocusGained(e.window.timestamp);
      SyncCapture();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      mouse_.FocusLost(input);
      SyncCapture();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      input.Push(InputEvent::Close());
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      needRender_ = true;
      break;
    default:
      break;
  }
}

void SdlHost::DoHostAction(HostAction action, InputQueue& input) {
  switch (action) {
    case HostAction::ToggleFullscreen:
      fullscreen_ = !fullscreen_;
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      needRender_ = true;
      break;
    case HostAction::ReleaseMouse:
      mouse_.ReleaseKey(input);
      SyncCapture();
      break;
    case HostAction::None:
      break;
  }
}

void SdlHost::SyncCapture() {
  const bool want = window_ != nullptr && mouse_.captured();
  if (want == relativeMode_) return;
  if (want) {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
      // No raw motion here: let SDL keep the pointer in the window by warping it instead.
      SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
      SDL_SetRelativeMouseMode(SDL_TRUE);
    }
  } else {
    SDL_SetRelativeMouseMode(SDL_FALSE);
  }
  relativeMode_ = want;
}

// --- time and sound -------------------------------------------------------------------------

void SdlHost::Sleep(unsigned ms, InputQueue& input) {
  const std::uint64_t deadline = NowMs() + ms;
  for (;;) {
    PresentIfDue();
    const std::uint64_t now = NowMs();
    if (now >= deadline) return;
    std::uint32_t timeout = static_cast<std::uint32_t>(deadline - now);
    if (FrameWaiting()) timeout = std::min(timeout, MsUntilFrameDue());
    WaitForEvents(timeout, input);
  }
}

bool SdlHost::OpenAudio() {
  if (audioTried_) return audioDevice_ != 0;
  audioTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlHost::AudioCallback;
  want.userdata = this;
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audioDevice_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audioRate_ = have.freq;
  return true;
}

void SdlHost::AudioCallback(void* self, std::uint8_t* stream, int len) {
  auto* host = static_cast<SdlHost*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const int samples = len / 2;
  const unsigned hz = host->toneHz_.load();
  if (hz == 0 || host->audioRate_ <= 0) {
    std::memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  const double step = static_cast<double>(hz) / host->audioRate_;
  double phase = host->phase_;
  for (int i = 0; i < samples; ++i) {
    out[i] = phase < 0.5 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
    phase += step;
    phase -= std::floor(phase);
  }
  host->phase_ = phase;
}

void SdlHost::StartTone(unsigned hz) {
  if (hz == 0) {
    StopTone();
    return;
  }
  if (!OpenAudio()) return;
  toneHz_.store(hz);
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlHost::StopTone() {
  toneHz_.store(0);
  if (audioDevice_ != 0) SDL_PauseAudioDevice(audioDevice_, 1);
}

// --- console --------------------------------------------------------------------------------

void SdlHost::WriteConsole(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pc
