// notification_service ADDRESS LOG: the desktop's notification service for the tests, on the
// bus at ADDRESS. It owns org.freedesktop.Notifications, writes "ready" to LOG once it does, and
// for each Notify call a line "app name TAB summary TAB body TAB desktop-entry hint", then
// answers with the notification's number. Ends on SIGTERM or when the bus goes.
#include <dbus/dbus.h>

#include <cstdio>
#include <string>

namespace {

std::string NextString(DBusMessageIter& it) {
  const char* s = "";
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(&it, &s);
  dbus_message_iter_next(&it);
  return s;
}

std::string DesktopEntryHint(DBusMessageIter& hints) {
  DBusMessageIter entry;
  dbus_message_iter_recurse(&hints, &entry);
  for (; dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entry)) {
    DBusMessageIter kv, value;
    dbus_message_iter_recurse(&entry, &kv);
    const std::string key = NextString(kv);
    dbus_message_iter_recurse(&kv, &value);
    if (key == "desktop-entry") return NextString(value);
  }
  return {};
}

// app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
std::string Describe(DBusMessage* call) {
  DBusMessageIter it;
  if (!dbus_message_iter_init(call, &it)) return "no arguments";
  const std::string app = NextString(it);
  dbus_message_iter_next(&it);  // replaces_id
  NextString(it);               // app_icon
  const std::string summary = NextString(it);
  const std::string body = NextString(it);
  dbus_message_iter_next(&it);  // actions
  return app + "\t" + summary + "\t" + body + "\t" + DesktopEntryHint(it);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(argv[1], &error);
  if (!bus || !dbus_bus_register(bus, &error)) return 1;
  if (dbus_bus_request_name(bus, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
    return 1;
  std::FILE* log = std::fopen(argv[2], "a");
  if (!log) return 1;
  std::fputs("ready\n", log);
  std::fflush(log);
  dbus_uint32_t number = 0;
  while (dbus_connection_read_write(bus, -1)) {
    for (DBusMessage* m; (m = dbus_connection_pop_message(bus)) != nullptr; dbus_message_unref(m)) {
      if (!dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) continue;
      std::fprintf(log, "%s\n", Describe(m).c_str());
      std::fflush(log);
      DBusMessage* reply = dbus_message_new_method_return(m);
      ++number;
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID);
      dbus_connection_send(bus, reply, nullptr);
      dbus_message_unref(reply);
    }
  }
  return 0;
}
