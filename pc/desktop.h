#pragma once
// What a program tells the desktop around the emulated PC: the title of its window and the lines
// a Linux user reads on standard error. Both texts are UTF-8: they name files as the file system
// spells them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

void SetWindowTitle(std::string_view utf8);
// `utf8` without its newline.
void WriteErrorLine(std::string_view utf8);
// News the user must not miss, beside its line on standard error, for a user who never sees
// that stream: the desktop's notifications where there are any (pc::Host::Notify).
void NotifyUser(std::string_view summary, std::string_view body);
// The same on standard output, beside the console's code-page-866 texts; false when it could not
// be written.
bool WriteOutputLine(std::string_view utf8);

// --- the desktop's clipboard -----------------------------------------------------------------
// Blocks of cells travel between programs as the clipboard file's bytes and as their text form
// (clipboard_text.h), which survives being pasted as text anywhere and back.

// Offers the block a cut wrote, `file` being the clipboard file's bytes, on the desktop's
// clipboard. Nothing happens where there is none.
void OfferClipboard(std::string_view file);
// The block the desktop's clipboard holds, as the bytes of a clipboard file a cut would have
// written; nothing when it holds no block (nothing at all, text that is no block's text form, an
// image too large for a picture) or there is no clipboard. May hold the program while the
// desktop answers.
std::optional<std::string> BlockFromDesktopClipboard();

// --- a screen reader ---------------------------------------------------------------------------
// What a screen reader follows, in words. The kind tells the host how to say it: a cursor cell
// is worth saying once the pointer rests on it, the rest when it comes.
enum class Announcement : std::uint8_t {
  CursorCell,    // the cell under the cursor: its column, row and colour
  CurrentColor,  // the colour the left button paints with
  Command,       // a command began, asks for something, or ended
  Failure,       // a failure tone in words, told just before it sounds
};
inline constexpr int kAnnouncementKinds = 4;

// Tells the desktop's screen reader `utf8`; nothing on the screen changes. A cursor cell or a
// current colour said the same way as the last one of its kind is not told again.
void Announce(Announcement kind, std::string_view utf8);

}  // namespace pc
