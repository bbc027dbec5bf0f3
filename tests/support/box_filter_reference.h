#pragma once
// The screen shown smaller, worked out the plain way for tests to hold the programs' output
// against: each output pixel is the average of the screen pixels under it, each weighted by the
// part of it that lies inside the output pixel, straight from that definition in floating point.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testing_support {

// An output pixel's four bytes (as the output's 32-bit word holds them, lowest first), averaged.
using ByteAverage = std::array<double, 4>;

class ReferenceShrink {
 public:
  // `word(x, y)` is screen pixel (x, y) of a screenW x screenH screen as the output's 32-bit word.
  template <typename Word>
  ReferenceShrink(int screenW, int screenH, int outW, int outH, Word word)
      : w_(outW), h_(outH), pixels_(static_cast<std::size_t>(outW) * outH) {
    const double across = static_cast<double>(screenW) / outW, down = static_cast<double>(screenH) / outH;
    for (int oy = 0; oy < outH; ++oy) {
      const double top = oy * down, bottom = (oy + 1) * down;
      for (int ox = 0; ox < outW; ++ox) {
        const double left = ox * across, right = (ox + 1) * across;
        ByteAverage sum{};
        for (int y = static_cast<int>(std::floor(top)); y < bottom && y < screenH; ++y) {
          const double dy = std::fmin(y + 1, bottom) - std::fmax(y, top);
          for (int x = static_cast<int>(std::floor(left)); x < right && x < screenW; ++x) {
            const double part = (std::fmin(x + 1, right) - std::fmax(x, left)) * dy;
            const std::uint32_t v = word(x, y);
            for (int k = 0; k < 4; ++k) sum[static_cast<std::size_t>(k)] += part * ((v >> (8 * k)) & 0xFF);
          }
        }
        for (double& s : sum) s /= across * down;
        pixels_[static_cast<std::size_t>(oy) * outW + ox] = sum;
      }
    }
  }

  int width() const { return w_; }
  int height() const { return h_; }
  const ByteAverage& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * w_ + x]; }

  // How far a 32-bit output word is from the average at (x, y): the largest difference of a byte.
  double Distance(int x, int y, std::uint32_t got) const {
    double worst = 0;
    for (int k = 0; k < 4; ++k)
      worst = std::fmax(worst, std::fabs(At(x, y)[static_cast<std::size_t>(k)] - ((got >> (8 * k)) & 0xFF)));
    return worst;
  }

 private:
  int w_, h_;
  std::vector<ByteAverage> pixels_;
};

}  // namespace testing_support
