#include "host/gtk/asset_scheme.h"

#include <libsoup/soup.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/app_identity.h"
#include "host/app_uri.h"
#include "host/developer_log.h"
#include "host/file_system.h"
#include "host/gtk/gobject_owner.h"
#include "host/local_image_route.h"
#include "host/predecoded_assets.h"
#include "host/start_marks.h"
#include "host/text_handoff.h"

namespace velora {
namespace {

struct AssetServer {
  explicit AssetServer(std::span<const CompressedAsset> assets) : table(assets), predecoded(assets) {}
  std::span<const CompressedAsset> table;
  // Decoded while the web process starts; the first requests take from it.
  PredecodedAssets predecoded;
};

// Hands `body` to the response without another copy; GLib frees it with the
// stream.
GBytes* bytes_taking(std::string body) {
  auto owned = std::make_unique<std::string>(std::move(body));
  const char* data = owned->data();
  const std::size_t size = owned->size();
  return g_bytes_new_with_free_func(data, size, [](gpointer text) { std::unique_ptr<std::string>(static_cast<std::string*>(text)); },
                                    owned.release());
}

void respond(WebKitURISchemeRequest* request, guint status, const char* reason, std::string_view content_type,
             std::string body, std::string_view security_policy = kPageContentSecurityPolicy) {
  const gint64 length = static_cast<gint64>(body.size());
  GBytes* bytes = bytes_taking(std::move(body));
  GObjectOwner<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  GObjectOwner<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
  const std::string type(content_type);
  webkit_uri_scheme_response_set_status(response.get(), status, reason);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  // Without headers of its own the response shows `fetch` no Content-Type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  // On every answer: a picture opened as a document is locked as well.
  soup_message_headers_append(headers, "Content-Security-Policy", std::string(security_policy).c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// A picture a document shows from the disk. Read here, on the main loop: the
// route's files are small (capped) and mostly in the page cache already.
void serve_local_image(WebKitURISchemeRequest* request, const std::string& path) {
  const std::optional<std::string> file = local_image_file(path);
  LocalImage image = file ? read_local_image(system_file_system(), *file) : LocalImage{};
  switch (image.status) {
    case LocalImageStatus::Served:
      respond(request, 200, "OK", image.content_type, std::move(image.bytes), kLocalImageContentSecurityPolicy);
      return;
    case LocalImageStatus::NotFound:
      respond(request, 404, "Not Found", "text/plain; charset=utf-8", "not found", kLocalImageContentSecurityPolicy);
      return;
    case LocalImageStatus::TooLarge:
      respond(request, 413, "Content Too Large", "text/plain; charset=utf-8", "too large",
              kLocalImageContentSecurityPolicy);
      return;
    case LocalImageStatus::Refused:
      break;
  }
  write_log_line("host", "local picture refused: " + (image.reason.empty() ? path : image.reason));
  respond(request, 403, "Forbidden", "text/plain; charset=utf-8", "refused", kLocalImageContentSecurityPolicy);
}

TextHandoff& page_handoff() {
  static TextHandoff handoff;
  return handoff;
}

gboolean drop_expired_handoffs(gpointer) {
  page_handoff().drop_expired();
  return G_SOURCE_REMOVE;
}

// Taken once: a second request for the token, or one for a token never
// given, is answered 404.
void serve_handed_off_text(WebKitURISchemeRequest* request, std::string_view token) {
  std::optional<std::string> text = page_handoff().take(token);
  if (!text) {
    respond(request, 404, "Not Found", "text/plain; charset=utf-8", "not found");
    return;
  }
  respond(request, 200, "OK", "text/plain; charset=utf-8", std::move(*text));
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  auto* server = static_cast<AssetServer*>(data);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  const std::string path = raw_path != nullptr ? raw_path : "";
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // Only velora://app is the app; another host of the scheme gets nothing.
  const bool from_app = uri != nullptr && is_app_uri(uri);

  if (from_app && is_local_image_request(path)) {
    serve_local_image(request, path);
    return;
  }
  if (const std::optional<std::string_view> token = handoff_token(path); from_app && token) {
    serve_handed_off_text(request, *token);
    return;
  }
  const CompressedAsset* asset = from_app ? find_asset(server->table, path) : nullptr;
  if (asset == nullptr) {
    // A real 404 lets `fetch` resolve with a status instead of failing.
    respond(request, 404, "Not Found", "text/plain; charset=utf-8", "not found: " + path);
    return;
  }
  std::optional<DecodedAsset> ahead = server->predecoded.take(*asset);
  DecodedAsset decoded = ahead ? std::move(*ahead) : decompress_asset(*asset);
  if (!decoded.ok()) {
    write_log_line("host", decoded.error());
    respond(request, 500, "Internal Server Error", "text/plain; charset=utf-8", decoded.error());
    return;
  }
  respond(request, 200, "OK", asset->content_type, std::move(decoded.value()));
  mark_start("served " + path);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::span<const CompressedAsset> table) {
  auto server = std::make_unique<AssetServer>(table);
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), serve, server.release(),
                                         [](gpointer data) { std::unique_ptr<AssetServer>(static_cast<AssetServer*>(data)); });
}

std::string hand_off_to_page(std::string text) {
  const std::string url = handoff_url(page_handoff().put(std::move(text)));
  // A text the page never fetches is let go of once its time is up.
  const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(HandoffLimits{}.lifetime);
  g_timeout_add_seconds(static_cast<guint>(lifetime.count() + 1), drop_expired_handoffs, nullptr);
  return url;
}

}  // namespace velora
