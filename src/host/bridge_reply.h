// One pending answer to a page message. A platform back end implements it over
// its web view's reply object; exactly one of its calls answers it.
#pragma once

#include <string>
#include <string_view>

#include "host/command_answer.h"

namespace velora {

class BridgeReply {
 public:
  virtual ~BridgeReply() = default;

  // Resolves the page's promise with the value of this JSON text. Taken as a
  // string, not a view, so a back end that needs a terminated text (a file's
  // whole content, for a read) uses it as it is instead of copying it.
  virtual void resolve(const std::string& json) = 0;
  // Resolves it with a command's answer, whose long text (a file's content)
  // a back end may hand to the page apart from the record, without the JSON
  // round trip. Taken by value, so that the text moves on without a copy.
  // The page receives the same value either way.
  virtual void resolve_answer(CommandAnswer answer) { resolve(joined_json(std::move(answer))); }
  // Rejects the page's promise; the page receives `text` as a plain string.
  virtual void reject(std::string_view text) = 0;
};

}  // namespace velora
