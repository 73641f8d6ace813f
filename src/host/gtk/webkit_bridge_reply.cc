/*
 * Wraps a WebKit script-message reply so it can be answered after the signal handler has returned.
 * It holds its own references to the reply and the page's script context, and answered_ lets only
 * the first of resolve, resolve_answer or reject reach the page; any later call does nothing. The
 * destructor rejects a reply that is still unanswered, then drops both references.
 */
#include "host/gtk/webkit_bridge_reply.h"

#include <string>

#include "host/gtk/asset_scheme.h"
#include "host/gtk/gobject_owner.h"
#include "host/text_handoff.h"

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
  // JSON that the context cannot parse becomes a rejection, so the page still receives an answer.
  if (value.get() == nullptr) {
    reject("the host produced an unreadable answer");
    return;
  }
  answered_ = true;
  webkit_script_message_reply_return_value(reply_, value.get());
}

void WebKitBridgeReply::resolve_answer(CommandAnswer answer) {
  if (answered_) return;
  if (answer.long_text && goes_by_handoff(answer.long_text->text)) {
    GObjectOwner<JSCValue> record(jsc_value_new_from_json(context_, answer.json.c_str()));
    // If the record is not a JSON object, it cannot take the extra member, and the answer falls
    // back to the joined JSON below.
    if (record.get() != nullptr && jsc_value_is_object(record.get())) {
      resolve_handing_off(record.get(), std::move(*answer.long_text));
      return;
    }
  }
  resolve(joined_json(std::move(answer)));
}

void WebKitBridgeReply::resolve_handing_off(JSCValue* record, LongText long_text) {
  const std::string url = hand_off_to_page(std::move(long_text.text));
  GObjectOwner<JSCValue> address(jsc_value_new_string(context_, url.c_str()));
  // The text's own member stays null; the page fills it from the address.
  jsc_value_object_set_property(record, (long_text.member + "Url").c_str(), address.get());
  answered_ = true;
  webkit_script_message_reply_return_value(reply_, record);
}

void WebKitBridgeReply::reject(std::string_view text) {
  if (answered_) return;
  answered_ = true;
  const std::string message(text);
  webkit_script_message_reply_return_error_message(reply_, message.c_str());
}

}  // namespace velora
