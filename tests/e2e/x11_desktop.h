#pragma once
// What other X11 programs do with a window, for the end-to-end tests: a file manager dropping
// files on it (the XDND protocol, as a drag from one program to another ends; xdotool cannot
// drag between programs), and another program's text on the CLIPBOARD selection, given and read
// as any X client does. Each opens its own connection to the X server DISPLAY names.
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {

// A file's name as a file manager puts it in a drop: "file://" and the path, every byte but
// the unreserved ones and "/" written as "%" and two hexadecimal digits.
std::string FileUri(const std::string& path);

enum class DropOutcome {
  Taken,       // the window said it takes the list, asked for it and said it was done
  Declined,    // the window said it takes none of what was offered
  NoTarget,    // no window under the point says it takes drops (no XdndAware)
  NoAnswer,    // the window did not answer in time
  NoDisplay,
};
const char* Describe(DropOutcome o);

// Drops `uris` (a text/uri-list, in order) on the window under the X screen point (x, y): the
// outermost window there with XdndAware is told a drag entered with that list, then that it
// is at the point, and, once it says it would take it, that it was dropped; its request for the
// list is answered. Returns once the window has said it is done.
DropOutcome DropUris(int x, int y, const std::vector<std::string>& uris,
                     Duration timeout = kDefaultTimeout);
// The same for files, named by their paths.
DropOutcome DropFiles(int x, int y, const std::vector<std::string>& paths,
                      Duration timeout = kDefaultTimeout);

// What the CLIPBOARD selection's owner gives as UTF8_STRING; nothing when no one owns it or the
// owner gives no text in time.
std::optional<std::string> ClipboardText(Duration timeout = kDefaultTimeout);

// Another program holding `text` on the CLIPBOARD selection: it owns the selection from its
// construction and answers requests for the text (UTF8_STRING, STRING, text/plain, TARGETS) from
// a thread of its own until destroyed or another client takes the selection.
class ClipboardOwner {
 public:
  explicit ClipboardOwner(std::string text);
  ~ClipboardOwner();
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;

  // Whether it took the selection.
  bool owns() const { return owns_; }
  // Requests for the text it answered so far.
  int answered() const { return answered_.load(); }

 private:
  void Serve();

  std::string text_;
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  bool owns_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread server_;
};

}  // namespace e2e
