#include "host/top_frame_seal.h"

#include <cstdint>
#include <random>

#include "host/app_identity.h"
#include "host/json_text.h"

namespace velora {

std::string new_frame_token() {
  std::random_device source;
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string token;
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = source();
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) token.push_back(kDigits[bits & 0xf]);
  }
  return token;
}

std::string top_frame_seal_script(std::string_view token, std::span<const std::string_view> handlers) {
  std::string names = "[";
  for (const std::string_view handler : handlers) {
    if (names.size() > 1) names += ",";
    names += json_string(handler);
  }
  names += "]";
  // postMessage is redefined as a read-only property, so the page cannot put
  // the unsealed one back; the handler objects stay reachable from a window
  // listener, so the engine never replaces them with fresh, unsealed ones.
  return R"JS((() => {
  const token = )JS" + json_string(token) + R"JS(;
  const handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers || window.top !== window || location.origin !== )JS" + json_string(kAppOrigin) + R"JS() return;
  const sealed = [];
  for (const name of )JS" + names + R"JS() {
    const handler = handlers[name];
    if (!handler) continue;
    const post = handler.postMessage.bind(handler);
    Object.defineProperty(handler, "postMessage", {
      value: (message) => post({ )JS" + kSealFrameField + R"JS(: token, )JS" + kSealMessageField + R"JS(: message }),
      writable: false,
      configurable: false,
    });
    sealed.push(handler);
  }
  window.addEventListener("pagehide", () => sealed.length);
})();)JS";
}

bool frame_token_matches(std::string_view given, std::string_view token) {
  if (given.size() != token.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < token.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  }
  return difference == 0;
}

}  // namespace velora
