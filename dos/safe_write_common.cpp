// What the safe replacement does the same on every system: the names it takes, the refusal
// that discards what was written, and both steps in one call. How the temporary is made and put
// in place is each system's own (safe_write.cpp, safe_write_windows.cpp).
#include "dos/safe_write.h"

#include "dos/working_directory.h"

namespace pc {

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Write(std::string_view name, const FileWriter& write) {
  return Write(WorkingDirectory(), name, write);
}

bool FileReplacement::Write(const std::filesystem::path& base, std::string_view name,
                            const FileWriter& write) {
  return Write(PlaceDosName(base, name), write);
}

bool FileReplacement::Refuse(WriteRefusal why, int error) {
  Discard();
  refusal_ = why;
  error_ = error;
  return false;
}

bool FileReplacement::TakePlace(const PlacedEntry& where) {
  Discard();
  refusal_ = WriteRefusal::None;
  error_ = 0;
  if (!where.ok())
    return Refuse(IsForeignLink(where.failure) ? WriteRefusal::ForeignLink : WriteRefusal::Failed,
                  where.error);
  dir_ = where.dir;
  leaf_ = where.leaf;
  return true;
}

bool ReplaceFile(std::string_view name, const FileWriter& write) {
  return ReplaceFile(WorkingDirectory(), name, write);
}

bool ReplaceFile(const std::filesystem::path& base, std::string_view name,
                 const FileWriter& write) {
  FileReplacement replacement;
  return replacement.Write(base, name, write) && replacement.PutInPlace();
}

}  // namespace pc
