// One pending GLib timeout, removed when its owner goes away or it is
// stopped, so its callback never runs with a dangling `this`.
#pragma once

#include <glib.h>

namespace velora {

class TimeoutSource {
 public:
  TimeoutSource() = default;
  ~TimeoutSource() { stop(); }
  TimeoutSource(const TimeoutSource&) = delete;
  TimeoutSource& operator=(const TimeoutSource&) = delete;
  TimeoutSource(TimeoutSource&&) = delete;
  TimeoutSource& operator=(TimeoutSource&&) = delete;

  // Calls `fired(data)` once after `milliseconds`, replacing a pending one.
  void start(guint milliseconds, void (*fired)(gpointer data), gpointer data) {
    stop();
    fired_ = fired;
    data_ = data;
    id_ = g_timeout_add(milliseconds, on_timeout, this);
  }

  void stop() {
    if (id_ != 0) g_source_remove(id_);
    id_ = 0;
  }

 private:
  static gboolean on_timeout(gpointer self) {
    auto* source = static_cast<TimeoutSource*>(self);
    source->id_ = 0;  // GLib removes it as this returns
    source->fired_(source->data_);
    return G_SOURCE_REMOVE;
  }

  guint id_ = 0;
  void (*fired_)(gpointer) = nullptr;
  gpointer data_ = nullptr;
};

}  // namespace velora
