/*
 * Seals page messages to the app's top frame. The constructor draws a new frame token, builds the
 * sealing script for the three handlers around it and adds that script at document start to top
 * frames under the app origin. open checks a posted envelope's frame field against the same token,
 * kept in token_ for the gate's whole life, and hands back the envelope's message member.
 */
#include "host/gtk/top_frame_gate.h"

#include <array>

#include "host/app_identity.h"
#include "host/developer_log.h"
#include "host/gtk/gobject_owner.h"
#include "host/top_frame_seal.h"

namespace velora {
namespace {

bool carries_token(JSCValue* envelope, const std::string& token) {
  if (!jsc_value_is_object(envelope)) return false;
  GObjectOwner<JSCValue> frame(jsc_value_object_get_property(envelope, kSealFrameField));
  // A missing frame field, or one that is not a string, is refused before any text is compared.
  if (frame.get() == nullptr || !jsc_value_is_string(frame.get())) return false;
  g_autofree char* text = jsc_value_to_string(frame.get());
  return text != nullptr && frame_token_matches(text, token);
}

}  // namespace

TopFrameGate::TopFrameGate(WebKitUserContentManager* content) : token_(new_frame_token()) {
  constexpr std::array<std::string_view, 3> kHandlers = {kBridgeHandlerName, kConsoleHandlerName, kCloseHandlerName};
  const std::string source = top_frame_seal_script(token_, kHandlers);
  // Only where the app is the top frame; the script checks the origin again.
  const std::string app_pages = std::string(kAppOrigin) + "/*";
  const char* const allow_list[] = {app_pages.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

JSCValue* TopFrameGate::open(JSCValue* envelope, std::string_view handler) const {
  // A refused envelope is logged under the handler's name and answered with nullptr, so the caller
  // receives no message.
  if (!carries_token(envelope, token_)) {
    write_log_line("host", "refused a message to " + std::string(handler) + " from outside the app's top frame");
    return nullptr;
  }
  return jsc_value_object_get_property(envelope, kSealMessageField);
}

}  // namespace velora
