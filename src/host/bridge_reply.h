// One pending answer to a page message. A platform back end implements it over
// its web view's reply object; exactly one of the two calls answers it.
#pragma once

#include <string_view>

namespace velora {

class BridgeReply {
 public:
  virtual ~BridgeReply() = default;

  // Resolves the page's promise with the value of this JSON text.
  virtual void resolve(std::string_view json) = 0;
  // Rejects the page's promise; the page receives `text` as a plain string.
  virtual void reject(std::string_view text) = 0;
};

}  // namespace velora
