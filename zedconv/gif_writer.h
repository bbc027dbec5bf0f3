#pragma once
// A picture as a GIF (87a) through giflib: one image, its colour table the programs' colours
// from 0 up to the power of two above the highest index the picture uses, the cells' indices its
// pixels, coded as they are made.
#include "picture/byte_stream.h"
#include "zedconv/scaled_rows.h"

namespace zed::conv {

// Throws std::bad_alloc when giflib has no memory, std::runtime_error when it refuses otherwise.
void WriteGif(picture::ByteSink& sink, ScaledRows& rows);

}  // namespace zed::conv
