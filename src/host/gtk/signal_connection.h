// One connected GObject signal handler, disconnected when the owner goes
// away, so no handler ever runs with a dangling `this`. Keeps the instance
// alive until then.
#pragma once

#include <glib-object.h>

namespace velora {

class SignalConnection {
 public:
  SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data,
                   GConnectFlags flags = GConnectFlags(0))
      : instance_(g_object_ref(instance)),
        handler_id_(g_signal_connect_data(instance, signal, handler, data, nullptr, flags)) {}
  ~SignalConnection() {
    if (handler_id_ != 0 && g_signal_handler_is_connected(instance_, handler_id_)) {
      g_signal_handler_disconnect(instance_, handler_id_);
    }
    g_object_unref(instance_);
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  SignalConnection(SignalConnection&&) = delete;
  SignalConnection& operator=(SignalConnection&&) = delete;

 private:
  gpointer instance_;
  gulong handler_id_;
};

}  // namespace velora
