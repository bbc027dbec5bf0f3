#include "zedconv/output_file.h"

#include <optional>
#include <system_error>

#include "picture/dos_byte_stream.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/link_rule.h"
#include "platform/dos/open_failure.h"
#include "platform/dos/safe_write.h"

namespace zed::conv {
namespace {

std::string WhyNotWritten(const pc::FileReplacement& replacement) {
  switch (replacement.refusal()) {
    case pc::WriteRefusal::ForeignLink: return pc::kForeignLinkText;
    case pc::WriteRefusal::NotAFile: return "not a regular file";
    case pc::WriteRefusal::ReadOnly: return "is read-only; it stays as it was";
    case pc::WriteRefusal::OwnerNotKept:
      return "belongs to another user, who would lose it; it stays as it was";
    case pc::WriteRefusal::InUse: return std::string(pc::kInUseText) + "; it stays as it was";
    case pc::WriteRefusal::None:
    case pc::WriteRefusal::Failed: break;
  }
  if (replacement.error() != 0) return "cannot be written: " + pc::ErrnoText(replacement.error());
  return "cannot be written";
}

}  // namespace

bool OutputExists(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  return std::filesystem::exists(
      std::filesystem::symlink_status(pc::ResolveDosPath(dir, name), ec));
}

std::string WriteOutput(const std::filesystem::path& dir, std::string_view name,
                        const OutputMaker& make) {
  const std::optional<std::filesystem::path> target =
      pc::FollowLinksByRule(pc::ResolveDosPath(dir, name));
  if (!target) return pc::kForeignLinkText;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(*target, ec);
  if (std::filesystem::is_directory(status)) return "is a directory";
  // Replacing a device or a pipe by a regular file would be worse than not writing at all.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return "not a regular file";
  if (!std::filesystem::is_directory(target->parent_path(), ec)) return "no such directory";
  pc::FileReplacement replacement;
  const bool written = replacement.Write(dir, name, [&make](pc::DosFile& f) {
    picture::DosFileSink sink(f);
    make(sink);
  }) && replacement.PutInPlace();
  if (!written) return WhyNotWritten(replacement);
  return {};
}

}  // namespace zed::conv
