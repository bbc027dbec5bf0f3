#include "zedconv/zedconv.h"

#include <new>
#include <optional>
#include <string>

#include "codepage/codepage.h"
#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "dos/path_walk.h"
#include "dos/safe_write.h"
#include "generated/zed_version.h"
#include "picture/dos_byte_stream.h"
#include "zedconv/conv_options.h"
#include "zedconv/conversions.h"
#include "zedconv/input_file.h"
#include "zedconv/thumbnail_mode.h"

namespace zed::conv {
namespace {

// The programs' file names are code-page-866 texts; the shell's are UTF-8.
std::optional<std::string> DosName(const std::string& utf8) {
  std::string cp866 = pc::Utf8ToCp866(utf8);
  if (pc::Cp866ToUtf8(cp866) != utf8) return std::nullopt;
  return cp866;
}

class Conversion {
 public:
  Conversion(const ConvOptions& o, const std::filesystem::path& dir, std::ostream& err)
      : o_(o), dir_(dir), err_(err) {}

  int Run() {
    try {
      return Convert();
    } catch (const std::bad_alloc&) {
      // Nothing was written: the output appears only once it is whole.
      return Fail(o_.input, kOutOfMemoryText);
    }
  }

 private:
  int Convert() {
    const std::optional<std::string> in = DosName(o_.input);
    const std::optional<std::string> out = DosName(o_.output);
    if (!in) return Fail(o_.input, "the name has characters the programs cannot spell");
    if (!out) return Fail(o_.output, "the name has characters the programs cannot spell");
    pc::DosFile input;
    if (!input.OpenForReading(dir_, *in)) return Fail(o_.input, pc::WhyNotReadable(input));
    // Found once: the output is written in the directory found now.
    const pc::PlacedEntry output = pc::PlaceDosName(dir_, *out);
    if (IsTheInput(output, input)) {
      return Fail(o_.output, "is the input file; give the output another name");
    }
    const Converted c = ConvertFile(input);
    // A device error reads like a file cut short: it is said as what it is.
    if (input.HasFailed() || !input.Close()) return Fail(o_.input, "could not be read to its end");
    if (!c.error.empty()) return Fail(o_.input, c.error);
    if (!c.note.empty()) err_ << "zedconv: " << o_.input << ": note: " << c.note << "\n";
    if (!c.warning.empty()) err_ << "zedconv: " << o_.input << ": warning: " << c.warning << "\n";
    // What the user was to be told did not reach them: the conversion is not done either.
    if (!err_.flush()) return kConvFailed;
    return WriteOutput(output, c.bytes);
  }

  // The direction follows from the input's first bytes: a PNG is read as an image, anything
  // else as a picture file.
  Converted ConvertFile(pc::DosFile& input) {
    std::uint8_t head[pc::kPngSignatureSize];
    const bool fromPng = pc::HasPngSignature({head, input.ReadBytes(head)});
    if (!input.Rewind()) return {};  // a read failure, which the caller reports
    if (fromPng) {
      InputPng png(input);
      return PngToPictureFile(png, o_.scaleGiven ? o_.scale : 0);
    }
    picture::DosFileSource picture(input);
    return PictureFileToPng(picture, o_.scale);
  }

  int Fail(const std::string& name, const std::string& why) {
    err_ << "zedconv: " << name << ": " << why << "\n";
    return kConvFailed;
  }

  static bool IsTheInput(const pc::PlacedEntry& output, const pc::DosFile& input) {
    return output.ok() && input.IsEntry(output.dir, output.leaf);
  }

  // The output appears whole or not at all: an existing file of that name stays as it was
  // when anything fails.
  int WriteOutput(const pc::PlacedEntry& output, const std::vector<std::uint8_t>& bytes) {
    if (!output.ok()) return Fail(o_.output, WhyNotPlaced(output));
    switch (output.dir.KindOf(output.leaf)) {
      case pc::DirectoryHandle::Kind::Directory:
        return Fail(o_.output, "is a directory");
      case pc::DirectoryHandle::Kind::Other:
        // Replacing a device or a pipe by a regular file would be worse than not writing at all.
        return Fail(o_.output, "not a regular file");
      case pc::DirectoryHandle::Kind::Nothing:
      case pc::DirectoryHandle::Kind::File:
        break;
    }
    pc::FileReplacement replacement;
    const bool written = replacement.Write(output, [&bytes](pc::DosFile& f) {
      f.WriteText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }) && replacement.PutInPlace();
    if (!written) return Fail(o_.output, WhyNotWritten(replacement.refusal()));
    return kConvOk;
  }

  static std::string WhyNotPlaced(const pc::PlacedEntry& output) {
    switch (output.failure) {
      case pc::OpenFailure::ForeignLink:
      case pc::OpenFailure::ForeignLinkOnTheWay:
      case pc::OpenFailure::TooManyLinks:
      case pc::OpenFailure::PermissionDenied:
      case pc::OpenFailure::NameTooLong:
        return pc::WhyNotReadable(output.failure, output.error);
      default:
        return "no such directory";
    }
  }

  static const char* WhyNotWritten(pc::WriteRefusal why) {
    switch (why) {
      case pc::WriteRefusal::ForeignLink:
        return kForeignLinkText;
      case pc::WriteRefusal::NotAFile:
        return "not a regular file";
      case pc::WriteRefusal::ReadOnly:
        return "is read-only; it stays as it was";
      case pc::WriteRefusal::OwnerNotKept:
        return "belongs to another user, who would lose it; it stays as it was";
      case pc::WriteRefusal::InUse:
        return "is open in another program; it stays as it was";
      case pc::WriteRefusal::None:
      case pc::WriteRefusal::Failed:
        break;
    }
    return "cannot be written";
  }

  const ConvOptions& o_;
  const std::filesystem::path& dir_;
  std::ostream& err_;
};

}  // namespace

namespace {

// Whatever was asked for went out, or the program says it did not.
int Printed(std::ostream& out, std::ostream& err) {
  if (out.flush()) return kConvOk;
  err << "zedconv: standard output cannot be written\n";
  return kConvFailed;
}

}  // namespace

int RunZedconv(std::span<const std::string_view> args, const std::filesystem::path& dir,
               std::ostream& out, std::ostream& err) {
  try {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options) {
      err << "zedconv: " << parsed.error << " (zedconv --help shows how)\n";
      return kConvBadUsage;
    }
    if (parsed.options->help) {
      out << UsageText();
      return Printed(out, err);
    }
    if (parsed.options->version) {
      out << "zedconv " << kZedVersion << "\n";
      return Printed(out, err);
    }
    if (parsed.options->thumbnailSize != 0) return WriteThumbnail(*parsed.options, dir, err);
    return Conversion(*parsed.options, dir, err).Run();
  } catch (const std::bad_alloc&) {
    err << "zedconv: not enough memory\n";
    return kConvFailed;
  }
}

}  // namespace zed::conv
