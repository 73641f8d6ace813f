/*
 * Turns on WebKit automation for the context. Each session WebDriver then starts is given the
 * program's name and version, and its create-web-view request is answered with the one existing
 * view.
 */
#include "host/gtk/automation_link.h"

#include <string>

#include "host/app_identity.h"

namespace velora {

// Only whether the variable is set matters, not its value.
bool AutomationLink::requested() { return g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr; }

AutomationLink::AutomationLink(WebKitWebContext* context, WebKitWebView* view)
    : view_(view), started_(context, "automation-started", G_CALLBACK(on_automation_started), this) {
  webkit_web_context_set_automation_allowed(context, TRUE);
}

void AutomationLink::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  // The local reference is released once the session has been given the info.
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kAutomationBrowserName).c_str());
  webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionMicro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);

  // One connection per session, kept for the link's lifetime; the list only grows.
  auto* link = static_cast<AutomationLink*>(self);
  link->sessions_.push_back(
      std::make_unique<SignalConnection>(session, "create-web-view", G_CALLBACK(on_create_web_view), self));
}

WebKitWebView* AutomationLink::on_create_web_view(WebKitAutomationSession*, gpointer self) {
  // The program has one window; the session drives it rather than a new one.
  return static_cast<AutomationLink*>(self)->view_;
}

}  // namespace velora
