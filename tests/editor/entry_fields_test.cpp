/*
 * Types scripted keys into the editor's name and size fields and checks the value taken, the last
 * key and the pixels left in the box. NameField and SizeField do all their work in the
 * constructor: they run one field on a machine of its own and keep the result, so a test only
 * inspects members afterwards. The Format and EntryFields tests send keys through the whole editor
 * with EditorRun instead. Expected text comes from masks drawn on a separate machine, so no glyph
 * shape is written down here.
 */
#include "editor/entry_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;

// Corners are inclusive. Texts are placed at y = 100 or 130, one row above these areas, so that
// top row is never compared.
constexpr pc::PixelRect kNameArea{783, 101, 1022, 126};
constexpr pc::PixelRect kWidthArea{783, 131, 901, 156};
constexpr pc::PixelRect kHeightArea{904, 131, 1022, 156};

// One key of a test's typing: a character, or a key without one (its scan code).
struct Stroke {
  // Zero marks a key without a character, which means a script built from strokes cannot type
  // character 0.
  char c;
  std::uint8_t scanCode = 0;
};
Stroke Ext(std::uint8_t scanCode) { return {0, scanCode}; }

// A braced list of strokes picks this overload, a string literal the one below. It is needed where
// a test mixes characters with extended keys.
pc::InputScript ScriptOf(std::initializer_list<Stroke> strokes) {
  pc::InputScript script;
  for (const Stroke& k : strokes) {
    if (k.c == 0)
      script.Extended(k.scanCode);
    else
      script.Key(k.c);
  }
  return script;
}

pc::InputScript ScriptOf(const std::string& keys) {
  pc::InputScript script;
  script.Type(keys);
  return script;
}

// Opens the name field over a box holding something else, with `fileName` as the picture's name.
struct NameField {
  // The default values of entered and returned are set before this body runs, although they are
  // declared after result, so they cannot overwrite what the run stores.
  explicit NameField(pc::InputScript script, std::string fileName = "")
      : rig(std::move(script)), state(StateOfSize(40, 40)) {
    state->FileName = std::move(fileName);
    result = rig.Run([&] {
      RegisterEditorFonts();
      pc::StartSvgaGraphics();
      // Colour 77 is neither an ink nor the black paper the tests expect, so any pixel the field
      // fails to clear counts as a mismatch.
      Paint(783, 101, 1022, 126, 77);
      pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 3);  // the standing style, which a field keeps
      pc::SetColor(kOtherColor);
      // When the script runs out inside the field, the run ends here and the next line is not
      // reached. That is how returned tells a finished field from one still waiting.
      entered = zed::editor::ReadNameField(*state);
      returned = true;
    });
  }
  const pc::Screen& screen() { return rig.machine.screen(); }

  static constexpr std::uint8_t kOtherColor = 5;
  testing_support::Rig rig;
  std::unique_ptr<zed::editor::EditorState> state;
  pc::RunResult result;
  std::optional<std::string> entered;  // the name, when ended by Enter
  bool returned = false;
};

TEST(NameField, TakesOnlyNameCharactersUpToEightUpperCasedAndEchoesThemInColour10) {
  struct Case { const char* what; pc::InputScript keys; std::string want; };
  // The limit applies to what stands in the field, not to the keys pressed: in "abcdefgh\bij" the
  // Backspace removes h, i takes the eighth place and j is dropped, giving ABCDEFGI.
  const Case cases[] = {
      {"p i c 1", ScriptOf("pic1\r"), "PIC1"},
      {"a ninth character", ScriptOf("abcdefghi\r"), "ABCDEFGH"},
      {"the signs", ScriptOf("-^_`#$%&\r"), "-^_`#$%&"},
      {"the rest", ScriptOf("'09azAZ\r"), "'09AZAZ"},
      {"full stop, blank, backslash, colon, bang, plus, slash", ScriptOf("a. \\:!+/b\r"), "AB"},
      {"a code-page-866 letter", ScriptOf("\xA0z\r"), "Z"},
      {"Left and F7 (scan codes of K and A)",
       ScriptOf({{'x'}, Ext(scan::Left), Ext(scan::F7), {'y'}, {'\r'}}), "XY"},
      {"Backspace", ScriptOf("abc\b\bd\r"), "AD"},
      {"Backspace on an empty field", ScriptOf("\b\bq\r"), "Q"},
      {"Backspace at the limit makes room", ScriptOf("abcdefgh\bij\r"), "ABCDEFGI"},
      {"Enter at once", ScriptOf("\r"), ""},
  };
  for (const Case& c : cases) {
    NameField field(c.keys);
    ASSERT_TRUE(field.returned) << c.what << ": " << field.result.error;
    // An optional without a value is unequal to every string, so a field that ended as if by Esc
    // fails here whatever name is wanted.
    EXPECT_EQ(field.entered, c.want) << c.what;
    EXPECT_EQ(field.state->LastKey, 13) << c.what;
    const TextMask echo = MaskOf({{786, 100, c.want}}, pc::GothicFont, 3);
    EXPECT_EQ(TextMismatches(field.screen(), echo, kNameArea, 10, 0), 0) << c.what;
  }
}

TEST(NameField, EscRestoresTheBoxToTheFileName) {
  struct Case { const char* what; std::string fileName; };
  const Case cases[] = {{"titled", "OLD.ZED"}, {"untitled", ""}};
  for (const Case& c : cases) {
    NameField field(ScriptOf("new\x1b"), c.fileName);
    ASSERT_TRUE(field.returned) << c.what << ": " << field.result.error;
    EXPECT_FALSE(field.entered.has_value()) << c.what;
    EXPECT_EQ(field.state->FileName, c.fileName) << c.what;
    const TextMask name = MaskOf({{786, 100, c.fileName}}, pc::GothicFont, 3);
    // Ink 2 is the colour of a standing name, while typing echoes in 10, so a leftover pixel of
    // the typed "new" would be counted.
    EXPECT_EQ(TextMismatches(field.screen(), name, kNameArea, 2, 0), 0) << c.what;
  }
}

TEST(NameField, WaitsForEnterOrEsc) {
  NameField field(ScriptOf("abc\b"));
  EXPECT_FALSE(field.returned);
  EXPECT_TRUE(field.result.inputExhausted);
  const TextMask echo = MaskOf({{786, 100, "AB"}}, pc::GothicFont, 3);
  EXPECT_EQ(TextMismatches(field.screen(), echo, kNameArea, 10, 0), 0);
}

// Opens the size field in the width box showing `current` in colour 2, as the size box does.
struct SizeField {
  // The box is prepared before the field opens, because the field starts with the current number
  // already standing there and has to echo it again in its own colour.
  SizeField(pc::InputScript script, std::uint8_t current) : rig(std::move(script)), state(StateOfSize(40, 40)) {
    result = rig.Run([&] {
      RegisterEditorFonts();
      pc::StartSvgaGraphics();
      pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 3);
      pc::SetColor(2);
      pc::OutTextXY(786, 130, std::to_string(current));
      pc::SetFillStyle(pc::SolidFill, 7);  // the field sets its own fill
      value = zed::editor::ReadSizeField(*state, 786, zed::editor::kWidthInterior, current);
      returned = true;
    });
  }
  const pc::Screen& screen() { return rig.machine.screen(); }

  testing_support::Rig rig;
  std::unique_ptr<zed::editor::EditorState> state;
  pc::RunResult result;
  int value = -1;
  bool returned = false;
};

TEST(SizeField, OpensWithTheCurrentValueAndTakesOnlyDigitsUpToThree) {
  // Zero can stand for refusal because it lies outside the accepted sizes 1 to 240 and so is never
  // a wanted value.
  constexpr int kRefused = 0;
  struct Case { const char* what; std::uint8_t current; pc::InputScript keys; int want; std::string echo; };
  // Typing continues after the current value. With 24 in the field, "01" gives 240 and the 1 is
  // dropped as a fourth digit; with 12, "34\b5" goes 123, refuses 4, returns to 12 and ends as
  // 125. Code 50 is the character 2, so taking it from an extended key would give 42 instead of 4.
  const Case cases[] = {
      {"Enter at once keeps the value", 40, ScriptOf("\r"), 40, "40"},
      {"one more digit only after 2 of 3", 24, ScriptOf("01\r"), 240, "240"},
      {"Backspace after three makes room", 12, ScriptOf("34\b5\r"), 125, "125"},
      {"a minus sign, a letter, a blank", 40, ScriptOf("\b-a 5\r"), 45, "45"},
      {"Backspace on an empty field", 40, ScriptOf("\b\b\b\b9\r"), 9, "9"},
      {"Esc does nothing", 40, ScriptOf("\x1b\r"), 40, "40"},
      {"an extended key with a digit's code", 40,
       ScriptOf({{'\b'}, Ext(50), Ext(scan::F7), {'\r'}}), 4, "4"},
      {"240", 40, ScriptOf("\b\b240\r"), 240, "240"},
      {"1", 40, ScriptOf("\b\b1\r"), 1, "1"},
      {"007 as 7", 40, ScriptOf("\b\b007\r"), 7, "007"},
      {"0 refused", 40, ScriptOf("\b\b0\r"), kRefused, "0"},
      {"00 refused", 40, ScriptOf("\b\b00\r"), kRefused, "00"},
      {"241 refused", 40, ScriptOf("\b\b241\r"), kRefused, "241"},
      {"empty refused", 40, ScriptOf("\b\b\r"), kRefused, ""},
      {"999 refused", 99, ScriptOf("9\r"), kRefused, "999"},
      {"refused, then mended", 40, ScriptOf("\b\b0\r\b7\r"), 7, "7"},
  };
  for (const Case& c : cases) {
    SizeField field(c.keys, c.current);
    // A refused Enter leaves the field open, so the script runs out while it waits. The echo check
    // below still applies, since the refused digits stay in the box.
    if (c.want == kRefused) {
      EXPECT_FALSE(field.returned) << c.what;
      EXPECT_TRUE(field.result.inputExhausted) << c.what;
    } else {
      ASSERT_TRUE(field.returned) << c.what << ": " << field.result.error;
      EXPECT_EQ(field.value, c.want) << c.what;
      EXPECT_EQ(field.state->LastKey, 13) << c.what;
    }
    // The echo in colour 10, over a box that a Backspace cleared or that held the same number.
    const TextMask echo = MaskOf({{786, 130, c.echo}}, pc::GothicFont, 3);
    EXPECT_EQ(TextMismatches(field.screen(), echo, kWidthArea, 10, 0), 0) << c.what;
  }
}

// Pixels of `area` that are not `front` in `frontInk` over `back` in `backInk` on black.
int LayeredMismatches(const pc::Screen& s, const TextMask& back, std::uint8_t backInk,
                      const TextMask& front, std::uint8_t frontInk, pc::PixelRect area) {
  int bad = 0;
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x) {
      // The front text is tested first because it was drawn last and hides the back text where
      // both cover a pixel.
      const std::uint8_t want = front.At(x, y) ? frontInk : back.At(x, y) ? backInk : 0;
      bad += s.Pixel(x, y) != want;
    }
  return bad;
}

TEST(Format, ShowsTheNewSizeInColour2OverTheEchoLeadingZerosStayingVisible) {
  // Two Backspaces empty each field of its starting 40, then 040 and 12 are entered, and e leaves
  // the editor.
  EditorRun run(ScriptOf("f\b\b040\r\b\b12\re"));
  ASSERT_EQ(run.Run().exitCode, 0);
  EXPECT_EQ(run.state->PicWidth, 40);
  EXPECT_EQ(run.state->PicHeight, 12);
  const pc::Screen& screen = run.screen();
  const TextMask typed = MaskOf({{786, 130, "040"}}, pc::GothicFont, 3);
  const TextMask shown = MaskOf({{786, 130, "40"}, {907, 130, "12"}}, pc::GothicFont, 3);
  // An empty mask would let the comparison pass without proving that any text was drawn.
  ASSERT_GT(typed.count, 0u);
  EXPECT_EQ(LayeredMismatches(screen, typed, 10, shown, 2, kWidthArea), 0);
  EXPECT_EQ(TextMismatches(screen, shown, kHeightArea, 2, 0), 0);
  // Both colours really are there: the leading zero is not covered.
  const int area = (901 - 783 + 1) * (156 - 131 + 1);
  // CountNot counts the pixels that are not colour 10, so subtracting it from the area of 119 x 26
  // = 3094 leaves those that are.
  EXPECT_GT(area - CountNot(screen, 783, 131, 901, 156, 10), 0);
}

TEST(Format, ChangesTheSizeButNoCellAndPullsTheCursorIn) {
  pc::InputScript script;
  script.MoveTo(CellCenter(30), CellCenter(25)).Click(1);  // cell 30, 25 in colour 1
  script.Type("F\b\b10\r\b\b10\r");
  EditorRun small(script);
  // The script holds no exit key, so the run stops while the editor waits, with the picture still
  // on the screen.
  small.Run(editor_test::RunEnd::ScriptUsedUp);
  {
    const zed::editor::EditorState& s = *small.state;
    EXPECT_EQ(s.PicWidth, 10);
    EXPECT_EQ(s.PicHeight, 10);
    // Ten cells of 76 take 760 pixels and fit the edit area's columns 0 to 767; 77 would need 770.
    // The preview scale follows likewise: 24 x 10 = 240.
    EXPECT_EQ(s.CellSize, 76);
    EXPECT_EQ(s.PreviewScale, 24);
    EXPECT_EQ(s.CursorX, 10);
    EXPECT_EQ(s.CursorY, 10);
    EXPECT_EQ(s.PictureGrid[30][25], 1);  // kept outside the picture
    // With 10 mouse units to a cell, ten cells span 0 to 99, so the mouse cannot point outside the
    // smaller picture.
    EXPECT_EQ(small.machine.mouse().maxX(), 99);
    EXPECT_EQ(small.machine.mouse().maxY(), 99);
    EXPECT_EQ(EditAreaMismatches(small.screen(), s, /*withCursor=*/true), 0);
    EXPECT_EQ(PreviewMismatches(small.screen(), s), 0);
    const TextMask status = CellStatusMask(10, 10, 0);
    // The region holds only the column number: the row starts at x = 967 and the cell colour at y
    // = 440.
    EXPECT_EQ(TextMismatches(small.screen(), status, {908, 416, 950, 431}, 2, 0), 0);
  }

  // Back to 40 x 40: the cell outside shows its colour again, and the file name is untouched.
  script.Type("f\b\b40\r\b\b40\r");
  // The script has grown, so this run repeats the click and the shrinking from a fresh state
  // before enlarging the picture again.
  EditorRun back(script);
  back.Run(editor_test::RunEnd::ScriptUsedUp);
  const zed::editor::EditorState& s = *back.state;
  EXPECT_EQ(s.PicWidth, 40);
  EXPECT_EQ(s.PictureGrid[30][25], 1);
  EXPECT_EQ(EditAreaMismatches(back.screen(), s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(back.screen(), s), 0);
  const TextMask untitled = MaskOf({{786, 100, "(Untitled)"}}, pc::GothicFont, 3);
  EXPECT_EQ(TextMismatches(back.screen(), untitled, kNameArea, 2, 0), 0);
}

TEST(Format, WaitsForAValidWidthBeforeTheHeightField) {
  // After 0 is refused, the first Backspace removes it and the second finds the field empty. Then
  // 241 is refused too, so the height field never opens.
  EditorRun run(ScriptOf("f\b\b0\r\b\b241\r"));
  const pc::RunResult r = run.Run(editor_test::RunEnd::ScriptUsedUp);
  EXPECT_TRUE(r.inputExhausted);
  EXPECT_EQ(run.state->PicWidth, 40);  // nothing stored yet
  const TextMask typed = MaskOf({{786, 130, "241"}}, pc::GothicFont, 3);
  EXPECT_EQ(TextMismatches(run.screen(), typed, kWidthArea, 10, 0), 0);
}

// A window closed while a field waits for keys ends the program like the exit key.
TEST(EntryFields, ClosingTheWindowInAFieldEndsTheProgram) {
  struct Case { const char* what; pc::InputScript script; };
  // The last script accepts the width with Enter at once, which puts the 2 in the height field.
  const Case cases[] = {
      {"name field of Save As", ScriptOf("sab").CloseWindow()},
      {"name field of Load As", ScriptOf("l").CloseWindow()},
      {"width field", ScriptOf("f1").CloseWindow()},
      {"height field", ScriptOf("f\r2").CloseWindow()},
  };
  for (const Case& c : cases) {
    EditorRun run(c.script);
    const pc::RunResult r = run.Run();
    EXPECT_FALSE(r.inputExhausted) << c.what << ": " << r.error;
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_FALSE(run.host.inGraphics()) << c.what;
    const std::string& console = run.host.console();
    const std::string title = "ZEDcells 2.3";
    const auto first = console.find(title);
    // This must stop the test on failure: npos + 1 wraps to 0, and the second search would start
    // again from the beginning.
    ASSERT_NE(first, std::string::npos) << c.what;
    EXPECT_NE(console.find(title, first + 1), std::string::npos) << c.what << ": banner again";
  }
}

}  // namespace
