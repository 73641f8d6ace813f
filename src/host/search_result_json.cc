/*
 * Builds the two JSON records of a running search by appending text straight to a string. Each
 * helper takes a key fragment that already carries its leading brace or comma, then appends the
 * value; only strings go through append_json_string for escaping.
 */
#include "host/search_result_json.h"

#include "host/json_text.h"

namespace velora {
namespace {

// With key ",\"line\":" and value 3 this appends ,"line":3 with no quoting.
void append_number(std::string& out, const char* key, std::uint64_t value) {
  out.append(key);
  out.append(std::to_string(value));
}

void append_flag(std::string& out, const char* key, bool value) {
  out.append(key);
  out.append(value ? "true" : "false");
}

void append_match(std::string& out, const SearchMatch& match) {
  out.append("{\"path\":");
  append_json_string(out, match.path);
  append_number(out, ",\"line\":", match.line);
  append_number(out, ",\"column\":", match.column);
  append_number(out, ",\"columnEnd\":", match.column_end);
  out.append(",\"preview\":");
  append_json_string(out, match.preview.text);
  append_number(out, ",\"previewStart\":", match.preview.match_start);
  append_number(out, ",\"previewEnd\":", match.preview.match_end);
  append_flag(out, ",\"clippedBefore\":", match.preview.clipped_before);
  append_flag(out, ",\"clippedAfter\":", match.preview.clipped_after);
  out.push_back('}');
}

}  // namespace

std::string search_batch_json(std::uint64_t search_id, const std::vector<SearchMatch>& matches) {
  std::string out;
  append_number(out, "{\"searchId\":", search_id);
  out.append(",\"matches\":[");
  for (std::size_t i = 0; i < matches.size(); ++i) {
    // A comma before every match but the first; an empty vector gives "matches":[].
    if (i != 0) out.push_back(',');
    append_match(out, matches[i]);
  }
  out.append("]}");
  return out;
}

std::string search_done_json(std::uint64_t search_id, const SearchSummary& summary) {
  std::string out;
  append_number(out, "{\"searchId\":", search_id);
  // Always true here; it is what tells the end record apart from a batch, which has no done key.
  append_flag(out, ",\"done\":", true);
  append_number(out, ",\"filesSearched\":", summary.files_searched);
  append_number(out, ",\"unreadableFiles\":", summary.unreadable_files);
  append_number(out, ",\"matchCount\":", summary.matches);
  append_flag(out, ",\"cancelled\":", summary.cancelled);
  append_flag(out, ",\"truncated\":", summary.truncated);
  out.push_back('}');
  return out;
}

}  // namespace velora
