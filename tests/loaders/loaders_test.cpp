// Other programs' image loaders reading picture files: gdk-pixbuf's (by name and fed in pieces
// with no name) and Qt's, 5 and 6 (by name and from a nameless buffer), each run as the small
// probe program an image viewer would be. Every good picture comes out cell by cell as zedconv's
// PNG of it; every damaged or hostile file gives the loader's error, never a crash.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "png/png_reader.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"
#include "zedconv/conversions.h"

namespace {

using testing_support::PatternCells;
using testing_support::PictureFile;

struct Probe {
  const char* name;
  std::string program;
  std::string environment;  // VAR=value words for env(1)
  bool streamed;            // given the bytes without a name
};

std::vector<Probe> Probes() {
  std::vector<Probe> probes;
  const std::string mime = std::string("XDG_DATA_DIRS=") + ZED_MIME_DATA + ":/usr/share";
#ifdef ZED_PIXBUF_PROBE
  const std::string pixbuf = std::string("GDK_PIXBUF_MODULE_FILE=") + ZED_PIXBUF_CACHE + " " + mime;
  probes.push_back({"gdk-pixbuf by name", ZED_PIXBUF_PROBE, pixbuf, false});
  probes.push_back({"gdk-pixbuf fed in pieces", ZED_PIXBUF_PROBE, pixbuf, true});
#endif
#ifdef ZED_QT5_PROBE
  probes.push_back({"Qt 5 by name", ZED_QT5_PROBE, std::string("QT_PLUGIN_PATH=") + ZED_QT5_PLUGINS, false});
  probes.push_back({"Qt 5 from a buffer", ZED_QT5_PROBE, std::string("QT_PLUGIN_PATH=") + ZED_QT5_PLUGINS, true});
#endif
#ifdef ZED_QT6_PROBE
  probes.push_back({"Qt 6 by name", ZED_QT6_PROBE, std::string("QT_PLUGIN_PATH=") + ZED_QT6_PLUGINS, false});
  probes.push_back({"Qt 6 from a buffer", ZED_QT6_PROBE, std::string("QT_PLUGIN_PATH=") + ZED_QT6_PLUGINS, true});
#endif
  return probes;
}

struct Loaded {
  bool exited = false;  // by itself, not by a signal
  int code = -1;
  std::string image;    // the PPM
  std::string error;
};

class Loaders : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  Loaders() : ScratchDirectory("loaders") {}

  Loaded Load(const Probe& probe, const std::string& name) {
    const std::string command = "env " + probe.environment + " " + probe.program +
                                (probe.streamed ? " --stream " : " ") + "'" + (dir / name).string() +
                                "' >'" + (dir / "out.ppm").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    Loaded l;
    // The shell reports a child killed by a signal as 128 + the signal.
    l.exited = WIFEXITED(status) && WEXITSTATUS(status) < 128;
    l.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    l.image = Get("out.ppm");
    l.error = Get("err.txt");
    return l;
  }
};

// zedconv's PNG of the picture, as the PPM the probes write.
std::string ExpectedImage(const std::string& picture) {
  const zed::conv::Converted png =
      zed::conv::PictureFileToPng({reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()}, 1);
  const pc::PngReadResult decoded = pc::DecodePng(png.bytes, 240, 240);
  std::ostringstream ppm;
  ppm << "P6\n" << decoded.image.width << " " << decoded.image.height << "\n255\n";
  for (const std::uint8_t i : decoded.image.indices) {
    const pc::Rgb c = decoded.image.palette[i];
    ppm << static_cast<char>(c.r) << static_cast<char>(c.g) << static_cast<char>(c.b);
  }
  return ppm.str();
}

std::string Cells(std::initializer_list<int> cells) {
  std::string s;
  for (int c : cells) s += static_cast<char>(c);
  return s;
}

std::string EveryColour() {
  std::string s;
  for (int i = 0; i < 240 * 240; ++i) s += static_cast<char>(i * 37 + 11);
  return s;
}

struct Picture {
  const char* what;
  std::string bytes;
  // Starts as the editor's files do: found from its bytes alone, not only by its name.
  bool signed_ = true;
};

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LoadersProbes, AreBuilt) { EXPECT_FALSE(Probes().empty()) << "no image library's development files"; }

TEST_F(Loaders, EveryPictureComesOutCellByCellAsZedconvsPng) {
  const Picture pictures[] = {
      {"the sample picture", FileBytes(ZED_SAMPLE_PICTURE)},
      {"one cell of colour 0", PictureFile(1, 1, Cells({0}))},
      {"the largest, every colour", PictureFile(240, 240, EveryColour())},
      {"CR, LF and SUB as first and last cells", PictureFile(3, 2, Cells({13, 10, 26, 26, 10, 13}))},
      {"cut short after two cells: colour 26", PictureFile(5, 4, Cells({1, 2}))},
      {"300 cells wide, read 240 a row", PictureFile(300, 3, PatternCells(300, 3))},
      {"bytes after the last cell", PictureFile(4, 2, PatternCells(4, 2) + "trailing\r\n")},
      {"a title of 300 characters", PictureFile(7, 5, PatternCells(7, 5), std::string(300, 'T')), false},
      {"any title", PictureFile(6, 6, PatternCells(6, 6), "my drawing"), false},
  };
  ASSERT_GT(pictures[0].bytes.size(), 100u);
  for (const Probe& probe : Probes()) {
    for (const Picture& p : pictures) {
      if (probe.streamed && !p.signed_) continue;
      Put("PIC.ZED", p.bytes);
      const Loaded l = Load(probe, "PIC.ZED");
      ASSERT_TRUE(l.exited) << probe.name << ", " << p.what << ": crashed";
      ASSERT_EQ(l.code, 0) << probe.name << ", " << p.what << ": " << l.error;
      EXPECT_TRUE(l.image == ExpectedImage(p.bytes)) << probe.name << ", " << p.what;
    }
  }
}

// What the editor refuses, and what a hostile machine puts in a picture's place. The loaders
// are in other people's programs: an error, never a crash or a wait.
TEST_F(Loaders, ADamagedOrHostileFileGivesTheLoadersError) {
  const std::string head = std::string(testing_support::kPictureTitle) + "\r\n";
  const Picture files[] = {
      {"the first line alone", head},
      {"width 0", PictureFile(0, 5, "")},
      {"height 0", PictureFile(5, 0, "")},
      {"a negative width", PictureFile(-2, 5, "xx")},
      {"width 40000", PictureFile(40000, 2, "xx")},
      {"a width of letters", head + "abc\r\n4\r\n"},
      {"a width with a blank after it", head + "4 \r\n4\r\n"},
      {"a line of 70,000 bytes without a CR", head + std::string(70000, '7')},
      {"an end-of-file mark for a width", head + "\x1a\r\n4\r\n"},
  };
  for (const Probe& probe : Probes()) {
    for (const Picture& f : files) {
      Put("BAD.ZED", f.bytes);
      const Loaded l = Load(probe, "BAD.ZED");
      ASSERT_TRUE(l.exited) << probe.name << ", " << f.what << ": crashed";
      EXPECT_EQ(l.code, 1) << probe.name << ", " << f.what;
      EXPECT_NE(l.error, "") << probe.name << ", " << f.what;
      // Qt found the plugin by the name and the plugin refused the file.
      if (!probe.streamed && std::string(probe.name).starts_with("Qt")) {
        EXPECT_EQ(l.error.find("Unsupported image format"), std::string::npos) << probe.name << ", " << f.what;
      }
      // gdk-pixbuf passes the loader's own words on.
      if (std::string(probe.name).starts_with("gdk-pixbuf")) {
        EXPECT_NE(l.error.find("Not a ZEDcells picture"), std::string::npos)
            << probe.name << ", " << f.what << ": " << l.error;
      }
    }
  }
}

// 100 GiB that take no room, named as a picture: the loaders read no more than a reading
// reaches, so they answer at once instead of reading for minutes (probes by name only: fed the
// file, the probe itself would read all of it).
TEST_F(Loaders, AHugeFileIsAnsweredFromItsStart) {
  const std::string picture = PictureFile(3, 3, PatternCells(3, 3));
  for (const bool isPicture : {true, false}) {
    const auto path = dir / "HUGE.ZED";
    {
      std::ofstream(path, std::ios::binary) << (isPicture ? picture : std::string());
    }
    std::filesystem::resize_file(path, std::uintmax_t{100} << 30);
    for (const Probe& probe : Probes()) {
      if (probe.streamed) continue;
      const Loaded l = Load(probe, "HUGE.ZED");
      ASSERT_TRUE(l.exited) << probe.name << ": crashed";
      if (isPicture) {
        EXPECT_EQ(l.code, 0) << probe.name << ": " << l.error;
        EXPECT_TRUE(l.image == ExpectedImage(picture)) << probe.name;
      } else {
        EXPECT_EQ(l.code, 1) << probe.name << ": 100 GiB of zeros is no picture";
      }
    }
  }
}

}  // namespace
