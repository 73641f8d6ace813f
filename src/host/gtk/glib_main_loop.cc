#include "host/gtk/glib_main_loop.h"

#include <glib.h>

#include <memory>

namespace velora {

void GlibMainLoop::post(MainLoopTask task) {
  // Default priority, not idle: an answer should not wait behind redraws.
  // GLib frees the task with the source, whether it ran or not.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<MainLoopTask*>(data))();
        return G_SOURCE_REMOVE;
      },
      new MainLoopTask(std::move(task)), [](gpointer data) { delete static_cast<MainLoopTask*>(data); });
}

MainLoopPoster& glib_main_loop() {
  static GlibMainLoop loop;
  return loop;
}

}  // namespace velora
