// The clipboard file's text form: every byte back as it was after what pasting text does to it,
// and nothing taken for a block that is not one.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "pc/clipboard_text.h"

namespace {

const std::string kHeader = "ZEDcells 256 colors picture, ver 2.1";

// A clipboard file as a cut writes it.
std::string Block(int w, int h, const std::vector<int>& cells, const std::string& header = kHeader) {
  // The three text lines end in CR LF and the cells follow the third bare, with no line end after
  // them, so a cell may itself be 13 or 10. The number of cells is not held to w * h, which lets
  // the refusal cases build files that are too short or too long.
  std::string file = header + "\r\n" + std::to_string(w) + "\r\n" + std::to_string(h) + "\r\n";
  for (int c : cells) file += static_cast<char>(c);
  return file;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text: turning "\n" into "\r\n" would otherwise find its
  // own newline again without end. For the same reason from must not be empty.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// The cells (after the first four lines) on lines of five, in small letters.
std::string Rewrapped(const std::string& text) {
  std::size_t cells = 0;
  // Each pass steps just past the next newline, so four passes leave the offset at the first row
  // of cells, behind the tag, the identification text, the width and the height. With fewer than
  // four newlines npos + 1 would wrap to 0 and start over.
  for (int line = 0; line < 4; ++line) cells = text.find('\n', cells) + 1;
  std::string out = text.substr(0, cells);
  int onLine = 0;
  for (char c : Replaced(text.substr(cells), "\n", " ")) {
    // The newlines between rows are blanks by now, so every fifth gap breaks the line whatever the
    // block's width: a 16 x 16 block's rows of 16 become rows of 5.
    if (c == ' ' && ++onLine % 5 == 0) c = '\n';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

TEST(ClipboardText, IsTheFileLineByLineWithTheCellsAsHexadecimalRows) {
  // Six cells at width 3 make two rows, and 26 comes out as 1A. The cells 13 and 10 become the
  // digits 0D and 0A, so a change of line ends in the text cannot touch them.
  EXPECT_EQ(pc::ClipboardTextOf(Block(3, 2, {5, 0, 26, 13, 10, 255})),
            "ZEDcells block\n"
            "ZEDcells 256 colors picture, ver 2.1\n"
            "3\n"
            "2\n"
            "05 00 1A\n"
            "0D 0A FF\n");
}

TEST(ClipboardText, EveryByteComesBackAfterWhatAPasteDoesToText) {
  // Every colour, CR, LF and SUB among them, in a 16 x 16 block, and blocks at the size limits.
  std::vector<int> all;
  for (int c = 0; c < 256; ++c) all.push_back(c);
  const std::vector<std::string> files = {
      Block(16, 16, all), Block(1, 1, {0}), Block(240, 1, std::vector<int>(240, 13)),
      Block(240, 240, std::vector<int>(57600, 26)),
      // An identification text no cut writes: bytes to escape, blanks at its ends, empty.
      Block(2, 1, {1, 2}, " 100% \x01\xFF\x7F"), Block(1, 1, {7}, ""),
  };
  struct Change {
    const char* what;
    // The lambdas below capture nothing, so they convert to the same plain function pointer as
    // Rewrapped.
    std::string (*apply)(const std::string&);
  };
  const Change changes[] = {
      {"as it is", [](const std::string& t) { return t; }},
      {"CR LF line ends", [](const std::string& t) { return Replaced(t, "\n", "\r\n"); }},
      {"CR line ends", [](const std::string& t) { return Replaced(t, "\n", "\r"); }},
      {"lines indented and blanks added at their ends",
       [](const std::string& t) { return Replaced(t, "\n", " \t\n    "); }},
      {"no-break spaces around the lines, a byte-order mark in front",
       [](const std::string& t) { return "\xEF\xBB\xBF" + Replaced(t, "\n", "\xC2\xA0\n\xC2\xA0"); }},
      {"text around it", [](const std::string& t) { return "Here it is:\n\n" + t + "\n-- \nsent from a phone"; }},
      {"the cells re-wrapped and in small letters", Rewrapped},
  };
  for (const std::string& file : files) {
    const std::string text = pc::ClipboardTextOf(file);
    // An empty text means the file was refused, so the changes below would have nothing to work
    // on.
    ASSERT_FALSE(text.empty()) << "no text form for a block of " << file.size() << " bytes";
    for (const Change& change : changes) {
      const std::optional<std::string> back = pc::ClipboardFileOfText(change.apply(text));
      // This has to stop the test, since the next line reads the optional's value.
      ASSERT_TRUE(back.has_value()) << change.what << ", a block of " << file.size() << " bytes";
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files, which run to more
      // than 57600 bytes.
      EXPECT_TRUE(*back == file) << change.what << ", a block of " << file.size() << " bytes";
    }
  }
}

TEST(ClipboardText, TextThatIsNoBlocksTextFormIsRefused) {
  const std::string good = pc::ClipboardTextOf(Block(2, 2, {1, 2, 3, 4}));
  // The refusals below prove something only if the unchanged text is accepted, as many of them
  // differ from it in one place.
  ASSERT_TRUE(pc::ClipboardFileOfText(good));
  struct Case {
    const char* what;
    std::string text;
  };
  // The text ends in "03 04\n", so cutting four characters drops the last cell, and "04" occurs
  // nowhere else. The pattern "\n2\n2\n" spans the width and height lines, so that only the width
  // changes. The escape %0D is well formed but stands for a CR, which would end the file's first
  // line early.
  const Case cases[] = {
      {"empty", ""},
      {"some other text", "a picture of a house\n"},
      {"no tag line", good.substr(good.find('\n') + 1)},
      {"a cell short", good.substr(0, good.size() - 4)},
      {"a cell of one digit", Replaced(good, "04", "4")},
      {"a cell of three digits", Replaced(good, "04", "004")},
      {"a cell that is not hexadecimal", Replaced(good, "04", "0G")},
      {"a width of 0", Replaced(good, "\n2\n2\n", "\n0\n2\n")},
      {"a width of 241", Replaced(good, "\n2\n2\n", "\n241\n2\n")},
      {"a width with a leading 0", Replaced(good, "\n2\n2\n", "\n02\n2\n")},
      {"a width with a sign", Replaced(good, "\n2\n2\n", "\n+2\n2\n")},
      {"a height missing", "ZEDcells block\nid\n2\n"},
      {"a broken escape", Replaced(good, "ver 2.1", "ver %2")},
      {"an escape that is no byte", Replaced(good, "ver 2.1", "ver %ZZ")},
      {"a CR in the identification text", Replaced(good, "ver 2.1", "ver%0D2.1")},
      {"more than 4 MiB", good + std::string(4 << 20, '\n')},
  };
  for (const Case& c : cases) EXPECT_FALSE(pc::ClipboardFileOfText(c.text)) << c.what;
}

TEST(ClipboardText, OnlyAFileAsACutWritesItIsABlock) {
  // Unequal sides show that width and height are not exchanged.
  EXPECT_EQ(pc::CutBlockShape(Block(3, 2, {1, 2, 3, 4, 5, 6}))->width, 3);
  EXPECT_EQ(pc::CutBlockShape(Block(3, 2, {1, 2, 3, 4, 5, 6}))->height, 2);
  struct Case {
    const char* what;
    std::string file;
  };
  // The block 241 wide has all its 241 cells, so that its width is the only thing wrong with it.
  const Case cases[] = {
      {"a cell short", Block(3, 2, {1, 2, 3, 4, 5})},
      {"a byte after the cells", Block(3, 2, {1, 2, 3, 4, 5, 6, 7})},
      {"LF line ends", Replaced(Block(1, 1, {1}), "\r\n", "\n")},
      {"a width of 241", Block(241, 1, std::vector<int>(241, 1))},
      {"a width with a blank before it", Replaced(Block(1, 1, {1}), "\r\n1\r\n1", "\r\n 1\r\n1")},
      {"an identification text of 256 bytes", Block(1, 1, {1}, std::string(256, 'x'))},
      {"a SUB in the identification text", Block(1, 1, {1}, "ver\x1A")},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(pc::CutBlockShape(c.file)) << c.what;
    // The two functions must agree: a file without a block's shape has an empty text form.
    EXPECT_EQ(pc::ClipboardTextOf(c.file), "") << c.what;
  }
}

}  // namespace
