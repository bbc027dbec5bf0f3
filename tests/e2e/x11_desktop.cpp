/*
 * Acts as the other X clients around a window: the source of a drag that drops a URI list on it, a
 * reader of the CLIPBOARD selection and an owner of it. A drop or a read opens a connection, makes
 * a 1 by 1 window that is never mapped as its identity, sends its messages, then takes events
 * until an answer or the deadline ends the loop. The owner sets up its connection in the
 * constructor and then leaves it to a thread until that is joined. Drop source and clipboard owner
 * answer requests through the same AnswerSelectionRequest.
 */
#include "tests/e2e/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The XDND version this source speaks; the target's own may be lower.
constexpr long kXdndVersion = 5;

// The next event for this connection, waiting until `deadline`; false when none came.
bool NextEvent(Display* d, XEvent& e, Clock::time_point deadline) {
  // The queue is looked at before the clock, so an event that has already arrived is returned even
  // past the deadline. It must also come before poll: Xlib may have read the event off the socket
  // already, and poll would then see nothing.
  for (;;) {
    if (XPending(d) > 0) {
      XNextEvent(d, &e);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    // The result of poll is not needed, as the loop looks at queue and clock again either way.
    // With 120 ms left it waits at most 50 ms before the next look.
    poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
  }
}

// Values beyond the fifth are dropped and those not given stay 0 from the memset. With no event
// mask the server delivers the event to the client that created the window `to`.
void SendClientMessage(Display* d, Window to, Atom type, const std::vector<long>& data) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(d, to, False, NoEventMask, &e);
  XFlush(d);
}

// Answers one request for a selection this client owns: `offer` gives the bytes of a target it
// has (and their type), or nothing. TARGETS lists `targets`.
void AnswerSelectionRequest(Display* d, const XSelectionRequestEvent& r, const std::vector<Atom>& targets,
                            const std::function<std::optional<std::string>(Atom)>& offer) {
  XEvent reply;
  std::memset(&reply, 0, sizeof reply);
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = d;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  // An old client names no property: the target is then the one to use.
  const Atom property = r.property != None ? r.property : r.target;
  // None tells the requestor it was refused. It is replaced only once the property has been
  // written, so a target that `offer` does not know still gets an answer and the requestor need
  // not wait.
  reply.xselection.property = None;
  if (r.target == XInternAtom(d, "TARGETS", False)) {
    // Xlib takes format 32 data as an array of longs, whatever the size of a long; Atom is an
    // unsigned long, so the vector's storage can be passed as it stands.
    XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    reply.xselection.property = property;
  } else if (const std::optional<std::string> bytes = offer(r.target)) {
    XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
    reply.xselection.property = property;
  }
  // This has to follow the property change, as the requestor reads the property when the
  // notification reaches it.
  XSendEvent(d, r.requestor, False, NoEventMask, &reply);
  XFlush(d);
}

// The XdndAware version a window states, or nothing.
std::optional<long> XdndAwareVersion(Display* d, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom aware = XInternAtom(d, "XdndAware", False);
  std::optional<long> version;
  if (XGetWindowProperty(d, w, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_ATOM && format == 32 && count == 1) {
    // Format 32 data also comes back as longs, so reading an int or a 32-bit type here would be
    // wrong where long has 64 bits.
    version = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return version;
}

// The outermost window under the root point (x, y) that takes drops, as a file manager looks
// for it under the pointer.
std::optional<std::pair<Window, long>> DropTarget(Display* d, int x, int y) {
  // Walks down from the root, one child under the point at a time, and stops at the first that
  // states a version. A window manager's frame without XdndAware is thus passed through to the
  // window inside it. The point stays in root coordinates throughout.
  Window from = DefaultRootWindow(d);
  for (;;) {
    int cx = 0, cy = 0;
    Window child = None;
    if (!XTranslateCoordinates(d, DefaultRootWindow(d), from, x, y, &cx, &cy, &child) || child == None) {
      return std::nullopt;
    }
    if (const auto version = XdndAwareVersion(d, child)) return std::make_pair(child, *version);
    from = child;
  }
}

struct Connection {
  // Null when no display can be opened. As the destructor closes it, the callers can return early
  // at any point.
  Display* d = XOpenDisplay(nullptr);
  ~Connection() {
    if (d) XCloseDisplay(d);
  }
};

}  // namespace

std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  // The byte has to be unsigned: isalnum is undefined for negative values other than EOF, and
  // "%02X" would print a negative char with more than two digits. The space, 0x20, becomes "%20",
  // and a two-byte C3 A9 becomes "%C3%A9".
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

const char* Describe(DropOutcome o) {
  switch (o) {
    case DropOutcome::Taken: return "taken";
    case DropOutcome::Declined: return "declined";
    case DropOutcome::NoTarget: return "no window there takes drops";
    case DropOutcome::NoAnswer: return "the window did not answer";
    case DropOutcome::NoDisplay: return "no X display";
  }
  return "?";
}

DropOutcome DropUris(int x, int y, const std::vector<std::string>& uris, Duration timeout) {
  Connection c;
  Display* d = c.d;
  if (!d) return DropOutcome::NoDisplay;
  const auto target = DropTarget(d, x, y);
  if (!target) return DropOutcome::NoTarget;
  const auto [window, theirVersion] = *target;
  // Both sides must speak the lower of the two versions: for a target of version 4, min(5, 4) = 4
  // is announced, and the answer is read by that version's rules below.
  const long version = std::min(kXdndVersion, theirVersion);

  const Atom enter = XInternAtom(d, "XdndEnter", False);
  const Atom position = XInternAtom(d, "XdndPosition", False);
  const Atom status = XInternAtom(d, "XdndStatus", False);
  const Atom drop = XInternAtom(d, "XdndDrop", False);
  const Atom leave = XInternAtom(d, "XdndLeave", False);
  const Atom finished = XInternAtom(d, "XdndFinished", False);
  const Atom selection = XInternAtom(d, "XdndSelection", False);
  const Atom copy = XInternAtom(d, "XdndActionCopy", False);
  const Atom uriList = XInternAtom(d, "text/uri-list", False);

  std::string list;
  for (const std::string& uri : uris) list += uri + "\r\n";

  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  // The selection is owned before the target hears of the drag, since it may ask for the data as
  // soon as it has.
  XSetSelectionOwner(d, selection, source, CurrentTime);
  const long self = static_cast<long>(source);
  // The version stands in the top byte, so 5 gives 0x05000000. The lowest bit is left clear: no
  // more than three types are offered, and they follow in the message itself.
  SendClientMessage(d, window, enter, {self, version << 24, static_cast<long>(uriList), None, None});
  // The point is packed into one value, x above and y in the low 16 bits: (100, 50) gives
  // 0x00640032. The mask keeps a negative y from overwriting x.
  SendClientMessage(d, window, position, {self, 0, (static_cast<long>(x) << 16) | (y & 0xFFFF),
                                          CurrentTime, static_cast<long>(copy)});

  // One deadline covers the whole exchange. If it passes, even after the drop was sent, the
  // outcome stays NoAnswer.
  const auto deadline = Clock::now() + timeout;
  DropOutcome outcome = DropOutcome::NoAnswer;
  bool dropped = false;
  XEvent e;
  while (NextEvent(d, e, deadline)) {
    // The target may ask for the list before the drop as well as after it, so requests are
    // answered in either state.
    if (e.type == SelectionRequest && e.xselectionrequest.selection == selection) {
      const auto offer = [&](Atom wanted) -> std::optional<std::string> {
        if (wanted == uriList) return list;
        return std::nullopt;
      };
      AnswerSelectionRequest(d, e.xselectionrequest, {uriList}, offer);
      continue;
    }
    if (e.type != ClientMessage || e.xclient.window != source) continue;
    if (e.xclient.message_type == status && !dropped) {
      // The lowest bit of a status says whether the target would take the drop. If not, the drag
      // is ended with a leave, so the target does not go on expecting it.
      if ((e.xclient.data.l[1] & 1) == 0) {
        SendClientMessage(d, window, leave, {self, 0, 0, 0, 0});
        outcome = DropOutcome::Declined;
        break;
      }
      SendClientMessage(d, window, drop, {self, 0, CurrentTime, 0, 0});
      // Further status messages are ignored from here on, so the drop is sent once.
      dropped = true;
    } else if (e.xclient.message_type == finished) {
      // Before version 5 a finished drop says nothing of whether it was taken.
      const bool taken = version < 5 || (e.xclient.data.l[1] & 1) != 0;
      outcome = taken ? DropOutcome::Taken : DropOutcome::Declined;
      break;
    }
  }
  // The server drops the selection's ownership together with the window that held it.
  XDestroyWindow(d, source);
  XSync(d, False);
  return outcome;
}

DropOutcome DropFiles(int x, int y, const std::vector<std::string>& paths, Duration timeout) {
  std::vector<std::string> uris;
  for (const std::string& p : paths) uris.push_back(FileUri(p));
  return DropUris(x, y, uris, timeout);
}

std::optional<std::string> ClipboardText(Duration timeout) {
  Connection c;
  Display* d = c.d;
  if (!d) return std::nullopt;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom into = XInternAtom(d, "ZED_E2E_CLIPBOARD", False);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(d, clipboard, utf8, into, w, CurrentTime);
  XFlush(d);
  const auto deadline = Clock::now() + timeout;
  std::optional<std::string> text;
  XEvent e;
  while (NextEvent(d, e, deadline)) {
    if (e.type != SelectionNotify || e.xselection.requestor != w) continue;
    // The owner refused the conversion, so there is nothing to read.
    if (e.xselection.property == None) break;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, hence the division by 4. True deletes the property once it
    // has been read to its end. Data of a type other than UTF8_STRING leaves `text` empty.
    if (XGetWindowProperty(d, w, into, 0, 0x7FFFFFFF / 4, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        format == 8 && type == utf8) {
      text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    break;
  }
  XDestroyWindow(d, w);
  XSync(d, False);
  return text;
}

ClipboardOwner::ClipboardOwner(std::string text) : text_(std::move(text)) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  // Stored before ownership is known, so the destructor closes the connection even if the
  // selection was not obtained.
  display_ = d;
  window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, window_, CurrentTime);
  // XSetSelectionOwner reports no result, so the server is asked who the owner is now.
  owns_ = XGetSelectionOwner(d, clipboard) == window_;
  XSync(d, False);
  // The thread starts last: from here until the join the connection belongs to Serve, and the
  // fields set above are not written again.
  if (owns_) server_ = std::thread([this] { Serve(); });
}

ClipboardOwner::~ClipboardOwner() {
  // The order matters: the flag ends the loop in Serve, the join waits for it, and only then may
  // the connection it uses be closed.
  stop_ = true;
  if (server_.joinable()) server_.join();
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void ClipboardOwner::Serve() {
  Display* d = static_cast<Display*>(display_);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const std::vector<Atom> texts = {XInternAtom(d, "UTF8_STRING", False), XA_STRING,
                                   XInternAtom(d, "text/plain;charset=utf-8", False),
                                   XInternAtom(d, "text/plain", False)};
  std::vector<Atom> targets = texts;
  targets.push_back(XInternAtom(d, "TARGETS", False));
  XEvent e;
  while (!stop_) {
    // The short deadline bounds how long a destructor waits for the loop to notice `stop_` when no
    // events come.
    if (!NextEvent(d, e, Clock::now() + std::chrono::milliseconds(20))) continue;
    if (e.type == SelectionClear && e.xselectionclear.selection == clipboard) return;
    if (e.type != SelectionRequest || e.xselectionrequest.selection != clipboard) continue;
    AnswerSelectionRequest(d, e.xselectionrequest, targets, [&](Atom wanted) -> std::optional<std::string> {
      if (std::find(texts.begin(), texts.end(), wanted) == texts.end()) return std::nullopt;
      // Counts requests for the text only: TARGETS is answered without calling this function, and
      // an unknown target has returned above.
      ++answered_;
      return text_;
    });
  }
}

}  // namespace e2e
