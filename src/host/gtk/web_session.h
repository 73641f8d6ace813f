// Everything the web view shares with the engine: persistent storage (so the
// page's localStorage survives restarts), the web context serving the page
// under the app scheme, the content manager carrying the bridge (sealed to
// the app's top frame), and the fixed web view settings.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "host/gtk/gobject_owner.h"
#include "host/gtk/top_frame_gate.h"
#include "host/page_assets.h"

namespace velora {

class WebSession {
 public:
  explicit WebSession(std::span<const CompressedAsset> page);
  WebSession(const WebSession&) = delete;
  WebSession& operator=(const WebSession&) = delete;
  WebSession(WebSession&&) = delete;
  WebSession& operator=(WebSession&&) = delete;

  WebKitWebContext* context() const { return context_.get(); }
  WebKitUserContentManager* content_manager() const { return content_manager_.get(); }
  WebKitSettings* settings() const { return settings_.get(); }
  const TopFrameGate& top_frame_gate() const { return gate_; }

 private:
  GObjectOwner<WebKitWebsiteDataManager> data_manager_;
  GObjectOwner<WebKitWebContext> context_;
  GObjectOwner<WebKitUserContentManager> content_manager_;
  TopFrameGate gate_;  // its script must be the content manager's first
  GObjectOwner<WebKitSettings> settings_;
};

}  // namespace velora
