// The desktop's clipboard through SDL: the CLIPBOARD selection on X11, the data device's
// selection on Wayland. SDL 2 offers and reads text only, so a block travels as its text form;
// another ZEDcells, a chat or a terminal all take and give that back.
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <string>

namespace pc {

// The clipboard belongs to the video subsystem: without a window there is none.
void SdlHost::OfferClipboard(std::string_view file, std::string_view text) {
  (void)file;
  // Bytes that are no block leave the desktop's clipboard as it was.
  if (!videoUp_ || text.empty()) return;
  SDL_SetClipboardText(std::string(text).c_str());
}

// X11 asks the owner and waits for its answer (SDL gives it a second); the keys and the mouse
// that arrive meanwhile stay in SDL's queue, in order. Empty text is as good as none.
std::optional<ClipboardContent> SdlHost::RequestClipboard() {
  if (!videoUp_) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (!text) return std::nullopt;
  ClipboardContent content{ClipboardContent::Form::Text, std::string(text)};
  SDL_free(text);
  if (content.data.empty()) return std::nullopt;
  return content;
}

}  // namespace pc
