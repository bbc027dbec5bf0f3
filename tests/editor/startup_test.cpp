#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/png_dump.h"
#include "pc/graph.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The banner as the console shows it (UTF-8), with its empty line before and after.
const std::string& Banner() {
  static const std::string banner =
      "\n"
      "┌" + Repeat("─", 53) + "┐\n"
      "│          ZEDcells 2.3  Cell picture editor          │\n"
      "├" + Repeat("-", 53) + "┤\n"
      "│  Demand:          SuperVGA 1Mb 1024x768 256 Colors  │\n"
      "│                         Microsoft Two Button Mouse  │\n"
      "└" + Repeat("─", 53) + "┘\n"
      "\n";
  return banner;
}

// The logo as drawn in one colour: frame, the four passes of letters and version, "Version".
TextMask LogoMask() {
  return MaskOfDrawing([] {
    pc::Rectangle(782, 0, 1023, 85);
    for (int i = 0; i <= 3; ++i) {
      pc::SetTextStyle(pc::ScriptFont, pc::HorizDir, 7);
      pc::OutTextXY(787 + i, 5, "Z");
      pc::OutTextXY(822 + i, 5, "E");
      pc::OutTextXY(861 + i, 5, "D");
      pc::OutTextXY(902 + i, -27, "cells");
      pc::SetTextStyle(pc::ScriptFont, pc::HorizDir, 5);
      pc::OutTextXY(955 + i, 30, "2.3");
    }
    pc::SetTextStyle(pc::SmallFont, pc::HorizDir, 0);
    pc::OutTextXY(907, 70, "Version");
  });
}

// Everything typed into the info panel after the frames: legend, status numbers, name, size.
TextMask PanelTextMask() {
  return MaskOfDrawing([] {
    pc::SetTextStyle(pc::SmallFont, pc::HorizDir, 5);
    for (int y = 415; y <= 745; y += 15) pc::OutTextXY(788, y, "MMMMMMMMMMMMMM");  // widest line
    pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 3);
    for (auto [x, y, text] : {std::tuple{907, 410, "1"}, {967, 410, "1"}, {907, 440, "0"},
                              {907, 470, "1"}, {786, 100, "(Untitled)"}, {786, 130, "40"},
                              {907, 130, "40"}})
      pc::OutTextXY(x, y, text);
  });
}

constexpr pc::PixelRect kFrames[] = {
    {782, 100, 1023, 127}, {782, 130, 902, 157},  {903, 130, 1023, 157}, {903, 410, 961, 437},
    {963, 410, 1023, 437}, {903, 440, 961, 467},  {963, 440, 1023, 467}, {903, 470, 961, 497},
    {963, 470, 1023, 497}, {782, 410, 900, 767},  {903, 504, 1023, 767}};

TEST(Startup, DrawsTheFixedScreenTheFirstStatusAndAnUntitledPicture) {
  EditorRun run(pc::InputScript().Key('e'));
  const pc::RunResult r = run.Run();
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const pc::Screen& screen = run.screen();
  const std::string png = ::testing::TempDir() + "zedcells_startup.png";
  EXPECT_TRUE(pc::WriteScreenPng(screen, png));
  std::cout << "start-up screen: " << png << "\n";

  // The logo: each stroke in the colour of its row (32 + y div 6), black stays black.
  const TextMask logo = LogoMask();
  int logoBad = 0;
  for (int y = 0; y <= 85; ++y)
    for (int x = 782; x <= 1023; ++x)
      if (screen.Pixel(x, y) != (logo.At(x, y) ? 32 + y / 6 : 0)) ++logoBad;
  EXPECT_EQ(logoBad, 0);
  EXPECT_EQ(screen.Pixel(782, 5), 32);
  EXPECT_EQ(screen.Pixel(782, 6), 33);
  EXPECT_EQ(screen.Pixel(900, 85), 46);
  EXPECT_EQ(screen.Pixel(1023, 0), 32);
  int letters5 = 0, letters6 = 0;
  for (int x = 783; x <= 1022; ++x) {
    letters5 += screen.Pixel(x, 5) == 32;
    letters6 += screen.Pixel(x, 6) == 33;
  }
  EXPECT_GT(letters5, 0);
  EXPECT_GT(letters6, 0);

  // Every frame in colour 9, except where later text is written over it.
  const TextMask text = PanelTextMask();
  for (const pc::PixelRect& f : kFrames) {
    int bad = 0;
    for (int x = f.x1; x <= f.x2; ++x)
      for (int y : {f.y1, f.y2})
        if (!text.At(x, y) && screen.Pixel(x, y) != 9) ++bad;
    for (int y = f.y1; y <= f.y2; ++y)
      for (int x : {f.x1, f.x2})
        if (!text.At(x, y) && screen.Pixel(x, y) != 9) ++bad;
    EXPECT_EQ(bad, 0) << "frame " << f.x1 << "," << f.y1;
  }

  // The legend: 23 texts in colour 34, Small font size 5, one every 15 pixels from y = 415.
  const TextMask legend = MaskOf(
      {{788, 415, "N  New Pichure"}, {788, 430, "L  Load As"},    {788, 445, "S  Save As"},
       {788, 460, "R  Save"},        {788, 475, "E  Exit"},       {788, 490, "F  Format"},
       {788, 505, "F1 Get Color"},   {788, 520, "F2 ReChangeCol"}, {788, 535, "F3 Line & Bar"},
       {788, 550, "F4 Fill Bar"},    {788, 565, "F5 Paste"},      {788, 580, "F6 Paste 90"},
       {788, 595, "F7 Paste 180"},   {788, 610, "F8 Paste 270"},  {788, 625, "F9 Cut Pichure"},
       {788, 640, "-  Zoom (-)"},    {788, 655, "+  Zoom (+)"},   {788, 670, "Lk CurSpeed(-)"},
       {788, 685, "Rk CurSpeed(+)"}, {788, 700, "Dk Color (-1)"}, {788, 715, "Uk Color (+1)"},
       {788, 730, "PD Color (-24)"}, {788, 745, "PU Color (+24)"}},
      pc::SmallFont, 5);
  EXPECT_GT(legend.count, 0u);
  EXPECT_EQ(TextMismatches(screen, legend, {783, 411, 899, 766}, 34, 0), 0);

  // The palette strip: colour c on row 508 + c; the markers point at colour 1.
  for (int c = 0; c <= 255; ++c) EXPECT_EQ(CountNot(screen, 920, 508 + c, 1006, 508 + c, c), 0) << c;
  EXPECT_EQ(MarkerMismatches(screen, 1), 0);
  EXPECT_EQ(screen.Pixel(907, 509), 15);
  EXPECT_EQ(screen.Pixel(1019, 509), 15);

  // Status: column 1, row 1, cell colour 0 with a black swatch; colour 1 with its swatch.
  EXPECT_EQ(CountNot(screen, 967, 444, 1019, 463, 0), 0);
  EXPECT_EQ(CountNot(screen, 967, 474, 1019, 493, 1), 0);
  const TextMask status = MaskOf({{907, 410, "1"}, {967, 410, "1"}, {907, 440, "0"}, {907, 470, "1"}},
                                 pc::GothicFont, 3);
  for (pc::PixelRect box : {pc::PixelRect{908, 416, 950, 431}, pc::PixelRect{968, 416, 1010, 431},
                     pc::PixelRect{908, 446, 950, 461}, pc::PixelRect{908, 476, 950, 491}})
    EXPECT_EQ(TextMismatches(screen, status, box, 2, 0), 0) << box.x1 << "," << box.y1;

  // The first picture: untitled, 40 x 40, all colour 0 with its grid, the cursor on cell 1, 1.
  const TextMask names = MaskOf({{786, 100, "(Untitled)"}, {786, 130, "40"}, {907, 130, "40"}},
                                pc::GothicFont, 3);
  EXPECT_GT(names.count, 0u);
  EXPECT_EQ(TextMismatches(screen, names, {783, 101, 1022, 126}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, names, {783, 131, 901, 156}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, names, {904, 131, 1022, 156}, 2, 0), 0);
  EXPECT_EQ(run.state->CellSize, 19);
  EXPECT_EQ(EditAreaMismatches(screen, *run.state, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(screen, *run.state), 0);
  // The columns between the edit area and the info panel are never drawn.
  EXPECT_EQ(CountNot(screen, 768, 0, 781, 767, 0), 0);
}

TEST(Startup, TheInitialStateIsSetAndTheMouseHasTheRangeOfTheFirstPicture) {
  EditorRun run(pc::InputScript().MoveTo(0, 0));
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(s.PicWidth, 40);
  EXPECT_EQ(s.PicHeight, 40);
  EXPECT_EQ(s.CurrentColor, 1);
  EXPECT_EQ(s.MouseStep, 10);
  EXPECT_EQ(s.CursorX, 1);
  EXPECT_EQ(s.CursorY, 1);
  EXPECT_EQ(s.PreviewScale, 6);
  EXPECT_TRUE(s.FileName.empty());
  EXPECT_EQ(run.machine.mouse().minX(), 1);
  EXPECT_EQ(run.machine.mouse().maxX(), 399);
  EXPECT_EQ(run.machine.mouse().maxY(), 399);
  EXPECT_EQ(run.machine.mouse().x(), 1);  // pulled in from the reset position
  EXPECT_EQ(run.host.title(), "ZEDcells");
}

// Each way out: the banner before graphics and again after them, exit code 0.
TEST(Exit, PrintsTheBannerTwiceOutsideGraphicsAndEndsWithCodeZero) {
  struct Case { const char* what; pc::InputScript script; };
  const Case cases[] = {
      {"e", pc::InputScript().MoveTo(55, 55).Key('e')},
      {"E", pc::InputScript().Key('E')},
      {"Esc", pc::InputScript().Key(27)},
      {"window closed", pc::InputScript().MoveTo(55, 55).CloseWindow()},
      {"window closed while a button is held", pc::InputScript().Press(1).MoveBy(0, 0).CloseWindow()},
  };
  for (const Case& c : cases) {
    EditorRun run(c.script);
    const pc::RunResult r = run.Run();
    EXPECT_FALSE(r.inputExhausted) << c.what << ": " << r.error;
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(run.host.console(), Banner() + Banner()) << c.what;
    EXPECT_FALSE(run.host.consoleInGraphics()) << c.what;
    EXPECT_EQ(run.host.graphicsEntered(), 1) << c.what;
    EXPECT_FALSE(run.host.inGraphics()) << c.what;
    EXPECT_FALSE(run.machine.graph().initialized) << c.what;
  }
}

TEST(Exit, NothingIsAskedEvenAfterThePictureWasChanged) {
  // Painted, then Esc: the program ends at once, with nothing read after the key.
  EditorRun run(pc::InputScript().MoveTo(55, 55).Click(1).Key(27).Key('x').Key('y'));
  const pc::RunResult r = run.Run();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.inputExhausted);
  EXPECT_EQ(run.state->PictureGrid[6][6], 1);
  EXPECT_EQ(run.host.stepsDelivered(), 4u);
}

TEST(Banner, EveryFramedLineIs55CharactersWide) {
  EditorRun run(pc::InputScript().Key('e'));
  run.Run();
  const std::string& console = run.host.console();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < console.size(); ++i)
    if (console[i] == '\n') {
      lines.push_back(console.substr(start, i - start));
      start = i + 1;
    }
  ASSERT_EQ(lines.size(), 16u);
  for (int i : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}) {
    std::size_t codePoints = 0;
    for (unsigned char ch : lines[static_cast<std::size_t>(i)]) codePoints += (ch & 0xC0) != 0x80;
    EXPECT_EQ(codePoints, 55u) << "line " << i << ": " << lines[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[7], "");
}

std::vector<std::uint8_t> Damaged(std::span<const std::uint8_t> image) {
  std::vector<std::uint8_t> copy(image.begin(), image.end());
  if (copy.empty()) return copy;
  copy[copy.size() / 2] ^= 0x5A;
  return copy;
}

// A font or the driver that cannot be registered: the banner, then exactly one error line, no
// graphics, exit code 0; the registrations before it were made and those after it never are.
TEST(StartupFail, ReportsTheFirstDamagedImageAndStopsInTextMode) {
  struct Case { int damaged; const char* line; bool gothic, small, script; };
  const Case cases[] = {
      {0, "Gothic Font : Invalid font file ()", false, false, false},
      {1, "Small Font : Invalid font file ()", true, false, false},
      {2, "Script Font : Invalid font file ()", true, true, false},
      {3, "SVGA Driver : Invalid device driver file ()", true, true, true},
  };
  for (const Case& c : cases) {
    zed::editor::StartupImages images = zed::editor::LinkedStartupImages();
    std::vector<std::uint8_t> bad;
    std::span<const std::uint8_t>* slots[] = {&images.gothic, &images.small, &images.script, &images.driver};
    bad = Damaged(*slots[c.damaged]);
    *slots[c.damaged] = bad;
    EditorRun run(pc::InputScript().Key('e'));
    const pc::RunResult r = run.Run(images);
    EXPECT_EQ(r.exitCode, 0) << c.line;
    EXPECT_FALSE(r.inputExhausted) << c.line;
    EXPECT_EQ(run.host.console(), Banner() + c.line + "\n");
    EXPECT_EQ(run.host.graphicsEntered(), 0) << c.line;
    EXPECT_EQ(run.host.stepsDelivered(), 0u) << c.line;  // no key was waited for
    EXPECT_EQ(run.machine.graph().fonts[pc::GothicFont] != nullptr, c.gothic) << c.line;
    EXPECT_EQ(run.machine.graph().fonts[pc::SmallFont] != nullptr, c.small) << c.line;
    EXPECT_EQ(run.machine.graph().fonts[pc::ScriptFont] != nullptr, c.script) << c.line;
  }
}

}  // namespace
