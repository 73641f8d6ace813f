/*
 * Builds a modal warning dialog with wait and close buttons, kept alive across questions by the
 * extra reference new_dialog takes. present() shows or raises it; any response hides it and
 * reports kClose only for the close button's code. The destructor destroys the widget and then
 * drops that reference.
 */
#include "host/gtk/not_responding_dialog.h"

#include <string>

namespace velora {
namespace {

// Positive custom codes, distinct from GTK's negative predefined responses such as the
// delete-event one sent by Escape or closing, which therefore map to kWait.
enum Response { kCloseResponse = 1, kWaitResponse = 2 };

GtkWidget* new_dialog(GtkWindow* parent) {
  const std::string title(kNotRespondingTitle);
  const std::string text(kNotRespondingText);
  GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), std::string(kNotRespondingWait).c_str(), kWaitResponse);
  gtk_dialog_add_button(GTK_DIALOG(dialog), std::string(kNotRespondingClose).c_str(), kCloseResponse);
  // Enter waits: closing loses work, so it takes a deliberate choice.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kWaitResponse);
  // GTK owns the toplevel; this extra reference is ours.
  return GTK_WIDGET(g_object_ref(dialog));
}

}  // namespace

NotRespondingDialog::NotRespondingDialog(GtkWindow* parent, OnChoice on_choice)
    : dialog_(new_dialog(parent)),
      on_choice_(std::move(on_choice)),
      response_(dialog_, "response", G_CALLBACK(on_response), this) {}

NotRespondingDialog::~NotRespondingDialog() {
  gtk_widget_destroy(dialog_);
  g_object_unref(dialog_);
}

void NotRespondingDialog::present() { gtk_window_present(GTK_WINDOW(dialog_)); }

void NotRespondingDialog::hide() { gtk_widget_hide(dialog_); }

void NotRespondingDialog::on_response(GtkDialog*, gint response, gpointer self) {
  auto* dialog = static_cast<NotRespondingDialog*>(self);
  // Hidden before the callback runs, so the callback may present the same dialog again for a new
  // question.
  dialog->hide();
  dialog->on_choice_(response == kCloseResponse ? UserChoice::kClose : UserChoice::kWait);
}

}  // namespace velora
