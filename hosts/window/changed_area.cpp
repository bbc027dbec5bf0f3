#include "hosts/window/changed_area.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

constexpr int kBlock = 32;  // compared at a time before looking closer

long Area(const PixelRect& r) { return static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1); }

PixelRect Union(PixelRect a, const PixelRect& b) {
  a.Include(b);
  return a;
}

// Calls `span(first, last)` for each run of differing pixels among `count`, runs closer than
// `gap` joined.
template <typename Span>
void ForEachChangedSpan(const std::uint8_t* now, const std::uint8_t* was, int count, int gap,
                        Span span) {
  int first = -1, last = -1;
  for (int b = 0; b < count; b += kBlock) {
    const int n = std::min(kBlock, count - b);
    if (std::memcmp(now + b, was + b, static_cast<std::size_t>(n)) == 0) continue;
    int lo = b, hi = b + n - 1;
    while (now[lo] == was[lo]) ++lo;
    while (now[hi] == was[hi]) --hi;
    if (first >= 0 && lo - last > gap) {
      span(first, last);
      first = -1;
    }
    if (first < 0) first = lo;
    last = hi;
  }
  if (first >= 0) span(first, last);
}

}  // namespace

ChangedArea::ChangedArea() { rects_.reserve(kMaxRects + 1); }

void ChangedArea::ShowAll(const Screen& screen) {
  if (shown_) {
    *shown_ = screen;
  } else {
    shown_ = std::make_unique<Screen>(screen);
  }
  rects_.assign(1, kWholeScreen);
}

void ChangedArea::Take(const Screen& screen, const PixelRect& drawn) {
  if (!shown_) {
    ShowAll(screen);
    return;
  }
  if (drawn.Empty()) return;
  const int x1 = drawn.x1;
  const int width = drawn.x2 - x1 + 1;
  for (int y = drawn.y1; y <= drawn.y2; ++y) {
    const std::uint8_t* now = screen.Row(y) + x1;
    std::uint8_t* was = shown_->Row(y) + x1;
    ForEachChangedSpan(now, was, width, kJoinGap, [&](int first, int last) {
      std::memcpy(was + first, now + first, static_cast<std::size_t>(last - first + 1));
      Add({x1 + first, y, x1 + last, y});
    });
  }
}

// A span joins a rectangle it touches from below or overlaps, when that grows it by no more
// than the gap; else it starts a rectangle; past the limit the two rectangles whose union
// wastes least become one.
void ChangedArea::Add(const PixelRect& span) {
  for (PixelRect& r : rects_) {
    const bool below = span.y1 <= r.y2 + 1 && span.y2 >= r.y1 - 1;
    const bool near = span.x1 <= r.x2 + kJoinGap && span.x2 >= r.x1 - kJoinGap;
    if (below && near) {
      r.Include(span);
      return;
    }
  }
  rects_.push_back(span);
  if (rects_.size() <= kMaxRects) return;
  std::size_t bestA = 0, bestB = 1;
  long bestWaste = -1;
  for (std::size_t a = 0; a < rects_.size(); ++a) {
    for (std::size_t b = a + 1; b < rects_.size(); ++b) {
      const long waste = Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
      if (bestWaste < 0 || waste < bestWaste) {
        bestWaste = waste;
        bestA = a;
        bestB = b;
      }
    }
  }
  rects_[bestA].Include(rects_[bestB]);
  rects_.erase(rects_.begin() + static_cast<long>(bestB));
}

}  // namespace pc
