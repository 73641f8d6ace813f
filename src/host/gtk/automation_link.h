// Lets WebKitWebDriver drive the program: when the driver starts a session
// the session is told who we are and is handed the program's own web view.
// Only set up when the driver launched us (it sets WEBKIT_INSPECTOR_SERVER).
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "host/gtk/signal_connection.h"

namespace velora {

class AutomationLink {
 public:
  AutomationLink(WebKitWebContext* context, WebKitWebView* view);
  AutomationLink(const AutomationLink&) = delete;
  AutomationLink& operator=(const AutomationLink&) = delete;
  AutomationLink(AutomationLink&&) = delete;
  AutomationLink& operator=(AutomationLink&&) = delete;

  // True when this process was started by a WebDriver.
  static bool requested();

 private:
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

  WebKitWebView* view_;
  SignalConnection started_;
  std::vector<std::unique_ptr<SignalConnection>> sessions_;
};

}  // namespace velora
