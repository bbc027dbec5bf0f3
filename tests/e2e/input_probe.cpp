// The input probe on the real window (probe_program.cpp).
#include "hosts/sdl/sdl_main.h"
#include "tests/host_contract/probe_program.h"

int main(int argc, char** argv) {
  return pc::RunWithSdlHost("InputProbe", argc, argv, probe::RunInputProbe);
}
