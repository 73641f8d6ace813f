/*
 * Mirrors the web view's title onto the GTK window through a notify::title handler, falling back
 * to the product name when the page title is null or empty.
 */
#include "host/gtk/native_title.h"

#include <string>

#include "host/app_identity.h"

namespace velora {

NativeTitle::NativeTitle(GtkWindow* window, WebKitWebView* view)
    : title_changed_(view, "notify::title", G_CALLBACK(on_title_changed), window) {}

void NativeTitle::on_title_changed(WebKitWebView* view, GParamSpec*, gpointer window) {
  const gchar* title = webkit_web_view_get_title(view);
  const std::string fallback(kProductName);
  gtk_window_set_title(GTK_WINDOW(window), title != nullptr && title[0] != '\0' ? title : fallback.c_str());
}

}  // namespace velora
