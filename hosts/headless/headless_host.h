#pragma once
// A host without a window, for tests: input comes from a script, time is virtual, tones are
// logged, and the screen can be read or dumped to PNG.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/host.h"
#include "pc/input_queue.h"
#include "pc/screen.h"

namespace pc {

// What the user does, step by step, in the order the program is to see it.
class InputScript {
 public:
  InputScript& MoveTo(int x, int y);   // absolute position in driver units (clamped by the driver)
  InputScript& MoveBy(int dx, int dy); // relative motion in driver units
  InputScript& PointAt(int x, int y);  // a finger or pen at screen pixel (x, y)
  InputScript& Buttons(std::uint8_t mask);  // bit 0 left, bit 1 right
  InputScript& Press(std::uint8_t mask);    // adds buttons to the current state
  InputScript& Release(std::uint8_t mask);  // removes them
  InputScript& Click(std::uint8_t mask = 1);  // press, then release
  InputScript& Key(char c);                 // a key with a character
  InputScript& Extended(std::uint8_t scan); // a key without one: 0, then its scan code
  InputScript& Type(std::string_view text); // one key per character
  InputScript& CloseWindow();
  InputScript& HandFile(std::string utf8Name);  // a file dropped on the window, say

  const std::vector<InputEvent>& steps() const { return steps_; }
  std::string Describe(std::size_t i) const;

 private:
  std::vector<InputEvent> steps_;
  std::uint8_t buttons_ = 0;
};

// A run on the scripted host stops with this when the program changed pixels outside the area it
// marked as drawn: a real window, which shows only the marked area, would go on showing the old
// ones. RunProgram lets it through to the test.
struct UnmarkedDrawing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct AnnouncementRecord {
  Announcement kind;
  std::string text;
  std::size_t tonesBefore;  // how many tones had ended when it was told
};

struct ToneRecord {
  unsigned hz;
  unsigned ms;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessHost : public Host {
 public:
  // `canDisplay` false models a machine where the graphics mode cannot be entered.
  explicit HeadlessHost(InputScript script = {}, bool canDisplay = true);

  bool EnterGraphics(Screen& screen, std::string_view title) override;
  void LeaveGraphics() override;
  std::string WhyNoGraphics() const override { return whyNoGraphics_; }
  void CollectInput(InputQueue& input, InputWait wait) override;
  void StartTone(unsigned hz) override;
  void StopTone() override;
  void Sleep(unsigned ms, InputQueue& input) override;
  bool WriteConsole(std::string_view utf8) override;
  bool KeepFiles() override;
  void SetTitle(std::string_view utf8) override { windowTitle_ = std::string(utf8); }
  void WriteError(std::string_view utf8) override { errors_ += utf8; }
  // A desktop clipboard of its own: what the program offers is what it holds.
  void OfferClipboard(std::string_view file, std::string_view text) override;
  std::optional<ClipboardContent> RequestClipboard() override;
  void Announce(Announcement kind, std::string_view utf8) override {
    announcements_.push_back({kind, std::string(utf8), tones_.size()});
  }

  // What the desktop's clipboard holds now (as another program put it there); nothing: empty.
  void SetClipboard(std::optional<ClipboardContent> content) { clipboard_ = std::move(content); }
  const std::optional<ClipboardContent>& clipboard() const { return clipboard_; }
  // The text form of the last block offered (empty: none), and how often the program asked.
  const std::string& offeredText() const { return offeredText_; }
  int clipboardRequests() const { return clipboardRequests_; }
  const std::vector<AnnouncementRecord>& announcements() const { return announcements_; }
  void Notify(std::string_view from, std::string_view summary, std::string_view body) override {
    notifications_.push_back({std::string(from), std::string(summary), std::string(body)});
  }

  // What a host that cannot display says about it (with canDisplay false).
  void SetWhyNoGraphics(std::string why) { whyNoGraphics_ = std::move(why); }
  // Whether the console takes what the program writes (standard output on a full disk, when
  // false); the text is recorded either way.
  void SetConsoleWrites(bool writes) { consoleWrites_ = writes; }
  // Whether the storage keeps what the program writes (a browser's that refuses, when false).
  void SetKeepsFiles(bool keeps) { keepsFiles_ = keeps; }
  // How often the program asked for its files to be kept.
  int keepRequests() const { return keepRequests_; }

  // At every poll in graphics mode the screen is compared with the copy of what a window would
  // be showing (the last shown pixels, updated only inside the marked area); a pixel that
  // changed elsewhere stops the run with UnmarkedDrawing, naming the script step. On by default.
  void SetScreenCheck(bool on) { screenCheck_ = on; }

  const std::string& console() const { return console_; }
  // What went to the error stream, and the last title the program set (empty: none).
  const std::string& errors() const { return errors_; }
  const std::string& windowTitle() const { return windowTitle_; }
  // The notifications the program sent, in order.
  struct Notification {
    std::string from, summary, body;
  };
  const std::vector<Notification>& notifications() const { return notifications_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  std::uint64_t clockMs() const { return clockMs_; }
  bool inGraphics() const { return inGraphics_; }
  int graphicsEntered() const { return graphicsEntered_; }
  std::string title() const { return title_; }
  // Steps of the script handed to the program so far.
  std::size_t stepsDelivered() const { return next_; }

 private:
  [[noreturn]] void Exhausted(const char* waitingFor) const;
  void CheckShownScreen();

  InputScript script_;
  std::size_t next_ = 0;
  bool canDisplay_;
  std::string whyNoGraphics_;
  bool inGraphics_ = false;
  int graphicsEntered_ = 0;
  std::string title_;
  int idlePolls_ = 0;
  // How many polls in a row may find nothing once the script is used up, before the run is
  // stopped as waiting for input that will never come.
  static constexpr int kIdlePollLimit = 64;
  std::string console_;
  bool consoleWrites_ = true;
  std::string errors_;
  std::string windowTitle_;
  std::vector<Notification> notifications_;
  std::vector<ToneRecord> tones_;
  std::uint64_t clockMs_ = 0;
  bool toneOn_ = false;
  unsigned toneHz_ = 0;
  std::uint64_t toneStart_ = 0;
  bool screenCheck_ = true;
  bool keepsFiles_ = true;
  int keepRequests_ = 0;
  std::optional<ClipboardContent> clipboard_;
  std::string offeredText_;
  int clipboardRequests_ = 0;
  std::vector<AnnouncementRecord> announcements_;
  Screen* screen_ = nullptr;
  std::vector<std::uint8_t> shown_;
  std::uint64_t writesChecked_ = 0;
};

}  // namespace pc
