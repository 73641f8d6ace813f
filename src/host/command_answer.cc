/*
 * Keeps a long text out of an answer's JSON and puts it back. answer_led_by_text writes the
 * member's key, null and the other members. joined_json cuts that same key and null off the front
 * and splices the escaped text in between.
 */
#include "host/command_answer.h"

#include "host/json_text.h"

namespace velora {
namespace {

constexpr std::string_view kPlaceholder = "null";

std::string member_key(std::string_view member) {
  std::string key = "{";
  append_json_string(key, member);
  key.push_back(':');
  return key;
}

}  // namespace

CommandAnswer answer_led_by_text(std::string_view member, std::string text, std::string_view other_members) {
  std::string json = member_key(member);
  json.append(kPlaceholder);
  json.append(other_members);
  return {std::move(json), LongText{std::string(member), std::move(text)}};
}

std::string joined_json(CommandAnswer answer) {
  if (!answer.long_text) return std::move(answer.json);
  const std::string key = member_key(answer.long_text->member);
  // Skips the key and the four placeholder bytes. For member content the key {"content": is 11
  // bytes, so rest starts at byte 15 with "}" or ",...".
  const std::string_view rest = std::string_view(answer.json).substr(key.size() + kPlaceholder.size());
  std::string json;
  const std::string& text = answer.long_text->text;
  json.reserve(key.size() + json_string_size(text) + rest.size());
  json.append(key);
  append_json_string_reserved(json, text);
  json.append(rest);
  return json;
}

}  // namespace velora
