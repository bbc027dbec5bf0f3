#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hosts/web/web_keys.h"
#include "hosts/window/box_filter.h"
#include "palette/palette.h"

// The page's side of the host (zed_web_library.js).
extern "C" {
void zed_web_wait(int timeoutMs);  // returns when input arrives or after timeoutMs (-1: never)
void zed_web_wake();
int zed_web_input_held();  // 1 while the page keeps the user's input from the program
void zed_web_graphics(int on, const char* title);
// The canvas pixels `rgba` (width x height) changed in [x, x + w) x [y, y + h).
void zed_web_present(const std::uint32_t* rgba, int width, int height, int x, int y, int w, int h);
void zed_web_tone(unsigned hz);
void zed_web_console(const char* utf8, int length);
void zed_web_key_wait(int on);
int zed_web_keep_files();  // 1 once the page's storage holds the files, 0 when it refused them
void zed_web_title(const char* utf8);
void zed_web_clipboard_offer(const char* file, int fileLength, const char* text, int textLength);
// What the system clipboard holds: a block malloc'd by the page, [form, length, bytes...] (form
// 1 a clipboard file's bytes, 2 text), or 0 for nothing. Holds the program until it is known.
std::uint8_t* zed_web_clipboard_request();
void zed_web_announce(int kind, const char* utf8, int length);
}

namespace pc {
namespace {

constexpr const char* kCanvas = "#screen";
// A program that keeps running without asking for input still lets the page breathe this often.
constexpr double kMaxBusyMs = 50;
// A key-down this soon after the pointer lock ended is the key that ended it (Esc): the
// browser's, not the program's.
constexpr double kLockKeyMs = 250;
constexpr std::uint8_t kPasteKey = 22;  // Ctrl+V

const PixelPalette& CanvasPalette() {
  static const PixelPalette table = [] {
    PixelPalette t{};
    // Canvas pixels are R, G, B, A bytes in memory: little-endian words 0xAABBGGRR.
    for (int i = 0; i < 256; ++i) {
      const Rgb c = DefaultPalette()[i];
      t[i] = 0xFF000000u | std::uint32_t{c.b} << 16 | std::uint32_t{c.g} << 8 | c.r;
    }
    return t;
  }();
  return table;
}

WebHost& Self(void* userData) { return *static_cast<WebHost*>(userData); }

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
  return Self(self).KeyDown(e->key, e->code, e->ctrlKey, e->altKey, e->metaKey);
}

int BrowserButton(unsigned short button) {
  return button == 0 ? 0 : button == 2 ? 1 : -1;  // left, right; the middle one is not the PC's
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* self) {
  return Self(self).MouseDown(BrowserButton(e->button));
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* self) {
  return Self(self).MouseUp(BrowserButton(e->button));
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* self) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  Self(self).MouseMotion(static_cast<int>(e->movementX), static_cast<int>(e->movementY),
                         w / kScreenWidth);
  return EM_FALSE;
}

EM_BOOL OnPointerLockChange(int, const EmscriptenPointerlockChangeEvent* e, void* self) {
  Self(self).PointerLockChanged(e->isActive && std::strcmp(e->id, "screen") == 0);
  return EM_FALSE;
}

EM_BOOL OnPointerLockError(int, const void*, void* self) {
  Self(self).PointerLockChanged(false);
  return EM_FALSE;
}

}  // namespace

WebHost::WebHost()
    : rgba_(new std::uint32_t[static_cast<std::size_t>(kScreenWidth) * kScreenHeight]) {
  Listen(true);
  lastYieldMs_ = emscripten_get_now();
}

WebHost::~WebHost() {
  Listen(false);
  if (locked_) emscripten_exit_pointerlock();
  zed_web_tone(0);
}

void WebHost::Listen(bool on) {
  void* self = on ? this : nullptr;
  const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(kCanvas, self, EM_TRUE, on ? OnKeyDown : nullptr);
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, on ? OnMouseDown : nullptr);
  // Releases and motion under the pointer lock may land anywhere on the page.
  emscripten_set_mouseup_callback(document, self, EM_TRUE, on ? OnMouseUp : nullptr);
  emscripten_set_mousemove_callback(document, self, EM_TRUE, on ? OnMouseMove : nullptr);
  emscripten_set_pointerlockchange_callback(document, self, EM_TRUE,
                                            on ? OnPointerLockChange : nullptr);
  emscripten_set_pointerlockerror_callback(document, self, EM_TRUE,
                                           on ? OnPointerLockError : nullptr);
}

// --- the screen -----------------------------------------------------------------------------

bool WebHost::EnterGraphics(Screen& screen, std::string_view title) {
  screen_ = &screen;
  // The whole screen goes to the canvas with the program's first frame, when it first waits:
  // the browser draws nothing before that, so converting the empty screen now would be wasted.
  needAll_ = true;
  const std::string name(title);
  zed_web_graphics(1, name.c_str());
  return true;
}

void WebHost::LeaveGraphics() {
  if (!screen_) return;
  ShowChanges();
  screen_ = nullptr;
  if (locked_) emscripten_exit_pointerlock();
  zed_web_graphics(0, "");
}

void WebHost::ConvertToCanvas(const Screen& from, PixelRect area) {
  if (Shrunk(canvas_)) {
    ShrinkToOutput(from, area, canvas_, CanvasPalette(), rgba_.get(), canvas_.w);
    const ViewRect o = ShrunkOutputArea(canvas_, area);
    zed_web_present(rgba_.get(), canvas_.w, canvas_.h, o.x, o.y, o.w, o.h);
    return;
  }
  const std::uint32_t* palette = CanvasPalette().data();
  const int width = area.x2 - area.x1 + 1;
  for (int y = area.y1; y <= area.y2; ++y) {
    const std::uint8_t* src = from.Row(y) + area.x1;
    std::uint32_t* dst = rgba_.get() + static_cast<std::size_t>(y) * kScreenWidth + area.x1;
    for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
  }
  zed_web_present(rgba_.get(), kScreenWidth, kScreenHeight, area.x1, area.y1, width, area.y2 - area.y1 + 1);
}

// A whole frame is converted from the screen itself, and only then kept as the one shown:
// comparing first would only find what it converts anyway, and the page's first frame would
// wait for the comparison.
void WebHost::ShowChanges() {
  if (!screen_) return;
  if (needAll_) {
    ConvertToCanvas(*screen_, kWholeScreen);
    screen_->TakeDrawn();
    changes_.ShowAll(*screen_);
    needAll_ = false;
  } else {
    changes_.Take(*screen_, screen_->TakeDrawn());
    for (const PixelRect& r : changes_.Rects()) ConvertToCanvas(changes_.Shown(), r);
  }
  changes_.Clear();
}

void WebHost::SetCanvasSize(int w, int h) {
  ViewRect canvas{0, 0, std::clamp(w, 1, kScreenWidth), std::clamp(h, 1, kScreenHeight)};
  // The screen's own size or more: the page scales it up.
  if (!Shrunk(canvas)) canvas = {0, 0, kScreenWidth, kScreenHeight};
  if (canvas == canvas_) return;
  canvas_ = canvas;
  // The program waits (the page's events come only then), with all it drew shown: what it
  // shows is painted again at the new size.
  needAll_ = true;
  ShowChanges();
}

// --- input ----------------------------------------------------------------------------------

void WebHost::CollectInput(InputQueue& input, InputWait wait) {
  WaitingForKey(wait == InputWait::Long);
  ShowChanges();
  Take(input);
  if (!input.Empty()) return;
  if (wait != InputWait::None) {
    // Nothing can change on the screen until the user does something: wait for that.
    WaitForInput(-1, input);
  } else if (emscripten_get_now() - lastYieldMs_ >= kMaxBusyMs) {
    WaitForInput(0, input);
  }
}

void WebHost::WaitForInput(int timeoutMs, InputQueue& input) {
  zed_web_wait(timeoutMs);
  lastYieldMs_ = emscripten_get_now();
  Take(input);
}

// A program that blocks for a key (a name or size field, the viewer) has nothing else to do
// until one comes: a page without a keyboard offers the device's own.
void WebHost::WaitingForKey(bool on) {
  if (on == waitingForKey_) return;
  waitingForKey_ = on;
  zed_web_key_wait(on ? 1 : 0);
}

void WebHost::Take(InputQueue& input) {
  if (zed_web_input_held()) return;  // kept, in order, until the page lets it through
  while (!arrived_.Empty()) {
    input.Push(arrived_.Front());
    arrived_.Pop();
  }
}

void WebHost::Arrived() { zed_web_wake(); }

void WebHost::RequestClose() {
  arrived_.Push(InputEvent::Close());
  Arrived();
}

bool WebHost::KeyDown(std::string_view key, std::string_view code, bool ctrl, bool alt,
                      bool meta) {
  if (key == "Escape" && (locked_ || emscripten_get_now() - lockLostMs_ < kLockKeyMs)) {
    return false;
  }
  const std::optional<InputEvent> dos = MapBrowserKey({key, code, ctrl, alt, meta});
  if (!dos) return false;
  arrived_.Push(*dos);
  Arrived();
  // Ctrl+V also lets the browser paste: the page takes what the paste event holds, which needs
  // no permission, for the program's request that follows.
  if (dos->kind == InputEvent::Kind::Key && dos->character == kPasteKey) return false;
  return true;  // the program's key: not the browser's (F5 pastes, it does not reload)
}

void WebHost::ProgramUsesMouse() { mouse_.ProgramUsesMouse(0); }

bool WebHost::MouseDown(int button) {
  // A program without a mouse leaves every click to the page; a pointing mouse is the page's.
  if (button < 0 || !screen_ || !mouse_.inUse() || directPointing_) return false;
  const bool wasCaptured = mouse_.captured();
  mouse_.ButtonDown(button, 0, arrived_);
  // The click that takes the mouse only asks for the lock; it never reaches the program.
  if (!wasCaptured) emscripten_request_pointerlock(kCanvas, EM_FALSE);
  Arrived();
  return true;
}

bool WebHost::MouseUp(int button) {
  if (button < 0) return false;
  mouse_.ButtonUp(button, arrived_);
  Arrived();
  return locked_;
}

void WebHost::MouseMotion(int dx, int dy, double cssPixelsPerScreenPixel) {
  if (!locked_ || !mouse_.captured() || directPointing_) return;
  mouse_.Motion(dx, dy, cssPixelsPerScreenPixel, arrived_);
  Arrived();
}

void WebHost::PointerLockChanged(bool lockedOnCanvas) {
  if (locked_ && !lockedOnCanvas) lockLostMs_ = emscripten_get_now();
  locked_ = lockedOnCanvas;
  if (!locked_) {
    mouse_.ReleaseKey(arrived_);  // whatever is held is released where the program cannot see
    Arrived();
  }
}

void WebHost::PointerAt(int x, int y, int buttons) {
  if (!screen_ || !mouse_.inUse()) return;
  if (locked_) emscripten_exit_pointerlock();
  // The place first: a touch paints the cell it lands on, not the one the last touch left.
  if (!pointed_ || x != pointX_ || y != pointY_) {
    arrived_.Push(InputEvent::PointAt(x, y));
    pointed_ = true;
    pointX_ = x;
    pointY_ = y;
  }
  buttons &= 3;
  if (buttons != pointButtons_) {
    pointButtons_ = buttons;
    arrived_.Push(InputEvent::ButtonState(static_cast<std::uint8_t>(buttons)));
  }
  Arrived();
}

void WebHost::SetDirectPointing(bool on) {
  directPointing_ = on;
  if (on && locked_) emscripten_exit_pointerlock();
}

// --- time, sound, console -------------------------------------------------------------------

void WebHost::Sleep(unsigned ms, InputQueue& input) {
  const double deadline = emscripten_get_now() + ms;
  for (;;) {
    ShowChanges();
    const double now = emscripten_get_now();
    if (now >= deadline) return;
    zed_web_wait(static_cast<int>(deadline - now + 0.999));
    lastYieldMs_ = emscripten_get_now();
    Take(input);
  }
}

void WebHost::StartTone(unsigned hz) { zed_web_tone(hz); }
void WebHost::StopTone() { zed_web_tone(0); }

bool WebHost::KeepFiles() {
  ShowChanges();
  const bool kept = zed_web_keep_files() != 0;
  lastYieldMs_ = emscripten_get_now();
  return kept;
}

// The page shows every line it is handed.
bool WebHost::WriteConsole(std::string_view utf8) {
  zed_web_console(utf8.data(), static_cast<int>(utf8.size()));
  return true;
}

void WebHost::OfferClipboard(std::string_view file, std::string_view text) {
  zed_web_clipboard_offer(file.data(), static_cast<int>(file.size()), text.data(),
                          static_cast<int>(text.size()));
}

std::optional<ClipboardContent> WebHost::RequestClipboard() {
  ShowChanges();
  std::uint8_t* answer = zed_web_clipboard_request();
  lastYieldMs_ = emscripten_get_now();
  if (answer == nullptr) return std::nullopt;
  std::int32_t form = 0, length = 0;
  std::memcpy(&form, answer, 4);
  std::memcpy(&length, answer + 4, 4);
  ClipboardContent content;
  content.form = form == 1 ? ClipboardContent::Form::File : ClipboardContent::Form::Text;
  content.data.assign(reinterpret_cast<const char*>(answer + 8), static_cast<std::size_t>(length));
  std::free(answer);
  return content;
}

void WebHost::Announce(Announcement kind, std::string_view utf8) {
  zed_web_announce(static_cast<int>(kind), utf8.data(), static_cast<int>(utf8.size()));
}

void WebHost::HandFile(std::string_view utf8Path) {
  arrived_.Push(InputEvent::Handed(std::string(utf8Path)));
  Arrived();
}

void WebHost::SetTitle(std::string_view utf8) {
  const std::string title(utf8);
  zed_web_title(title.c_str());
}

// The browser's console shows standard error as errors.
void WebHost::WriteError(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

}  // namespace pc
