#pragma once
// The input probe's program (probe_program.cpp says what it reports), for any host.
namespace probe {

void RunInputProbe();

}  // namespace probe
