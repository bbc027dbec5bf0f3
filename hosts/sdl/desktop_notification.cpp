#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "hosts/sdl/desktop_notification.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;

// Notify(app_name s, replaces_id u, app_icon s, summary s, body s, actions as, hints a{sv},
// expire_timeout i), as the freedesktop notification protocol has it.
DBusMessage* NotifyCall(std::string_view appName, std::string_view summary, std::string_view body) {
  DBusMessage* m = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                "/org/freedesktop/Notifications",
                                                "org.freedesktop.Notifications", "Notify");
  if (!m) return nullptr;
  const std::string app(appName), text(summary), more(body);
  const char* appText = app.c_str();
  const char* icon = "zedcells";
  const char* summaryText = text.c_str();
  const char* bodyText = more.c_str();
  const dbus_uint32_t replaces = 0;
  const dbus_int32_t expires = -1;  // as long as the service keeps its notifications
  DBusMessageIter args, actions, hints, hint, value;
  dbus_message_iter_init_append(m, &args);
  bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appText) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summaryText) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &bodyText) &&
            dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
            dbus_message_iter_close_container(&args, &actions);
  // The desktop entry names the program, so that the desktop shows its name and icon.
  const char* key = "desktop-entry";
  const char* entry = "zedcells";
  ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
       dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &hint) &&
       dbus_message_iter_append_basic(&hint, DBUS_TYPE_STRING, &key) &&
       dbus_message_iter_open_container(&hint, DBUS_TYPE_VARIANT, "s", &value) &&
       dbus_message_iter_append_basic(&value, DBUS_TYPE_STRING, &entry) &&
       dbus_message_iter_close_container(&hint, &value) && dbus_message_iter_close_container(&hints, &hint) &&
       dbus_message_iter_close_container(&args, &hints) &&
       dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);
  if (!ok) {
    dbus_message_unref(m);
    return nullptr;
  }
  return m;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// One private connection, closed and let go of however the sending ends. libdbus connects at
// once and does everything else (the authentication, the bus's Hello, the call) as the
// connection is read and written, which is bounded by the deadline here; its own blocking calls,
// whose waits are 25 s, are never used.
class Connection {
 public:
  explicit Connection(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    c_ = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    if (c_) dbus_connection_set_exit_on_disconnect(c_, FALSE);
  }
  ~Connection() {
    if (pending_) {
      dbus_pending_call_cancel(pending_);
      dbus_pending_call_unref(pending_);
    }
    if (c_) {
      dbus_connection_close(c_);
      dbus_connection_unref(c_);
    }
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Call(DBusMessage* hello, DBusMessage* call, Clock::time_point deadline) {
    if (!c_ || !dbus_connection_send(c_, hello, nullptr) ||
        !dbus_connection_send_with_reply(c_, call, &pending_, MillisecondsLeft(deadline)) || !pending_)
      return false;
    while (!dbus_pending_call_get_completed(pending_)) {
      const int left = MillisecondsLeft(deadline);
      if (left == 0 || !dbus_connection_read_write_dispatch(c_, left)) return false;
    }
    DBusMessage* reply = dbus_pending_call_steal_reply(pending_);
    const bool taken = reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
    if (reply) dbus_message_unref(reply);
    return taken;
  }

 private:
  DBusConnection* c_ = nullptr;
  DBusPendingCall* pending_ = nullptr;
};

}  // namespace

std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    const std::string a(address);
    return a.find("autolaunch:") == std::string::npos ? a : std::string();
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat st {};
  if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  return "unix:path=" + socket;
}

namespace {

bool Send(const std::string& address, const std::string& appName, const std::string& summary,
          const std::string& body, Clock::time_point deadline) {
  DBusMessage* hello = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "Hello");
  DBusMessage* notify = NotifyCall(appName, summary, body);
  bool taken = false;
  if (hello && notify) {
    Connection connection(address);
    taken = connection.Call(hello, notify, deadline);
  }
  if (hello) dbus_message_unref(hello);
  if (notify) dbus_message_unref(notify);
  return taken;
}

}  // namespace

// libdbus connects with a blocking connect(), which a bus whose queue of waiting connections is
// full holds for as long as it likes: the sending runs on a thread of its own, which is left
// behind when the budget runs out. It ends at its own deadline, or with the program.
bool SendDesktopNotification(const std::string& address, std::string_view appName,
                             std::string_view summary, std::string_view body,
                             std::chrono::milliseconds budget) {
  const Clock::time_point deadline = Clock::now() + budget;
  if (address.empty()) return false;
  try {
    auto taken = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = taken->get_future();
    std::thread([taken, address, app = std::string(appName), summary = std::string(summary),
                 body = std::string(body), deadline] {
      taken->set_value(Send(address, app, summary, body, deadline));
    }).detach();
    return answer.wait_until(deadline) == std::future_status::ready && answer.get();
  } catch (const std::exception&) {
    return false;  // no thread to be had: nobody is told, as where no service answers
  }
}

void NotifyUnlessAtTerminal(std::string_view appName, std::string_view summary, std::string_view body) {
  if (::isatty(STDERR_FILENO)) return;
  SendDesktopNotification(SessionBusAddress(), appName, summary, body, kNotificationBudget);
}

}  // namespace pc
