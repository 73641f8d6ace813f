#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/line_block_reader.h"

namespace velora {

LineBlockReader::~LineBlockReader() { close(); }

void LineBlockReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int LineBlockReader::open(const std::string& path) {
  close();
  filled_ = 0;
  handed_out_ = 0;
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return errno;
  struct stat status {};
  const int error = ::fstat(fd_, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
  if (error != 0) {
    close();
    return error;
  }
  unread_ = static_cast<std::uint64_t>(status.st_size);
  at_end_ = unread_ == 0;
  make_room(static_cast<std::size_t>(std::min<std::uint64_t>(unread_, block_size_)));
  return 0;
}

void LineBlockReader::make_room(std::size_t capacity) {
  if (capacity <= capacity_) return;
  auto larger = std::make_unique<char[]>(capacity);
  if (filled_ > 0) std::memcpy(larger.get(), buffer_.get(), filled_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

// One read into the free part of the buffer. The file's size at opening is
// where reading ends: what is appended later is left for the next search.
int LineBlockReader::fill() {
  ssize_t count;
  do {
    count = ::read(fd_, buffer_.get() + filled_, std::min<std::uint64_t>(capacity_ - filled_, unread_));
  } while (count < 0 && errno == EINTR);
  if (count < 0) return errno;
  filled_ += static_cast<std::size_t>(count);
  unread_ -= static_cast<std::uint64_t>(count);
  at_end_ = count == 0 || unread_ == 0;
  return 0;
}

int LineBlockReader::next(std::string_view* block) {
  if (handed_out_ > 0) {  // keep the unfinished line after the last block
    std::memmove(buffer_.get(), buffer_.get() + handed_out_, filled_ - handed_out_);
    filled_ -= handed_out_;
    handed_out_ = 0;
  }
  for (;;) {
    while (!at_end_ && filled_ < capacity_) {
      if (const int error = fill(); error != 0) return error;
    }
    if (at_end_) {
      handed_out_ = filled_;
      break;
    }
    if (const void* line_feed = ::memrchr(buffer_.get(), '\n', filled_); line_feed != nullptr) {
      handed_out_ = static_cast<std::size_t>(static_cast<const char*>(line_feed) - buffer_.get()) + 1;
      break;
    }
    make_room(capacity_ * 2);  // one line longer than the buffer
  }
  *block = std::string_view(buffer_.get(), handed_out_);
  return 0;
}

}  // namespace velora
