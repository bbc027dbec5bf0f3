#include "pc/graph.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "pc/console.h"
#include "pc/desktop.h"
#include "pc/fonts/stroked_font.h"
#include "pc/machine.h"
#include "pc/private/driver_image.h"
#include "pc/private/graph_state.h"
#include "pc/private/raster.h"

namespace pc {

GraphState::GraphState() = default;
GraphState::~GraphState() = default;

namespace {

constexpr int kUserDriverNumber = 10;

// The location is the library call's, so that a call outside a run is named in the failure.
GraphState& G(SourceLocation caller = SourceLocation::current()) {
  return Current(caller).graph();
}

// A drawing call's state and video memory, found through one look-up of the current machine.
// Every drawing call needs the mode to be on; a program that failed to enter it ends here.
struct Canvas {
  GraphState& g;
  Screen& screen;
};

Canvas DrawingOn(SourceLocation caller = SourceLocation::current()) {
  Machine& m = Current(caller);
  GraphState& g = m.graph();
  if (!g.initialized) {
    WriteLine("BGI Error: Graphics not initialized (use InitGraph)");
    // The library's line names no cause; a Linux user needs the one the host found.
    if (!g.whyNotInitialized.empty()) WriteErrorLine(m.programName() + ": " + g.whyNotInitialized);
    Halt(1);
  }
  return {g, m.screen()};
}

GraphState& Drawing(SourceLocation caller = SourceLocation::current()) { return DrawingOn(caller).g; }

int Fail(GraphState& g, int code) {
  g.result = code;
  return code;
}

}  // namespace

int InstallUserDriver(std::string_view name, DetectFunction detect) {
  GraphState& g = G();
  g.userDriverName = std::string(name);
  g.userDriverDetect = detect;
  return kUserDriverNumber;
}

int RegisterBGIdriver(std::span<const std::uint8_t> image) {
  GraphState& g = G();
  if (CheckDriverImage(image) != grOk) return Fail(g, grInvalidDriver);
  g.driverRegistered = true;
  return kUserDriverNumber;
}

int RegisterBGIfont(std::span<const std::uint8_t> image) {
  GraphState& g = G();
  auto font = std::make_unique<StrokedFont>();
  const int number = LoadFontImage(image, *font);
  if (number < 0) return Fail(g, grInvalidFont);
  if (number < 1 || number > 10) return Fail(g, grInvalidFontNum);
  g.fonts[number] = std::move(font);
  return number;
}

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
  GraphState& g = G();
  g.initialized = false;
  g.whyNotInitialized.clear();
  if (driver == 0) {
    const std::int16_t detected = g.userDriverDetect ? g.userDriverDetect() : -1;
    if (detected < 0) {
      driver = grNotDetected;
      Fail(g, grNotDetected);
      return;
    }
    driver = kUserDriverNumber;
    mode = detected;
  }
  // The driver is never read from the path: only the linked image can be used.
  if (driver != kUserDriverNumber || !g.driverRegistered) {
    driver = grFileNotFound;
    Fail(g, grFileNotFound);
    return;
  }
  if (mode != kSvga256Mode1024) {
    driver = grInvalidMode;
    Fail(g, grInvalidMode);
    return;
  }
  Machine& m = Current();
  m.screen().Fill(0);
  if (!m.host().EnterGraphics(m.screen(), m.programName())) {
    g.whyNotInitialized = m.host().WhyNoGraphics();
    driver = grNotDetected;
    Fail(g, grNotDetected);
    return;
  }
  g.initialized = true;
  g.color = 255;
  g.fillPattern = SolidFill;
  g.fillColor = 255;
  g.font = DefaultFont;
  g.direction = HorizDir;
  g.charSize = 1;
  g.result = grOk;
}

int GraphResult() {
  GraphState& g = G();
  const int r = g.result;
  g.result = grOk;
  return r;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialized (use InitGraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found ()";
    case grInvalidDriver: return "Invalid device driver file ()";
    case grFontNotFound: return "Font file not found ()";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grInvalidFont: return "Invalid font file ()";
    case grInvalidFontNum: return "Invalid font number";
    default: return "Graphics error #" + std::to_string(code);
  }
}

void CloseGraph() {
  GraphState& g = G();
  if (!g.initialized) return;
  g.initialized = false;
  Current().host().LeaveGraphics();
}

void SetColor(std::uint8_t color) { Drawing().color = color; }

void SetFillStyle(int pattern, std::uint8_t color) {
  GraphState& g = Drawing();
  g.fillPattern = pattern;
  g.fillColor = color;
}

void Bar(int x1, int y1, int x2, int y2) {
  Canvas c = DrawingOn();
  FillRect(c.screen, x1, y1, x2, y2, c.g.fillColor);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Canvas c = DrawingOn();
  DrawOutline(c.screen, x1, y1, x2, y2, c.g.color);
}

void Line(int x1, int y1, int x2, int y2) {
  Canvas c = DrawingOn();
  DrawLine(c.screen, x1, y1, x2, y2, c.g.color);
}

void PutPixel(int x, int y, std::uint8_t color) {
  PlotPixel(DrawingOn().screen, x, y, color);
}

std::uint8_t GetPixel(int x, int y) {
  const Screen& s = DrawingOn().screen;
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  return s.Pixel(x, y);
}

namespace {

// The part of a row of n pixels from (x, y) that lies on the screen, as indices into the row.
struct RowSpan {
  int first, last;
  bool Empty() const { return first > last; }
};

RowSpan OnScreenPart(int x, int y, std::size_t n) {
  if (y < 0 || y >= kScreenHeight || n == 0) return {0, -1};
  return {std::max(0, -x), std::min(static_cast<int>(n) - 1, kScreenWidth - 1 - x)};
}

typedef std::uint8_t ThirtyTwoPixels __attribute__((vector_size(32)));

// A blend through a mask, a vector at a time, each vector of the pixels and the stencil taken
// once for all the rows it goes to: the edit area's redraw spends most of its time here, so where
// the processor has AVX2 a step is one instruction per row instead of two. A row that does not
// end on a whole vector ends with one that overlaps the last: blending a pixel again through the
// same stencil leaves it as it is. The rows go a band at a time: down a column of vectors each
// row is a cache line of its own, and the hundreds of rows of a small picture's big cells would
// not stay in the nearest cache from one column to the next.
constexpr int kBandRows = 32;

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define ZED_MASKED_STORES 1
// Where the processor stores bytes under a mask (AVX-512BW) the blend needs no reads at all:
// each row takes the vector's pixels where the stencil is clear, with one store a vector, and
// the rest of the row, beyond n as well as on the stencil, is never touched. A band of rows at a
// time, as below.
__attribute__((target("avx512f,avx512bw"))) void StoreThroughStencil(std::uint8_t* to, int rows,
                                                                     const std::uint8_t* from,
                                                                     const std::uint8_t* stencil, int n) {
  for (int band = 0; band < rows; band += kBandRows, to += kBandRows * kScreenWidth) {
    const int bandRows = std::min(kBandRows, rows - band);
    for (int i = 0; i < n; i += 64) {
      const int w = std::min(64, n - i);
      const __mmask64 inRow = w == 64 ? ~__mmask64{0} : (__mmask64{1} << w) - 1;
      const __m512i keep = _mm512_maskz_loadu_epi8(inRow, stencil + i);
      const __m512i put = _mm512_maskz_loadu_epi8(inRow, from + i);
      const __mmask64 write = _mm512_mask_cmpeq_epi8_mask(inRow, keep, _mm512_setzero_si512());
      for (int r = 0; r < bandRows; ++r) _mm512_mask_storeu_epi8(to + r * kScreenWidth + i, write, put);
    }
  }
}

bool maskedStoresAllowed = true;

bool HasMaskedStores() {
  static const bool has = __builtin_cpu_supports("avx512bw");
  return has && maskedStoresAllowed;
}
#endif

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && defined(__ELF__)  // clones need ELF's ifunc
__attribute__((target_clones("avx2", "default")))
#endif
void BlendThroughStencil(std::uint8_t* to, int rows, const std::uint8_t* from,
                         const std::uint8_t* stencil, int n) {
#ifdef ZED_MASKED_STORES
  if (HasMaskedStores()) {
    StoreThroughStencil(to, rows, from, stencil, n);
    return;
  }
#endif
  constexpr int kStep = sizeof(ThirtyTwoPixels);
  for (int band = 0; band < rows; band += kBandRows, to += kBandRows * kScreenWidth) {
    const int bandRows = std::min(kBandRows, rows - band);
    const auto blend = [&](int i) {
      ThirtyTwoPixels keep, put;
      std::memcpy(&keep, stencil + i, kStep);
      std::memcpy(&put, from + i, kStep);
      const auto held = reinterpret_cast<ThirtyTwoPixels>(keep != 0);
      put &= ~held;
#pragma GCC unroll 2
      for (int r = 0; r < bandRows; ++r) {
        std::uint8_t* const row = to + r * kScreenWidth + i;
        ThirtyTwoPixels now;
        std::memcpy(&now, row, kStep);
        now = (now & held) | put;
        std::memcpy(row, &now, kStep);
      }
    };
    int i = 0;
    for (; i + kStep <= n; i += kStep) blend(i);
    if (i == n) continue;
    if (n >= kStep) {
      blend(n - kStep);
      continue;
    }
    for (; i < n; ++i) {
      const auto held = static_cast<std::uint8_t>(stencil[i] != 0 ? 0xFF : 0);
      const auto put = static_cast<std::uint8_t>(from[i] & ~held);
      for (int r = 0; r < bandRows; ++r) {
        std::uint8_t& pixel = to[r * kScreenWidth + i];
        pixel = static_cast<std::uint8_t>((pixel & held) | put);
      }
    }
  }
}

}  // namespace

void AllowMaskedStores(bool allowed) {
#ifdef ZED_MASKED_STORES
  maskedStoresAllowed = allowed;
#else
  (void)allowed;
#endif
}

void PutImageRow(int x, int y, std::span<const std::uint8_t> pixels) {
  Screen& s = DrawingOn().screen;
  const RowSpan part = OnScreenPart(x, y, pixels.size());
  if (part.Empty()) return;
  std::memcpy(s.Row(y) + x + part.first, pixels.data() + part.first,
              static_cast<std::size_t>(part.last - part.first + 1));
  s.MarkDrawn(x + part.first, y, x + part.last, y);
}

void PutImageRowsKeeping(int x, int y, int rows, std::span<const std::uint8_t> pixels,
                         std::span<const std::uint8_t> keep) {
  Screen& s = DrawingOn().screen;
  // The rows on the screen: those above its top and below its bottom are dropped.
  const int top = std::max(y, 0), bottom = std::min(y + rows - 1, kScreenHeight - 1);
  if (top > bottom) return;
  const RowSpan part = OnScreenPart(x, top, std::min(pixels.size(), keep.size()));
  if (part.Empty()) return;
  BlendThroughStencil(s.Row(top) + x + part.first, bottom - top + 1, pixels.data() + part.first,
                      keep.data() + part.first, part.last - part.first + 1);
  s.MarkDrawn(x + part.first, top, x + part.last, bottom);
}

void GetImageRow(int x, int y, std::span<std::uint8_t> pixels) {
  const Screen& s = DrawingOn().screen;
  std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
  const RowSpan part = OnScreenPart(x, y, pixels.size());
  if (part.Empty()) return;
  std::memcpy(pixels.data() + part.first, s.Row(y) + x + part.first,
              static_cast<std::size_t>(part.last - part.first + 1));
}

void SetTextStyle(int font, int direction, int size) {
  GraphState& g = Drawing();
  if (font != DefaultFont && (font < 1 || font > 10 || !g.fonts[font])) {
    // Fonts are never loaded from disk: an unregistered one leaves the bitmap font in use.
    Fail(g, grFontNotFound);
    font = DefaultFont;
  }
  g.font = font;
  g.direction = direction;
  g.charSize = size;
}

void OutTextXY(int x, int y, std::string_view text) {
  Canvas c = DrawingOn();
  GraphState& g = c.g;
  Screen& s = c.screen;
  if (g.font == DefaultFont) {
    DrawBitmapText(s, g.charSize, x, y, text, g.color);
  } else {
    DrawStrokedText(s, *g.fonts[g.font], g.charSize, x, y, text, g.color);
  }
}

PixelRect TextInkBox(int x, int y, std::string_view text) {
  GraphState& g = Drawing();
  if (g.font != DefaultFont) return StrokedTextBox(*g.fonts[g.font], g.charSize, x, y, text);
  // The bitmap font's box is its cells; blanks at the ends count, which only errs on the safe side.
  const int dot = g.charSize < 1 ? 1 : g.charSize;
  if (text.empty()) return {1, 1, 0, 0};
  return {x, y, x + static_cast<int>(text.size()) * 8 * dot - 1, y + 8 * dot - 1};
}

}  // namespace pc
