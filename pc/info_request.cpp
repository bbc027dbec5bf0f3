#include "pc/info_request.h"

#include <string>

namespace pc {

std::optional<int> AnswerInfoRequest(std::span<const char* const> args, const ProgramInfo& info,
                                     std::FILE* out) {
  if (args.size() != 1) return std::nullopt;
  const std::string_view asked = args[0];
  std::string answer;
  if (asked == "--help" || asked == "-h") {
    answer = info.usage;
  } else if (asked == "--version") {
    answer.append(info.name).append(" ").append(info.version).append("\n");
    if (!info.versionNote.empty()) answer.append(info.versionNote).append("\n");
  } else {
    return std::nullopt;
  }
  const bool written = std::fwrite(answer.data(), 1, answer.size(), out) == answer.size();
  // Buffered: a full disk or a closed pipe shows only when the answer is flushed.
  return written && std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace pc
