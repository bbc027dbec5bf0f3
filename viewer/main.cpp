// ZEDshow on the real window.
#include "platform/sdl/sdl_main.h"
#include "viewer/startup.h"

int main(int argc, char** argv) { return pc::RunWithSdlHost("ZEDshow", argc, argv, zed::viewer::ZEDshowMain); }
