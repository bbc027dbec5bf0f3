/*
 * Writes the screen as an indexed PNG, handing the writer each row straight from the screen's
 * pixels.
 */
#include "hosts/headless/png_dump.h"

#include "palette/palette.h"
#include "png/png_writer.h"

namespace pc {

bool WriteScreenPng(const Screen& screen, const std::string& path) {
  return WriteIndexedPng(path, kScreenWidth, kScreenHeight, DefaultPalette(),
                         [&screen](int y) { return screen.Row(y); });
}

}  // namespace pc
