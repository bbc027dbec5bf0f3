#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "hosts/sdl/frame_convert.h"
#include "hosts/window/changed_area.h"
#include "hosts/window/frame_layout.h"
#include "palette/palette.h"
#include "tests/support/box_filter_reference.h"

namespace {

using namespace pc;

constexpr std::uint32_t kUntouched = 0x12345678;

const PixelPalette& Palette() { return DefaultPaletteArgb(); }

// Every pixel a different index, so a shifted row or column shows.
std::unique_ptr<Screen> Pattern() {
  auto s = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) s->Row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  return s;
}

struct Output {
  int w, h;
  std::vector<std::uint32_t> pixels;
  Output(int width, int height)
      : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, kUntouched) {}
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

// What a window of this size must show at a whole scale: each window pixel inside the view the
// screen pixel its corner falls on, nothing written outside the view.
Output Reference(const Screen& screen, int w, int h) {
  Output o(w, h);
  const ViewRect v = FitScreen(w, h);
  for (int y = v.y; y < v.y + v.h; ++y) {
    for (int x = v.x; x < v.x + v.w; ++x) {
      const int sx = static_cast<int>(static_cast<long>(x - v.x) * kScreenWidth / v.w);
      const int sy = static_cast<int>(static_cast<long>(y - v.y) * kScreenHeight / v.h);
      o.pixels[static_cast<std::size_t>(y) * w + x] = Palette()[screen.Pixel(sx, sy)];
    }
  }
  return o;
}

// Window sizes: scales 1, 2 and 3 exactly and with room to spare, and sizes that shrink the
// screen: a 1280 x 720 desk's, 800 x 600, 640 x 480, a phone's, other shapes, odd sizes.
const std::pair<int, int> kSizes[] = {{1024, 768}, {2048, 1536}, {3072, 2304}, {1283, 1021},
                                      {2111, 1600}, {960, 720},  {800, 600},   {640, 480},
                                      {390, 292},   {1100, 600}, {1023, 767},  {517, 391}};

// Whether a whole frame at this size shows `screen`: block for block at a whole scale, within
// a level of each channel of the area averages when shrunk, and nothing outside the view.
::testing::AssertionResult ShowsScreen(const Output& got, const Screen& screen) {
  const ViewRect v = FitScreen(got.w, got.h);
  if (!Shrunk(v)) {
    if (got.pixels == Reference(screen, got.w, got.h).pixels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not the screen's pixels in blocks";
  }
  const testing_support::ReferenceShrink want(kScreenWidth, kScreenHeight, v.w, v.h,
                                              [&](int x, int y) { return Palette()[screen.Pixel(x, y)]; });
  for (int y = 0; y < got.h; ++y) {
    for (int x = 0; x < got.w; ++x) {
      const bool inside = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
      if (inside ? want.Distance(x - v.x, y - v.y, got.At(x, y)) > 1.0 : got.At(x, y) != kUntouched)
        return ::testing::AssertionFailure() << "window pixel " << x << "," << y << " is "
                                             << ::testing::PrintToString(got.At(x, y));
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs of one colour of every length from 1 to 40, starting anywhere, each a colour unlike its
// neighbours', so that a run filled too far or a pixel taken from the wrong end shows.
std::unique_ptr<Screen> Runs() {
  auto s = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y) {
    int x = y % 7, length = 1 + y % 40;
    std::uint8_t colour = static_cast<std::uint8_t>(y * 3);
    for (int i = 0; i < x; ++i) s->Row(y)[i] = static_cast<std::uint8_t>(colour - 1);
    while (x < kScreenWidth) {
      for (int i = 0; i < length && x < kScreenWidth; ++i) s->Row(y)[x++] = colour;
      colour = static_cast<std::uint8_t>(colour + 37);
      length = 1 + (length * 5 + 3) % 40;
    }
  }
  return s;
}

TEST(ScaleToOutput, AWholeFrameMatchesTheReferenceAtEveryWindowSize) {
  const auto patterned = Pattern();
  const auto runs = Runs();
  for (const Screen* screen : {patterned.get(), runs.get()}) {
    for (auto [w, h] : kSizes) {
      Output got(w, h);
      ScaleToOutput(*screen, kWholeScreen, FitScreen(w, h), Palette(), got.pixels.data(), w);
      ASSERT_TRUE(ShowsScreen(got, *screen)) << w << " x " << h << (screen == runs.get() ? ", runs" : ", pattern");
    }
  }
  // Part of a row, starting and ending off the word boundaries, at scale 1.
  Output got(kScreenWidth, kScreenHeight);
  const PixelRect part{13, 5, 1002, 40};
  ScaleToOutput(*runs, part, FitScreen(kScreenWidth, kScreenHeight), Palette(), got.pixels.data(), kScreenWidth);
  const Output want = Reference(*runs, kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= part.x1 && x <= part.x2 && y >= part.y1 && y <= part.y2;
      ASSERT_EQ(got.At(x, y), inside ? want.At(x, y) : kUntouched) << x << "," << y;
    }
  }
}

// A whole frame writes each window pixel once: the view scaled, the bands around it black,
// whatever the window's size (the view centred with room on every side, or filling it).
TEST(AroundView, TheBandsAndTheViewCoverTheWindowOnceEach) {
  for (auto [w, h] : kSizes) {
    const ViewRect view = FitScreen(w, h);
    std::vector<int> writes(static_cast<std::size_t>(w) * h, 0);
    const auto cover = [&](const ViewRect& r) {
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << w << " x " << h;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++writes[static_cast<std::size_t>(y) * w + x];
    };
    cover(view);
    for (const ViewRect& band : AroundView(view, w, h)) cover(band);
    for (std::size_t i = 0; i < writes.size(); ++i)
      ASSERT_EQ(writes[i], 1) << "window pixel " << i % w << "," << i / w << " at " << w << " x " << h;
  }
  // A view a scale-2 window leaves room around on all four sides.
  EXPECT_EQ(AroundView(FitScreen(2111, 1600), 2111, 1600).size(), 4u);
  EXPECT_TRUE(AroundView(FitScreen(1024, 768), 1024, 768).empty());
}

// The window keeps the old frame and gets only the changed rectangles: it must end up showing
// exactly the new frame as a whole frame paints it, and the rectangles sent must hold every
// window pixel that changed.
TEST(ScaleToOutput, TheChangedRectanglesAloneTurnTheOldFrameIntoTheNewOne) {
  std::mt19937 random(9);
  for (auto [w, h] : kSizes) {
    auto screen = Pattern();
    ChangedArea changes;
    changes.ShowAll(*screen);
    changes.Clear();
    const ViewRect view = FitScreen(w, h);
    const auto wholeFrame = [&] {
      Output o(w, h);
      ScaleToOutput(*screen, kWholeScreen, view, Palette(), o.pixels.data(), w);
      return o;
    };
    Output window = wholeFrame();
    for (int round = 0; round < 3; ++round) {
      // A few small changes far apart, one on the last pixel, and a drawn area that changed
      // nothing at all.
      for (int i = 0; i < 5; ++i) {
        const int x = static_cast<int>(random() % 1000), y = static_cast<int>(random() % 740);
        for (int k = 0; k < 20; ++k) screen->Row(y + k)[x + k] ^= 0x5A;
        screen->MarkDrawn(x, y, x + 23, y + 27);
      }
      screen->Row(kScreenHeight - 1)[kScreenWidth - 1] ^= 1;
      screen->MarkDrawn(kScreenWidth - 1, kScreenHeight - 1, kScreenWidth - 1, kScreenHeight - 1);
      screen->MarkDrawn(0, 0, 99, 99);
      const Output before = window;
      changes.Take(*screen, screen->TakeDrawn());
      ASSERT_FALSE(changes.Empty());
      EXPECT_LE(changes.Rects().size(), ChangedArea::kMaxRects);
      std::vector<bool> sent(window.pixels.size(), false);
      for (const PixelRect& r : changes.Rects()) {
        ScaleToOutput(changes.Shown(), r, view, Palette(), window.pixels.data(), w);
        const ViewRect o = OutputArea(view, r);
        for (int y = o.y; y < o.y + o.h; ++y)
          for (int x = o.x; x < o.x + o.w; ++x) sent[static_cast<std::size_t>(y) * w + x] = true;
      }
      changes.Clear();
      const Output want = wholeFrame();
      ASSERT_EQ(window.pixels, want.pixels) << w << " x " << h << " round " << round;
      for (std::size_t i = 0; i < sent.size(); ++i) {
        if (want.pixels[i] != before.pixels[i]) {
          ASSERT_TRUE(sent[i]) << "changed but not sent: window pixel " << i % w << "," << i / w
                               << " at " << w << " x " << h;
        }
      }
    }
  }
}

TEST(ChangedArea, KeepsFarApartChangesApartAndFindsNothingInARepaint) {
  auto screen = Pattern();
  ChangedArea changes;
  changes.ShowAll(*screen);
  changes.Clear();
  // A repaint with the same pixels is no change.
  screen->MarkDrawn(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  changes.Take(*screen, screen->TakeDrawn());
  EXPECT_TRUE(changes.Empty());
  // A cursor cell at the top left and a status number at the far right, on the same rows:
  // two small rectangles, not one as wide as the screen.
  for (int y = 10; y < 30; ++y) {
    screen->Row(y)[5] ^= 1;
    screen->Row(y)[25] ^= 1;
    screen->Row(y)[900] ^= 1;
    screen->Row(y)[910] ^= 1;
  }
  screen->MarkDrawn(0, 0, kScreenWidth - 1, 100);
  changes.Take(*screen, screen->TakeDrawn());
  const std::vector<PixelRect> want{{5, 10, 25, 29}, {900, 10, 910, 29}};
  ASSERT_EQ(changes.Rects().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const PixelRect& r = changes.Rects()[i];
    EXPECT_EQ((std::vector<int>{r.x1, r.y1, r.x2, r.y2}),
              (std::vector<int>{want[i].x1, want[i].y1, want[i].x2, want[i].y2}));
  }
}

TEST(OutputArea, CoversTheWindowPixelsOfAnAreaAtWholeAndShrunkenScales) {
  // Scale 2 inside a 4K output: every screen pixel is a 2 x 2 block, shifted by the margin.
  const ViewRect four = FitScreen(3840, 2160);
  EXPECT_EQ(OutputArea(four, {10, 20, 10, 20}), (ViewRect{four.x + 20, four.y + 40, 2, 2}));
  // Shrunk to 0.625 (window pixel k covers screen pixels 1.6 k to 1.6 k + 1.6): every screen
  // pixel shows in the one or two window pixels over it.
  const ViewRect small = FitScreen(800, 480);
  EXPECT_EQ(OutputArea(small, {2, 0, 2, 0}), (ViewRect{small.x + 1, 0, 1, 1}));
  EXPECT_EQ(OutputArea(small, {3, 1, 3, 1}), (ViewRect{small.x + 1, 0, 2, 2}));
  EXPECT_EQ(OutputArea(small, {0, 0, 3, 0}), (ViewRect{small.x, 0, 3, 1}));
  EXPECT_EQ(OutputArea(small, kWholeScreen), small);
  EXPECT_EQ(OutputArea(small, kNoPixels), ViewRect{});
}

}  // namespace
