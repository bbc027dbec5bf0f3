// A file manager's drag on Wayland, for the end-to-end tests under weston: a small window that,
// when a button is pressed in it, starts dragging the URIs of its command line (text/uri-list)
// as files are dragged out of a file manager. The test then moves the pointer over the window it
// drops on and lets go; the compositor does the rest.
//
//   wayland_drag_source URI...
//
// It says on standard output, a line each:
//   ready      the window is shown (the test finds it through the compositor's scene graph)
//   dragging   the drag began
//   sent MIME  the target asked for the list in MIME and got it
//   dropped    the target took the drop
//   finished   the target said it was done with it
//   cancelled  the drag ended without a drop
// and ends with 0 once the list was sent after a drop, 1 when the drag was cancelled or nothing
// came in 20 seconds.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
// The window protocol, made by wayland-scanner from the system's wayland-protocols.
#include <xdg-shell-client-protocol.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSide = 120;
constexpr const char* kUriList = "text/uri-list";

struct Source {
  std::string list;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_data_device_manager* manager = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_surface* surface = nullptr;
  wl_pointer* pointer = nullptr;
  wl_data_device* device = nullptr;
  wl_data_source* drag = nullptr;
  bool shown = false;
  bool sent = false, dropped = false;
  int result = -1;  // set: the program ends with it
};

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// --- the drag -------------------------------------------------------------------------------

void OnTarget(void*, wl_data_source*, const char*) {}
void OnSend(void* data, wl_data_source*, const char* mime, int fd) {
  auto* s = static_cast<Source*>(data);
  if (std::strcmp(mime, kUriList) == 0) {
    std::size_t done = 0;
    while (done < s->list.size()) {
      const ssize_t n = write(fd, s->list.data() + done, s->list.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    s->sent = true;
    Say(std::string("sent ") + mime);
    if (s->dropped) s->result = 0;
  }
  close(fd);
}
void OnCancelled(void* data, wl_data_source*) {
  auto* s = static_cast<Source*>(data);
  Say("cancelled");
  if (!s->sent) s->result = 1;
}
void OnDropPerformed(void* data, wl_data_source*) {
  auto* s = static_cast<Source*>(data);
  s->dropped = true;
  Say("dropped");
  if (s->sent) s->result = 0;
}
void OnFinished(void*, wl_data_source*) { Say("finished"); }
void OnAction(void*, wl_data_source*, uint32_t) {}
const wl_data_source_listener kSourceListener = {OnTarget, OnSend, OnCancelled, OnDropPerformed, OnFinished,
                                                 OnAction};

void StartDrag(Source& s, uint32_t serial) {
  if (s.drag || !s.manager || !s.device) return;
  s.drag = wl_data_device_manager_create_data_source(s.manager);
  wl_data_source_add_listener(s.drag, &kSourceListener, &s);
  wl_data_source_offer(s.drag, kUriList);
  wl_data_source_set_actions(s.drag, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
  wl_data_device_start_drag(s.device, s.drag, s.surface, nullptr, serial);
  Say("dragging");
}

// --- the pointer ----------------------------------------------------------------------------

void OnEnter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void OnLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) StartDrag(*static_cast<Source*>(data), serial);
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}  // (not sent at version 5)
const wl_pointer_listener kPointerListener = {OnEnter, OnLeave,      OnMotion,   OnButton,
                                              OnAxis,  OnFrame,      OnAxisSource, OnAxisStop,
                                              OnAxisDiscrete, OnAxisValue120};

// --- the window -----------------------------------------------------------------------------

// A buffer of the window's size in a fresh shared-memory file, in one colour.
wl_buffer* Paint(Source& s) {
  const int stride = kSide * 4, size = stride * kSide;
  const int fd = memfd_create("drag-source", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto* p = static_cast<uint32_t*>(pixels);
  for (int i = 0; i < kSide * kSide; ++i) p[i] = 0xFFE0A000;
  munmap(pixels, static_cast<std::size_t>(size));
  wl_shm_pool* pool = wl_shm_create_pool(s.shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kSide, kSide, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void OnSurfaceConfigure(void* data, xdg_surface* xs, uint32_t serial) {
  auto* s = static_cast<Source*>(data);
  xdg_surface_ack_configure(xs, serial);
  if (s->shown) return;
  wl_surface_attach(s->surface, Paint(*s), 0, 0);
  wl_surface_damage(s->surface, 0, 0, kSide, kSide);
  wl_surface_commit(s->surface);
  s->shown = true;
}
const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void* data, xdg_toplevel*) { static_cast<Source*>(data)->result = 1; }
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, nullptr, nullptr};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* s = static_cast<Source*>(data);
  const auto bind = [&](const wl_interface* i, uint32_t want) {
    return wl_registry_bind(registry, name, i, version < want ? version : want);
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    s->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    s->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->seat) {
    s->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
  } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    s->manager = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    s->wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

}  // namespace

int main(int argc, char** argv) {
  Source s;
  for (int i = 1; i < argc; ++i) s.list += std::string(argv[i]) + "\r\n";
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wayland_drag_source: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &s);
  wl_display_roundtrip(display);
  if (!s.compositor || !s.shm || !s.seat || !s.manager || !s.wmBase) {
    std::fprintf(stderr, "wayland_drag_source: the compositor lacks what a drag needs\n");
    return 1;
  }
  xdg_wm_base_add_listener(s.wmBase, &kWmBaseListener, &s);
  s.pointer = wl_seat_get_pointer(s.seat);
  wl_pointer_add_listener(s.pointer, &kPointerListener, &s);
  s.device = wl_data_device_manager_get_data_device(s.manager, s.seat);
  s.surface = wl_compositor_create_surface(s.compositor);
  xdg_surface* xs = xdg_wm_base_get_xdg_surface(s.wmBase, s.surface);
  xdg_surface_add_listener(xs, &kSurfaceListener, &s);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xs);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &s);
  xdg_toplevel_set_title(toplevel, "drag source");
  wl_surface_commit(s.surface);
  while (!s.shown && wl_display_dispatch(display) >= 0) {
  }
  wl_display_roundtrip(display);
  Say("ready");

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (s.result < 0 && std::chrono::steady_clock::now() < deadline) {
    wl_display_flush(display);
    pollfd p{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&p, 1, 100) > 0 && wl_display_dispatch(display) < 0) break;
    wl_display_dispatch_pending(display);
  }
  // The target may still read the list after the drop: give it a moment before the source goes.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return s.result < 0 ? 1 : s.result;
}
