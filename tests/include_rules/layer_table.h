#pragma once
// What each layer's files may include, as paths from the source root. doc/DEVELOPING.md's table
// of layers says the same in words; the two change together.
//
// A row is a path prefix of the including files; the longest prefix that matches a file is its
// row. A pattern is a directory (ends in '/', any depth below it), "dir/*.h" (the headers right in
// dir, not below), a file, or one of those after '!' (taken out again); "*" is anything.
#include <span>
#include <string_view>
#include <vector>

namespace include_rules {

using Patterns = std::vector<std::string_view>;

struct Row {
  std::string_view files;
  Patterns may_include;
};

inline Patterns operator+(Patterns a, const Patterns& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a program sees of the emulated PC: its public headers but the host interface, and the
// DOS files.
inline const Patterns kProgramSeesPc = {"platform/*.h", "!platform/host.h", "!platform/input_queue.h",
                                        "platform/dos/"};
inline const Patterns kEditorSees = Patterns{"editor/", "picture/", "textutil/"} + kProgramSeesPc;
inline const Patterns kViewerSees = Patterns{"viewer/", "picture/", "textutil/"} + kProgramSeesPc;
// The emulated PC itself: its public headers and its internals, never a host, a program or the
// build machine's font generator.
inline const Patterns kPcSees = {"platform/*.h", "platform/private/", "platform/fonts/",
                                 "!platform/fonts/fontgen/", "platform/image_format/",
                                 "platform/dos/", "textutil/"};
// The picture format over byte streams needs no machine (zedconv and the fuzz targets use it).
inline const Patterns kPictureFileSees = {"picture/", "!picture/dos_byte_stream.h", "textutil/"};

inline const std::vector<Row>& LayerTable() {
  static const std::vector<Row> rows = {
      // level 0
      {"textutil/", {"textutil/"}},
      {"platform/palette.", {"platform/palette.h"}},
      {"platform/codepage.", {"platform/codepage.h"}},
      {"platform/image_format/", {"platform/image_format/"}},
      // level 1: no machine, graphics, fonts or host
      {"platform/dos/", {"platform/dos/", "platform/codepage.h", "platform/source_location.h", "textutil/"}},
      {"platform/png/", {"platform/png/", "platform/palette.h"}},
      {"picture/", kPictureFileSees},
      // level 2
      {"picture/dos_byte_stream.h", kPictureFileSees + Patterns{"platform/dos/"}},
      {"platform/", kPcSees},
      {"platform/private/", kPcSees},
      {"platform/fonts/", kPcSees},
      // level 3: a host sees the PC's public headers, the window parts and itself only
      {"platform/window/", {"platform/window/", "platform/*.h"}},
      {"platform/headless/", {"platform/headless/", "platform/png/", "platform/*.h"}},
      // (the host takes the program's arguments as UTF-8 from the file layer: Windows gives main
      // them in its ANSI code page)
      {"platform/sdl/", {"platform/sdl/", "platform/window/", "platform/*.h", "platform/dos/command_arguments.h"}},
      {"platform/web/", {"platform/web/", "platform/window/", "platform/*.h"}},
      // level 4
      {"editor/", kEditorSees},
      {"viewer/", kViewerSees},
      // zedconv opens and reads a picture file as the editor does: the format and its streams
      // over a DosFile.
      {"zedconv/", {"zedconv/", "platform/dos/", "platform/png/", "platform/palette.h",
                    "platform/codepage.h", "picture/", "textutil/", "thumbnail/", "generated/"}},
      // what other programs take in to show a picture: the file format and the palette (the
      // thumbnails also the PNG writer), never the machine, a host or the DOS files
      {"thumbnail/", kPictureFileSees + Patterns{"thumbnail/", "platform/palette.h", "platform/png/"}},
      {"loaders/", kPictureFileSees + Patterns{"loaders/", "platform/palette.h"}},
      // level 5: the programs on their hosts, through the host's one public header
      {"editor/main.cpp", kEditorSees + Patterns{"platform/sdl/sdl_main.h", "generated/"}},
      {"viewer/main.cpp", kViewerSees + Patterns{"platform/sdl/sdl_main.h", "generated/"}},
      {"editor/screen_dump.cpp", kEditorSees + Patterns{"platform/headless/"}},
      {"viewer/screen_dump.cpp", kViewerSees + Patterns{"platform/headless/"}},
      {"web/", Patterns{"web/", "editor/", "viewer/", "picture/", "textutil/", "platform/web/web_main.h"} +
                   kProgramSeesPc},
      {"tools/", Patterns{"tools/", "picture/", "textutil/", "platform/headless/"} + kProgramSeesPc},
      // the build machine's font generator
      {"platform/fonts/fontgen/", {"platform/fonts/fontgen/", "platform/image_format/"}},
      // tests look inside everything; nothing else includes them
      {"tests/", {"*"}},
      {"bench/", {"*"}},
      {"fuzz/", {"*"}},
  };
  return rows;
}

// The row of a file: the longest prefix that matches, or none.
inline const Row* RowOf(std::string_view file, std::span<const Row> rows) {
  const Row* best = nullptr;
  for (const Row& row : rows)
    if (file.starts_with(row.files) && (!best || row.files.size() > best->files.size())) best = &row;
  return best;
}

inline bool Matches(std::string_view pattern, std::string_view include) {
  if (pattern == "*") return true;
  if (pattern.ends_with("/*.h")) {
    const std::string_view dir = pattern.substr(0, pattern.size() - 3);
    return include.starts_with(dir) && include.ends_with(".h") &&
           include.find('/', dir.size()) == std::string_view::npos;
  }
  if (pattern.ends_with('/')) return include.starts_with(pattern);
  return include == pattern;
}

// Whether a row lets its files include a path: some pattern takes it and no '!' one takes it out.
inline bool Allows(const Row& row, std::string_view include) {
  bool taken = false;
  for (std::string_view pattern : row.may_include) {
    if (pattern.starts_with('!')) {
      if (Matches(pattern.substr(1), include)) return false;
    } else if (Matches(pattern, include)) {
      taken = true;
    }
  }
  return taken;
}

}  // namespace include_rules
