/*
 * Checks the answers to command lines that ask for a program's usage or version. AnswerInfoRequest
 * takes the arguments, a ProgramInfo and an open stream, and returns an exit status once it has
 * answered; for other arguments it returns no status and leaves the stream empty. The tests hand
 * it a temporary file and read that back, or a device that fails on writing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pc/info_request.h"

namespace {

constexpr pc::ProgramInfo kInfo{.name = "ZEDtest", .version = "9.8.7", .usage = "usage: ZEDtest [X]\n"};

// What AnswerInfoRequest wrote and returned for these arguments.
std::pair<std::optional<int>, std::string> Answer(const std::vector<const char*>& args) {
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  const std::optional<int> status = pc::AnswerInfoRequest(args, kInfo, out);
  std::string written;
  // One stream serves for both directions, and C requires a repositioning between writing and
  // reading.
  std::rewind(out);
  // c is an int so that EOF stays distinct from a byte of 255.
  for (int c; (c = std::fgetc(out)) != EOF;) written += static_cast<char>(c);
  std::fclose(out);
  return {status, written};
}

TEST(InfoRequest, OnlyAnOptionAloneIsAnsweredAndAnythingElseGoesToTheProgram) {
  const struct {
    std::vector<const char*> args;
    std::optional<int> status;
    std::string written;
  } cases[] = {
      {{"--help"}, 0, "usage: ZEDtest [X]\n"},
      {{"-h"}, 0, "usage: ZEDtest [X]\n"},
      {{"--version"}, 0, "ZEDtest 9.8.7\n"},
      {{}, std::nullopt, ""},
      {{"PIC.ZED"}, std::nullopt, ""},
      {{"--recover"}, std::nullopt, ""},
      {{"--help", "PIC.ZED"}, std::nullopt, ""},   // a picture after it: the program decides
      {{"--", "--help"}, std::nullopt, ""},        // after "--" a name: the program's
      {{"PIC.ZED", "--version"}, std::nullopt, ""},
      {{"--Help"}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto [status, written] = Answer(c.args);
    // The label must not read args[0] in the case without arguments.
    EXPECT_EQ(status, c.status) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(written, c.written) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

TEST(InfoRequest, AVersionNoteFollowsTheVersionOnALineOfItsOwn) {
  constexpr pc::ProgramInfo kNoted{.name = "ZEDtest", .version = "9.8.7", .versionNote = "Its files say 2.3.",
                                   .usage = "usage: ZEDtest [X]\n"};
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  const std::vector<const char*> args = {"--version"};
  EXPECT_EQ(pc::AnswerInfoRequest(args, kNoted, out), 0);
  std::string written;
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) written += static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(written, "ZEDtest 9.8.7\nIts files say 2.3.\n");
}

TEST(InfoRequest, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
  // This device opens normally but fails each write for lack of space. A line this short fits in
  // the stream's buffer, so the failure shows only when the buffer is flushed, which has to happen
  // before the status is returned.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const std::vector<const char*> args = {"--version"};
  EXPECT_EQ(pc::AnswerInfoRequest(args, kInfo, full), 1);
  std::fclose(full);
}

}  // namespace
