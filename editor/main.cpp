// ZEDcells on the real window.
#include "editor/startup.h"
#include "generated/zed_version.h"
#include "hosts/sdl/sdl_main.h"
#include "pc/info_request.h"

namespace {

constexpr pc::ProgramInfo kInfo{
    .name = "ZEDcells", .version = zed::kZedVersion, .versionNote = zed::kZedVersionNote,
    .usage = "usage: ZEDcells [--] [PICTURE]     edit the picture file PICTURE (else a new picture)\n"
             "       ZEDcells --recover [FILE]   open the newest recovered picture, or FILE\n"
             "       ZEDcells --recover --list   list the recovered pictures\n"
             "       ZEDcells --version\n"
             "\n"
             "The window shows the keys; man ZEDcells says what each does, and where the files go.\n"};

}  // namespace

int main(int argc, char** argv) {
  // Only the arguments after the program name are looked at. When they are answered here, the
  // answer's value becomes the exit code and RunWithSdlHost is not called, so the editor does not
  // start.
  if (const auto answered = pc::AnswerInfoRequest({argv + 1, argv + argc}, kInfo)) return *answered;
  // Passes argv whole, program name included, unlike the check above.
  return pc::RunWithSdlHost("ZEDcells", argc, argv, zed::editor::ZEDcellsMain);
}
