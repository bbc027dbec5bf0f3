#pragma once
// The one narrow seam between the emulated PC and whatever it runs on: a real window (SDL2), the
// browser page or the scripted host of the tests. The emulated PC calls these; a host never calls
// into programs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/desktop.h"
#include "pc/input_queue.h"
#include "pc/screen.h"

namespace pc {

// How long a host may hold the program when it finds no new input.
enum class InputWait {
  None,   // just collect what is there
  Brief,  // the program polls in a loop with nothing else to do: wait a few ms for an event
  Long,   // the program blocks until a key arrives (ReadKey)
};

// What a desktop's clipboard held that may be a block of cells (Host::RequestClipboard).
struct ClipboardContent {
  enum class Form : std::uint8_t {
    File,  // a clipboard file's bytes: a format that keeps them, or an image the host made one
    Text,  // text, which the program reads as the clipboard file's text form
  };
  Form form = Form::Text;
  std::string data;
};

class Host {
 public:
  virtual ~Host() = default;

  // The graphics mode: show `screen` (title names the program) until LeaveGraphics. The host
  // only reads the pixels, and takes the drawn area when it shows a frame. False when no display
  // can be had; the screen is then never shown.
  virtual bool EnterGraphics(Screen& screen, std::string_view title) = 0;
  virtual void LeaveGraphics() = 0;
  // Why the last EnterGraphics gave false, in a Linux user's terms: one line, without the
  // program's name and the line end. Empty when the host cannot say.
  virtual std::string WhyNoGraphics() const { return {}; }

  // The program looks for input. Move whatever the user did into `input` (in order), and show
  // the screen if it changed; wait as `wait` allows when nothing is there.
  virtual void CollectInput(InputQueue& input, InputWait wait) = 0;

  // The program reset the mouse driver: it reads the mouse, and a host that shares the pointer
  // with a desktop may now take it.
  virtual void ProgramUsesMouse() {}

  // The PC speaker: a square wave at `hz` until StopTone.
  virtual void StartTone(unsigned hz) = 0;
  virtual void StopTone() = 0;
  // Hold the program for `ms` milliseconds (input keeps arriving into `input` meanwhile).
  virtual void Sleep(unsigned ms, InputQueue& input) = 0;

  // The text console, already converted to UTF-8. False when the text could not all be written
  // (a full disk, a closed pipe): whether that matters is the program's business.
  virtual bool WriteConsole(std::string_view utf8) = 0;

  // A file was just written or replaced: true once the host's storage holds it. Files on a disk
  // are there as soon as they are written; the browser keeps them in its own storage, which may
  // refuse them (a full quota). On false the host has put the files back as its storage keeps
  // them, and the write counts as failed.
  virtual bool KeepFiles() { return true; }

  // What the program works on, for the desktop around it (a window title, the page's title),
  // in UTF-8. A host with nowhere to show it ignores it.
  virtual void SetTitle(std::string_view utf8) { (void)utf8; }

  // A line for the user's error stream, in UTF-8 and ended by a newline: the console of a DOS
  // program had only one stream, a Linux user looks for what went wrong on standard error.
  virtual void WriteError(std::string_view utf8) { (void)utf8; }

  // --- what the desktop and the program hand each other ---------------------------------------
  // A file handed to the running program from outside (dropped on its window, opened with it
  // from the desktop, given to the page) is an InputEvent::Handed in the input queue, in order
  // with keys and mouse; the program takes it when it looks for one (input_sharing.h).

  // F9 cut a block: `file` is the clipboard file's bytes, `text` the same in its text form
  // (clipboard_text.h; empty when the bytes are no block). The host puts them on the desktop's
  // clipboard, with whatever else it can make of them (an image, say), replacing what was there.
  virtual void OfferClipboard(std::string_view file, std::string_view text) {
    (void)file;
    (void)text;
  }
  // Ctrl+V asks what the desktop's clipboard holds: a format that keeps a clipboard file's bytes
  // (File, as the bytes), text (Text), or an image, which the host makes a clipboard file of by
  // the converter's nearest-colour rule (File). Nothing when it holds none of these, or the host
  // has no clipboard. May hold the program while the desktop answers; the program checks what
  // it gets.
  virtual std::optional<ClipboardContent> RequestClipboard() { return std::nullopt; }

  // What a screen reader follows, in UTF-8 words: never drawn, the screen stays as it is. The
  // host may hold a cursor cell back until the pointer rests, a later one replacing it.
  virtual void Announce(Announcement kind, std::string_view utf8) {
    (void)kind;
    (void)utf8;
  }

  // Something the user must hear of even where nobody reads the error stream (a program started
  // from a desktop's menu): from the program `from`, a short `summary` and a `body`, UTF-8. A
  // host shows it where its desktop shows such news, or drops it; it never holds the program long.
  virtual void Notify(std::string_view from, std::string_view summary, std::string_view body) {
    (void)from;
    (void)summary;
    (void)body;
  }
};

}  // namespace pc
