#include "host/gtk/drop_receiver.h"

#include <utility>

namespace velora {
namespace {

GdkAtom uri_list_target() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drag from another program that offers a list of addresses: a file
// manager's files and folders, or a browser's link (which opens nothing).
bool is_taken(GtkWidget* view, GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) == view) return false;
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list_target()) return true;
  }
  return false;
}

}  // namespace

DropReceiver::DropReceiver(WebKitWebView* view, std::function<void(const std::string& uri_list)> dropped)
    : dropped_(std::move(dropped)),
      motion_(view, "drag-motion", G_CALLBACK(on_motion), this),
      leave_(view, "drag-leave", G_CALLBACK(on_leave), this),
      drop_(view, "drag-drop", G_CALLBACK(on_drop), this),
      data_(view, "drag-data-received", G_CALLBACK(on_data), this) {}

gboolean DropReceiver::on_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!is_taken(view, context)) return FALSE;
  // Opening copies nothing away from the source: offer a copy.
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void DropReceiver::on_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
  // The web view never saw this drag enter; it must not see it leave.
  if (is_taken(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

gboolean DropReceiver::on_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer self) {
  if (!is_taken(view, context)) return FALSE;
  static_cast<DropReceiver*>(self)->awaited_ = context;
  gtk_drag_get_data(view, context, uri_list_target(), time);
  return TRUE;
}

void DropReceiver::on_data(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                           guint time, gpointer self) {
  auto* receiver = static_cast<DropReceiver*>(self);
  if (context != receiver->awaited_) return;
  receiver->awaited_ = nullptr;
  g_signal_stop_emission_by_name(view, "drag-data-received");
  const guchar* bytes = gtk_selection_data_get_data(data);
  const gint length = gtk_selection_data_get_length(data);
  gtk_drag_finish(context, bytes != nullptr && length > 0, FALSE, time);
  if (bytes == nullptr || length <= 0) return;
  receiver->dropped_(std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
}

}  // namespace velora
