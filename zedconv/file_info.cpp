/*
 * Builds the statistics record of one open file and prints it as text lines or as one JSON object.
 * Describe picks the route by the file's content: an image goes through a reader and TakeImage to
 * cells whose colours are counted here, anything else through the picture reader, which counts
 * colours as it reads. Both routes fill the same FileInfo. The two printers take that record alone
 * and never see the error, so a caller has to test that Described::error is empty before printing.
 */
#include "zedconv/file_info.h"

#include <bitset>
#include <cstdio>
#include <memory>

#include "codepage/codepage.h"
#include "dos/dos_path.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"
#include "textutil/textutil.h"
#include "zedconv/conversions.h"
#include "zedconv/input_file.h"

namespace zed::conv {
namespace {

// One bit stands for each colour value, so a colour used many times counts once. The grid is
// indexed column first and from 1.
std::int32_t UsedColours(const Cells& cells) {
  std::bitset<256> seen;
  for (int y = 1; y <= cells.height; ++y)
    for (int x = 1; x <= cells.width; ++x) seen[(*cells.grid)[x][y]] = true;
  return static_cast<std::int32_t>(seen.count());
}

// The viewer's reading: no clamp, no refusal; every colour among all width x height cells.
void DescribePicture(pc::DosFile& file, FileInfo& info) {
  picture::DosFileSource source(file);
  const picture::PictureHeader header = picture::ReadPictureHeader(source);
  info.title = header.title;
  info.statistics.width = header.width;
  info.statistics.height = header.height;
  const auto grid = std::make_unique<picture::CellGrid>();
  const picture::CellsRead read =
      picture::ReadPictureCells(source, header.width, header.height, *grid);
  info.statistics.usedColors = static_cast<std::int32_t>(read.colorsSeen.count());
}

// Returns an empty string on success. On an error the sizes and colours in `info` keep their
// defaults, as nothing is stored before the check. The format has to be an image's: ReaderFor
// gives null for the other two, and the pointer is not tested here.
std::string DescribeImage(pc::DosFile& file, int scale, FileInfo& info) {
  FileImageSource source(file);
  const std::unique_ptr<ImageReader> reader = ReaderFor(info.format, source);
  const Taken taken = TakeImage(*reader, info.format, scale);
  if (!taken.error.empty()) return taken.error;
  info.imageWidth = reader->header().width;
  info.imageHeight = reader->header().height;
  info.scale = taken.scale;
  info.statistics.width = taken.cells.width;
  info.statistics.height = taken.cells.height;
  info.statistics.usedColors = UsedColours(taken.cells);
  return {};
}

// Code page 866 as UTF-8 for a terminal, whose control characters must not act.
std::string Shown(const std::string& cp866) {
  std::string text = pc::Cp866ToUtf8(cp866);
  // In UTF-8 each byte of a character beyond ASCII is 0x80 or more, so this test changes
  // single-byte characters only. The cast matters where char is signed: those high bytes would be
  // negative and pass as control characters.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A PNG of 640 x 400 at scale 8 gives "PNG image of 640 x 400 pixels, 8 x 8 a cell"; at scale 1
// the last part is left out.
std::string FormatText(const FileInfo& info) {
  if (info.format == FileFormat::Picture) return "picture file";
  if (info.format == FileFormat::Clipboard) return "clipboard file";
  std::string text = std::string(NameOf(info.format)) + " image of " +
                     std::to_string(info.imageWidth) + " x " + std::to_string(info.imageHeight) +
                     " pixels";
  if (info.scale > 1)
    text += ", " + std::to_string(info.scale) + " x " + std::to_string(info.scale) + " a cell";
  return text;
}

std::string_view FormatWord(FileFormat f) {
  switch (f) {
    case FileFormat::Png: return "png";
    case FileFormat::Gif: return "gif";
    case FileFormat::Bmp: return "bmp";
    case FileFormat::Pcx: return "pcx";
    case FileFormat::Picture: return "picture";
    case FileFormat::Clipboard: return "clipboard";
  }
  return "";
}

}  // namespace

Described Describe(pc::DosFile& file, const std::string& given, const std::string& dosName,
                   int scale) {
  Described d;
  FileInfo& info = d.info;
  info.file = given;
  info.statistics.shownName = textutil::UpperCase866(pc::DosFileOwnName(dosName));
  info.statistics.fileBytes = std::max<std::int64_t>(0, file.Length());
  info.statistics.stamp = file.Stamp();
  const std::optional<FileFormat> format = FormatOfFile(file);
  info.format = format.value_or(FileFormat::Picture);
  if (!format) {
    d.error = "could not be read";
  } else if (IsImage(info.format)) {
    d.error = DescribeImage(file, scale, info);
  } else {
    DescribePicture(file, info);
  }
  // The failure is asked for before the file is closed, and it replaces an error set above: when
  // reading broke off, a complaint about the image's content may be a mere result of that.
  const bool failed = file.HasFailed();
  const int error = file.failureError();
  file.Close();
  if (failed) d.error = ReadFailureText(error);
  return d;
}

std::string InfoText(const FileInfo& info) {
  const std::array<std::string, 10> lines = picture::StatisticsLines(info.statistics);
  std::string text = "File name: " + Shown(info.statistics.shownName) + "\n";
  text += "Format: " + FormatText(info) + "\n";
  text += "Title: " + Shown(info.title) + "\n";
  for (std::size_t i = 2; i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

std::string InfoJson(const FileInfo& info) {
  const picture::PictureStatistics& s = info.statistics;
  std::string json = "{\"file\": " + JsonString(info.file) +
                     ", \"name\": " + JsonString(pc::Cp866ToUtf8(s.shownName)) +
                     ", \"format\": \"" + std::string(FormatWord(info.format)) + "\"";
  if (IsImage(info.format)) {
    json += ", \"imageWidth\": " + std::to_string(info.imageWidth) +
            ", \"imageHeight\": " + std::to_string(info.imageHeight) +
            ", \"scale\": " + std::to_string(info.scale);
  } else {
    json += ", \"title\": " + JsonString(pc::Cp866ToUtf8(info.title));
  }
  const std::string date = picture::StampDate(s.stamp), time = picture::StampTime(s.stamp);
  // "DD/MM/YYYY" as the ISO date a script compares; an unknown stamp as null.
  if (s.stamp == 0) {
    json += ", \"date\": null, \"time\": null";
  } else {
    // A date of 31/12/1999 becomes 1999-12-31: the year is cut from offset 6, the month from 3,
    // the day from 0.
    json += ", \"date\": \"" + date.substr(6) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2) +
            "\", \"time\": \"" + time + "\"";
  }
  json += ", \"fileBytes\": " + std::to_string(s.fileBytes) +
          ", \"dataBytes\": " + std::to_string(picture::DataSize(s.width, s.height)) +
          ", \"usedColors\": " + std::to_string(s.usedColors) +
          ", \"width\": " + std::to_string(s.width) + ", \"height\": " + std::to_string(s.height) +
          "}";
  return json;
}

}  // namespace zed::conv
