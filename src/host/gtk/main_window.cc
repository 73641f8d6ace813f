#include "host/gtk/main_window.h"

#include <string>

#include "host/app_identity.h"
#include "host/start_marks.h"

namespace velora {
namespace {

// The window's own background, drawn from the first frame on, before the web
// view has anything to show.
void paint_start_background(GtkWindow* window) {
  const std::string css = "window { background-color: " + std::string(kStartBackground) + "; }";
  GObjectOwner<GtkCssProvider> provider(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

GtkWindow* new_window() {
  // GTK keeps toplevels in its own list; this extra reference is ours.
  auto* window = GTK_WINDOW(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  const std::string label(kMainWindow.label);
  const std::string title(kMainWindow.title);
  gtk_widget_set_name(GTK_WIDGET(window), label.c_str());
  gtk_window_set_role(window, label.c_str());
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_default_size(window, kMainWindow.width, kMainWindow.height);
  gtk_window_set_resizable(window, TRUE);

  GdkGeometry geometry{};
  geometry.min_width = kMainWindow.min_width;
  geometry.min_height = kMainWindow.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  paint_start_background(window);
  return window;
}

WebKitWebView* new_view(const WebSession& session, bool automated) {
  auto* view = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", session.context(), "user-content-manager", session.content_manager(),
      "settings", session.settings(), "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr)));
  // The web view paints this until the page's first frame arrives.
  GdkRGBA background;
  if (gdk_rgba_parse(&background, std::string(kStartBackground).c_str())) {
    webkit_web_view_set_background_color(view, &background);
  }
  return view;
}

}  // namespace

MainWindow::MainWindow(const WebSession& session, bool automated)
    : window_(new_window()),
      view_(new_view(session, automated)),
      destroy_(window_.get(), "destroy", G_CALLBACK(on_destroy), this),
      load_changed_(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this) {
  // The page is asked for as soon as the view exists: the web process starts
  // with the load, so its start overlaps the rest of the window's. The shell
  // connects its handlers before the main loop runs, and the load's first
  // requests are answered only there.
  webkit_web_view_load_uri(view_.get(), std::string(kStartUri).c_str());
  mark_start("page requested");
  gtk_container_add(GTK_CONTAINER(window_.get()), GTK_WIDGET(view_.get()));
}

MainWindow::~MainWindow() {
  if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void MainWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_.get()));
  gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
}

void MainWindow::on_destroy(GtkWidget*, gpointer self) { static_cast<MainWindow*>(self)->destroyed_ = true; }

void MainWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) mark_start("page committed");
  if (event == WEBKIT_LOAD_FINISHED) mark_start("page loaded");
}

}  // namespace velora
