#pragma once
// zedconv --thumbnail SIZE PICTURE OUT.png: what a file manager runs for the thumbnail of a
// picture file (the .thumbnailer entry). The picture is read as the editor loads it; a file the
// editor refuses gets no thumbnail, and the output is then left as it was.
#include <filesystem>
#include <ostream>

#include "zedconv/conv_options.h"

namespace zed::conv {

// The names are file-system paths as the file manager hands them over (any bytes, no DOS name
// lookup), relative ones below `dir`. Returns zedconv's exit code; why it failed goes to `err`.
int WriteThumbnail(const ConvOptions& o, const std::filesystem::path& dir, std::ostream& err);

}  // namespace zed::conv
