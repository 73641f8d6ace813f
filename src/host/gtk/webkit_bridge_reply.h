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
  // The record from its JSON, then its long text made the page's string
  // straight from the UTF-8 and set in the member's place (see
  // command_answer.h); the UTF-8 is let go of before the value is sent.
  // A long text is not made a string here at all: the page fetches it from
  // the app scheme's hand-off route, named in "<member>Url".
  void resolve_answer(CommandAnswer answer) override;
  void reject(std::string_view text) override;

 private:
  void resolve_handing_off(JSCValue* record, LongText long_text);

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

}  // namespace velora
