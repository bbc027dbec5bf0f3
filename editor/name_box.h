#pragma once
// What the name box shows of a file name. On DOS a name was short and relative; on a desktop it
// is often a full path. The box shows the file's own name (the part after the last "\" or "/")
// and no more of it than fits inside the box's frame.
#include <string>
#include <string_view>

namespace zed::editor {

// The longest beginning of the file's own name whose ink, drawn at the name text position in the
// current font and size, stays inside the name box's interior. Needs the graphics mode.
std::string NameBoxText(std::string_view fileName);

// The window title for a picture: the program and the picture's name as the user gave it
// (`givenName`, the command line's spelling before upper-casing, when it is the name in use) in
// UTF-8; the program alone for an untitled picture.
std::string PictureTitle(std::string_view fileName, std::string_view givenName);

}  // namespace zed::editor
