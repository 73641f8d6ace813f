// "read_frontmatter": only the frontmatter block at the start of a file, for
// the page's completion lists, which need nothing else from the other files
// of a folder. The read stops after a small prefix, so a large sibling costs
// no more than a small one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_system.h"
#include "host/result.h"

namespace velora {

// How much of a file the read looks at: blocks are a few lines long.
inline constexpr std::size_t kFrontmatterReadLimit = 64 * 1024;

// Where the block opening `text` (decoded, as read_file's content) ends:
// just past its closing line's line break. The page's rule: "---" and a
// line break at the very start, then the first line of exactly "---" with
// its own line break; a "---" right after the opening line does not close.
// None when the text opens no block or its closing line is not in `text`.
std::optional<std::size_t> frontmatter_block_end(std::string_view text);

// The file's start as read_file would decode it, up to and including the
// block's closing line. None when the file opens no block, or when its
// closing line is not within the first `limit` bytes. The same errors as
// read_file for a missing path, a folder, a FIFO or device, a failing read.
Result<std::optional<std::string>> read_frontmatter(FileSystem& fs, const std::string& path,
                                                   std::size_t limit = kFrontmatterReadLimit);

// The answer record: {"frontmatter":"<text>"} or {"frontmatter":null}.
std::string frontmatter_read_json(const std::optional<std::string>& block);

}  // namespace velora
