// ZEDshow on the real window.
#include "generated/zed_version.h"
#include "hosts/sdl/sdl_main.h"
#include "pc/info_request.h"
#include "viewer/startup.h"

namespace {

constexpr pc::ProgramInfo kInfo{
    .name = "ZEDshow", .version = zed::kZedVersion, .versionNote = zed::kZedVersionNote,
    .usage = "usage: ZEDshow [--] PICTURE   show the picture file PICTURE and its statistics\n"
             "       ZEDshow --version\n"
             "\n"
             "Any key ends it; man ZEDshow says more.\n"};

}  // namespace

int main(int argc, char** argv) {
  // Requests such as --version are answered before any window is started, and the answer is the
  // exit code. The list skips argv[0], the program's own name; without an answer the full
  // arguments go on to the host.
  if (const auto answered = pc::AnswerInfoRequest({argv + 1, argv + argc}, kInfo)) return *answered;
  return pc::RunWithSdlHost("ZEDshow", argc, argv, zed::viewer::ZEDshowMain);
}
