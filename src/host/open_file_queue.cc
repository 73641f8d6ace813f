/*
 * Holds paths until the first page_loaded call; from then on, add returns its paths straight back.
 */
#include "host/open_file_queue.h"

#include <utility>

namespace velora {

std::vector<std::string> OpenFileQueue::add(std::vector<std::string> paths) {
  if (loaded_) return paths;
  held_.insert(held_.end(), paths.begin(), paths.end());
  return {};
}

std::vector<std::string> OpenFileQueue::page_loaded() {
  loaded_ = true;
  return std::exchange(held_, {});
}

}  // namespace velora
