/*
 * Turns the page's save_file argument record into a SaveRequest, refusing a bad key with a text,
 * then writes the content in its encoding and line endings. Encoding comes first, so text the
 * target encoding cannot hold ends the save with an "unmappable" answer before the disk is
 * touched. When a stamp is expected, write_file_checked is handed a check that compares it with
 * the file's stamp and records what it found. Every outcome is a JSON status string; write errors
 * pass through as errors.
 */
#include "host/save_file.h"

#include <nlohmann/json.hpp>

#include "host/argument_refusal.h"
#include "host/legacy_encoding.h"

namespace velora {
namespace {

std::string refusal(const char* key, const char* problem) { return argument_refusal("save_file", key, problem); }

// Absent and null both give nullopt with error untouched, while a non-string sets error; callers
// test error because the return value alone cannot tell these cases apart.
std::optional<std::string> optional_text(const nlohmann::json& args, const char* key, std::string* error) {
  const auto found = args.find(key);
  if (found == args.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) {
    *error = refusal(key, "expected a string");
    return std::nullopt;
  }
  return found->get<std::string>();
}

// UTF-16 units in the first `utf8_offset` bytes of well-formed UTF-8: one
// per sequence, two for the four-byte ones.
std::size_t utf16_units(std::string_view utf8, std::size_t utf8_offset) {
  // Counts bytes that are not continuation bytes up to the offset: for "ab" followed by a
  // four-byte emoji and offset 2, the result is 2.
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8_offset && i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::string with_crlf(std::string_view text) {
  std::string out;
  // Reserves one extra byte per 16 as a guess at the line count; every LF gets a CR before it.
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string stamp_or_null(const std::optional<FileStamp>& stamp) {
  return stamp ? file_stamp_json(*stamp) : "null";
}

}  // namespace

Result<SaveRequest, std::string> parse_save_request(const nlohmann::json& args) {
  SaveRequest request;
  // Path is checked before content, so a record missing both is refused for path.
  for (const char* key : {"path", "content"}) {
    const auto found = args.find(key);
    if (found == args.end()) return refusal(key, "missing required key");
    if (!found->is_string()) return refusal(key, "expected a string");
  }
  request.path = args["path"].get<std::string>();
  request.content = args["content"].get<std::string>();

  std::string error;
  const auto encoding = optional_text(args, "encoding", &error);
  if (!error.empty()) return error;
  // Absent, null or "utf-8" keep the UTF-8 default; any other name must be a legacy one and is
  // mapped onto the matching TextEncoding.
  if (encoding && *encoding != "utf-8") {
    const auto legacy = legacy_encoding_from_name(*encoding);
    if (!legacy) return refusal("encoding", "expected \"utf-8\", \"shift_jis\" or \"euc-jp\"");
    request.encoding = *legacy == LegacyEncoding::kShiftJis ? TextEncoding::ShiftJis : TextEncoding::EucJp;
  }
  const auto eol = optional_text(args, "eol", &error);
  if (!error.empty()) return error;
  // Absent, null or "lf" keep LF; only "crlf" changes it.
  if (eol && *eol != "lf") {
    if (*eol != "crlf") return refusal("eol", "expected \"lf\" or \"crlf\"");
    request.eol = LineEnding::CrLf;
  }
  // Absent leaves expected unset, so there is no check. Null sets it to an empty stamp, meaning no
  // file may exist yet. Anything parse_file_stamp rejects is refused.
  if (const auto expected = args.find("expectedStamp"); expected != args.end()) {
    if (expected->is_null()) {
      request.expected = std::optional<FileStamp>();
    } else if (const auto stamp = parse_file_stamp(*expected)) {
      request.expected = stamp;
    } else {
      return refusal("expectedStamp", "expected a file stamp or null");
    }
  }
  return request;
}

Result<std::string> save_file(FileSystem& fs, const SaveRequest& request) {
  std::string bytes;
  if (request.encoding == TextEncoding::ShiftJis || request.encoding == TextEncoding::EucJp) {
    const auto legacy =
        request.encoding == TextEncoding::ShiftJis ? LegacyEncoding::kShiftJis : LegacyEncoding::kEucJp;
    LegacyEncoded encoded = encode_legacy(request.content, legacy);
    // The first unmappable character's offset is reported in UTF-16 units for the page, and
    // nothing is written.
    if (encoded.status == LegacyEncoded::Status::kUnmappable) {
      return "{\"status\":\"unmappable\",\"offset\":" +
             std::to_string(utf16_units(request.content, encoded.unmappable_offset)) + "}";
    }
    bytes = std::move(encoded.bytes);
  } else {
    bytes = request.content;
  }
  // CR and LF are single bytes in all three encodings.
  if (request.eol == LineEnding::CrLf) bytes = with_crlf(bytes);

  // Filled in by the check, so a changed-on-disk answer can report the stamp it found, or null
  // when none was recorded.
  std::optional<FileStamp> found_on_disk;
  ReplaceCheck still_expected;
  if (request.expected) {
    // Captures by reference. An expected empty stamp matches only when file_stamp finds no stamp
    // for the target. With no stamp expected, the check stays default-constructed.
    still_expected = [&](const std::string& target) {
      found_on_disk = file_stamp(fs, target);
      return found_on_disk == *request.expected;
    };
  }
  auto outcome = write_file_checked(fs, request.path, bytes, still_expected);
  // Disk failures pass through as the error side.
  if (!outcome.ok()) return outcome.error();
  if (outcome.value() == WriteOutcome::kChangedOnDisk) {
    return "{\"status\":\"changed-on-disk\",\"stamp\":" + stamp_or_null(found_on_disk) + "}";
  }
  // The stamp is read again after the write, so the page can expect it on its next save.
  return "{\"status\":\"saved\",\"stamp\":" + stamp_or_null(file_stamp(fs, request.path)) + "}";
}

}  // namespace velora
