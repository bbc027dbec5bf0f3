// The floor the page's start is measured against (bench/web_page.mjs): the smallest Emscripten
// program that puts one whole 1024 x 768 frame on a canvas, built with the same compiler and
// served the same way. It is not part of the site.
#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

}  // namespace

// Draws the pixels at the next animation frame and notes when, as the page's host does.
EM_JS(void, present_frame, (const std::uint32_t* rgba, int w, int h), {
  requestAnimationFrame(function() {
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    document.getElementById('screen').getContext('2d').putImageData(image, 0, 0);
    Module.zedStats = {frames: 1, firstFrameMs: performance.now()};
  });
});

int main() {
  static std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[static_cast<std::size_t>(y) * kWidth + x] = 0xFF000000u | ((x ^ y) & 0xFFu);
  present_frame(pixels.data(), kWidth, kHeight);
  return 0;
}
