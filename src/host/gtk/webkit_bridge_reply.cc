#include "host/gtk/webkit_bridge_reply.h"

#include <string>

#include "host/gtk/gobject_owner.h"

namespace velora {

WebKitBridgeReply::WebKitBridgeReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

WebKitBridgeReply::~WebKitBridgeReply() {
  if (!answered_) webkit_script_message_reply_return_error_message(reply_, "the host dropped the call unanswered");
  webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
}

void WebKitBridgeReply::resolve(const std::string& json) {
  if (answered_) return;
  GObjectOwner<JSCValue> value(jsc_value_new_from_json(context_, json.c_str()));
  if (value.get() == nullptr) {
    reject("the host produced an unreadable answer");
    return;
  }
  answered_ = true;
  webkit_script_message_reply_return_value(reply_, value.get());
}

void WebKitBridgeReply::reject(std::string_view text) {
  if (answered_) return;
  answered_ = true;
  const std::string message(text);
  webkit_script_message_reply_return_error_message(reply_, message.c_str());
}

}  // namespace velora
