#include "host/file_commands.h"

#include <cerrno>

#include "host/developer_log.h"
#include "host/in_place_write.h"
#include "host/json_text.h"
#include "host/leftover_temporaries.h"
#include "host/legacy_encoding.h"
#include "host/link_target.h"
#include "host/path_text.h"
#include "host/temporary_name.h"
#include "host/utf8_decode.h"
#include "host/whole_file_read.h"

namespace velora {

std::string_view encoding_name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8Bom:
      return "utf-8-bom";
    case TextEncoding::ShiftJis:
      return legacy_encoding_name(LegacyEncoding::kShiftJis);
    case TextEncoding::EucJp:
      return legacy_encoding_name(LegacyEncoding::kEucJp);
    case TextEncoding::Utf8:
      break;
  }
  return "utf-8";
}

std::string_view line_ending_name(LineEnding eol) { return eol == LineEnding::CrLf ? "crlf" : "lf"; }

CommandAnswer read_file_answer(ReadFileResult result) {
  std::string others;
  others.append(",\"encoding\":");
  append_json_string(others, encoding_name(result.encoding));
  others.append(",\"eol\":");
  append_json_string(others, line_ending_name(result.eol));
  // Additions to the record: absent when there is nothing to say, so a
  // clean file's record reads exactly as it always did.
  if (result.replacements > 0) {
    others.append(",\"replacements\":");
    others.append(std::to_string(result.replacements));
  }
  if (result.stamp) {
    others.append(",\"stamp\":");
    others.append(file_stamp_json(*result.stamp));
  }
  others.push_back('}');
  return answer_led_by_text("content", std::move(result.content), others);
}

std::string read_file_result_json(ReadFileResult result) { return joined_json(read_file_answer(std::move(result))); }

ReadFileResult decode_file_text(std::string bytes) {
  ReadFileResult result;
  std::size_t start = 0;
  if (std::string_view(bytes).starts_with("\xEF\xBB\xBF")) {
    result.encoding = TextEncoding::Utf8Bom;
    start = 3;
  }
  // Decoding, the CR LF test and the line-ending rewrite in one pass, in the
  // buffer the file was read into.
  if (utf8_lossy_with_lf_in_place(bytes, start, &result.replacements)) result.eol = LineEnding::CrLf;
  result.content = std::move(bytes);
  return result;
}

namespace {

// The bytes of a file in Shift_JIS or EUC-JP, decoded; line endings as for
// UTF-8 (the decoded text is well-formed, so only CRs change).
ReadFileResult decode_legacy_file_text(std::string_view bytes, LegacyEncoding legacy) {
  ReadFileResult result;
  result.encoding = legacy == LegacyEncoding::kShiftJis ? TextEncoding::ShiftJis : TextEncoding::EucJp;
  std::string text = *decode_legacy(bytes, legacy);
  if (utf8_lossy_with_lf_in_place(text, 0)) result.eol = LineEnding::CrLf;
  result.content = std::move(text);
  return result;
}

}  // namespace

ReadFileResult decode_short_file_text(std::string bytes) {
  const std::string original = bytes;
  ReadFileResult result = decode_file_text(std::move(bytes));
  if (result.replacements > 0 && result.encoding == TextEncoding::Utf8) {
    if (const auto legacy = detect_legacy_encoding(original)) result = decode_legacy_file_text(original, *legacy);
  }
  return result;
}

Result<ReadFileResult> read_file(FileSystem& fs, const std::string& path) {
  FileStatus status;
  if (fs.stat(path, &status) != 0) return HostError::not_found(path);
  // A FIFO, device or socket is refused without being opened at all:
  // opening some devices has effects of its own.
  if (status.type == FileType::Other) return not_a_regular_file(path);
  auto bytes = read_whole_regular_file(fs, path);
  if (!bytes.ok()) return bytes.error();
  ReadFileResult result = decode_file_text(std::move(bytes.value()));
  // Not UTF-8: perhaps an older Japanese encoding. The decoding above
  // worked in place, so the bytes are read again, from the cache by now;
  // only files with ill-formed UTF-8 pay for it.
  if (result.replacements > 0 && result.encoding == TextEncoding::Utf8) {
    auto again = read_whole_regular_file(fs, path);
    if (!again.ok()) return again.error();
    if (const auto legacy = detect_legacy_encoding(again.value())) {
      result = decode_legacy_file_text(again.value(), *legacy);
    }
  }
  result.stamp = stamp_of(status);
  return result;
}

std::atomic<std::uint64_t>& temp_name_counter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

namespace {

// take_identity's answer when the system will not let a new file take the
// destination's owner, group or attributes: the file is overwritten in
// place instead. Not an errno value (those are positive).
constexpr int kIdentityRefused = -1;
// replace_through_temporary's answer when the last look found the file
// changed: nothing was replaced.
constexpr int kChangedMeanwhile = -2;

// A file this process may not write, judged as vim does: no write bit at
// all (which holds for root too, whom the system would let through), or no
// write permission for the effective user and groups (ACLs included).
bool is_write_protected(FileSystem& fs, const std::string& path, const FileStatus& status) {
  return (status.mode & 0222) == 0 || fs.check_write_access(path) == EACCES;
}

// Gives the new file what made the replaced file what it was: its owner and
// group, its extended attributes (ACLs among them), and its permission bits
// (rwx for owner, group and others; set-id and sticky bits are not carried
// over), so a private note does not become readable by others through the
// umask. Answers 0, kIdentityRefused, or the errno value of a failed step.
int take_identity(FileSystem& fs, FileHandle handle, const std::string& replaced_path,
                  const FileStatus& replaced) {
  FileStatus created;
  if (const int error = fs.status(handle, &created); error != 0) return error;
  if (created.owner != replaced.owner || created.group != replaced.group) {
    const int error = fs.change_owner(handle, created.owner != replaced.owner ? replaced.owner : kKeepId,
                                      created.group != replaced.group ? replaced.group : kKeepId);
    if (error == EPERM) return kIdentityRefused;
    if (error != 0) return error;
  }
  if (const int error = fs.copy_attributes(replaced_path, handle); error != 0) {
    return error == EPERM || error == EACCES || error == ENOTSUP ? kIdentityRefused : error;
  }
  // The bits last: a change of owner may clear set-id bits, and an ACL sets
  // the group bits from its mask.
  return fs.set_permissions(handle, replaced.mode & 0777);
}

// Writes the content to `temp_path`, flushed, and renames that file over
// `path`, so a reader sees the old file or the new one, never a part. `replaced` is the file there, if any. On a failure the
// temporary file is closed and deleted (a failed delete is ignored) and the
// path keeps its old content. Answers 0, kIdentityRefused, or the errno
// value of the failing step.
int replace_through_temporary(FileSystem& fs, const std::string& path, const std::string& temp_path,
                              const FileStatus* replaced, std::string_view content,
                              const ReplaceCheck& still_expected) {
  FileHandle handle = -1;
  if (const int error = fs.open_for_write(temp_path, &handle); error != 0) {
    fs.remove(temp_path);
    return error;
  }
  int error = replaced != nullptr ? take_identity(fs, handle, path, *replaced) : 0;
  if (error == 0) error = fs.write_all(handle, content);
  if (error == 0) error = fs.sync(handle);
  if (error != 0) {
    fs.close(handle);
    fs.remove(temp_path);
    return error;
  }
  if ((error = fs.close(handle)) != 0) {
    fs.remove(temp_path);
    return error;
  }
  if (still_expected && !still_expected(path)) {
    fs.remove(temp_path);
    return kChangedMeanwhile;
  }
  if ((error = fs.rename(temp_path, path)) != 0) {
    fs.remove(temp_path);
    return error;
  }
  return 0;
}

// Makes the rename durable. A failure here is not the save's failure: the
// new content is complete, flushed and in place under the destination's
// name, and an error would only make the user save again for nothing. It
// goes to the developer log instead.
void flush_folder(FileSystem& fs, const std::string& folder) {
  if (const int error = fs.sync_directory(folder); error != 0) {
    write_log_line("host", "saved but could not flush folder " + folder + ": " + system_error_text(error));
  }
}

}  // namespace

Result<WriteOutcome> write_file_checked(FileSystem& fs, const std::string& path, std::string_view content,
                                        const ReplaceCheck& still_expected) {
  // The path needs a parent folder; "" (a bare name) is the current one.
  if (!path_parent(path)) return HostError::io("destination has no parent directory");
  const std::uint64_t counter = temp_name_counter().fetch_add(1);

  // Through links to the file they name: that file is replaced and every
  // link keeps pointing at it.
  std::string target;
  if (const int error = final_link_target(fs, path, &target); error != 0) return HostError::from_errno(error);
  const auto parent = path_parent(target);
  if (!parent) return HostError::io("destination has no parent directory");
  const std::string folder(*parent);

  FileStatus destination;
  const bool replacing = fs.stat(target, &destination) == 0 && destination.type == FileType::Regular;
  if (replacing && is_write_protected(fs, target, destination)) return HostError::from_errno(EACCES);

  remove_leftover_temporaries(fs, folder);

  // The side file is named after the target ("file" when it has no name or
  // the name is not text), so a leftover shows whose it was.
  const auto file_name = path_file_name(target);
  const std::string name = file_name && is_valid_utf8(*file_name) ? std::string(*file_name) : std::string("file");
  const std::size_t max_length = fs.max_name_length(folder);
  const auto side_path = [&](SideFileKind kind) {
    return path_join(folder, side_file_name(name, kind, current_process_id(), counter, max_length));
  };

  // A file with several names would lose all but one of them to a rename.
  int error = kIdentityRefused;
  if (!replacing || destination.links <= 1) {
    error = replace_through_temporary(fs, target, side_path(SideFileKind::Temporary),
                                      replacing ? &destination : nullptr, content, still_expected);
  }
  if (error == kIdentityRefused) {
    if (still_expected && !still_expected(target)) return WriteOutcome::kChangedOnDisk;
    if (auto failure = overwrite_in_place(fs, target, side_path(SideFileKind::Backup), destination.mode, content)) {
      return *failure;
    }
    return WriteOutcome::kWritten;
  }
  if (error == kChangedMeanwhile) return WriteOutcome::kChangedOnDisk;
  if (error != 0) return HostError::from_errno(error);
  flush_folder(fs, folder.empty() ? std::string(".") : folder);
  return WriteOutcome::kWritten;
}

std::optional<HostError> write_file(FileSystem& fs, const std::string& path, std::string_view content) {
  auto outcome = write_file_checked(fs, path, content, nullptr);
  if (!outcome.ok()) return outcome.error();
  return std::nullopt;
}



}  // namespace velora
