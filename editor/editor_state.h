#pragma once
// Everything the editor knows, from start-up to exit: the picture and the view of it, the current
// colour, the file name, the last key, the mouse driver's registers and the history. What a
// command needs only while it runs is its own. One instance lives for one run of the program.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/directory_handle.h"
#include "editor/picture_history.h"
#include "editor/view_geometry.h"
#include "pc/mouse_driver.h"

namespace zed::editor {

// The picture as the last load or save left it on the disk: exiting with anything else would
// lose work, which the exit then keeps in a recovery file. Width 0: nothing loaded or saved yet.
struct SavedPicture {
  std::uint8_t width = 0, height = 0;
  std::vector<std::uint8_t> cells;  // row by row, as in the file
};

// What the command line asks the first picture cycle to load; None once it is loaded.
struct StartupPicture {
  enum class Kind : std::uint8_t { None, File, Recovered };
  Kind kind = Kind::None;
  std::string name;                 // for File: the picture file's name as given
  std::filesystem::path recovered;  // for Recovered: the recovery file, opened as untitled
  pc::DirectoryHandle store;        // the store it lies in; not open: a file the user named
};

struct EditorState : PictureView {
  std::uint8_t CurrentColor = 1;
  std::uint8_t AnchorX = 0;  // fixed corner of a rectangle selection
  std::uint8_t AnchorY = 0;
  std::string FileName;      // empty: untitled
  std::string GivenName;     // the command line's picture name as typed, for the window title

  pc::Registers MouseRegs;   // the block handed to the mouse interrupt
  std::uint8_t LastKey = 0;  // the last key read; after a 0, the scan code read next

  PictureHistory History;    // the steps Ctrl+Z and Ctrl+Y go through
  SavedPicture Saved;
  StartupPicture Startup;
};

}  // namespace zed::editor
