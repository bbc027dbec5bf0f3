#include "zedconv/zedconv.h"

#include <optional>
#include <string>
#include <system_error>

#include "generated/zed_version.h"
#include "platform/codepage.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/link_rule.h"
#include "platform/dos/safe_write.h"
#include "zedconv/conv_options.h"
#include "zedconv/conversions.h"
#include "zedconv/input_file.h"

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
    const std::optional<std::string> in = DosName(o_.input);
    const std::optional<std::string> out = DosName(o_.output);
    if (!in) return Fail(o_.input, "the name has characters the programs cannot spell");
    if (!out) return Fail(o_.output, "the name has characters the programs cannot spell");
    outName_ = *out;
    const std::filesystem::path inPath = pc::ResolveDosPath(dir_, *in);
    const InputFile input = ReadInputFile(inPath);
    if (!input.ok) return Fail(o_.input, input.error);
    std::error_code ec;
    if (std::filesystem::equivalent(inPath, pc::ResolveDosPath(dir_, outName_), ec)) {
      return Fail(o_.output, "is the input file; give the output another name");
    }
    const bool fromPng = LooksLikePng(input.bytes);
    const Converted c = fromPng ? PngToPictureFile(input.bytes, o_.scaleGiven ? o_.scale : 0)
                                : PictureFileToPng(input.bytes, o_.scale);
    if (!c.error.empty()) return Fail(o_.input, c.error);
    if (!c.note.empty()) err_ << "zedconv: " << o_.input << ": note: " << c.note << "\n";
    if (!c.warning.empty()) err_ << "zedconv: " << o_.input << ": warning: " << c.warning << "\n";
    return WriteOutput(c.bytes);
  }

 private:
  int Fail(const std::string& name, const std::string& why) {
    err_ << "zedconv: " << name << ": " << why << "\n";
    return kConvFailed;
  }

  // The output appears whole or not at all: an existing file of that name stays as it was
  // when anything fails.
  int WriteOutput(const std::vector<std::uint8_t>& bytes) {
    const std::optional<std::filesystem::path> target =
        pc::FollowLinksByRule(pc::ResolveDosPath(dir_, outName_));
    if (!target) return Fail(o_.output, kForeignLinkText);
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(*target, ec);
    if (std::filesystem::is_directory(status)) return Fail(o_.output, "is a directory");
    // Replacing a device or a pipe by a regular file would be worse than not writing at all.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      return Fail(o_.output, "not a regular file");
    }
    if (!std::filesystem::is_directory(target->parent_path(), ec)) {
      return Fail(o_.output, "no such directory");
    }
    pc::FileReplacement replacement;
    const bool written = replacement.Write(dir_, outName_, [&bytes](pc::DosFile& f) {
      f.WriteText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }) && replacement.PutInPlace();
    if (!written) return Fail(o_.output, WhyNotWritten(replacement.refusal()));
    return kConvOk;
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
  std::string outName_;
};

}  // namespace

int RunZedconv(std::span<const std::string_view> args, const std::filesystem::path& dir,
               std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.options) {
    err << "zedconv: " << parsed.error << " (zedconv --help shows how)\n";
    return kConvBadUsage;
  }
  if (parsed.options->help) {
    out << UsageText();
    return kConvOk;
  }
  if (parsed.options->version) {
    out << "zedconv " << kZedVersion << "\n";
    return kConvOk;
  }
  return Conversion(*parsed.options, dir, err).Run();
}

}  // namespace zed::conv
