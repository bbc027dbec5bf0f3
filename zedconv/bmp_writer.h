#pragma once
// A picture as an 8-bit indexed Windows bitmap: the programs' 256 colours as its palette, the
// cells' indices as its pixels, rows from the bottom as bitmaps keep them, written as they are
// made.
#include "picture/byte_stream.h"
#include "zedconv/scaled_rows.h"

namespace zed::conv {

void WriteBmp(picture::ByteSink& sink, ScaledRows& rows);

}  // namespace zed::conv
