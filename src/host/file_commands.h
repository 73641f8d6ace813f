// "read_file" and "write_file": whole-file reads and atomic replacing writes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/command_answer.h"
#include "host/file_stamp.h"
#include "host/file_system.h"
#include "host/host_error.h"
#include "host/result.h"

namespace velora {

// Shift_JIS and EUC-JP only for files that are not UTF-8 and read cleanly
// in one of them (legacy_encoding.h).
enum class TextEncoding { Utf8, Utf8Bom, ShiftJis, EucJp };
enum class LineEnding { Lf, CrLf };

// ReadFileResult: `content` is decoded, BOM-free and LF-only.
struct ReadFileResult {
  std::string content;
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnding eol = LineEnding::Lf;
  // How many U+FFFD the UTF-8 decoding put in for ill-formed bytes.
  std::size_t replacements = 0;
  // The file's stamp, taken before it was read: a change made meanwhile
  // shows as a change later, never the other way round.
  std::optional<FileStamp> stamp;
};

// "utf-8" / "utf-8-bom" / "shift_jis" / "euc-jp" and "lf" / "crlf".
std::string_view encoding_name(TextEncoding encoding);
std::string_view line_ending_name(LineEnding eol);

// The record {"content":...,"encoding":...,"eol":...,"replacements":N,
// "stamp":{...}}; the last two are additions, each left out when there is
// nothing to say (no replacement, no stamp). The content is moved into the
// answer as its long text, not written into the JSON.
CommandAnswer read_file_answer(ReadFileResult result);
// The same record as compact JSON.
std::string read_file_result_json(ReadFileResult result);

// Turns the bytes of a whole file into a ReadFileResult, reusing their
// buffer for `content`: the byte-order mark dropped, UTF-8 decoded with
// replacements counted, line endings reduced to LF.
ReadFileResult decode_file_text(std::string bytes);

// decode_file_text, or, for bytes that are not UTF-8 but read cleanly as
// Shift_JIS or EUC-JP, that decoding: what read_file makes of a file with
// these bytes. Keeps a copy of the bytes while it decodes, so it is meant for
// short texts (read_file reads a large file again instead).
ReadFileResult decode_short_file_text(std::string bytes);

// "read_file": NotFound when the path's metadata cannot be obtained; Io
// "not a regular file: " + path for a FIFO, device or socket (refused at
// once, never waited on); Io with the system text when the file cannot be
// read. A regular file has no size limit.
Result<ReadFileResult> read_file(FileSystem& fs, const std::string& path);

// "write_file": replaces the file at `path` with `content`, keeping what
// makes it that file. Links are written through to the file they name. A
// file the permission bits do not let this process write is refused with
// EACCES's text and left untouched. Normally `content` goes to a temporary
// file "." + name + ".tmp." + pid + "." + counter beside that file (the
// name cut short when the whole would be too long), which takes the file's
// owner, group, extended attributes and permission bits and is renamed over
// it. A file with several names, or whose owner, group or attributes a new
// file cannot take, is overwritten in place behind a flushed backup copy
// (in_place_write.h). Temporaries left in the folder by processes that no
// longer run are removed. No value on success.
std::optional<HostError> write_file(FileSystem& fs, const std::string& path, std::string_view content);

// write_file with a last look before the old content is replaced:
// `still_expected` is asked, with the path of the file about to be
// replaced, right before the rename (or the overwrite in place); when it
// answers false nothing is replaced and the answer is kChangedOnDisk.
enum class WriteOutcome { kWritten, kChangedOnDisk };
using ReplaceCheck = std::function<bool(const std::string& target)>;
Result<WriteOutcome> write_file_checked(FileSystem& fs, const std::string& path, std::string_view content,
                                        const ReplaceCheck& still_expected);

// Numbers the side files of this process's writes: 0 at start, taken by
// every write that gets past the parent check, so two writes at once never
// share a temporary name.
std::atomic<std::uint64_t>& temp_name_counter();

}  // namespace velora
