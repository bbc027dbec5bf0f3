/*
 * Builds the sentences for the screen reader and hands each to the desktop layer under its own
 * kind: cursor cell, current colour, command or failure. The two functions that return strings
 * announce nothing themselves; callers work their text into a longer sentence.
 */
#include "codepage/codepage.h"
#include "dos/dos_path.h"
#include "editor/announcements.h"
#include "pc/desktop.h"

namespace zed::editor {

void AnnounceCellStatus(const EditorState& s) {
  pc::Announce(pc::Announcement::CursorCell,
               "Column " + std::to_string(s.CursorX) + ", row " + std::to_string(s.CursorY) +
                   ", colour " + std::to_string(s.PictureGrid[s.CursorX][s.CursorY]));
}

void AnnounceColorStatus(const EditorState& s) {
  pc::Announce(pc::Announcement::CurrentColor, "Current colour " + std::to_string(s.CurrentColor));
}

void AnnounceCommand(std::string_view words) { pc::Announce(pc::Announcement::Command, words); }

void AnnounceFailure(std::string_view words) { pc::Announce(pc::Announcement::Failure, words); }

// The directory is cut off while the name is still in code page 866, before the conversion to
// UTF-8.
std::string SpokenName(std::string_view fileName) {
  return pc::Cp866ToUtf8(pc::DosFileOwnName(fileName));
}

std::string SpokenSize(int width, int height) {
  return std::to_string(width) + " by " + std::to_string(height) + " cells";
}

}  // namespace zed::editor
