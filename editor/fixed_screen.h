#pragma once
// The parts of the editor screen drawn once at start-up and never again.
namespace zed::editor {

// The logo in colour 16, then every stroke recoloured by its row into a vertical gradient.
void DrawLogo();
// The eleven panel frames in colour 9.
void DrawFrames();
// The 23 key texts.
void DrawLegend();
// One line per colour index, colour c on row 508 + c.
void DrawPaletteStrip();

}  // namespace zed::editor
