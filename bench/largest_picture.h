#pragma once
// A picture of varied colours (the editor's largest, 240 x 240 cells, or any other size), with
// its geometry, on a headless machine in graphics mode with the stroked fonts registered.
#include <cstdint>
#include <memory>

#include "editor/editor_state.h"
#include "editor/view_geometry.h"
#include "hosts/headless/headless_host.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"

namespace bench_support {

// Runs body(machine, state) as the program, on a picture of `width` x `height` cells.
template <typename F>
void OnPicture(int width, int height, F body) {
  pc::HeadlessHost host;
  auto machine = std::make_unique<pc::Machine>(host);
  auto s = std::make_unique<zed::editor::EditorState>();
  s->PicWidth = width;
  s->PicHeight = height;
  zed::editor::RecomputeGeometry(*s);
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y) s->PictureGrid[x][y] = static_cast<std::uint8_t>(x * 3 + y * 7);
  pc::RunProgram(*machine, [&] {
    pc::RegisterLinkedFonts();
    pc::StartSvgaGraphics();
    body(*machine, *s);
  });
}

template <typename F>
void OnLargestPicture(F body) {
  OnPicture(240, 240, body);
}

}  // namespace bench_support
