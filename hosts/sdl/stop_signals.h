#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C in the terminal, the terminal closed) ask the program
// to end as the user would: the host hands them on as a closed window at the program's next
// input call, so the program leaves through its own exit (graphics closed, the banner, its exit
// code) and never in the middle of writing a file, which it does without looking for input. A
// second SIGTERM or SIGINT while the first is still waiting ends the process at once, the
// default way, for a program that no longer asks for input; hangups never do, as one closed
// terminal may send several.
namespace pc {

// Installs the handlers; once per process is enough, more calls change nothing.
void InstallStopSignals();

// True once for each signal that came since the last call.
bool TakeStopRequest();

// Readable while a request waits: a wait on the window system's connection also waits on it.
int StopSignalFd();

}  // namespace pc
