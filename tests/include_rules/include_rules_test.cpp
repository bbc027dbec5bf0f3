// The boundaries between the layers, checked on the sources' own include lines: with one include
// root every header can be reached by its path, so what keeps a layer out of another is what its
// files include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/include_rules/layer_table.h"

namespace {

namespace fs = std::filesystem;
using include_rules::Allows;
using include_rules::LayerTable;
using include_rules::RowOf;

struct Include {
  int line;
  std::string path;
};

struct SourceFile {
  std::string path;  // from the source root
  std::vector<Include> includes;
};

// Build trees, archives, packages and the browser tests' npm modules hold no sources of ours.
bool Skipped(const fs::path& name, bool topLevel) {
  const std::string n = name.string();
  if (n.starts_with(".") || n == "node_modules") return true;
  return topLevel && (n.starts_with("build") || n == "dist");
}

// The path of a line `#include "path"` (blanks allowed around the '#'), or nothing.
std::optional<std::string> QuotedInclude(std::string_view line) {
  const auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  const auto take = [&line](std::string_view word) {
    if (!line.starts_with(word)) return false;
    line.remove_prefix(word.size());
    return true;
  };
  skipBlanks();
  if (!take("#")) return std::nullopt;
  skipBlanks();
  if (!take("include")) return std::nullopt;
  skipBlanks();
  if (!take("\"")) return std::nullopt;
  const std::size_t end = line.find('"');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, end));
}

std::vector<Include> QuotedIncludes(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (auto path = QuotedInclude(text)) found.push_back({line, std::move(*path)});
  }
  return found;
}

std::vector<SourceFile> ScanSources() {
  const fs::path root = ZED_SOURCE_ROOT;
  std::vector<SourceFile> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (Skipped(it->path().filename(), it.depth() == 0)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    const fs::path ext = it->path().extension();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    files.push_back({fs::relative(it->path(), root).generic_string(), QuotedIncludes(it->path())});
  }
  return files;
}

const std::vector<SourceFile>& Sources() {
  static const std::vector<SourceFile> files = ScanSources();
  return files;
}

std::string Where(const SourceFile& f, const Include& inc) {
  return f.path + ":" + std::to_string(inc.line) + " includes \"" + inc.path + "\"";
}

bool NamesAFileFromTheRoot(const std::string& include) {
  const fs::path p(include);
  for (const fs::path& part : p)
    if (part == "." || part == "..") return false;
  if (include.starts_with("generated/")) return fs::is_regular_file(fs::path(ZED_BINARY_ROOT) / p);
  return fs::is_regular_file(fs::path(ZED_SOURCE_ROOT) / p);
}

TEST(IncludeRules, EveryProjectIncludeIsItsPathFromTheRoot) {
  ASSERT_FALSE(Sources().empty());
  for (const SourceFile& f : Sources())
    for (const Include& inc : f.includes)
      EXPECT_TRUE(NamesAFileFromTheRoot(inc.path))
          << Where(f, inc) << ": not a path from the source root (or generated/ in the build tree)";
}

TEST(IncludeRules, EachLayerIncludesOnlyWhatItsRowAllows) {
  for (const SourceFile& f : Sources()) {
    const include_rules::Row* row = RowOf(f.path, LayerTable());
    if (!row) continue;  // reported by the next test
    for (const Include& inc : f.includes)
      EXPECT_TRUE(Allows(*row, inc.path))
          << Where(f, inc) << ", which files of " << row->files << " may not include";
  }
}

// A new directory of sources gets a row of its own, and a row whose files are gone goes, so the
// table stays the tree's.
TEST(IncludeRules, EveryFileHasARowAndEveryRowFiles) {
  std::vector<int> filesOfRow(LayerTable().size());
  for (const SourceFile& f : Sources()) {
    const include_rules::Row* row = RowOf(f.path, LayerTable());
    EXPECT_NE(row, nullptr) << f.path << " is in no row of the layer table";
    if (row) ++filesOfRow[row - LayerTable().data()];
  }
  for (std::size_t i = 0; i < LayerTable().size(); ++i)
    EXPECT_GT(filesOfRow[i], 0) << "no file is in the row " << LayerTable()[i].files;
}

// The boundaries themselves, as a successor would break them.
TEST(IncludeRules, TheTableKeepsTheBoundaries) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  } const cases[] = {
      // programs: the PC's public headers, never its internals, a host's parts or another program
      {"editor/edit_loop.cpp", "pc/graph.h", true},
      {"editor/edit_loop.cpp", "dos/dos_file.h", true},
      {"editor/edit_loop.cpp", "editor/view_geometry.h", true},
      {"editor/edit_loop.cpp", "pc/private/graph_state.h", false},
      {"editor/edit_loop.cpp", "pc/fonts/stroked_font.h", false},
      {"editor/edit_loop.cpp", "image_format/checksum.h", false},
      {"editor/edit_loop.cpp", "hosts/window/frame_layout.h", false},
      {"editor/edit_loop.cpp", "pc/host.h", false},
      {"editor/edit_loop.cpp", "hosts/sdl/sdl_main.h", false},
      {"editor/edit_loop.cpp", "hosts/headless/headless_host.h", false},
      {"editor/edit_loop.cpp", "viewer/startup.h", false},
      {"viewer/info_panel.cpp", "editor/editor_state.h", false},
      {"editor/main.cpp", "hosts/sdl/sdl_main.h", true},
      {"editor/main.cpp", "hosts/sdl/sdl_host.h", false},
      {"viewer/screen_dump.cpp", "hosts/headless/png_dump.h", true},
      {"web/entry.cpp", "hosts/web/web_main.h", true},
      {"web/entry.cpp", "hosts/web/web_host.h", false},
      {"web/entry.cpp", "hosts/window/frame_layout.h", false},
      {"tools/font_sheet.cpp", "pc/fonts/stroked_font.h", false},
      {"editor/rendering.cpp", "tests/support/scratch_dir.h", false},
      // no host includes another host's files; the window parts include no host
      {"hosts/web/web_main.cpp", "hosts/window/frame_layout.h", true},
      {"hosts/web/web_main.cpp", "hosts/sdl/frame_convert.h", false},
      {"hosts/sdl/sdl_host.h", "hosts/web/web_keys.h", false},
      {"hosts/sdl/sdl_host.h", "hosts/headless/headless_host.h", false},
      {"hosts/headless/headless_host.cpp", "hosts/sdl/sdl_host.h", false},
      {"hosts/window/frame_layout.cpp", "hosts/sdl/sdl_host.h", false},
      {"hosts/window/frame_layout.cpp", "pc/private/graph_state.h", false},
      // the emulated PC includes no host and no program
      {"pc/graph.cpp", "pc/private/graph_state.h", true},
      {"pc/graph.cpp", "hosts/headless/png_dump.h", false},
      {"pc/machine.cpp", "hosts/window/changed_area.h", false},
      {"pc/private/graph_state.h", "editor/editor_state.h", false},
      {"pc/fonts/stroked_font.cpp", "pc/fonts/fontgen/font_builder.h", false},
      // the DOS files know nothing of the machine or the graphics
      {"dos/dos_file.cpp", "codepage/codepage.h", true},
      {"dos/dos_file.cpp", "pc/machine.h", false},
      {"dos/dos_file.cpp", "pc/graph.h", false},
      {"dos/erase_rename.cpp", "pc/private/input_sharing.h", false},
      // the libraries below the PC include nothing above their level
      {"palette/palette.cpp", "pc/graph.h", false},
      {"codepage/codepage.cpp", "dos/dos_path.h", false},
      {"image_format/checksum.h", "pc/private/raster.h", false},
      {"png/png_reader.cpp", "palette/palette.h", true},
      {"png/png_reader.cpp", "pc/machine.h", false},
      {"png/png_writer.cpp", "dos/dos_file.h", false},
      {"dos/path_walk.cpp", "png/png_reader.h", false},
      // a host takes from the file layer the program's arguments only; the scripted host writes
      // its dumps with the PNG codec
      {"hosts/sdl/sdl_main.cpp", "dos/command_arguments.h", true},
      {"hosts/sdl/sdl_host.cpp", "dos/dos_file.h", false},
      {"hosts/web/web_host.cpp", "pc/private/graph_state.h", false},
      {"hosts/headless/png_dump.cpp", "png/png_writer.h", true},
      {"hosts/headless/headless_host.cpp", "editor/editor_state.h", false},
      // zedconv: the file format, the DOS files, PNG, the palette and the code page only
      {"zedconv/conversions.cpp", "picture/picture_file.h", true},
      {"zedconv/conversions.cpp", "png/png_writer.h", true},
      {"zedconv/conversions.cpp", "palette/palette.h", true},
      {"zedconv/conversions.cpp", "editor/view_geometry.h", false},
      {"zedconv/conversions.cpp", "pc/machine.h", false},
      {"zedconv/conversions.cpp", "pc/graph.h", false},
      {"zedconv/conversions.cpp", "hosts/headless/png_dump.h", false},
      // what other programs load: the picture format and the palette, never the machine, a host,
      // the DOS files or a program
      {"loaders/qt/zed_image_plugin.cpp", "picture/picture_load.h", true},
      {"loaders/gdk_pixbuf/pixbuf_loader.cpp", "palette/palette.h", true},
      {"loaders/picture_image.cpp", "picture/dos_byte_stream.h", false},
      {"loaders/picture_image.cpp", "dos/dos_file.h", false},
      {"loaders/gdk_pixbuf/pixbuf_loader.cpp", "pc/machine.h", false},
      {"loaders/qt/zed_image_plugin.cpp", "viewer/view_screen.h", false},
      {"thumbnail/thumbnail.cpp", "png/png_writer.h", true},
      {"thumbnail/thumbnail.cpp", "pc/graph.h", false},
      {"thumbnail/thumbnail.cpp", "dos/safe_write.h", false},
      {"thumbnail/thumbnail.h", "zedconv/conversions.h", false},
      // the picture alone: the format over byte streams runs without a machine, and knows no
      // program's view of it
      {"picture/picture_file.cpp", "dos/dos_file.h", false},
      {"picture/picture_file.h", "pc/mouse_driver.h", false},
      {"picture/picture_model.h", "editor/view_geometry.h", false},
      {"picture/byte_stream.cpp", "pc/graph.h", false},
      {"picture/dos_byte_stream.h", "dos/dos_file.h", true},
      {"picture/dos_byte_stream.h", "pc/machine.h", false},
      // the editor's view is the editor's: its geometry talks to the mouse driver, the viewer
      // never sees it
      {"editor/view_geometry.cpp", "pc/mouse_driver.h", true},
      {"editor/view_geometry.h", "hosts/sdl/sdl_main.h", false},
      {"viewer/view_screen.cpp", "editor/view_geometry.h", false},
      {"viewer/view_screen.cpp", "picture/picture_model.h", true},
      // the font generator sees the image layout only
      {"pc/fonts/fontgen/font_builder.cpp", "image_format/checksum.h", true},
      {"pc/fonts/fontgen/font_builder.cpp", "pc/private/raster.h", false},
  };
  for (const Case& c : cases) {
    const include_rules::Row* row = RowOf(c.file, LayerTable());
    ASSERT_NE(row, nullptr) << c.file;
    EXPECT_EQ(Allows(*row, c.include), c.allowed) << c.file << " including " << c.include;
  }
}

}  // namespace
