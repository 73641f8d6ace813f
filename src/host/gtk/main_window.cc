#include "host/gtk/main_window.h"

#include <string>

#include "host/app_identity.h"
#include "host/start_marks.h"

namespace velora {
namespace {

// The page's start frame as the window's own background: the toolbar and
// the status bar as bands over the page's background. The web view draws
// nothing until the page commits, so this is what a start shows first.
std::string start_frame_css() {
  const StartFrame& f = kStartFrame;
  const std::string chrome(f.chrome);
  const std::string border(f.border);
  const std::string toolbar = std::to_string(f.toolbar_height);
  const std::string toolbar_fill = std::to_string(f.toolbar_height - 1);
  const std::string statusbar = std::to_string(f.statusbar_height);
  return "window { background-color: " + std::string(f.background) + ";" +
         " background-image: linear-gradient(to bottom, " + chrome + " " + toolbar_fill + "px, " + border + " " +
         toolbar_fill + "px), linear-gradient(to bottom, " + border + " 1px, " + chrome + " 1px);" +
         " background-size: 100% " + toolbar + "px, 100% " + statusbar + "px;" +
         " background-position: top, bottom; background-repeat: no-repeat; }";
}

void paint_start_frame(GtkWindow* window) {
  const std::string css = start_frame_css();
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
  paint_start_frame(window);
  return window;
}

WebKitWebView* new_view(const WebSession& session, bool automated) {
  auto* view = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", session.context(), "user-content-manager", session.content_manager(),
      "settings", session.settings(), "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr)));
  // Opaque, in the page's background colour. The view draws nothing before
  // the page commits, so the window's start frame shows until then; from the
  // commit to the page's first frame the view shows this colour. A
  // transparent view gave the window a visual with an alpha channel: that
  // gap showed black then (the desktop behind it, under a compositor), and
  // every later frame was blended over the window.
  GdkRGBA background{};
  if (gdk_rgba_parse(&background, std::string(kStartFrame.background).c_str())) {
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
