#pragma once
// The graphics library's own state: what was registered, whether the mode is on, and the
// drawing settings.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/graph.h"

namespace pc {

class StrokedFont;  // fonts/stroked_font.h: the state holds the fonts, it does not draw them

struct GraphState {
  GraphState();
  ~GraphState();
  GraphState(const GraphState&) = delete;
  GraphState& operator=(const GraphState&) = delete;

  bool initialized = false;
  std::string whyNotInitialized;  // the host's reason, when it could not enter the mode
  int result = 0;  // GraphResult, cleared by reading it

  std::string userDriverName;
  DetectFunction userDriverDetect = nullptr;
  bool driverRegistered = false;

  std::uint8_t color = 255;
  std::uint8_t fillColor = 255;
  int fillPattern = 1;
  int font = 0;
  int direction = 0;
  int charSize = 1;

  // Registered stroked fonts by font number (1..10).
  std::array<std::unique_ptr<StrokedFont>, 11> fonts;
};

}  // namespace pc
