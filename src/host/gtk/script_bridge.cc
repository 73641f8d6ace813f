/*
 * Connects two script message handlers on the user content manager: one carries the page's bridge
 * calls, the other its console errors, warnings and start-up marks. Every incoming message first
 * passes the top-frame gate; a refused bridge message is rejected, a refused console message
 * dropped. An accepted bridge message is turned into JSON and handed, with a kept reply, to the
 * owner's callback, which answers it later. The constructor also installs the document-start
 * scripts that feed the console handler, and the destructor unregisters both handler names and
 * releases the manager.
 */
#include "host/gtk/script_bridge.h"

#include <string>

#include "host/app_identity.h"
#include "host/gtk/compat.h"
#include "host/developer_log.h"
#include "host/gtk/gobject_owner.h"
#include "host/gtk/webkit_bridge_reply.h"
#include "host/start_marks.h"

namespace velora {
namespace {

// Wraps console.error and console.warn at document start so their texts
// reach the host in every mode (WebKit's own console echo needs a persistent
// data manager and prints in its own format). Uncaught errors and rejected
// promises are reported the same way.
constexpr const char* kConsoleForwarder = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.veloraLog;
  if (!handler) return;
  const describe = (value) => {
    if (typeof value === "string") return value;
    if (value instanceof Error) return value.stack ? `${value.name}: ${value.message}\n${value.stack}` : `${value.name}: ${value.message}`;
    try { const json = JSON.stringify(value); return json === undefined ? String(value) : json; } catch (_) { return String(value); }
  };
  const post = (level, values) => {
    try { handler.postMessage({ level, text: values.map(describe).join(" ") }); } catch (_) {}
  };
  for (const level of ["error", "warn"]) {
    const original = console[level];
    console[level] = function (...values) {
      post(level, values);
      return original.apply(this, values);
    };
  }
  window.addEventListener("error", (event) => post("error", ["Uncaught", event.error ?? event.message]));
  window.addEventListener("unhandledrejection", (event) => post("error", ["Unhandled rejection:", event.reason]));
})();)JS";

// Serializes with no indentation; a null result from jsc_value_to_json yields an empty string, so
// the callback always receives a string.
std::string message_json(JSCValue* message) {
  g_autofree char* json = jsc_value_to_json(message, 0);
  return json != nullptr ? std::string(json) : std::string();
}

// Non-object records and missing or undefined properties give an empty string; any other value
// goes through JavaScript string conversion, so a null text reads as "null".
std::string property_text(JSCValue* record, const char* name) {
  if (!jsc_value_is_object(record)) return {};
  GObjectOwner<JSCValue> value(jsc_value_object_get_property(record, name));
  if (value.get() == nullptr || jsc_value_is_undefined(value.get())) return {};
  g_autofree char* text = jsc_value_to_string(value.get());
  return text != nullptr ? std::string(text) : std::string();
}

// Any non-number gives 0, e.g. the string "12" is not parsed and reads as 0.
double property_number(JSCValue* record, const char* name) {
  if (!jsc_value_is_object(record)) return 0;
  GObjectOwner<JSCValue> value(jsc_value_object_get_property(record, name));
  return value.get() != nullptr && jsc_value_is_number(value.get()) ? jsc_value_to_double(value.get()) : 0;
}

// Injected into the top frame only and at document start, before the page's own scripts run, so
// the wrappers are in place before any page code can log.
void add_document_start_script(WebKitUserContentManager* manager, const char* source) {
  // A boxed type, not a GObject: the manager takes its own reference.
  WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

void install_console_forwarder(WebKitUserContentManager* manager) {
  add_document_start_script(manager, kConsoleForwarder);
  // The page's start-up marks come through the same channel, when asked for.
  if (start_marks_enabled()) add_document_start_script(manager, "window.__veloraStartMarks = true;");
}

// The detail after "::" selects one handler's messages, e.g. a handler named x gives
// "script-message-with-reply-received::x".
std::string signal_for(std::string_view handler) {
  return "script-message-with-reply-received::" + std::string(handler);
}

}  // namespace

// The manager is referenced for the bridge's whole lifetime because the destructor still needs it
// to unregister both handlers.
ScriptBridge::ScriptBridge(WebKitUserContentManager* manager, const TopFrameGate& gate, MessageHandler on_message)
    : manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager))),
      gate_(gate),
      on_message_(std::move(on_message)),
      bridge_connection_(manager, signal_for(kBridgeHandlerName).c_str(), G_CALLBACK(on_bridge_message), this),
      console_connection_(manager, signal_for(kConsoleHandlerName).c_str(), G_CALLBACK(on_console_message), this) {
  // Registered with reply support, matching the with-reply signals connected in the initializer
  // list.
  gtk_compat::register_reply_handler(manager_, std::string(kBridgeHandlerName).c_str());
  gtk_compat::register_reply_handler(manager_, std::string(kConsoleHandlerName).c_str());
  install_console_forwarder(manager_);
}

ScriptBridge::~ScriptBridge() {
  webkit_user_content_manager_unregister_script_message_handler(manager_, std::string(kBridgeHandlerName).c_str());
  webkit_user_content_manager_unregister_script_message_handler(manager_, std::string(kConsoleHandlerName).c_str());
  g_object_unref(manager_);
}

gboolean ScriptBridge::on_bridge_message(WebKitUserContentManager*, JSCValue* message,
                                         WebKitScriptMessageReply* reply, gpointer self) {
  auto* bridge = static_cast<ScriptBridge*>(self);
  // The reply is wrapped before the gate check, so a refusal and the owner's later answer go
  // through the same object.
  auto kept_reply = std::make_unique<WebKitBridgeReply>(reply, jsc_value_get_context(message));
  GObjectOwner<JSCValue> sealed(bridge->gate_.open(message, kBridgeHandlerName));
  // A null result from the gate means the message did not come from the app's top frame.
  if (sealed.get() == nullptr) {
    kept_reply->reject("bridge message refused: it does not come from the app's top frame");
    return TRUE;
  }
  // The sealed value, not the raw message, is serialized, and ownership of the reply moves to the
  // callback, which answers the page's call.
  bridge->on_message_(message_json(sealed.get()), std::move(kept_reply));
  return TRUE;
}

gboolean ScriptBridge::on_console_message(WebKitUserContentManager*, JSCValue* envelope, WebKitScriptMessageReply*,
                                          gpointer self) {
  GObjectOwner<JSCValue> sealed(static_cast<ScriptBridge*>(self)->gate_.open(envelope, kConsoleHandlerName));
  // Console traffic refused by the gate is dropped with neither a log line nor an answer.
  if (sealed.get() == nullptr) return TRUE;
  JSCValue* message = sealed.get();
  const std::string level = property_text(message, "level");
  // A "start" record carries a label in text and a wall-clock time in at; it goes to the start-up
  // marks instead of the log.
  if (level == "start") {
    mark_start_at_wall_time(property_text(message, "text"), property_number(message, "at"));
    return TRUE;
  }
  // Any level other than "warn", a missing one included, is logged as a page error.
  write_log_line(level == "warn" ? "page warning" : "page error", property_text(message, "text"));
  // Not answered: the page's promise resolves with undefined.
  return TRUE;
}

}  // namespace velora
