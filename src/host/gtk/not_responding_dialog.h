// The native question shown when the page does not answer a close request in
// time: "Velora MD が応答していません" with "閉じる" and "待つ". Shown without
// blocking; the choice arrives through the callback. Escape or closing the
// dialog counts as waiting, the choice that loses nothing. The dialog is only
// hidden between questions, never destroyed inside its own handler.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "host/close_policy.h"
#include "host/gtk/signal_connection.h"

namespace velora {

class NotRespondingDialog {
 public:
  using OnChoice = std::function<void(UserChoice choice)>;

  NotRespondingDialog(GtkWindow* parent, OnChoice on_choice);
  ~NotRespondingDialog();
  NotRespondingDialog(const NotRespondingDialog&) = delete;
  NotRespondingDialog& operator=(const NotRespondingDialog&) = delete;
  NotRespondingDialog(NotRespondingDialog&&) = delete;
  NotRespondingDialog& operator=(NotRespondingDialog&&) = delete;

  // Shows the dialog, or brings it to the front when it is up already.
  void present();
  void hide();

 private:
  static void on_response(GtkDialog*, gint response, gpointer self);

  GtkWidget* dialog_;
  OnChoice on_choice_;
  SignalConnection response_;
};

}  // namespace velora
