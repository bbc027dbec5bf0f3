#pragma once
// The window against the program's own screen. A session of motion, clicks and keys is played
// on the scripted host, whose screen is the reference, and through the real window; the window
// must then show that screen pixel for pixel.
//
//   const e2e::SessionStep session[] = {{e2e::SessionStep::Move, 44, 44}, {e2e::SessionStep::Left}};
//   pc::InputScript script = e2e::ScriptOf(session);   // run the program on it: the reference
//   ASSERT_TRUE(e2e::Replay(*program, session));
//   e2e::ExpectScreenThenExit(*program, machine.screen(), "session_differs.png");
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "hosts/headless/headless_host.h"
#include "pc/pixel_rect.h"
#include "pc/screen.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {

struct SessionStep {
  enum Kind { Move, Left, Right, Char, Scan } kind;
  int a = 0, b = 0;         // Move: the motion; Char: the character; Scan: the scan code
  const char* xdoKey = "";  // Char and Scan: the key as xdotool names it
};

// The steps for the scripted host; relative motion in driver units (window pixels at scale 1).
pc::InputScript ScriptOf(std::span<const SessionStep> steps);
// The same steps through the window; false at the first that could not be sent.
bool Replay(WindowedProgram& program, std::span<const SessionStep> steps);

// The window pixels of `shot` that do not show `reference`: at a whole scale each window pixel
// of a screen pixel's block counts; in a window smaller than the screen each window pixel of the
// screen must be within a level of each channel of the average of the screen pixels it covers.
// -1 when the window is not found.
long DifferingPixels(WindowedProgram& program, const Screenshot& shot, const pc::Screen& reference);

// In a window smaller than the screen: the first pixel of `area` of `reference` that is not
// black but left no trace in `shot` (the window pixel over its centre as black as the ground),
// or nothing when each did. {-1, -1} when the window is not found or not smaller than the screen.
std::optional<std::pair<int, int>> LostStroke(WindowedProgram& program, const Screenshot& shot,
                                              const pc::Screen& reference, const pc::PixelRect& area);

// Saves `shot` as PNG in the working directory and prints where, for a person to look at.
void SaveScreenshot(const Screenshot& shot, const std::string& name);

// The end of a session: waits until the window shows `reference` exactly (the screen is saved as
// `differsShot` when it never does), then ends the program with E, expecting exit code 0.
void ExpectScreenThenExit(WindowedProgram& program, const pc::Screen& reference,
                          const std::string& differsShot);

}  // namespace e2e
