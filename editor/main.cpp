// ZEDcells on the real window.
#include "editor/startup.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) { return pc::RunWithSdlHost("ZEDcells", argc, argv, zed::editor::ZEDcellsMain); }
