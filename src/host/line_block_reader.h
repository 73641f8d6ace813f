// Reads a file in blocks of whole lines without mapping it into memory: a
// mapped file that another program shortens while it is being read kills
// the reading process (SIGBUS), and this program holds unsaved documents.
// A file up to kWholeFileBlock bytes comes as one block; a larger one in
// blocks that end after a line feed, so no line is ever split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velora {

inline constexpr std::size_t kWholeFileBlock = std::size_t{16} << 20;

class LineBlockReader {
 public:
  // `block_size`: the largest block read at once (a longer line still comes
  // whole); small sizes are for tests.
  explicit LineBlockReader(std::size_t block_size = kWholeFileBlock) : block_size_(block_size) {}
  ~LineBlockReader();
  LineBlockReader(const LineBlockReader&) = delete;
  LineBlockReader& operator=(const LineBlockReader&) = delete;

  // Opens the regular file at `path` (links followed) and closes the one
  // before. Answers 0 or an errno value; EINVAL when it is not a regular
  // file (a FIFO or a device is never waited on or drained).
  int open(const std::string& path);

  // The next block: whole lines, or the rest of the file at its end; empty
  // once everything was read. Answers 0 or an errno value. The block stays
  // valid until the next call.
  int next(std::string_view* block);

 private:
  void close();
  void make_room(std::size_t capacity);
  int fill();

  std::size_t block_size_;
  int fd_ = -1;
  std::uint64_t unread_ = 0;  // bytes the file's size says are still to come
  bool at_end_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t filled_ = 0;
  std::size_t handed_out_ = 0;  // buffer_[0, handed_out_) was the last block
};

}  // namespace velora
