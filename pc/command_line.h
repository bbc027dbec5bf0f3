#pragma once
// The program's command-line arguments, as code-page-866 texts.
#include <string>

namespace pc {

int ParamCount();
// 1-based; an empty text beyond the last argument.
std::string ParamStr(int i);

}  // namespace pc
