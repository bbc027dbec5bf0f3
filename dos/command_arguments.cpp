/*
 * Copies the arguments after the program name; argc 0 gives none.
 */
#include "dos/command_arguments.h"

namespace pc {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace pc
