#include "host/gtk/web_session.h"

#include <string>

#include "host/app_identity.h"
#include "host/file_system.h"
#include "host/gtk/asset_scheme.h"
#include "host/page_drawing.h"

namespace velora {
namespace {

WebKitWebsiteDataManager* new_persistent_data_manager() {
  const std::string id(kApplicationId);
  g_autofree char* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
  g_autofree char* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
  return WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir,
                                                  "base-cache-directory", cache_dir, nullptr));
}

WebKitSettings* new_settings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  // The page's console is forwarded by the bridge; WebKit's own echo would
  // print every line twice.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
#ifndef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#else
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#endif
  // WebKit leaves compositing on by default, even where GL is a software
  // rasteriser; WEBKIT_DISABLE_COMPOSITING_MODE still turns it off anywhere.
  if (page_drawing(system_file_system()) == PageDrawing::kDirect) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings;
}

}  // namespace

WebSession::WebSession(std::span<const CompressedAsset> page)
    : data_manager_(new_persistent_data_manager()),
      context_(webkit_web_context_new_with_website_data_manager(data_manager_.get())),
      content_manager_(webkit_user_content_manager_new()),
      gate_(content_manager_.get()),
      settings_(new_settings()) {
  register_asset_scheme(context_.get(), page);
}

}  // namespace velora
