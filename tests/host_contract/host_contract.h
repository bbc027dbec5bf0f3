#pragma once
// What every host must do for the programs, whatever it runs on, written once as cases for the
// input probe (probe_program.cpp) and run against each host: the scripted host of the tests
// (host_contract_test.cpp) and the SDL host in a real window (host_contract_e2e_test.cpp).
//
// Each case is what the user does, in order, and the probe's report after "ready", line for line
// ("beep" lines compared by their first word only: the tone's length is the host's clock).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace contract {

struct UserStep {
  enum class Kind { Key, Click, Close, Drop } kind;
  std::string xKey;           // the key's name for xdotool
  std::uint8_t character = 0; // the key as the program reads it: a character, or 0 and
  std::uint8_t scan = 0;      // its scan code
  std::string file;           // Drop: the file dropped on the window (UTF-8, absolute)
};

inline UserStep Char(char c) {
  return {UserStep::Kind::Key, std::string(1, c), static_cast<std::uint8_t>(c), 0, {}};
}
inline UserStep Function(const char* xKey, std::uint8_t scan) {
  return {UserStep::Kind::Key, xKey, 0, scan, {}};
}
inline UserStep Click() { return {UserStep::Kind::Click, "", 0, 0, {}}; }
inline UserStep Close() { return {UserStep::Kind::Close, "", 0, 0, {}}; }
// A file dropped on the window (the probe only reports its name: it need not exist).
inline UserStep Drop(std::string file) { return {UserStep::Kind::Drop, "", 0, 0, std::move(file)}; }

struct Case {
  const char* name;
  std::vector<UserStep> steps;
  std::vector<std::string> report;  // after "ready"
  int exitCode;
  bool lateBlockShown = false;      // the block drawn after "D" is on the screen at the end
};

inline std::vector<Case> Cases() {
  return {
      {"input arrives in the order it was made",
       {Char('a'), Function("F1", 59), Char('b'), Char('Q')},
       {"key 97", "key 0 59", "key 98", "key 81", "bye"}, 3},
      {"a click between two polls is still seen, press then release",
       {Click(), Char('Q')},
       {"mouse 1 0 0", "mouse 0 0 0", "key 81", "bye"}, 3},
      {"input made during a tone arrives after it, none lost",
       {Char('B'), Char('x'), Char('y'), Char('Q')},
       {"key 66", "beep", "key 120", "key 121", "key 81", "bye"}, 3},
      {"a window closed while the program polls ends it through its close handler",
       {Close()},
       {"close"}, 5},
      {"a window closed while the program waits for a key",
       {Char('W'), Close()},
       {"key 87", "waiting", "close"}, 5},
      {"a window closed during a tone, after the tone",
       {Char('B'), Close()},
       {"key 66", "beep", "close"}, 5},
      {"the screen shows what was drawn after a change",
       {Char('D'), Char('Q')},
       {"key 68", "drawn", "key 81", "bye"}, 3, true},
      {"a dropped file arrives in its place among the keys, its name as the file system spells it",
       {Char('a'), Drop("/tmp/zed contract/Дом 1.zed"), Char('b'), Drop("/tmp/a.zed"), Char('Q')},
       {"key 97", "file /tmp/zed contract/Дом 1.zed", "key 98", "file /tmp/a.zed", "key 81", "bye"}, 3},
      {"a file dropped while the program waits for a key is kept for later, the key still comes",
       {Char('W'), Drop("/tmp/b.zed"), Char('c'), Char('Q')},
       {"key 87", "waiting", "key 99", "file /tmp/b.zed", "key 81", "bye"}, 3},
  };
}

// The probe's report after "ready", with "beep" lines cut to their first word, and without the
// resting mouse its first poll reports when it comes before the user's first step (on a real
// window it does; a scripted host hands the first step to that very poll).
inline std::vector<std::string> ReportAfterReady(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool ready = false;
  for (const std::string& l : lines) {
    if (ready && !(out.empty() && l == "mouse 0 0 0"))
      out.push_back(l.rfind("beep ", 0) == 0 ? "beep" : l);
    if (l == "ready") ready = true;
  }
  return out;
}

}  // namespace contract
