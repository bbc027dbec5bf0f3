// ZEDshow on the real window.
#include "sdl_main.h"
#include "startup.h"

int main(int argc, char** argv) { return pc::RunWithSdlHost("ZEDshow", argc, argv, zedshow::ZEDshowMain); }
