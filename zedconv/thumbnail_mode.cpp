#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "dos/safe_write.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_load.h"
#include "thumbnail/thumbnail.h"
#include "zedconv/conversions.h"
#include "zedconv/input_file.h"
#include "zedconv/output_file.h"
#include "zedconv/thumbnail_mode.h"
#include "zedconv/zedconv.h"

namespace zed::conv {
namespace {

// A file manager's names are paths of the file system, spelt in whatever it allows, which code
// page 866 cannot always spell: they go to the file layer as the base with an empty DOS name,
// which leaves them as they stand.
constexpr std::string_view kAsItStands = "";

class Thumbnail {
 public:
  Thumbnail(const ConvOptions& o, const std::filesystem::path& dir, std::ostream& err)
      : o_(o), input_(dir / std::filesystem::path(o.input)),
        output_(dir / std::filesystem::path(o.output)), err_(err) {}

  int Run() {
    pc::DosFile file;
    if (!file.OpenForReading(input_, kAsItStands)) return Fail(o_.input, pc::WhyNotReadable(file));
    std::error_code ec;
    if (std::filesystem::equivalent(input_, output_, ec)) {
      return Fail(o_.output, "is the input file; give the output another name");
    }
    auto grid = std::make_unique<picture::CellGrid>();
    picture::DosFileSource source(file);
    const picture::LoadedPicture p = picture::LoadPictureFile(source, *grid);
    if (file.HasFailed() || !file.Close()) return Fail(o_.input, ReadFailureText(file.failureError()));
    if (!p.loaded()) {
      return Fail(o_.input, "not a picture the editor can load (" + picture::WhyNotLoaded(p) + ")");
    }
    const std::vector<std::uint8_t> png =
        thumbnail::ThumbnailPng(*grid, p.width, p.height, o_.thumbnailSize);
    if (png.empty()) return Fail(o_.input, kOutOfMemoryText);
    return Write(png);
  }

 private:
  // A file manager that made the output file itself (Thunar's tumbler makes a temporary one)
  // may read it through the descriptor it keeps open: an existing file is written in place, so
  // that it reads what was written, and emptied again when that fails, never left half a PNG.
  // A new one appears whole or not at all, as every output of zedconv.
  int Write(const std::vector<std::uint8_t>& png) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(output_, ec);
    // A link is the replacement's to judge and follow (or refuse), as in every zedconv output.
    const bool inPlace = std::filesystem::is_regular_file(status);
    if (std::filesystem::exists(status) && !inPlace && !std::filesystem::is_symlink(status)) {
      return Fail(o_.output, "not a regular file");
    }
    const std::string why = inPlace ? WriteInPlace(png) : Replace(png);
    return why.empty() ? kConvOk : Fail(o_.output, why);
  }

  // Empty when written, else why not.
  std::string WriteInPlace(const std::vector<std::uint8_t>& png) {
    pc::DosFile file;
    if (!file.Create(output_, kAsItStands)) return CannotBeWrittenText(file.openError());
    file.WriteBytes(png);
    if (file.Close()) return {};
    const std::string why = CannotBeWrittenText(file.failureError());
    if (file.Create(output_, kAsItStands)) file.Close();
    return why;
  }

  std::string Replace(const std::vector<std::uint8_t>& png) {
    pc::FileReplacement replacement;
    const bool written =
        replacement.Write(output_, kAsItStands, [&png](pc::DosFile& f) { f.WriteBytes(png); }) &&
        replacement.PutInPlace();
    return written ? std::string() : WhyNotWritten(replacement);
  }

  int Fail(const std::string& name, const std::string& why) {
    err_ << "zedconv: " << name << ": " << why << "\n";
    return kConvFailed;
  }

  const ConvOptions& o_;
  const std::filesystem::path input_, output_;
  std::ostream& err_;
};

}  // namespace

int WriteThumbnail(const ConvOptions& o, const std::filesystem::path& dir, std::ostream& err) {
  try {
    return Thumbnail(o, dir, err).Run();
  } catch (const std::bad_alloc&) {
    err << "zedconv: " << o.input << ": " << kOutOfMemoryText << "\n";
    return kConvFailed;
  }
}

}  // namespace zed::conv
