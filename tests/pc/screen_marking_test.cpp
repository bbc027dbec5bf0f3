// The scripted host shows the test what a real window would show: a window presents only the
// area the graphics library marked as drawn, so every primitive must mark every pixel it sets,
// and a pixel changed without a mark must stop the run at the next poll.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/keyboard.h"
#include "pc/linked_images.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using testing_support::Rig;

struct Drawing {
  const char* name;
  std::function<void()> draw;
};

void Text(int font, int size, int x, int y, const char* text) {
  SetColor(14);
  SetTextStyle(font, HorizDir, size);
  OutTextXY(x, y, text);
}

const std::vector<Drawing>& EveryPrimitive() {
  static const std::vector<Drawing> drawings = {
      {"PutPixel", [] { PutPixel(17, 23, 9); }},
      {"PutPixel in the last corner", [] { PutPixel(1023, 767, 9); }},
      {"Line, steep", [] { SetColor(3); Line(40, 700, 55, 20); }},
      {"Line, shallow and backwards", [] { SetColor(3); Line(900, 31, 12, 90); }},
      {"Line, horizontal", [] { SetColor(4); Line(100, 300, 600, 300); }},
      {"Line, vertical", [] { SetColor(4); Line(333, 10, 333, 600); }},
      {"Line, half off the screen", [] { SetColor(5); Line(-300, -40, 200, 500); }},
      {"Rectangle", [] { SetColor(6); Rectangle(600, 400, 620, 410); }},
      {"Rectangle, partly off the screen", [] { SetColor(6); Rectangle(1000, 700, 1100, 800); }},
      {"Bar", [] { SetFillStyle(SolidFill, 7); Bar(200, 200, 260, 230); }},
      {"Bar, the whole width", [] { SetFillStyle(SolidFill, 7); Bar(-5, 100, 2000, 120); }},
      {"PutImageRow", [] {
         const std::array<std::uint8_t, 40> row{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
         PutImageRow(500, 500, row);
       }},
      {"PutImageRow, clipped at both ends", [] {
         std::vector<std::uint8_t> row(1100, 12);
         PutImageRow(-20, 767, row);
       }},
      {"stroked text, Gothic", [] { Text(GothicFont, 3, 300, 600, "Gothic 3"); }},
      {"stroked text, Small", [] { Text(SmallFont, 5, 700, 100, "Small text"); }},
      {"stroked text, Script, large, running off", [] { Text(ScriptFont, 6, 900, 700, "Script"); }},
      {"bitmap text", [] { Text(DefaultFont, 1, 50, 50, "Bitmap font"); }},
      {"bitmap text, enlarged", [] { Text(DefaultFont, 4, 10, 740, "Big"); }},
  };
  return drawings;
}

// Runs `draw` between two key reads, each of which is a poll the host checks the screen at.
// Returns how many pixels the drawing changed.
int DrawBetweenPolls(Rig& rig, const std::function<void()>& draw) {
  int changed = 0;
  rig.Run([&] {
    EXPECT_EQ(RegisterBGIfont(GothicFontImage()), GothicFont);
    EXPECT_EQ(RegisterBGIfont(SmallFontImage()), SmallFont);
    EXPECT_EQ(RegisterBGIfont(ScriptFontImage()), ScriptFont);
    pc::StartSvgaGraphics();
    ReadKey();
    const std::vector<std::uint8_t> before(Current().screen().Data(),
                                           Current().screen().Data() + kScreenWidth * kScreenHeight);
    draw();
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != Current().screen().Data()[i];
    ReadKey();
  });
  return changed;
}

TEST(ScreenMarking, EveryPrimitiveMarksEveryPixelItSets) {
  for (const Drawing& d : EveryPrimitive()) {
    Rig rig(InputScript().Key('a').Key('b'));
    int changed = 0;
    EXPECT_NO_THROW(changed = DrawBetweenPolls(rig, d.draw)) << d.name;
    EXPECT_GT(changed, 0) << d.name << " drew nothing, so the case shows nothing";
    EXPECT_EQ(rig.host.stepsDelivered(), 2u) << d.name;
  }
}

TEST(ScreenMarking, APixelChangedWithoutAMarkStopsTheRunNamingTheStep) {
  Rig rig(InputScript().Key('a').Key('b'));
  try {
    DrawBetweenPolls(rig, [] {
      PutPixel(10, 10, 3);                   // marked
      Current().screen().Row(400)[321] = 5;  // not marked
    });
    ADD_FAILURE() << "the unmarked pixel went unnoticed";
  } catch (const UnmarkedDrawing& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("pixel (321,400) changed from 0 to 5"), std::string::npos) << what;
    EXPECT_NE(what.find("(10,10)-(10,10)"), std::string::npos) << what;
    EXPECT_NE(what.find("after step 1 (key 97)"), std::string::npos) << what;
  }
  EXPECT_FALSE(rig.host.inGraphics()) << "the run must still leave the graphics mode";
}

// A window and the scripted host's check each take the marked area on their own: taking one
// must leave every mark in the other, and the area not yet taken is there to read.
TEST(ScreenMarking, EachAreaKeepsTheMarksTheOtherTook) {
  auto screen = std::make_unique<Screen>();
  screen->TakeDrawn();
  screen->TakeUncheckedArea();
  screen->MarkDrawn(10, 20, 30, 40);
  EXPECT_EQ(screen->Drawn(), (PixelRect{10, 20, 30, 40}));
  EXPECT_EQ(screen->TakeDrawn(), (PixelRect{10, 20, 30, 40}));
  screen->MarkDrawn(5, 50, 6, 51);
  EXPECT_EQ(screen->TakeUncheckedArea(), (PixelRect{5, 20, 30, 51}));
  EXPECT_EQ(screen->Drawn(), (PixelRect{5, 50, 6, 51}));
  EXPECT_EQ(screen->TakeDrawn(), (PixelRect{5, 50, 6, 51}));
  EXPECT_TRUE(screen->TakeDrawn().Empty());
  EXPECT_TRUE(screen->TakeUncheckedArea().Empty());
}

// What a window shows is kept up to date inside the marks, so a later unmarked change to a pixel
// that was drawn and shown before is still caught.
TEST(ScreenMarking, ShownPixelsFollowTheMarksFromPollToPoll) {
  Rig rig(InputScript().Key('a').Key('b').Key('c'));
  EXPECT_THROW(rig.Run([] {
                 pc::StartSvgaGraphics();
                 ReadKey();
                 PutPixel(600, 600, 8);
                 ReadKey();  // shown now
                 Current().screen().Row(600)[600] = 0;
                 ReadKey();
               }),
               UnmarkedDrawing);
  Rig quiet(InputScript().Key('a').Key('b').Key('c'));
  quiet.host.SetScreenCheck(false);
  EXPECT_NO_THROW(quiet.Run([] {
    pc::StartSvgaGraphics();
    ReadKey();
    Current().screen().Row(600)[600] = 1;
    ReadKey();
  }));
}

}  // namespace
