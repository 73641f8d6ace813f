// Every WebKitGTK/GTK version difference the back end cares about, in one
// place. The rest of src/host/gtk calls these wrappers, never #if's itself.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "Velora MD needs WebKitGTK 2.40 or newer: the page bridge uses script message replies."
#endif

namespace velora::gtk_compat {

// A message handler whose messages carry a reply (a promise in the page).
inline bool register_reply_handler(WebKitUserContentManager* manager, const char* name) {
  return webkit_user_content_manager_register_script_message_handler_with_reply(manager, name, nullptr);
}

// Runs `body` as an async function in the page, so a promise it returns is
// awaited before `callback` sees the result.
inline void call_async_function(WebKitWebView* view, const char* body, GCancellable* cancellable,
                                GAsyncReadyCallback callback, gpointer data) {
  webkit_web_view_call_async_javascript_function(view, body, -1, nullptr, nullptr, nullptr, cancellable, callback,
                                                 data);
}

// Calls `body` in the page with one text argument named `name`; nothing
// waits for the result. (WebKit takes plain values as arguments: a list
// travels as its JSON text.)
inline void call_function_with_text(WebKitWebView* view, const char* body, const char* name, const std::string& text) {
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&arguments, "{sv}", name, g_variant_new_string(text.c_str()));
  webkit_web_view_call_async_javascript_function(view, body, -1, g_variant_builder_end(&arguments), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

inline JSCValue* call_async_function_finish(WebKitWebView* view, GAsyncResult* result, GError** error) {
  return webkit_web_view_call_async_javascript_function_finish(view, result, error);
}

inline bool open_uri_externally(GtkWindow* parent, const char* uri, GError** error) {
  return gtk_show_uri_on_window(parent, uri, GDK_CURRENT_TIME, error);
}

}  // namespace velora::gtk_compat
