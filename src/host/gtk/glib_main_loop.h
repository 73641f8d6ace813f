// The main loop host commands answer on: GLib's default main context, the
// one gtk_main() runs.
#pragma once

#include "host/main_loop_poster.h"

namespace velora {

class GlibMainLoop final : public MainLoopPoster {
 public:
  void post(MainLoopTask task) override;
};

// The one instance; it holds no state of its own.
MainLoopPoster& glib_main_loop();

}  // namespace velora
