/*
 * Frames are painted into an ordinary SDL surface, the canvas, and copied from there into
 * shared-memory buffers that the Wayland compositor reads. A caller takes the canvas, paints it
 * and calls Present, which notes the changed rectangles for the compositor and for each buffer,
 * then sends if a buffer is free. If none is, the changes stay noted and Retry sends them once a
 * release has arrived. Where Wayland support is not built in, or the window is not a Wayland one,
 * Open returns null.
 */
#include "hosts/sdl/wayland_frames.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(ZED_WAYLAND_CLIENT)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#endif

namespace pc {

#if defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(ZED_WAYLAND_CLIENT)
namespace {

// More rectangles than this waiting for one buffer: the buffer is brought up to date whole.
constexpr std::size_t kMaxDirty = 32;
// The compositor keeps the buffer it shows and may not have given back the one before yet.
constexpr std::size_t kMaxBuffers = 3;

// The release listener holds this object's address, so buffers live behind unique_ptr: growth of
// the vector must not move them.
struct Buffer {
  wl_buffer* buffer = nullptr;
  std::uint8_t* pixels = nullptr;
  std::size_t bytes = 0;
  bool busy = false;  // the compositor's until it gives it back
  // A new buffer holds no picture yet, so its first copy takes the whole canvas.
  bool dirtyAll = true;
  std::vector<SDL_Rect> dirty;  // where the canvas changed since it was last brought up to date

  ~Buffer() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pixels) munmap(pixels, bytes);
  }
};

class Frames final : public WaylandFrames {
 public:
  Frames(wl_display* display, wl_surface* surface, SDL_Window* window)
      : display_(display), surface_(surface), window_(window) {}

  ~Frames() override {
    // Buffers, shm and registry deliver their events through the queue, so they are destroyed
    // before it.
    buffers_.clear();
    if (canvas_) SDL_FreeSurface(canvas_);
    if (shm_) wl_shm_destroy(shm_);
    if (registry_) wl_registry_destroy(registry_);
    if (queue_) wl_event_queue_destroy(queue_);
  }

  // The compositor's shared memory, asked for on a queue of our own so that SDL's handlers
  // never run here and ours never run in SDL's dispatch.
  bool Connect() {
    queue_ = wl_display_create_queue(display_);
    if (!queue_) return false;
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!wrapped) return false;
    // The registry inherits the wrapper's queue, and what is bound or created from it does too.
    // Setting the queue on the display itself would move SDL's events as well.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    registry_ = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    if (!registry_) return false;
    static const wl_registry_listener listener{&Frames::Global, &Frames::GlobalGone};
    wl_registry_add_listener(registry_, &listener, this);
    // The round trip runs Global for the announced interfaces, so shm_ is set by the time it
    // returns.
    if (wl_display_roundtrip_queue(display_, queue_) < 0) return false;
    return shm_ != nullptr;
  }

  // The canvas keeps its pixels between frames while the window's pixel size stays the same. A new
  // size frees it, so a pointer from an earlier call must not be kept.
  SDL_Surface* Canvas() override {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) return nullptr;
    if (canvas_ && canvas_->w == w && canvas_->h == h) return canvas_;
    buffers_.clear();
    waitingAll_ = true;
    waiting_.clear();
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    return canvas_;
  }

  void Present(const SDL_Rect* rects, int count) override {
    if (!canvas_) return;
    // A negative count means the whole canvas, and rects is not read.
    if (count < 0) {
      waitingAll_ = true;
    } else {
      waiting_.insert(waiting_.end(), rects, rects + count);
    }
    // Busy buffers note the change too. With A on display and B free, a rectangle goes on both
    // lists; sending B clears only B's, and A catches up at its own next turn.
    for (auto& b : buffers_) {
      if (count < 0) {
        b->dirtyAll = true;
      } else {
        b->dirty.insert(b->dirty.end(), rects, rects + count);
        if (b->dirty.size() > kMaxDirty) b->dirtyAll = true;
      }
    }
    Send();
  }

  void Retry() override {
    // Released runs from here and frees buffers. This handles only events already read into the
    // queue; it does not wait for more.
    wl_display_dispatch_queue_pending(display_, queue_);
    if (Waiting()) Send();
  }

  bool Waiting() const override { return waitingAll_ || !waiting_.empty(); }

 private:
  static void Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* frames = static_cast<Frames*>(self);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !frames->shm_) {
      frames->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
  }
  static void GlobalGone(void*, wl_registry*, std::uint32_t) {}

  static void Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

  Buffer* FreeBuffer() {
    for (auto& b : buffers_) {
      if (!b->busy) return b.get();
    }
    if (buffers_.size() >= kMaxBuffers) return nullptr;
    auto b = std::make_unique<Buffer>();
    const int stride = canvas_->w * 4;
    // Four bytes a pixel without padding: 800 by 600 gives a stride of 3200 and 1920000 bytes.
    b->bytes = static_cast<std::size_t>(stride) * canvas_->h;
    const int fd = memfd_create("zed-frame", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(b->bytes)) != 0) {
      close(fd);
      return nullptr;
    }
    void* map = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    // From here the Buffer owns the mapping, so the later early return unmaps it too.
    b->pixels = static_cast<std::uint8_t*>(map);
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(b->bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, canvas_->w, canvas_->h, stride,
                                          WL_SHM_FORMAT_XRGB8888);
    // The wl_buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so
    // both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    if (!b->buffer) return nullptr;
    static const wl_buffer_listener listener{&Frames::Released};
    wl_buffer_add_listener(b->buffer, &listener, b.get());
    buffers_.push_back(std::move(b));
    return buffers_.back().get();
  }

  void CopyFromCanvas(Buffer& b, const SDL_Rect& r) {
    const SDL_Rect whole{0, 0, canvas_->w, canvas_->h};
    SDL_Rect c;
    if (!SDL_IntersectRect(&r, &whole, &c)) return;
    const int stride = canvas_->w * 4;
    const auto* from = static_cast<const std::uint8_t*>(canvas_->pixels);
    for (int y = c.y; y < c.y + c.h; ++y) {
      // Rows are copied one by one because the canvas's pitch may differ from the buffer's stride.
      std::memcpy(b.pixels + static_cast<std::size_t>(y) * stride + c.x * 4,
                  from + static_cast<std::size_t>(y) * canvas_->pitch + c.x * 4,
                  static_cast<std::size_t>(c.w) * 4);
    }
  }

  void Send() {
    Buffer* b = FreeBuffer();
    if (!b) return;  // goes when the compositor gives one back
    const SDL_Rect whole{0, 0, canvas_->w, canvas_->h};
    if (b->dirtyAll) {
      CopyFromCanvas(*b, whole);
    } else {
      for (const SDL_Rect& r : b->dirty) CopyFromCanvas(*b, r);
    }
    b->dirty.clear();
    b->dirtyAll = false;
    wl_surface_attach(surface_, b->buffer, 0, 0);
    // What the compositor must redraw differs from what was copied: b->dirty counts from this
    // buffer's last turn, waiting_ from the last commit of any buffer.
    if (waitingAll_ || waiting_.size() > kMaxDirty) {
      Damage(whole);
    } else {
      for (const SDL_Rect& r : waiting_) Damage(r);
    }
    waiting_.clear();
    waitingAll_ = false;
    wl_surface_commit(surface_);
    b->busy = true;
    wl_display_flush(display_);
  }

  void Damage(const SDL_Rect& r) {
    // Damage in buffer pixels exists from surface version 4 on; an older surface takes surface
    // units.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= 4) {
      wl_surface_damage_buffer(surface_, r.x, r.y, r.w, r.h);
      return;
    }
    // In surface units: whole units around the rectangle's pixels.
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    const int scale = w > 0 && pw >= w ? std::max(1, pw / w) : 1;
    const int x1 = r.x / scale, y1 = r.y / scale;
    // The far edge rounds up. At scale 2, x 3 and width 4 give units 1 to 4, which cover pixels 2
    // to 7.
    const int x2 = (r.x + r.w + scale - 1) / scale, y2 = (r.y + r.h + scale - 1) / scale;
    wl_surface_damage(surface_, x1, y1, x2 - x1, y2 - y1);
  }

  wl_display* display_;
  wl_surface* surface_;
  SDL_Window* window_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  SDL_Surface* canvas_ = nullptr;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  std::vector<SDL_Rect> waiting_;  // sent to the compositor with the next buffer
  bool waitingAll_ = true;
};

}  // namespace

std::unique_ptr<WaylandFrames> WaylandFrames::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.display || !info.info.wl.surface) {
    return nullptr;
  }
  auto frames = std::make_unique<Frames>(info.info.wl.display, info.info.wl.surface, window);
  // On failure the destructor releases whatever Connect had already made.
  if (!frames->Connect()) return nullptr;
  return frames;
}

#else

std::unique_ptr<WaylandFrames> WaylandFrames::Open(SDL_Window*) { return nullptr; }

#endif

}  // namespace pc
