/*
 * Keeps waiting texts in a deque, oldest first, with a running byte total that every insert and
 * removal updates. put and take both first drop expired texts from the front. put then evicts from
 * the front until the new text fits the count and byte limits, and stores it under a 32-digit hex
 * token from std::random_device. take finds a token by linear search and erases its entry, so each
 * text goes out once.
 */
#include "host/text_handoff.h"

#include <cstdint>
#include <random>

#include "host/app_identity.h"

namespace velora {
namespace {

// 128 random bits in hexadecimal.
std::string new_token() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string token;
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = source();
    // Each 32-bit draw gives 8 hex digits, lowest nibble first; four draws make 32.
    for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) token.push_back(kDigits[bits & 0xF]);
  }
  return token;
}

}  // namespace

bool goes_by_handoff(std::string_view utf8) {
  // A text one byte under kHandoffMinBytes stays inline, and so does a text of any length that
  // begins with the three-byte mark.
  return utf8.size() >= kHandoffMinBytes && utf8.substr(0, 3) != "\xEF\xBB\xBF";
}

std::optional<std::string_view> handoff_token(std::string_view request_path) {
  if (request_path.substr(0, kHandoffRoutePrefix.size()) != kHandoffRoutePrefix) return std::nullopt;
  return request_path.substr(kHandoffRoutePrefix.size());
}

std::string handoff_url(std::string_view token) {
  std::string url(kAppOrigin);
  url += kHandoffRoutePrefix;
  url += token;
  return url;
}

std::string TextHandoff::put(std::string text, Clock::time_point now) {
  drop_expired(now);
  // Eviction counts the incoming size before it is added. The loop stops once the deque is empty,
  // so a text larger than max_bytes is still kept on its own.
  drop_oldest_beyond_limits(text.size());
  std::string token = new_token();
  bytes_ += text.size();
  texts_.push_back(Waiting{token, std::move(text), now});
  return token;
}

std::optional<std::string> TextHandoff::take(std::string_view token, Clock::time_point now) {
  drop_expired(now);
  for (auto it = texts_.begin(); it != texts_.end(); ++it) {
    // "/handoff/" yields an empty token, and no entry matches it here.
    if (token.empty() || it->token != token) continue;
    std::string text = std::move(it->text);
    bytes_ -= text.size();
    texts_.erase(it);
    return text;
  }
  return std::nullopt;
}

void TextHandoff::drop_expired(Clock::time_point now) {
  // Checks only the front and stops at the first text still within its lifetime. A text exactly
  // the lifetime old counts as expired: put at 0 with a 60-second lifetime, it is gone at 60.
  while (!texts_.empty() && now - texts_.front().since >= limits_.lifetime) {
    bytes_ -= texts_.front().text.size();
    texts_.pop_front();
  }
}

void TextHandoff::drop_oldest_beyond_limits(std::size_t incoming_bytes) {
  // The +1 holds a slot for the incoming text. With max_texts 2 and two waiting, the oldest is
  // dropped.
  while (!texts_.empty() && (texts_.size() + 1 > limits_.max_texts || bytes_ + incoming_bytes > limits_.max_bytes)) {
    bytes_ -= texts_.front().text.size();
    texts_.pop_front();
  }
}

}  // namespace velora
