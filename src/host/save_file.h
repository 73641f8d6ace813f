// "save_file": a document save that write_file cannot express alone. It
// writes the text in the encoding and line endings the file was read with
// (a Shift_JIS file stays Shift_JIS, byte for byte when unchanged), and it
// refuses to replace a file that changed on disk since the page read or
// last wrote it, checking the stamp right before the rename. Expected
// outcomes are status values; failures of the disk stay errors.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "host/file_commands.h"
#include "host/file_stamp.h"
#include "host/file_system.h"
#include "host/host_error.h"
#include "host/result.h"

namespace velora {

struct SaveRequest {
  std::string path;
  std::string content;  // LF-only text, as the page holds it
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnding eol = LineEnding::Lf;
  // Unset: no check. Set to nothing: the file must not exist yet.
  std::optional<std::optional<FileStamp>> expected;
};

// The request from the page's argument record, or the refusal text.
Result<SaveRequest, std::string> parse_save_request(const nlohmann::json& args);

// {"status":"saved","stamp":{…}}, {"status":"changed-on-disk","stamp":{…}|null}
// or {"status":"unmappable","offset":N} (N in UTF-16 units of `content`).
Result<std::string> save_file(FileSystem& fs, const SaveRequest& request);

}  // namespace velora
