// The two channels from the page to the host: the command bridge, whose
// messages go to a handler with a reply, and the console forwarder, which
// copies the page's console.error/console.warn (and, with VELORA_START_MARKS,
// the page's start-up marks) to the developer log. Both
// answer the app's top frame only.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string_view>

#include "host/bridge_reply.h"
#include "host/gtk/signal_connection.h"
#include "host/gtk/top_frame_gate.h"

namespace velora {

class ScriptBridge {
 public:
  using MessageHandler = std::function<void(std::string_view message_json, std::unique_ptr<BridgeReply> reply)>;

  // Only messages `gate` opens get through: those from the app's top frame.
  ScriptBridge(WebKitUserContentManager* manager, const TopFrameGate& gate, MessageHandler on_message);
  ~ScriptBridge();
  ScriptBridge(const ScriptBridge&) = delete;
  ScriptBridge& operator=(const ScriptBridge&) = delete;
  ScriptBridge(ScriptBridge&&) = delete;
  ScriptBridge& operator=(ScriptBridge&&) = delete;

 private:
  static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self);
  static gboolean on_console_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply*,
                                     gpointer self);

  WebKitUserContentManager* manager_;
  const TopFrameGate& gate_;
  MessageHandler on_message_;
  SignalConnection bridge_connection_;
  SignalConnection console_connection_;
};

}  // namespace velora
