#include "editor/cell_rows.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

// ZED_CELL_ROWS_PORTABLE builds the plain version on any processor, so that it can be tested.
#if defined(__x86_64__) && !defined(ZED_CELL_ROWS_PORTABLE)
#include <immintrin.h>
#define ZED_CELL_ROWS_X86 1  // SSE2 always, SSSE3 where the processor has it
#endif

namespace zed::editor {
namespace {

// One store per cell: the grid byte and seven of the cell's colour (or eight of it, without a
// grid), the part beyond the cell overwritten by the next one and, after the last, by the
// closing grid pixel.
void ExpandNarrowCells(const std::uint8_t* cells, int count, int size, std::optional<std::uint8_t> grid,
                       std::uint8_t* out) {
  const std::uint64_t spread = grid ? 0x0101010101010100ull : 0x0101010101010101ull;
  const std::uint8_t gridByte = grid.value_or(0);
  for (int i = 0; i < count; ++i) {
    const std::uint64_t eight = (spread * cells[i]) | gridByte;
    std::memcpy(out + size * i, &eight, sizeof eight);
  }
}

void ExpandWideCells(const std::uint8_t* cells, int count, int size, std::optional<std::uint8_t> grid,
                     std::uint8_t* out) {
  const int skip = grid ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    if (grid) out[size * i] = *grid;
    std::memset(out + size * i + skip, cells[i], static_cast<std::size_t>(size - skip));
  }
}

#ifdef ZED_CELL_ROWS_X86
// 16 pixels at a time: pixel x of the row is cell x / size, a grid pixel where x % size == 0.
// The pattern repeats every `size` vectors, which show exactly 16 cells, so each such period
// loads its 16 cells once and picks every vector's pixels out of them with one shuffle; a grid
// pixel's pick clears it, and the grid colour is laid in there. The size is a constant in each
// instance, so a period's shuffles stay in registers.
template <int Size>
__attribute__((target("ssse3"), always_inline)) inline void ExpandPeriod(const std::uint8_t* cells, int n,
                                                                          const __m128i* picks,
                                                                          const __m128i* grids, std::uint8_t* out) {
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  for (int b = 0; b < n; ++b)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b), _mm_or_si128(_mm_shuffle_epi8(src, picks[b]), grids[b]));
}

template <int Size>
__attribute__((target("ssse3"))) void ExpandShuffled(const std::uint8_t* cells, int vectors,
                                                      const std::uint8_t (*pick)[16],
                                                      const std::uint8_t (*gridPixels)[16], std::uint8_t* out) {
  __m128i picks[Size], grids[Size];
  for (int b = 0; b < Size; ++b) {
    picks[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(pick[b]));
    grids[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(gridPixels[b]));
  }
  for (int k = vectors / Size; k > 0; --k, cells += 16, out += 16 * Size)
    ExpandPeriod<Size>(cells, Size, picks, grids, out);
  ExpandPeriod<Size>(cells, vectors % Size, picks, grids, out);
}

using ShuffledExpansion = void (*)(const std::uint8_t*, int, const std::uint8_t (*)[16], const std::uint8_t (*)[16],
                                   std::uint8_t*);

template <int... Sizes>
constexpr std::array<ShuffledExpansion, sizeof...(Sizes)> ShuffledExpansions(std::integer_sequence<int, Sizes...>) {
  return {ExpandShuffled<Sizes + 1>...};
}

// Indexed by the cell size less one, 1 to 16 pixels.
constexpr auto kShuffledExpansions = ShuffledExpansions(std::make_integer_sequence<int, 16>{});

bool HasShuffles() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#else
bool HasShuffles() { return false; }
#endif

#ifdef ZED_CELL_ROWS_X86
// Interleaving the first eight vectors with the last eight, four times over, turns a 16 x 16
// block: vector c holding column c's cells comes out as vector r holding row r's.
void TurnBlock(const picture::CellGrid& grid, int i, int j0, CellBand& band) {
  __m128i a[16], t[16];
  for (int c = 0; c < 16; ++c) a[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&grid[i + c + 1][j0 + 1]));
  for (int stage = 0; stage < 4; ++stage) {
    for (int c = 0; c < 8; ++c) {
      t[2 * c] = _mm_unpacklo_epi8(a[c], a[c + 8]);
      t[2 * c + 1] = _mm_unpackhi_epi8(a[c], a[c + 8]);
    }
    for (int c = 0; c < 16; ++c) a[c] = t[c];
  }
  for (int r = 0; r < 16; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(band[r].data() + i), a[r]);
}
#else
// Swaps the bytes selected by `mask` in the upper part of `a` with those below in `b`: one
// stage of turning an 8 x 8 block of bytes, word a row.
inline void SwapBlocks(std::uint64_t& a, std::uint64_t& b, int shift, std::uint64_t mask) {
  const std::uint64_t t = ((a >> shift) ^ b) & mask;
  a ^= t << shift;
  b ^= t;
}

// The same in 64-bit words, an 8 x 8 block at a time: swapping ever smaller blocks across the
// diagonal.
void TurnBlock(const picture::CellGrid& grid, int i, int j0, CellBand& band) {
  for (int di = 0; di < 16; di += 8) {
    for (int dj = 0; dj < 16; dj += 8) {
      std::uint64_t w[8];
      for (int c = 0; c < 8; ++c) std::memcpy(&w[c], &grid[i + di + c + 1][j0 + dj + 1], sizeof w[c]);
      for (int c = 0; c < 4; ++c) SwapBlocks(w[c], w[c + 4], 32, 0x00000000FFFFFFFFull);
      for (int c : {0, 1, 4, 5}) SwapBlocks(w[c], w[c + 2], 16, 0x0000FFFF0000FFFFull);
      for (int c : {0, 2, 4, 6}) SwapBlocks(w[c], w[c + 1], 8, 0x00FF00FF00FF00FFull);
      for (int r = 0; r < 8; ++r) std::memcpy(band[dj + r].data() + i + di, &w[r], sizeof w[r]);
    }
  }
}
#endif

}  // namespace

// Columns and rows are read in whole blocks up to the next multiple of 16, which for the largest
// picture is still inside the grid (its spare last row and column take the rest).
void TurnCellBand(const picture::CellGrid& grid, int j0, int width, CellBand& band) {
  for (int i = 0; i < width; i += 16) TurnBlock(grid, i, j0, band);
}

CellRowExpander::CellRowExpander(int size, std::optional<std::uint8_t> grid)
    : size_(size), grid_(grid), shuffled_(size <= 16 && HasShuffles()) {
  if (!shuffled_) return;
  for (int b = 0; b < size; ++b) {
    for (int t = 0; t < 16; ++t) {
      const int x = 16 * b + t;
      const bool onGrid = grid && x % size == 0;
      pick_[b][t] = onGrid ? 0x80 : static_cast<std::uint8_t>(x / size);
      gridPixels_[b][t] = onGrid ? *grid : 0;
    }
  }
}

void CellRowExpander::Expand(const std::uint8_t* cells, int count, std::uint8_t* out) const {
#ifdef ZED_CELL_ROWS_X86
  if (shuffled_) {
    const int pixels = size_ * count + (grid_ ? 1 : 0);
    kShuffledExpansions[static_cast<std::size_t>(size_ - 1)](cells, (pixels + 15) / 16, pick_, gridPixels_, out);
    return;
  }
#endif
  if (size_ <= 8) {
    ExpandNarrowCells(cells, count, size_, grid_, out);
  } else {
    ExpandWideCells(cells, count, size_, grid_, out);
  }
  if (grid_) out[size_ * count] = *grid_;
}

}  // namespace zed::editor
