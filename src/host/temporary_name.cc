#include "host/temporary_name.h"

#include <charconv>

namespace velora {
namespace {

std::string_view kind_word(SideFileKind kind) { return kind == SideFileKind::Temporary ? ".tmp." : ".bak."; }

bool is_utf8_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The longest start of `name` of at most `length` bytes that does not end
// inside a character.
std::string_view cut_at_character(std::string_view name, std::size_t length) {
  if (length >= name.size()) return name;
  while (length > 0 && is_utf8_continuation(name[length])) --length;
  return name.substr(0, length);
}

// A decimal number as this program writes it: digits only, no sign, no
// leading zero (except "0" itself), within 64 bits.
std::optional<std::uint64_t> plain_decimal(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string side_file_name(std::string_view name, SideFileKind kind, std::uint64_t pid,
                           std::uint64_t counter, std::size_t max_length) {
  std::string tail(kind_word(kind));
  tail.append(std::to_string(pid)).append(".").append(std::to_string(counter));
  const std::size_t room = max_length > tail.size() + 1 ? max_length - tail.size() - 1 : 0;
  std::string file_name(".");
  file_name.append(cut_at_character(name, room)).append(tail);
  return file_name;
}

std::optional<std::uint64_t> temporary_name_owner(std::string_view file_name) {
  if (!file_name.starts_with('.')) return std::nullopt;
  const std::size_t last_dot = file_name.rfind('.');
  const std::size_t word = file_name.rfind(kind_word(SideFileKind::Temporary), last_dot);
  // The word must follow the leading "." (the name may be empty) and the pid
  // must sit between it and the last dot.
  if (word == std::string_view::npos || word == 0 || last_dot <= word + 4) return std::nullopt;
  const std::size_t pid_begin = word + kind_word(SideFileKind::Temporary).size();
  const auto pid = plain_decimal(file_name.substr(pid_begin, last_dot - pid_begin));
  const auto counter = plain_decimal(file_name.substr(last_dot + 1));
  if (!pid || !counter || *pid == 0) return std::nullopt;
  return pid;
}

}  // namespace velora
