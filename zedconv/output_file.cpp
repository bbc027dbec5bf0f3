/*
 * Writes an output through a replacement file and turns each way it can fail into words for the
 * user. WriteOutput checks the entry the walk found and what stands there, lets the maker fill the
 * replacement, then puts it in place. An empty string means success throughout.
 */
#include "zedconv/output_file.h"

#include "dos/open_failure.h"
#include "picture/dos_byte_stream.h"

namespace zed::conv {
namespace {

// These failures have a reason worth telling apart; every other one is reported as a missing
// directory.
std::string WhyNotPlaced(const pc::PlacedEntry& output) {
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

}  // namespace

std::string CannotBeWrittenText(int error) {
  return error != 0 ? "cannot be written: " + pc::ErrnoText(error) : "cannot be written";
}

// Refusals with words of their own return at once; None and Failed fall out of the switch to the
// system's error number.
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
  return CannotBeWrittenText(replacement.error());
}

bool OutputExists(const std::filesystem::path& dir, std::string_view name) {
  // The last part of the name is not followed, so a link is seen itself, not its target. A name
  // whose walk fails counts as not existing.
  const pc::PlacedEntry entry = pc::PlaceDosName(dir, name, {.followLast = false});
  return entry.ok() && entry.dir.KindOf(entry.leaf) != pc::DirectoryHandle::Kind::Nothing;
}

std::string WriteOutput(const pc::PlacedEntry& output, const OutputMaker& make) {
  if (!output.ok()) return WhyNotPlaced(output);
  switch (output.dir.KindOf(output.leaf)) {
    case pc::DirectoryHandle::Kind::Directory: return "is a directory";
    // Replacing a device or a pipe by a regular file would be worse than not writing at all.
    case pc::DirectoryHandle::Kind::Other: return "not a regular file";
    case pc::DirectoryHandle::Kind::Nothing:
    case pc::DirectoryHandle::Kind::File: break;
  }
  pc::FileReplacement replacement;
  // PutInPlace runs only if Write succeeded, so a half-filled replacement never takes the name.
  const bool written = replacement.Write(output, [&make](pc::DosFile& f) {
    picture::DosFileSink sink(f);
    make(sink);
  }) && replacement.PutInPlace();
  if (!written) return WhyNotWritten(replacement);
  return {};
}

}  // namespace zed::conv
