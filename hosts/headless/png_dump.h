#pragma once
// The screen as an 8-bit indexed PNG with the default palette, for people to look at.
#include <string>

#include "pc/screen.h"

namespace pc {

// False when the file cannot be written.
bool WriteScreenPng(const Screen& screen, const std::string& path);

}  // namespace pc
