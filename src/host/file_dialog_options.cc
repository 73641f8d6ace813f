/*
 * Turns the page's dialog argument JSON into FileDialogOptions, builds case-insensitive glob
 * patterns from filter extensions, and encodes the chosen paths as the JSON answer. parse reads
 * `options` field by field with the read_* helpers. Each helper leaves its target untouched when
 * the field is absent or null and returns false for any other wrong type. The first false ends the
 * parse with an error naming that field. parse_file_dialog_options wraps parse so that no
 * exception leaves a noexcept function.
 */
#include "host/file_dialog_options.h"

#include <nlohmann/json.hpp>

namespace velora {
namespace {

using nlohmann::json;

// Reads one optional field into `out`; false when present with another type.
bool read_bool(const json& record, const char* key, bool& out) {
  const auto it = record.find(key);
  // Null counts as absent, so the page may send null for any optional field and the default stays.
  if (it == record.end() || it->is_null()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool read_string(const json& record, const char* key, std::string& out) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// A filter must be an object. A missing name leaves name empty, and extensions may be absent or
// null, but every element that is present must be a string.
bool read_filter(const json& entry, FileFilter& out) {
  if (!entry.is_object() || !read_string(entry, "name", out.name)) return false;
  const auto extensions = entry.find("extensions");
  if (extensions == entry.end() || extensions->is_null()) return true;
  if (!extensions->is_array()) return false;
  for (const json& extension : *extensions) {
    if (!extension.is_string()) return false;
    // Appends to out, so the caller passes a fresh FileFilter for each entry.
    out.extensions.push_back(extension.get<std::string>());
  }
  return true;
}

bool read_filters(const json& record, std::vector<FileFilter>& out) {
  const auto filters = record.find("filters");
  if (filters == record.end() || filters->is_null()) return true;
  if (!filters->is_array()) return false;
  for (const json& entry : *filters) {
    FileFilter filter;
    // One bad entry refuses the whole list rather than being skipped.
    if (!read_filter(entry, filter)) return false;
    out.push_back(std::move(filter));
  }
  return true;
}

ParsedDialogOptions invalid(std::string text) { return failure(std::move(text)); }

ParsedDialogOptions parse(std::string_view args_json) {
  // With exceptions off, malformed text parses to a discarded value, which is_object rejects; so
  // "{" gets the same error as "[]".
  const json args = json::parse(args_json, nullptr, /*allow_exceptions=*/false);
  if (!args.is_object()) return invalid("invalid dialog arguments: not an object");

  FileDialogOptions out;
  const auto options = args.find("options");
  // No options record at all yields every default.
  if (options == args.end() || options->is_null()) return out;
  if (!options->is_object()) return invalid("invalid dialog options: not an object");

  // Fields are checked in this fixed order, so when several are wrong only the first is named.
  if (!read_bool(*options, "directory", out.directory)) return invalid("invalid dialog options: directory");
  if (!read_bool(*options, "multiple", out.multiple)) return invalid("invalid dialog options: multiple");
  if (!read_string(*options, "title", out.title)) return invalid("invalid dialog options: title");
  if (!read_string(*options, "defaultPath", out.default_path)) return invalid("invalid dialog options: defaultPath");
  if (!read_string(*options, "workspacePath", out.workspace_path)) return invalid("invalid dialog options: workspacePath");
  if (!read_string(*options, "documentPath", out.document_path)) return invalid("invalid dialog options: documentPath");
  if (!read_filters(*options, out.filters)) return invalid("invalid dialog options: filters");
  return out;
}

}  // namespace

ParsedDialogOptions parse_file_dialog_options(std::string_view args_json) noexcept {
  try {
    return parse(args_json);
  } catch (const std::exception&) {
    return invalid("invalid dialog options");
  }
}

std::vector<std::string> filter_patterns(const FileFilter& filter) {
  std::vector<std::string> patterns;
  for (const std::string& extension : filter.extensions) {
    // An empty extension or "*" yields a single catch-all "*" rather than "*.", so such a filter
    // lists every file.
    if (extension.empty() || extension == "*") {
      patterns.emplace_back("*");
      continue;
    }
    // Glob patterns are case-sensitive; "NOTE.MD" is as much Markdown as
    // "note.md", so each ASCII letter matches both cases.
    std::string pattern = "*.";
    for (const char c : extension) {
      const bool lower = c >= 'a' && c <= 'z';
      const bool upper = c >= 'A' && c <= 'Z';
      // Digits and other bytes, including each byte of a non-ASCII extension, are copied
      // unchanged: "mp4" gives "*.[mM][pP]4".
      if (!lower && !upper) {
        pattern.push_back(c);
        continue;
      }
      // ASCII letters are contiguous, so one offset gives the other case. The bracket always lists
      // lowercase first: 'M' and 'm' both give "[mM]".
      const char other = lower ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c - 'A' + 'a');
      pattern += {'[', lower ? c : other, lower ? other : c, ']'};
    }
    patterns.push_back(std::move(pattern));
  }
  return patterns;
}

std::string dialog_answer_json(const std::vector<std::string>& paths, bool multiple) {
  // A file name need not be UTF-8; replacing bad bytes keeps the answer
  // valid JSON rather than failing the whole dialog.
  constexpr auto kReplace = json::error_handler_t::replace;
  // Cancel answers null whatever `multiple` says.
  if (paths.empty()) return "null";
  // Indent -1 gives compact output; ensure_ascii false leaves non-ASCII UTF-8 as it is.
  if (multiple) return json(paths).dump(-1, ' ', false, kReplace);
  // Without `multiple` only the first path is answered, even when several were chosen.
  return json(paths.front()).dump(-1, ' ', false, kReplace);
}

}  // namespace velora
