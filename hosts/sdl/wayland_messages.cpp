#include "hosts/sdl/wayland_messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

#if defined(ZED_WAYLAND_CLIENT)
#include <wayland-client.h>
#endif

namespace pc {
namespace {

std::mutex heldLock;
std::optional<std::vector<std::string>> held;  // while a scope holds the messages

#if defined(ZED_WAYLAND_CLIENT)
// SDL loads the same library by its name, and a library is loaded once per process, so the
// handler set here is the one SDL's connection reports through.
void Report(const char* format, va_list args) {
  const std::lock_guard lock(heldLock);
  if (!held) {
    std::vfprintf(stderr, format, args);
    return;
  }
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string message(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  constexpr std::string_view kError = "error: ";
  if (message.starts_with(kError)) message.erase(0, kError.size());
  if (!message.empty() && std::find(held->begin(), held->end(), message) == held->end())
    held->push_back(std::move(message));
}
#endif

}  // namespace

HeldWaylandMessages::HeldWaylandMessages() {
#if defined(ZED_WAYLAND_CLIENT)
  static const bool installed = [] {
    wl_log_set_handler_client(&Report);
    return true;
  }();
  (void)installed;
#endif
  const std::lock_guard lock(heldLock);
  held.emplace();
}

HeldWaylandMessages::~HeldWaylandMessages() {
  const std::lock_guard lock(heldLock);
  held.reset();
}

std::vector<std::string> HeldWaylandMessages::said() const {
  const std::lock_guard lock(heldLock);
  return held ? *held : std::vector<std::string>{};
}

}  // namespace pc
