#define SDL_MAIN_HANDLED
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>
#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codepage/codepage.h"
#include "hosts/sdl/desktop_notification.h"
#include "hosts/sdl/frame_convert.h"
#include "hosts/sdl/no_window_reason.h"
#include "hosts/sdl/sound_library_messages.h"
#include "hosts/sdl/stop_signals.h"
#include "hosts/sdl/wayland_frames.h"
#include "hosts/sdl/wayland_messages.h"
#include "hosts/sdl/window_system.h"
#include "palette/palette.h"
#ifndef _WIN32
#include "hosts/sdl/atom_prefetch.h"  // Xlib's: no such thing on Windows
#include "hosts/sdl/compose_cache.h"
#endif

namespace pc {
namespace {

// A program that looks for input and finds none is held until the next event: any event ends
// a wait at once, so waiting costs the program nothing, and an idle program wakes nobody. For a
// while after a key (or while a tone plays) the waits are brief instead: text from an input
// method arrives on a connection of its own, which only a look at the events notices.
constexpr std::uint32_t kBriefWaitMs = 4;
constexpr std::uint64_t kTypingMs = 500;
constexpr std::uint32_t kForever = ~std::uint32_t{0};
constexpr std::int16_t kToneAmplitude = 2500;  // of 32767: a beep, not an alarm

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

// SDL asks the session bus for the screen saver and input methods. Where there is none (a bare
// X server, a remote login), the bus library would start one with dbus-launch, which costs the
// start a good tenth of a second and leaves a daemon behind. The bus it would find by itself,
// at the place a desktop session keeps it, is still used.
void KeepOffAbsentSessionBus() {
#ifndef _WIN32
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
}

// Whether a window's pixels are 32-bit words with 8-bit channels on byte boundaries, the pixels
// the frame conversion writes (it averages a shrunk screen byte by byte).
bool ByteChannels(const SDL_PixelFormat* f) {
  const auto byteChannel = [](Uint32 mask, Uint8 shift) {
    return mask == 0 || (shift % 8 == 0 && mask == Uint32{0xFF} << shift);
  };
  return f->BytesPerPixel == 4 && byteChannel(f->Rmask, f->Rshift) && byteChannel(f->Gmask, f->Gshift) &&
         byteChannel(f->Bmask, f->Bshift) && byteChannel(f->Amask, f->Ashift);
}

}  // namespace

SdlHost::SdlHost() {
  SDL_SetMainReady();
  // Ctrl+C and kill end the program through its own exit, as closing the window does, at its
  // next input call (stop_signals.h); SDL's handlers would only do so while a window is open.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallStopSignals();
  // Frames go to the window system as the changed rectangles of a shared-memory image. Letting
  // SDL choose would have it try OpenGL first, which without a GPU costs a software renderer's
  // hundred megabytes and every frame in whole; the variable of that name still overrides this.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A console that went away (`ZEDcells | head`) must not end the program: what it would have
  // been told is simply lost.
#ifndef _WIN32
  signal(SIGPIPE, SIG_IGN);
#endif
  // Windows: the window's pixels are the screen's, whatever scale the desktop is set to, so
  // the screen is enlarged by whole factors only and stays crisp (SDL ignores this elsewhere).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  KeepOffAbsentSessionBus();
  KeepWaylandDecorationsQuiet();
#ifndef _WIN32
  KeepComposeTableParsed();
#endif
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
  whyNoWindow_.clear();
  if (!videoUp_ && !StartVideo()) return false;
  if (!OpenWindow(title)) {
    whyNoWindow_ = std::string("the window could not be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
    return false;
  }
  // The machine owns the screen and lets its host take the drawn area when it shows a frame;
  // the host never draws into it. The first frame is painted whole from it.
  screen_ = &screen;
  needAll_ = true;
  // The first frame waits for the program's first poll: presenting the black screen now would
  // take the frame slot, and the start-up screen drawn meanwhile would then wait a whole frame
  // interval to be seen.
  frameSlotMs_.reset();
  return true;
}

// SDL's video on a window system that shows windows; else false, and why not in whyNoWindow_.
// What the Wayland library says while SDL tries it is held back: where no Wayland display was
// named it is only noise, where one was it goes into the reason.
bool SdlHost::StartVideo() {
  const HeldWaylandMessages held;
#ifndef _WIN32
  const AtomPrefetch atoms;
#endif
  const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (up && ShowsOnADisplay()) {
    videoUp_ = true;
    return true;
  }
  whyNoWindow_ = WhyNoWindow(SearchedWindowSystems(SDL_GetError(), held));
  if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

bool SdlHost::OpenWindow(std::string_view title) {
  int deskW = kScreenWidth, deskH = kScreenHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    deskW = usable.w;
    deskH = usable.h;
  }
  const ViewRect size = InitialWindowSize(deskW, deskH);
  const std::string utf8Title = title_.empty() ? Cp866ToUtf8(title) : title_;
  window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  LimitWindowSize();
  TakeFramePath();
  surface_ = nullptr;
  sizeUnsure_ = false;
  if (!TakeSurface()) {
    CloseWindow();
    return false;
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    frameIntervalMs_ = std::max(1, 1000 / mode.refresh_rate);
  }
  eventFd_ = WindowSystemFd(window_);
  fullscreen_ = fullscreenWanted_ = false;
  // A new window is not focused yet; that the program uses the mouse still holds.
  const bool mouseInUse = mouse_.inUse();
  mouse_ = MouseCapture{};
  if (mouseInUse) mouse_.ProgramUsesMouse(SDL_GetTicks());
  relativeMode_ = false;
  SDL_StartTextInput();
  return true;
}

// Where SDL has no window surface without OpenGL (its Wayland driver), the frames go to the
// compositor in shared memory of the host's own; should that fail, SDL's window surface over its
// renderer still shows them. Nothing is said about it: either way the screen is right. Asking
// for SDL's acceleration by its variable keeps SDL's way, as on X11.
void SdlHost::TakeFramePath() {
  wayland_.reset();
  const bool wayland = OnWayland(window_);
  keysRepeatHere_ = wayland;
  if (!wayland) return;
  const char* asked = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (!asked || std::strcmp(asked, "0") == 0) wayland_ = WaylandFrames::Open(window_);
  if (!wayland_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
}

void SdlHost::CloseWindow() {
  if (relativeMode_) SDL_SetRelativeMouseMode(SDL_FALSE);
  relativeMode_ = false;
  if (window_) SDL_StopTextInput();
  wayland_.reset();
  keysHeld_.reset();
  if (shadow_) SDL_FreeSurface(shadow_);
  if (window_) SDL_DestroyWindow(window_);
  shadow_ = nullptr;
  surface_ = nullptr;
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

bool SdlHost::FrameWaiting() const {
  return screen_ && (!changes_.Empty() || needAll_ || resend_ || (wayland_ && wayland_->Waiting()));
}

std::uint32_t SdlHost::MsUntilFrameDue() const {
  if (!frameSlotMs_) return 0;
  const std::uint64_t elapsed = NowMs() - *frameSlotMs_;
  return elapsed >= frameIntervalMs_ ? 0 : static_cast<std::uint32_t>(frameIntervalMs_ - elapsed);
}

// Looks at what was drawn at every poll (a repaint with the same pixels then never waits for a
// frame), and shows the changes once their frame is due. A whole frame is painted from the
// screen itself, and only then kept as the one shown: comparing first would only find what it
// paints anyway, and the window's first frame would wait for the copy.
void SdlHost::PresentIfDue() {
  if (!screen_) return;
  if (wayland_) wayland_->Retry();
  if (!needAll_) TakeChanges();
  if (!FrameWaiting() || MsUntilFrameDue() > 0) return;
  frameSlotMs_ = NowMs();
  if (TakeSurface()) {
    if (needAll_) {
      PaintAll();
    } else {
      PaintChanges();
      if (resend_) Send(nullptr, -1);
    }
  }
  TellMaximumSize();
  // Without a surface (the window is being remade) the next one is painted whole anyway.
  if (needAll_) {
    screen_->TakeDrawn();
    changes_.ShowAll(*screen_);
  }
  changes_.Clear();
  needAll_ = resend_ = false;
}

void SdlHost::TakeChanges() {
  // The drawn area is clipped to the screen by whoever drew.
  changes_.Take(*screen_, screen_->TakeDrawn());
}

// The window's pixels, laid out anew whenever they are new or of a new size: a resize, a
// fullscreen toggle or a display change all come to that, so the layout always follows the
// pixels really there.
bool SdlHost::TakeSurface() {
  // The window's pixels are a buffer of its size in the program: a window the window system
  // made larger than any display is first brought back within that bound.
  if (ShrinkOversizedWindow()) {
    surface_ = nullptr;
    return false;
  }
  SDL_Surface* s = wayland_ ? wayland_->Canvas() : SDL_GetWindowSurface(window_);
  if (!s) {
    surface_ = nullptr;
    return false;
  }
  if (s == surface_ && s->w == surfaceW_ && s->h == surfaceH_) {
    if (needAll_ && sizeUnsure_) LayOut();
    return true;
  }
  surface_ = s;
  surfaceW_ = s->w;
  surfaceH_ = s->h;
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  if (!ByteChannels(s->format)) {
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surfaceW_, surfaceH_, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!shadow_) {
      surface_ = nullptr;
      return false;
    }
  }
  const SDL_PixelFormat* format = (shadow_ ? shadow_ : s)->format;
  for (int i = 0; i < 256; ++i) {
    const Rgb c = DefaultPalette()[i];
    palette_[i] = SDL_MapRGB(format, c.r, c.g, c.b);
  }
  LayOut();
  return true;
}

// No window larger than the largest display: a window manager is told so (once the first frame
// is out: telling it takes the window system half a dozen round trips), and a size set without
// one (or despite it) is taken back before any pixels are made for it.
void SdlHost::LimitWindowSize() {
  maxW_ = maxH_ = 0;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    maxW_ = std::max(maxW_, b.w);
    maxH_ = std::max(maxH_, b.h);
  }
  // A display smaller than the screen still gets a window that shows it whole at scale 1.
  maxW_ = std::max(maxW_, kScreenWidth);
  maxH_ = std::max(maxH_, kScreenHeight);
  maxSizeTold_ = false;
}

void SdlHost::TellMaximumSize() {
  if (maxSizeTold_) return;
  SDL_SetWindowMaximumSize(window_, maxW_, maxH_);
  maxSizeTold_ = true;
}

bool SdlHost::ShrinkOversizedWindow() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= maxW_ && h <= maxH_) return false;
  SDL_SetWindowSize(window_, std::min(w, maxW_), std::min(h, maxH_));
  needAll_ = true;
  sizeUnsure_ = true;
  return true;
}

// The screen goes where the window really shows pixels: the part of the surface inside the
// window as the window system has it. Asking it costs a round trip, which a new window, made
// at the size SDL asked for, does not need: only once a size changed (a resize, a fullscreen
// toggle, a size taken back) may the window system's differ from SDL's.
void SdlHost::LayOut() {
  int w = surfaceW_, h = surfaceH_;
  int realW = 0, realH = 0;
  if (sizeUnsure_ && WindowSystemSize(window_, realW, realH)) {
    w = std::min(w, realW);
    h = std::min(h, realH);
  }
  sizeUnsure_ = false;
  view_ = FitScreen(w, h);
  needAll_ = true;
}

namespace {

// Paints into `target` between a lock and an unlock, where the surface needs them.
template <typename Paint>
void Painting(SDL_Surface* target, Paint paint) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  paint(static_cast<std::uint32_t*>(target->pixels), target->pitch / 4);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

SDL_Rect ToSdl(const ViewRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// The screen over the view and black around it, each window pixel written once.
void SdlHost::PaintAll() {
  SDL_Surface* target = shadow_ ? shadow_ : surface_;
  const std::uint32_t black = SDL_MapRGB(target->format, 0, 0, 0);
  for (const ViewRect& r : AroundView(view_, target->w, target->h)) {
    const SDL_Rect band = ToSdl(r);
    SDL_FillRect(target, &band, black);
  }
  Painting(target, [&](std::uint32_t* pixels, int pitch) {
    ScaleToOutput(*screen_, kWholeScreen, view_, palette_, pixels, pitch);
  });
  if (shadow_) SDL_BlitSurface(shadow_, nullptr, surface_, nullptr);
  Send(nullptr, -1);
}

void SdlHost::Send(const SDL_Rect* rects, int count) {
  if (wayland_) {
    wayland_->Present(rects, count);
  } else if (count < 0) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, rects, count);
  }
}

void SdlHost::PaintChanges() {
  SDL_Surface* target = shadow_ ? shadow_ : surface_;
  SDL_Rect sent[ChangedArea::kMaxRects];
  int count = 0;
  Painting(target, [&](std::uint32_t* pixels, int pitch) {
    for (const PixelRect& r : changes_.Rects()) {
      ScaleToOutput(changes_.Shown(), r, view_, palette_, pixels, pitch);
      const ViewRect o = OutputArea(view_, r);
      if (o.w > 0 && o.h > 0) sent[count++] = ToSdl(o);
    }
  });
  if (count == 0) return;
  if (shadow_) {
    for (int i = 0; i < count; ++i) {
      SDL_Rect to = sent[i];
      SDL_BlitSurface(shadow_, &sent[i], surface_, &to);
    }
  }
  Send(sent, count);
}

double SdlHost::MotionScale() const {
  if (!window_ || !surface_) return 1;
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  if (view_.w <= 0 || surfaceW_ <= 0 || winW <= 0) return 1;
  // Window pixels per screen pixel, then window units (what the pointer moves in) per window
  // pixel: they differ on HiDPI screens.
  return static_cast<double>(view_.w) / kScreenWidth * winW / surfaceW_;
}

// --- input ----------------------------------------------------------------------------------

void SdlHost::CollectInput(InputQueue& input, InputWait wait) {
  PresentIfDue();
  std::uint32_t timeout = 0;
  if (wait != InputWait::None) {
    // Where keys repeat in the program, a key held down repeats only while it looks.
    const bool settled = (!lastKeyMs_ || NowMs() - *lastKeyMs_ >= kTypingMs) && toneHz_.load() == 0 &&
                         !(keysRepeatHere_ && keysHeld_.any());
    timeout = settled ? kForever : kBriefWaitMs;
  }
  // A frame drawn just before the wait is shown in it, not after it.
  if (FrameWaiting()) timeout = std::min(timeout, MsUntilFrameDue());
  WaitForEvents(timeout, input);
  PresentIfDue();
}

// Reads the window system once, and when that brought nothing waits on its connection for at
// most `timeoutMs` (kForever: until something comes) without spinning. (SDL's own wait reads
// the connection several times over per call, which a program polling in a loop would pay a
// few hundred times a second.) The read just before the wait leaves nothing queued unseen:
// whatever arrives later wakes the wait.
void SdlHost::WaitForEvents(std::uint32_t timeoutMs, InputQueue& input) {
  SDL_PumpEvents();
  const bool took = TakeEvents(input);
  if (TakeStopRequest()) {
    input.Push(InputEvent::Close());
    return;
  }
  if (took || timeoutMs == 0) return;
  int ms = timeoutMs == kForever ? -1 : static_cast<int>(timeoutMs);
#ifndef _WIN32
  if (eventFd_ >= 0) {
    FlushWindowSystem(window_);
    pollfd p[2] = {{eventFd_, POLLIN, 0}, {StopSignalFd(), POLLIN, 0}};
    if (poll(p, p[1].fd >= 0 ? 2 : 1, ms) > 0) {
      SDL_PumpEvents();
      TakeEvents(input);
    }
  } else
#endif
  {
    // Without the connection to wait on, a signal is noticed within a tenth of a second. (On
    // Windows a stop request comes as an event of its own, which wakes the wait.)
#ifndef _WIN32
    if (ms < 0 || ms > 100) ms = 100;
#endif
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms) == 1) {
      HandleEvent(e, input);
      TakeEvents(input);
    }
  }
  if (TakeStopRequest()) input.Push(InputEvent::Close());
}

bool SdlHost::TakeEvents(InputQueue& input) {
  SDL_Event e;
  bool any = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    HandleEvent(e, input);
    any = true;
  }
  ApplyFullscreenWish();
  return any;
}

// Alt+Enter only notes the wish; it is carried out once the queued events are all read, so a
// run of presses costs one change at most (an even number none). Each change may hold the
// program for a tenth of a second where no window manager answers it.
void SdlHost::ApplyFullscreenWish() {
  if (!window_ || fullscreenWanted_ == fullscreen_) return;
  fullscreen_ = fullscreenWanted_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  needAll_ = true;
  sizeUnsure_ = true;
}

void SdlHost::HandleEvent(const SDL_Event& e, InputQueue& input) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      lastKeyMs_ = NowMs();
      if (e.key.keysym.scancode < SDL_NUM_SCANCODES) keysHeld_.set(e.key.keysym.scancode);
      const HostAction action =
          keys_.KeyDown(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, input);
      if (!e.key.repeat) DoHostAction(action, input);
      break;
    }
    case SDL_KEYUP:
      if (e.key.keysym.scancode < SDL_NUM_SCANCODES) keysHeld_.reset(e.key.keysym.scancode);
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
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      drops_.Take(e.drop, input);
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
      keysHeld_.reset();
      mouse_.FocusLost(input);
      SyncCapture();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      input.Push(InputEvent::Close());
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      // The window's pixels are still in its surface, ours: the window system only lost what it
      // showed of them (or never showed them: the first frame is painted before the window is
      // mapped). A new size brings a new surface, painted whole. Wayland's buffers are the
      // compositor's to keep.
      if (wayland_) {
        needAll_ = true;
      } else {
        resend_ = true;
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      needAll_ = true;
      sizeUnsure_ = true;
      break;
    default:
      break;
  }
}

void SdlHost::DoHostAction(HostAction action, InputQueue& input) {
  switch (action) {
    case HostAction::ToggleFullscreen:
      fullscreenWanted_ = !fullscreenWanted_;
      break;
    case HostAction::ReleaseMouse:
      mouse_.ReleaseKey(input);
      SyncCapture();
      break;
    case HostAction::None:
      break;
  }
}

void SdlHost::ProgramUsesMouse() {
  mouse_.ProgramUsesMouse(SDL_GetTicks());
  SyncCapture();
}

namespace {

// SDL forgets the mouse motions still queued whenever relative mode changes. They are the
// user's (a drag begun while the program was busy, right after the click that took the mouse), so
// they are taken out first and put back after, in their order.
template <typename Change>
void KeepingQueuedEvents(Change change) {
  std::vector<SDL_Event> queued;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) queued.push_back(e);
  change();
  if (!queued.empty()) {
    SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_ADDEVENT, 0, 0);
  }
}

}  // namespace

void SdlHost::SyncCapture() {
  const bool want = window_ != nullptr && mouse_.captured();
  if (want == relativeMode_) return;
  KeepingQueuedEvents([&] { SetRelativeMode(want); });
  relativeMode_ = want;
}

void SdlHost::SetRelativeMode(bool want) {
  if (want) {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
      // No raw motion here: let SDL keep the pointer in the window by warping it instead.
      SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
      SDL_SetRelativeMouseMode(SDL_TRUE);
    }
  } else {
    SDL_SetRelativeMouseMode(SDL_FALSE);
  }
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
  SilenceSoundLibraryMessages();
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

// A console that cannot take the text (closed, full) loses it, and the program hears so.
bool SdlHost::WriteConsole(std::string_view utf8) {
  const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size() &&
                       std::fflush(stdout) == 0;
  std::clearerr(stdout);
  return written;
}

void SdlHost::WriteError(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
  std::clearerr(stderr);
}

// The desktop's notifications, unless the user reads standard error at a terminal.
void SdlHost::Notify(std::string_view from, std::string_view summary, std::string_view body) {
  NotifyUnlessAtTerminal(from, summary, body);
}

// A title set before the window opens is the one it opens with.
void SdlHost::SetTitle(std::string_view utf8) {
  title_ = std::string(utf8);
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace pc
