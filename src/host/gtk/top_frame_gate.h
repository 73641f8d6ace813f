// The host side of the top-frame seal (host/top_frame_seal.h): installs the
// sealing script into the app's top frame and opens sealed messages, refusing
// any that another frame posted.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace velora {

class TopFrameGate {
 public:
  // Adds the sealing script for the program's three handlers; it must come
  // before every other user script, so create the gate first.
  explicit TopFrameGate(WebKitUserContentManager* content);

  // The page's message inside a sealed envelope (a new reference, for the
  // caller to unref), or nullptr when the envelope does not carry this
  // process's token; `handler` names the channel in the log line.
  JSCValue* open(JSCValue* envelope, std::string_view handler) const;

 private:
  std::string token_;
};

}  // namespace velora
