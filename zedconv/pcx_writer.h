#pragma once
// A picture as a PCX file of version 5: one plane of 8 bits a pixel, run-length coded, with the
// programs' 256 colours as the palette after the pixels (and their first 16 in the header, for
// readers that look there).
#include "picture/byte_stream.h"
#include "zedconv/scaled_rows.h"

namespace zed::conv {

void WritePcx(picture::ByteSink& sink, ScaledRows& rows);

}  // namespace zed::conv
