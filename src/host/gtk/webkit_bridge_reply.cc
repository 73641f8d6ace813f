#include "host/gtk/webkit_bridge_reply.h"

#include <memory>
#include <string>

#include "host/gtk/asset_scheme.h"
#include "host/gtk/gobject_owner.h"
#include "host/text_handoff.h"

namespace velora {
namespace {

// The script engine's string of a UTF-8 text, or null when the engine would
// not read the text as it is: it refuses ill-formed UTF-8 with an empty
// string, which must never stand for a file's content. GLib's check is as
// strict, but also refuses a NUL byte; such a text takes the JSON road.
JSCValue* page_string(JSCContext* context, const std::string& utf8) {
  if (!g_utf8_validate_len(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) return nullptr;
  // Not copied: the bytes are read while the string is made.
  const std::unique_ptr<GBytes, decltype(&g_bytes_unref)> bytes(g_bytes_new_static(utf8.data(), utf8.size()),
                                                                &g_bytes_unref);
  return jsc_value_new_string_from_bytes(context, bytes.get());
}

}  // namespace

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

void WebKitBridgeReply::resolve_answer(CommandAnswer answer) {
  if (answered_) return;
  if (!answer.long_text) {
    resolve(answer.json);
    return;
  }
  GObjectOwner<JSCValue> record(jsc_value_new_from_json(context_, answer.json.c_str()));
  if (record.get() != nullptr && jsc_value_is_object(record.get()) && goes_by_handoff(answer.long_text->text)) {
    resolve_handing_off(record.get(), std::move(*answer.long_text));
    return;
  }
  GObjectOwner<JSCValue> text(page_string(context_, answer.long_text->text));
  if (record.get() == nullptr || text.get() == nullptr || !jsc_value_is_object(record.get())) {
    resolve(joined_json(std::move(answer)));
    return;
  }
  // The member keeps its place: it is there already, holding null.
  jsc_value_object_set_property(record.get(), answer.long_text->member.c_str(), text.get());
  answer.long_text.reset();
  answered_ = true;
  webkit_script_message_reply_return_value(reply_, record.get());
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
