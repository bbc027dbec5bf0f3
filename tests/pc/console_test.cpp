/*
 * Checks that code page 866 text reaches the host's console as UTF-8, that the conversions between
 * the two hold, and that a program sees its arguments. Tests that need a running program build a
 * Rig, set up rig.machine first, make their calls inside Run and read the console from rig.host
 * afterwards. The conversion tests call their functions directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codepage/codepage.h"
#include "pc/command_line.h"
#include "pc/console.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using testing_support::Rig;

TEST(Console, BannerFrameAndCyrillicComeOutAsUtf8) {
  Rig rig;
  rig.Run([] {
    WriteText("\xDA\xC4\xBF");
    WriteLine(" \xB3 \xC3\xB4 \xC0\xD9");
    WriteLine("\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xF1");  // Привет Ёё
  });
  EXPECT_EQ(rig.host.console(), "┌─┐ │ ├┤ └┘\nПривет Ёё\n");
}

TEST(CodePage866, RoundTripsEveryByteThroughUnicode) {
  for (int b = 0; b < 256; ++b) {
    // Coming back to the same byte for all 256 values also proves that no two bytes share a code
    // point.
    const char32_t u = Cp866ToUnicode(static_cast<std::uint8_t>(b));
    const auto back = UnicodeToCp866(u);
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_EQ(Utf8ToCp866("пик.zed"), "\xAF\xA8\xAA.zed");
  EXPECT_EQ(Utf8ToCp866("café"), "caf?");       // no é in code page 866
  // The literal is split because b is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(Utf8ToCp866("a\xFF" "b"), "a?b");   // malformed UTF-8
  EXPECT_EQ(Cp866ToUtf8("\xFC"), "№");
}

TEST(Utf8Decoder, DecodesEachSequenceAndStepsPastMalformedOnes) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<char32_t> want;
    std::size_t next;  // where decoding continues
  };
  const Case cases[] = {
      {"ASCII", "A", U'A', 1},
      {"two bytes", "\xD0\x9F", U'\u041F', 2},
      {"three bytes", "\xE2\x84\x96", U'\u2116', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"stray continuation byte", "\x80" "A", std::nullopt, 1},
      {"lead byte above F7", "\xF8\x80\x80\x80\x80", std::nullopt, 1},
      {"cut short by the end", "\xE2\x84", std::nullopt, 2},
      {"cut short by a new character", "\xE2" "A", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    // The decoder moves i itself, even on failure: "\xE2" followed by A advances by 1, leaving A
    // to be decoded next.
    std::size_t i = 0;
    EXPECT_EQ(NextUtf8CodePoint(c.text, i), c.want) << c.what;
    EXPECT_EQ(i, c.next) << c.what;
  }
}

TEST(CommandLine, ArgumentsAreOneBased) {
  Rig rig;
  rig.machine.args() = {"PIC.ZED", "more"};
  rig.Run([] {
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(1), "PIC.ZED");
    EXPECT_EQ(ParamStr(2), "more");
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(0), "");
  });
}

}  // namespace
