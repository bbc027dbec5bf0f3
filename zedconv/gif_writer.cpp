/*
 * Encodes the scaled rows as one GIF image and passes the bytes to the sink as giflib makes them.
 * The highest index is asked for first, since it sets the size of the colour table, which goes out
 * ahead of the pixels. An exception can therefore come after part of the file has reached the
 * sink.
 */
#include "zedconv/gif_writer.h"

#include <gif_lib.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "palette/palette.h"

namespace zed::conv {
namespace {

// giflib takes a returned count other than n as a failed write.
int WriteBytes(GifFileType* gif, const GifByteType* bytes, int n) {
  static_cast<picture::ByteSink*>(gif->UserData)->WriteBytes({bytes, static_cast<std::size_t>(n)});
  return n;
}

[[noreturn]] void Refused(int error) {
  if (error == E_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
  const char* text = GifErrorString(error);
  throw std::runtime_error(std::string("the GIF cannot be made: ") +
                           (text ? text : "giflib refused"));
}

struct CloseGif {
  void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct FreeMap {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The fewest bits (1 at least) whose colours reach `highest`.
int BitsFor(int highest) {
  // A highest index of 15 gives 4 bits, 16 gives 5, and 0 still gives 1, a table of two colours.
  int bits = 1;
  while ((1 << bits) <= highest) ++bits;
  return bits;
}

}  // namespace

void WriteGif(picture::ByteSink& sink, ScaledRows& rows) {
  const int bits = BitsFor(rows.HighestIndex());
  std::vector<GifColorType> colours;
  for (int i = 0; i < (1 << bits); ++i) {
    const pc::Rgb c = pc::DefaultPalette()[static_cast<std::size_t>(i)];
    colours.push_back({c.r, c.g, c.b});
  }
  const std::unique_ptr<ColorMapObject, FreeMap> map(GifMakeMapObject(1 << bits, colours.data()));
  if (!map) throw std::bad_alloc();
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(EGifOpen(&sink, WriteBytes, &error));
  if (!gif) Refused(error);
  // This has to precede the screen description, which writes the signature.
  EGifSetGifVersion(gif.get(), false);
  if (EGifPutScreenDesc(gif.get(), rows.width(), rows.height(), bits, 0, map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, rows.width(), rows.height(), false, nullptr) == GIF_ERROR)
    Refused(gif->Error);
  // giflib masks the indices it is given in place: it gets a copy of each row.
  std::vector<GifPixelType> line(static_cast<std::size_t>(rows.width()));
  for (int y = 0; y < rows.height(); ++y) {
    const std::uint8_t* row = rows.Row(y);
    line.assign(row, row + rows.width());
    if (EGifPutLine(gif.get(), line.data(), rows.width()) == GIF_ERROR) Refused(gif->Error);
  }
  // Closing writes the file's end and can fail, so it is done here, where the error is seen.
  // giflib frees the object as it closes it; without the release the guard would close it a second
  // time.
  GifFileType* done = gif.release();
  if (EGifCloseFile(done, &error) == GIF_ERROR) Refused(error);
}

}  // namespace zed::conv
