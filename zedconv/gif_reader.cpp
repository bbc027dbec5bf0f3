/*
 * Decodes a GIF's first frame through giflib and hands it out as full-width screen rows of palette
 * indices. ReadHeader opens the stream, steps to the first frame's descriptor and sets up the
 * palette, the row buffers and the count of background rows above the frame; NextRow relies on all
 * of that and has to come after it. giflib pulls its bytes through ReadBytes from a source that
 * only moves forward, so the order of the giflib calls is fixed. The rows handed out share one
 * buffer, which the next row overwrites.
 */
#include "zedconv/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>

namespace zed::conv {
namespace {

std::string GifErrorText(int error) {
  switch (error) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON: return "the file ends early";
    case D_GIF_ERR_NOT_GIF_FILE: return "no GIF signature";
    case D_GIF_ERR_WRONG_RECORD: return "a block of no known kind";
    case D_GIF_ERR_DATA_TOO_BIG: return "its image holds more pixels than its size";
    case D_GIF_ERR_IMAGE_DEFECT: return "its image data is damaged";
  }
  const char* text = GifErrorString(error);
  return text ? text : "error " + std::to_string(error);
}

}  // namespace

GifReader::~GifReader() {
  if (gif_) DGifCloseFile(gif_, nullptr);
}

// giflib asks for bytes; it takes a short count as the end of the file.
int GifReader::ReadBytes(GifFileType* gif, std::uint8_t* out, int n) {
  ImageSource& source = static_cast<GifReader*>(gif->UserData)->source_;
  // ImageSource::Read refuses a request longer than what is left as a whole, so the count is cut
  // first: asked for 256 bytes with 10 left, giflib gets those 10.
  const std::size_t count = static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(n), source.Left()));
  return source.Read({out, count}) ? static_cast<int>(count) : 0;
}

bool GifReader::GifFailed(int error) {
  if (error == D_GIF_ERR_NOT_ENOUGH_MEM) return Fail(ImageError::OutOfMemory);
  return Damaged(GifErrorText(error));
}

bool GifReader::ReadHeader(int maxWidth, int maxHeight) {
  int error = 0;
  gif_ = DGifOpen(this, ReadBytes, &error);
  if (!gif_) return GifFailed(error);
  int transparent = NO_TRANSPARENT_COLOR;
  return FindFirstFrame(transparent) && TakeFrame(maxWidth, maxHeight, transparent);
}

// Extensions before the first frame are passed; of them only the graphic control block, which
// names the frame's transparent colour, is looked at.
bool GifReader::FindFirstFrame(int& transparent) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return GifFailed(gif_->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif_) == GIF_ERROR) return GifFailed(gif_->Error);
      return true;
    }
    if (type == TERMINATE_RECORD_TYPE) return Damaged("no image");
    if (type != EXTENSION_RECORD_TYPE) return Damaged(GifErrorText(D_GIF_ERR_WRONG_RECORD));
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return GifFailed(gif_->Error);
    // The block's first byte is its length, and the data follows it. A later control block
    // replaces an earlier one's answer, and one that giflib rejects changes nothing.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
      GraphicsControlBlock control{};
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    }
    // The rest of the extension's blocks have to be read off, or the next record type would be
    // taken from their data.
    while (block) {
      if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return GifFailed(gif_->Error);
    }
  }
}

bool GifReader::TakeFrame(int maxWidth, int maxHeight, int transparent) {
  const GifImageDesc& frame = gif_->Image;
  left_ = frame.Left;
  top_ = frame.Top;
  frameWidth_ = frame.Width;
  frameHeight_ = frame.Height;
  interlaced_ = frame.Interlace;
  // Some writers leave the screen's size 0: the frame then is the screen.
  header_.width = gif_->SWidth > 0 ? gif_->SWidth : left_ + frameWidth_;
  header_.height = gif_->SHeight > 0 ? gif_->SHeight : top_ + frameHeight_;
  if (!CheckSides(maxWidth, maxHeight)) return false;
  // Every row of the frame is decoded, those off the screen too: it may be no larger than a
  // screen the caller takes.
  if (frameWidth_ < 1 || frameHeight_ < 1) return Damaged("its first frame is empty");
  if (frameWidth_ > maxWidth || frameHeight_ > maxHeight) {
    // TooLarge promises the refused sides in the header, so the frame's replace the screen's.
    header_.width = frameWidth_;
    header_.height = frameHeight_;
    return Fail(ImageError::TooLarge);
  }
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif_->SColorMap;
  if (!colours || colours->ColorCount < 1) return Damaged("no colour table");
  header_.indexed = true;
  const std::size_t count = static_cast<std::size_t>(std::min(colours->ColorCount, 256));
  header_.palette.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    header_.palette[i] = {colours->Colors[i].Red, colours->Colors[i].Green,
                          colours->Colors[i].Blue};
  header_.paletteAlpha.assign(count, 255);
  // Transparent pixels keep their index and are told by the entry's alpha alone; a transparent
  // index past the table is ignored.
  if (transparent >= 0 && static_cast<std::size_t>(transparent) < count)
    header_.paletteAlpha[transparent] = 0;
  background_ = static_cast<std::uint8_t>(gif_->SBackGroundColor);
  frameRow_.resize(static_cast<std::size_t>(frameWidth_));
  pixels_.resize(static_cast<std::size_t>(header_.width));
  // A frame that begins below the screen leaves the whole screen as background: with top 10 and
  // height 8, all 8 rows count as above.
  above_ = std::min(top_, header_.height);
  return true;
}

// Each pass's row count is taken off k until k falls within a pass. For a frame of 10 rows the
// passes hold 2, 1, 2 and 5 rows, so k = 3 becomes 1, then 0, and lands on row 2, the first of the
// third pass.
int GifReader::FrameRowAt(int k) const {
  if (!interlaced_) return k;
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = frameHeight_ > kStart[pass]
                         ? (frameHeight_ - kStart[pass] + kStep[pass] - 1) / kStep[pass]
                         : 0;
    if (k < rows) return kStart[pass] + k * kStep[pass];
    k -= rows;
  }
  return frameHeight_;
}

ImageRow GifReader::BackgroundRow(int y) {
  std::fill(pixels_.begin(), pixels_.end(), background_);
  return {y, 0, 1, header_.width, pixels_.data()};
}

// After the first frame only the kinds of the blocks that follow are read, to tell whether
// another frame comes; a file that ends or goes wrong there has given its frame all the same.
void GifReader::LookForMoreFrames() {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) return;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      note_ = "it holds more than one frame; the first is taken";
      return;
    }
    int code = 0;
    GifByteType* block = nullptr;
    if (type != EXTENSION_RECORD_TYPE || DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return;
    while (block)
      if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return;
  }
}

bool GifReader::NextRow(ImageRow& row) {
  // The pixel buffer is empty until ReadHeader has succeeded, so a call made too early ends here
  // too.
  if (error() != ImageError::None || done_ || !gif_ || pixels_.empty()) return false;
  if (above_ > 0) {
    row = BackgroundRow(std::min(top_, header_.height) - above_--);
    return true;
  }
  while (frameRows_ < frameHeight_) {
    if (DGifGetLine(gif_, frameRow_.data(), frameWidth_) == GIF_ERROR)
      return GifFailed(gif_->Error);
    const int y = top_ + FrameRowAt(frameRows_++);
    // This has to wait for the last stored row, when the stream stands behind the pixel data. It
    // comes before the skip below so that it happens even if that row is off the screen.
    if (frameRows_ == frameHeight_) LookForMoreFrames();
    if (y >= header_.height) continue;
    std::fill(pixels_.begin(), pixels_.end(), background_);
    if (left_ < header_.width) {
      // On a screen 10 wide, a frame 5 wide at column 7 gives 3 pixels; the other two are cut off.
      const int n = std::min(frameWidth_, header_.width - left_);
      std::copy_n(frameRow_.begin(), n, pixels_.begin() + left_);
    }
    row = {y, 0, 1, header_.width, pixels_.data()};
    return true;
  }
  const int first = std::min(top_ + frameHeight_, header_.height);
  if (first + below_ < header_.height) {
    row = BackgroundRow(first + below_++);
    return true;
  }
  done_ = true;
  return false;
}

}  // namespace zed::conv
