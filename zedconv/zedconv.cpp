#include "zedconv/zedconv.h"

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "dos/path_walk.h"
#include "generated/zed_version.h"
#include "picture/dos_byte_stream.h"
#include "zedconv/conv_options.h"
#include "zedconv/conversions.h"
#include "zedconv/file_info.h"
#include "zedconv/image_source.h"
#include "zedconv/input_file.h"
#include "zedconv/output_file.h"
#include "zedconv/palette_files.h"
#include "zedconv/progress_line.h"
#include "zedconv/thumbnail_mode.h"

namespace zed::conv {
namespace {

// The programs' file names are code-page-866 texts; the shell's are UTF-8.
std::optional<std::string> DosName(const std::string& utf8) {
  std::string cp866 = pc::Utf8ToCp866(utf8);
  // The round trip shows whether anything was lost: a character that does not come back the same
  // from code page 866 makes the name unusable, instead of quietly naming another file.
  if (pc::Cp866ToUtf8(cp866) != utf8) return std::nullopt;
  return cp866;
}

constexpr const char* kUnspellable = "the name has characters the programs cannot spell";

// The name a converted file gets beside its source, or in `directory`: the source's name with
// its extension (if any) replaced by the format's.
std::string ConvertedName(const std::string& source, FileFormat to, const std::string& directory) {
  const std::size_t slash = source.find_last_of("/\\");
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = source.rfind('.');
  if (dot == std::string::npos || dot <= start) dot = source.size();
  const std::string stem = source.substr(start, dot - start);
  const std::string folder = directory.empty() ? source.substr(0, start)
                             : directory.ends_with('/') || directory.ends_with('\\') ? directory
                                                                                      : directory + "/";
  return folder + stem + std::string(ExtensionOf(to));
}

// Whatever was asked for went out, or the program says it did not, and why where the system
// said (the stream's last write sets errno).
int Printed(std::ostream& out, std::ostream& err) {
  errno = 0;
  if (out.flush()) return kConvOk;
  const int error = errno;
  err << "zedconv: standard output cannot be written" << (error ? ": " + pc::ErrnoText(error) : "")
      << "\n";
  return kConvFailed;
}

class Zedconv {
 public:
  Zedconv(const ConvOptions& o, const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
          const ConvSettings& settings)
      : o_(o), dir_(dir), out_(out), err_(err), settings_(settings) {}

  int Run() {
    switch (o_.mode) {
      case Mode::Convert: return Convert(o_.input, o_.output, o_.to);
      case Mode::Batch: return Batch();
      case Mode::Info: return Info();
      case Mode::Palette: return Palette();
      case Mode::Thumbnail: break;  // RunZedconv's, which needs no class
    }
    return kConvFailed;
  }

 private:
  // What becomes of an output that exists: one conversion replaces it, many files at once
  // leave it alone unless --force.
  enum class Existing { Replace, Keep };

  int Fail(const std::string& name, const std::string& why) {
    err_ << "zedconv: " << name << ": " << why << "\n";
    return kConvFailed;
  }

  // One conversion. Memory the system refuses ends it with nothing written.
  int Convert(const std::string& input, const std::string& output, FileFormat to,
              Existing existing = Existing::Replace) {
    try {
      return ConvertFile(input, output, to, existing);
    } catch (const std::bad_alloc&) {
      return Fail(input, kOutOfMemoryText);
    }
  }

  int ConvertFile(const std::string& input, const std::string& output, FileFormat to,
                  Existing existing) {
    const std::optional<std::string> in = DosName(input);
    const std::optional<std::string> out = DosName(output);
    if (!in) return Fail(input, kUnspellable);
    if (!out) return Fail(output, kUnspellable);
    pc::DosFile file;
    if (!file.OpenForReading(dir_, *in)) return Fail(input, pc::WhyNotReadable(file));
    // Found once: the output is written in the directory found now.
    const pc::PlacedEntry placed = pc::PlaceDosName(dir_, *out);
    if (IsTheInput(placed, file)) {
      return Fail(output, existing == Existing::Keep
                              ? "is the input file; it is " + std::string(NameOf(to)) + " already"
                              : "is the input file; give the output another name");
    }
    if (existing == Existing::Keep && OutputExists(dir_, *out))
      return Fail(output, "exists; --force replaces it");
    FileFormat from = FileFormat::Picture;
    const Taken taken = TakeInput(file, from);
    // A device error reads like a file cut short: it is said as what it is.
    if (file.HasFailed() || !file.Close()) return Fail(input, ReadFailureText(file.failureError()));
    if (!taken.error.empty()) return Fail(input, taken.error);
    if (!taken.note.empty() && !o_.quiet)
      err_ << "zedconv: " << input << ": note: " << taken.note << "\n";
    if (!taken.warning.empty()) err_ << "zedconv: " << input << ": warning: " << taken.warning << "\n";
    // What the user was to be told did not reach them: the conversion is not done either.
    if (!err_.flush()) return kConvFailed;
    const int scale = OutputScale(o_.scaleGiven ? o_.scale : 0, taken, from);
    std::string why;
    try {
      why = WriteOutput(placed,
                        [&](picture::ByteSink& sink) { WriteCells(to, sink, taken.cells, scale); });
    } catch (const std::runtime_error& e) {
      why = e.what();
    }
    if (!why.empty()) return Fail(output, why);
    return kConvOk;
  }

  static bool IsTheInput(const pc::PlacedEntry& output, const pc::DosFile& input) {
    return output.ok() && input.IsEntry(output.dir, output.leaf);
  }

  // The input's kind follows from its first bytes: an image by its signature, anything else as
  // a picture file (a clipboard file by its identification line).
  Taken TakeInput(pc::DosFile& file, FileFormat& from) {
    const std::optional<FileFormat> format = FormatOfFile(file);
    if (!format) return {};  // a read failure, which the caller reports
    from = *format;
    if (IsImage(from)) {
      FileImageSource source(file);
      const std::unique_ptr<ImageReader> reader = ReaderFor(from, source);
      return TakeImage(*reader, from, o_.scaleGiven ? o_.scale : 0);
    }
    picture::DosFileSource source(file);
    return TakePicture(source, from == FileFormat::Clipboard);
  }

  // Each file beside its source (or in -o DIR), one line for each that fails.
  int Batch() {
    if (!o_.outputDir.empty()) {
      const std::optional<std::string> folder = DosName(o_.outputDir);
      if (!folder) return Fail(o_.outputDir, kUnspellable);
      const pc::PlacedEntry placed = pc::PlaceDosName(dir_, *folder);
      if (!placed.ok() || placed.dir.KindOf(placed.leaf) != pc::DirectoryHandle::Kind::Directory)
        return Fail(o_.outputDir, "no such directory");
    }
    ProgressLine progress(err_, settings_.errorIsTerminal && !o_.quiet, static_cast<int>(o_.files.size()));
    const Existing existing = o_.force ? Existing::Replace : Existing::Keep;
    int failed = 0, done = 0;
    for (const std::string& file : o_.files) {
      progress.Update(done++);
      // While the progress line stands, a file's messages are gathered and it makes way for
      // them; otherwise they go out as they come.
      std::ostringstream gathered;
      Zedconv one(o_, dir_, out_, progress.OnScreen() ? gathered : err_, settings_);
      if (one.Convert(file, ConvertedName(file, o_.to, o_.outputDir), o_.to, existing) != kConvOk)
        ++failed;
      if (!gathered.str().empty()) {
        progress.Clear();
        err_ << gathered.str() << std::flush;
      }
    }
    progress.Clear();
    return failed == 0 ? kConvOk : kConvFailed;
  }

  int Info() {
    bool first = true;
    int failed = 0;
    if (o_.json) out_ << "[";
    for (const std::string& name : o_.files) {
      const std::optional<Described> d = DescribeOne(name);
      if (!d) {
        ++failed;
        continue;
      }
      if (o_.json) {
        out_ << (first ? "\n  " : ",\n  ") << InfoJson(d->info);
      } else {
        out_ << (first ? "" : "\n") << InfoText(d->info);
      }
      first = false;
    }
    if (o_.json) out_ << (first ? "]\n" : "\n]\n");
    if (Printed(out_, err_) != kConvOk) return kConvFailed;
    return failed == 0 ? kConvOk : kConvFailed;
  }

  std::optional<Described> DescribeOne(const std::string& name) {
    try {
      const std::optional<std::string> dos = DosName(name);
      if (!dos) return Fail(name, kUnspellable), std::nullopt;
      pc::DosFile file;
      if (!file.OpenForReading(dir_, *dos)) return Fail(name, pc::WhyNotReadable(file)), std::nullopt;
      Described d = Describe(file, name, *dos, o_.scaleGiven ? o_.scale : 0);
      if (!d.error.empty()) return Fail(name, d.error), std::nullopt;
      return d;
    } catch (const std::bad_alloc&) {
      return Fail(name, kOutOfMemoryText), std::nullopt;
    }
  }

  int Palette() {
    const std::optional<std::string> out = DosName(o_.output);
    if (!out) return Fail(o_.output, kUnspellable);
    const std::string why = WriteOutput(pc::PlaceDosName(dir_, *out), [&](picture::ByteSink& sink) {
      WritePalette(o_.palette, sink, o_.scale);
    });
    return why.empty() ? kConvOk : Fail(o_.output, why);
  }

  const ConvOptions& o_;
  const std::filesystem::path& dir_;
  std::ostream& out_;
  std::ostream& err_;
  const ConvSettings& settings_;
};

}  // namespace

int RunZedconv(std::span<const std::string_view> args, const std::filesystem::path& dir,
               std::ostream& out, std::ostream& err, const ConvSettings& settings) {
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
    if (parsed.options->mode == Mode::Thumbnail) return WriteThumbnail(*parsed.options, dir, err);
    return Zedconv(*parsed.options, dir, out, err, settings).Run();
  } catch (const std::bad_alloc&) {
    err << "zedconv: not enough memory\n";
    return kConvFailed;
  }
}

}  // namespace zed::conv
