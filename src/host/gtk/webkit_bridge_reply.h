// A page message's reply kept past the signal handler (dialogs answer later).
// If it is dropped unanswered the page's promise is rejected, never left
// hanging.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "host/bridge_reply.h"

namespace velora {

class WebKitBridgeReply final : public BridgeReply {
 public:
  // Takes its own references to both; `context` is the page's script context
  // the answer value is created in.
  WebKitBridgeReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~WebKitBridgeReply() override;
  WebKitBridgeReply(const WebKitBridgeReply&) = delete;
  WebKitBridgeReply& operator=(const WebKitBridgeReply&) = delete;
  WebKitBridgeReply(WebKitBridgeReply&&) = delete;
  WebKitBridgeReply& operator=(WebKitBridgeReply&&) = delete;

  void resolve(const std::string& json) override;
  // A long text (text_handoff.h) is not made a script string at all: the
  // record goes with its member null, and the page fetches the text from the
  // app scheme's hand-off route, named in "<member>Url". Any other answer
  // goes as one JSON text.
  void resolve_answer(CommandAnswer answer) override;
  void reject(std::string_view text) override;

 private:
  void resolve_handing_off(JSCValue* record, LongText long_text);

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

}  // namespace velora
