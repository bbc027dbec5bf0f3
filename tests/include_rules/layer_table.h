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

// What a program may include below it: the emulated PC's public headers but the host interface,
// the DOS files and the code page.
inline const Patterns kProgramSeesPc = {"pc/*.h", "!pc/host.h", "!pc/input_queue.h", "dos/", "codepage/"};
inline const Patterns kEditorSees = Patterns{"editor/", "picture/", "textutil/"} + kProgramSeesPc;
inline const Patterns kViewerSees = Patterns{"viewer/", "picture/", "textutil/"} + kProgramSeesPc;
// The emulated PC itself: its public headers and its internals, never a host, a program or the
// build machine's font generator.
inline const Patterns kPcSees = {"pc/*.h", "pc/private/", "pc/fonts/", "!pc/fonts/fontgen/",
                                 "image_format/", "dos/", "codepage/"};
// A host: the PC's public headers (the host interface among them) and the palette it shows.
inline const Patterns kHostSees = {"pc/*.h", "palette/"};
// The picture format over byte streams needs no machine (zedconv and the fuzz targets use it).
inline const Patterns kPictureFileSees = {"picture/", "!picture/dos_byte_stream.h", "textutil/"};

inline const std::vector<Row>& LayerTable() {
  static const std::vector<Row> rows = {
      // level 0: libraries that include no other
      {"textutil/", {"textutil/"}},
      {"palette/", {"palette/"}},
      {"codepage/", {"codepage/"}},
      {"image_format/", {"image_format/"}},
      // level 1: no machine, graphics, fonts or host
      {"dos/", {"dos/", "codepage/", "textutil/"}},
      {"png/", {"png/", "palette/"}},
      {"picture/", kPictureFileSees},
      // level 2: the emulated PC, and the picture format's streams over the DOS files
      {"picture/dos_byte_stream.h", kPictureFileSees + Patterns{"dos/"}},
      {"pc/", kPcSees},
      {"pc/private/", kPcSees},
      {"pc/fonts/", kPcSees},
      // level 3: the window parts see the PC's public headers only; a host sees those, the window
      // parts and itself, never another host
      {"hosts/window/", {"hosts/window/", "pc/*.h"}},
      {"hosts/headless/", Patterns{"hosts/headless/", "png/"} + kHostSees},
      // (the host takes the program's arguments as UTF-8 from the file layer: Windows gives main
      // them in its ANSI code page)
      {"hosts/sdl/", Patterns{"hosts/sdl/", "hosts/window/", "codepage/", "dos/command_arguments.h"} +
                         kHostSees},
      {"hosts/web/", Patterns{"hosts/web/", "hosts/window/", "codepage/"} + kHostSees},
      // level 4
      {"editor/", kEditorSees},
      {"viewer/", kViewerSees},
      // zedconv opens and reads a picture file as the editor does: the format and its streams
      // over a DosFile.
      {"zedconv/", {"zedconv/", "dos/", "png/", "palette/", "codepage/", "picture/", "textutil/",
                    "thumbnail/", "generated/"}},
      // what other programs take in to show a picture: the file format and the palette (the
      // thumbnails also the PNG writer), never the machine, a host or the DOS files
      {"thumbnail/", kPictureFileSees + Patterns{"thumbnail/", "palette/", "png/"}},
      {"loaders/", kPictureFileSees + Patterns{"loaders/", "palette/"}},
      // level 5: the programs on their hosts, through the host's one public header
      {"editor/main.cpp", kEditorSees + Patterns{"hosts/sdl/sdl_main.h", "generated/"}},
      {"viewer/main.cpp", kViewerSees + Patterns{"hosts/sdl/sdl_main.h", "generated/"}},
      {"editor/screen_dump.cpp", kEditorSees + Patterns{"hosts/headless/"}},
      {"viewer/screen_dump.cpp", kViewerSees + Patterns{"hosts/headless/"}},
      {"web/", Patterns{"web/", "editor/", "viewer/", "picture/", "textutil/", "hosts/web/web_main.h"} +
                   kProgramSeesPc},
      // the page's converter: zedconv's conversions, no machine
      {"web/converter.cpp", {"zedconv/", "picture/"}},
      {"tools/", Patterns{"tools/", "picture/", "textutil/", "hosts/headless/"} + kProgramSeesPc},
      // the build machine's font generator
      {"pc/fonts/fontgen/", {"pc/fonts/fontgen/", "image_format/"}},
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
