// zedconv's conversions on the largest picture, 240 x 240 cells, bytes in and bytes out: to and
// from each image format; and the whole program run with its file reads and the safe
// replacement of the output.
#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "picture/picture_file.h"
#include "tests/support/scratch_directory.h"
#include "zedconv/conversions.h"
#include "zedconv/zedconv.h"

namespace {

constexpr int kSide = 240;

// `kinds` distinct colours scattered over the picture: few for pixel art, 256 for the worst
// a picture can hold.
std::vector<std::uint8_t> PictureFile(int kinds) {
  std::mt19937 rng(7);
  std::string s(zed::picture::PictureFileHeader);
  s += "\r\n240\r\n240\r\n";
  for (int i = 0; i < kSide * kSide; ++i) s.push_back(static_cast<char>(rng() % kinds * (256 / kinds)));
  return {s.begin(), s.end()};
}

// An RGB PNG of `kinds` random colours, none of them likely a palette colour: each pixel is
// mapped on its own. 57,600 kinds is a photograph's worst case, every pixel a new colour.
std::vector<std::uint8_t> RgbPng(int kinds) {
  std::mt19937 rng(11);
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(kinds) * 3);
  for (auto& c : colours) c = static_cast<std::uint8_t>(rng());
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < kSide * kSide; ++i) {
    const std::size_t k = (kinds == kSide * kSide ? i : rng() % kinds) * 3;
    rgb.insert(rgb.end(), colours.begin() + k, colours.begin() + k + 3);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::vector<std::uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr);
  png.resize(size);
  return png;
}

void BM_PictureToPng(benchmark::State& state) {
  const auto picture = PictureFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto c = zed::conv::PictureFileToPng(picture, 1);
    benchmark::DoNotOptimize(c.bytes.data());
  }
}
BENCHMARK(BM_PictureToPng)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_IndexedPngToPicture(benchmark::State& state) {
  const auto png = zed::conv::PictureFileToPng(PictureFile(static_cast<int>(state.range(0))), 1).bytes;
  for (auto _ : state) {
    auto c = zed::conv::PngToPictureFile(png);
    benchmark::DoNotOptimize(c.bytes.data());
  }
}
BENCHMARK(BM_IndexedPngToPicture)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_RgbPngToPicture(benchmark::State& state) {
  const auto png = RgbPng(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto c = zed::conv::PngToPictureFile(png);
    benchmark::DoNotOptimize(c.bytes.data());
  }
}
BENCHMARK(BM_RgbPngToPicture)->Arg(16)->Arg(kSide * kSide)->Unit(benchmark::kMillisecond);

// A picture of 256 colours to each image format and back (the image at a pixel a cell, in the
// programs' palette, as zedconv writes it).
constexpr zed::conv::FileFormat kImageFormats[] = {zed::conv::FileFormat::Png, zed::conv::FileFormat::Gif,
                                                   zed::conv::FileFormat::Bmp, zed::conv::FileFormat::Pcx};

void BM_PictureToImage(benchmark::State& state) {
  const auto picture = PictureFile(256);
  const zed::conv::FileFormat to = kImageFormats[state.range(0)];
  for (auto _ : state) {
    auto c = zed::conv::ConvertBytes(picture, zed::conv::FileFormat::Picture, to, 1);
    benchmark::DoNotOptimize(c.bytes.data());
  }
}
BENCHMARK(BM_PictureToImage)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ImageToPicture(benchmark::State& state) {
  const zed::conv::FileFormat from = kImageFormats[state.range(0)];
  const auto image = zed::conv::ConvertBytes(PictureFile(256), zed::conv::FileFormat::Picture, from, 1).bytes;
  for (auto _ : state) {
    auto c = zed::conv::ConvertBytes(image, from, zed::conv::FileFormat::Picture, 0);
    benchmark::DoNotOptimize(c.bytes.data());
  }
}
BENCHMARK(BM_ImageToPicture)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The program as a user runs it, both ways: the input read, the conversion, the output written
// to a temporary, flushed to the disk and renamed into place.
void BM_WholeRun(benchmark::State& state) {
  const bool toPng = state.range(0) == 0;
  const testing_support::ScratchDirectory scratch("zedconv-bench");
  const std::filesystem::path& dir = scratch.dir;
  scratch.Put("in", toPng ? PictureFile(256) : RgbPng(16));
  const std::vector<std::string_view> args = {"in", toPng ? "out.png" : "OUT.ZED"};
  std::ostringstream out, err;
  for (auto _ : state) {
    if (zed::conv::RunZedconv(args, dir, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_WholeRun)->ArgName("to_zed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A file manager's thumbnail as it asks for one: zedconv --thumbnail SIZE on the largest picture
// of every colour, run whole (the file read, the PNG, its safe replacement in place).
void BM_Thumbnail(benchmark::State& state) {
  const testing_support::ScratchDirectory scratch("zedconv-bench");
  scratch.Put("in.ZED", PictureFile(256));
  const std::string size = std::to_string(state.range(0));
  const std::vector<std::string_view> args = {"--thumbnail", size, "--", "in.ZED", "out.png"};
  std::ostringstream out, err;
  for (auto _ : state) {
    if (zed::conv::RunZedconv(args, scratch.dir, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_Thumbnail)->ArgName("size")->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
