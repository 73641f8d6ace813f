// A command's answer on its way to the page. Most answers are one JSON text.
// A record led by one long text (a file's content) keeps that text apart, as
// UTF-8, with null in its place: a back end can then hand it to the page
// apart from the record (the web view's back end serves it from the app
// scheme, text_handoff.h). Escaping it into JSON and parsing it back would
// each make another whole copy of the document (in the web view's 16-bit
// form, for text beyond Latin-1) while the answer is handed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/result.h"

namespace velora {

struct LongText {
  // The record's first member, which holds null in the answer's `json`.
  std::string member;
  // Well-formed UTF-8.
  std::string text;
};

struct CommandAnswer {
  std::string json;
  std::optional<LongText> long_text;
};

// The answer, or the page's error text.
using AnswerResult = Result<CommandAnswer, std::string>;

// The record {"<member>": text, ...}: `other_members` is "}" or ",..." with
// the members that follow. The text is moved in, never copied.
CommandAnswer answer_led_by_text(std::string_view member, std::string text, std::string_view other_members);

// The whole answer as one JSON text, the long text put back in its place:
// what the page receives either way.
std::string joined_json(CommandAnswer answer);

}  // namespace velora
