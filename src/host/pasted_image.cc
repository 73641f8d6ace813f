#include "host/pasted_image.h"

#include <cerrno>
#include <ctime>

#include "host/base64_text.h"
#include "host/file_commands.h"
#include "host/path_text.h"

namespace velora {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Enough for any number of pastes within one second.
constexpr int kMaxNameAttempts = 1000;

// A picture is readable by others as any document file would be.
constexpr std::uint32_t kPictureMode = 0644;
constexpr std::uint32_t kFolderMode = 0755;

std::string megabytes(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

Result<std::string> decoded_png(const PastedImage& image) {
  // Refused before decoding: the text alone shows the size.
  if (base64_decoded_size_limit(image.png_base64.size()) > image.max_bytes + 2) {
    return HostError::io("pasted picture is larger than " + megabytes(image.max_bytes));
  }
  auto bytes = decode_base64(image.png_base64);
  if (!bytes) return HostError::io("pasted picture is not valid base64");
  if (bytes->size() > image.max_bytes) {
    return HostError::io("pasted picture is larger than " + megabytes(image.max_bytes));
  }
  if (!std::string_view(*bytes).starts_with(kPngSignature)) {
    return HostError::io("pasted picture is not a PNG file");
  }
  return std::move(*bytes);
}

// True when `path` is `folder` or lies inside it (both resolved).
bool is_within(std::string_view path, std::string_view folder) {
  if (!path.starts_with(folder)) return false;
  return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

// The document's "assets" folder, made when missing, resolved through links;
// refused when it is not a folder or leads out of the document's folder.
Result<std::string> assets_folder(FileSystem& fs, const std::string& document_path) {
  if (document_path.empty() || document_path.front() != '/') {
    return HostError::io("document path is not absolute: " + document_path);
  }
  const auto parent = path_parent(document_path);
  std::string root;
  if (!parent || fs.real_path(parent->empty() ? "/" : std::string(*parent), &root) != 0) {
    return HostError::not_found(parent ? std::string(*parent) : document_path);
  }
  const std::string assets = path_join(root, kPastedImageFolder);
  FileStatus status;
  if (fs.link_status(assets, &status) != 0) {
    const int error = fs.make_directory(assets, kFolderMode);
    if (error != 0 && error != EEXIST) return HostError::from_errno(error);
  }
  std::string resolved;
  if (const int error = fs.real_path(assets, &resolved); error != 0) return HostError::from_errno(error);
  if (!is_within(resolved, root)) return HostError::io("assets folder leads outside the document's folder: " + assets);
  if (fs.stat(resolved, &status) != 0 || status.type != FileType::Directory) {
    return HostError::io("assets is not a folder: " + assets);
  }
  return resolved;
}

std::string candidate_name(std::string_view stem, int attempt) {
  std::string name(stem);
  if (attempt > 1) {
    name.push_back('-');
    name.append(std::to_string(attempt));
  }
  name.append(".png");
  return name;
}

struct ClaimedName {
  std::string name;
  FileStatus status;  // the empty file that holds the name
};

// Creates the first free name exclusively, so a file already there, or one
// another paste claims at the same moment, is never written over.
Result<ClaimedName> claim_free_name(FileSystem& fs, const std::string& folder, std::string_view stem) {
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    ClaimedName claimed{candidate_name(stem, attempt), {}};
    const std::string path = path_join(folder, claimed.name);
    FileHandle handle = -1;
    const int error = fs.create_new(path, &handle);
    if (error == EEXIST) continue;
    if (error != 0) return HostError::from_errno(error);
    int step = fs.set_permissions(handle, kPictureMode);
    if (step == 0) step = fs.status(handle, &claimed.status);
    const int closed = fs.close(handle);
    if (step == 0) step = closed;
    if (step != 0) {
      fs.remove(path);
      return HostError::from_errno(step);
    }
    return claimed;
  }
  return HostError::io("no free name for the pasted picture in " + folder);
}

}  // namespace

std::string pasted_image_stem(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return std::string(text, length);
}

Result<std::string> save_pasted_image(FileSystem& fs, const PastedImage& image) {
  auto png = decoded_png(image);
  if (!png.ok()) return png.error();
  auto folder = assets_folder(fs, image.document_path);
  if (!folder.ok()) return folder.error();
  auto claimed = claim_free_name(fs, folder.value(), image.stem);
  if (!claimed.ok()) return claimed.error();

  const std::string path = path_join(folder.value(), claimed.value().name);
  const FileStatus reserved = claimed.value().status;
  // Replaces only the empty file claimed above: anything else found there
  // by then is left alone.
  const auto still_ours = [&](const std::string& target) {
    FileStatus now;
    return fs.link_status(target, &now) == 0 && now.type == FileType::Regular && now.size == 0 &&
           now.inode == reserved.inode && now.device == reserved.device;
  };
  auto written = write_file_checked(fs, path, png.value(), still_ours);
  if (!written.ok() || written.value() != WriteOutcome::kWritten) {
    if (still_ours(path)) fs.remove(path);
    if (!written.ok()) return written.error();
    return HostError::io("the pasted picture's file was replaced meanwhile: " + path);
  }
  return std::string(kPastedImageFolder) + "/" + claimed.value().name;
}

}  // namespace velora
