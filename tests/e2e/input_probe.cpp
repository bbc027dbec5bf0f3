// The input probe on the real window (probe_program.cpp).
#include "probe_program.h"
#include "sdl_main.h"

int main(int argc, char** argv) {
  return pc::RunWithSdlHost("InputProbe", argc, argv, probe::RunInputProbe);
}
