#pragma once
// The console text of the editor: its banner and the one line of a failed graphics start.
#include <string_view>

namespace zed::editor {

// An empty line, the six lines of the framed banner, another empty line.
void PrintBanner();

// `message`, ": " and the graphics library's text for the pending error, on one line; then the
// program ends with exit code 0, still in text mode.
[[noreturn]] void StartupFail(std::string_view message);

}  // namespace zed::editor
