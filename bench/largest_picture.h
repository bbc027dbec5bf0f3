#pragma once
// The editor's largest picture, 240 x 240 cells of varied colours, with its geometry, on a
// headless machine in graphics mode with the stroked fonts registered.
#include <cstdint>
#include <memory>

#include "editor/editor_state.h"
#include "editor/view_geometry.h"
#include "hosts/headless/headless_host.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"

namespace bench_support {

// Runs body(machine, state) as the program.
template <typename F>
void OnLargestPicture(F body) {
  pc::HeadlessHost host;
  auto machine = std::make_unique<pc::Machine>(host);
  auto s = std::make_unique<zed::editor::EditorState>();
  s->PicWidth = 240;
  s->PicHeight = 240;
  zed::editor::RecomputeGeometry(*s);
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y) s->PictureGrid[x][y] = static_cast<std::uint8_t>(x * 3 + y * 7);
  pc::RunProgram(*machine, [&] {
    pc::RegisterLinkedFonts();
    pc::StartSvgaGraphics();
    body(*machine, *s);
  });
}

}  // namespace bench_support
