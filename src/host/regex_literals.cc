#include "host/regex_literals.h"

#include <optional>

namespace velora {
namespace {

bool is_ascii_alphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads the pattern's top level from left to right, collecting runs of
// characters that stand for themselves.
class LiteralScan {
 public:
  explicit LiteralScan(std::string_view pattern) : pattern_(pattern) {}

  std::optional<std::vector<std::string>> run() {
    while (at_ < pattern_.size()) {
      if (!step()) return std::nullopt;
    }
    end_piece();
    return pieces_;
  }

 private:
  // One item of the top level; false when the pattern is beyond this scan.
  bool step() {
    const char c = pattern_[at_];
    switch (c) {
      case '|':
        return false;
      case '(':
        if (pattern_.substr(at_, 2) == "(?") return false;  // flags, look-around
        end_piece();
        return skip_group() && skip_quantifier();
      case '[':
        end_piece();
        return skip_class() && skip_quantifier();
      case '\\':
        return escape();
      case '.':
      case '^':
      case '$':
        end_piece();
        ++at_;
        return skip_quantifier();
      case '*':
      case '?':
      case '{':
        drop_last_character();  // the character before may be absent
        end_piece();
        return skip_quantifier();
      case '+':
        end_piece();  // present, but maybe repeated
        return skip_quantifier();
      case ')':
        return false;
      default:
        add_character(next_character());
        return true;
    }
  }

  bool escape() {
    if (at_ + 1 >= pattern_.size()) return false;
    const char c = pattern_[at_ + 1];
    if (!is_ascii_alphanumeric(c) && static_cast<unsigned char>(c) < 0x80) {
      at_ += 1;
      add_character(next_character());  // \. \* \\ \( ...: the character itself
      return true;
    }
    // Classes and assertions without arguments end a piece; escapes with
    // arguments (\p{..}, \x.., \u...., \N{..}, \k<..>, \Q, octal, back
    // references) are not worth reading here.
    if (std::string_view("wWdDsSbBAzZGhHvVRX").find(c) == std::string_view::npos) return false;
    end_piece();
    at_ += 2;
    return skip_quantifier();
  }

  // The UTF-8 sequence at at_, consumed.
  std::string next_character() {
    std::size_t length = 1;
    while (at_ + length < pattern_.size() && (static_cast<unsigned char>(pattern_[at_ + length]) & 0xC0) == 0x80) {
      ++length;
    }
    std::string character(pattern_.substr(at_, length));
    at_ += length;
    return character;
  }

  void add_character(std::string character) {
    last_character_size_ = character.size();
    piece_ += character;
  }

  void drop_last_character() {
    if (last_character_size_ <= piece_.size()) piece_.resize(piece_.size() - last_character_size_);
    last_character_size_ = 0;
  }

  void end_piece() {
    if (!piece_.empty()) pieces_.push_back(piece_);
    piece_.clear();
    last_character_size_ = 0;
  }

  // After an item: its quantifier with a lazy or possessive mark, if any.
  // The item was not added to a piece, so nothing is dropped.
  bool skip_quantifier() {
    if (at_ >= pattern_.size()) return true;
    const char c = pattern_[at_];
    if (c == '*' || c == '?' || c == '+') {
      ++at_;
    } else if (c == '{') {
      const std::size_t close = pattern_.find('}', at_);
      if (close == std::string_view::npos) return false;
      at_ = close + 1;
    } else {
      return true;
    }
    if (at_ < pattern_.size() && (pattern_[at_] == '?' || pattern_[at_] == '+')) ++at_;
    return true;
  }

  // A group with its nested groups and classes, escapes honoured.
  bool skip_group() {
    int depth = 0;
    while (at_ < pattern_.size()) {
      const char c = pattern_[at_];
      if (c == '\\') {
        at_ += 2;
      } else if (c == '[') {
        if (!skip_class()) return false;
      } else {
        ++at_;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return true;
      }
    }
    return false;
  }

  // A set such as [a-z], [^"] or [[:alpha:]&&[^a]], nesting included.
  bool skip_class() {
    int depth = 0;
    while (at_ < pattern_.size()) {
      const char c = pattern_[at_];
      if (c == '\\') {
        at_ += 2;
        continue;
      }
      ++at_;
      if (c == '[') {
        ++depth;
        // A "]" first in a set could be a literal: not worth guessing.
        if (pattern_.substr(at_, 1) == "]" || pattern_.substr(at_, 2) == "^]") return false;
      } else if (c == ']' && --depth == 0) {
        return true;
      }
    }
    return false;
  }

  std::string_view pattern_;
  std::size_t at_ = 0;
  std::string piece_;
  std::size_t last_character_size_ = 0;
  std::vector<std::string> pieces_;
};

}  // namespace

std::vector<std::string> required_literals(std::string_view pattern) {
  return LiteralScan(pattern).run().value_or(std::vector<std::string>{});
}

}  // namespace velora
