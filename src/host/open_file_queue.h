// Files the program is asked to open while it runs (a second start, a file
// manager's "open with"): they reach the page as soon as it has loaded, and
// wait until then, in the order they came.
#pragma once

#include <string>
#include <vector>

namespace velora {

class OpenFileQueue {
 public:
  // What to hand to the page now: `paths` once the page has loaded, nothing
  // before (they are held).
  std::vector<std::string> add(std::vector<std::string> paths);

  // The page has loaded: everything held, in arrival order. A later load (a
  // reload) finds nothing held and hands over nothing again.
  std::vector<std::string> page_loaded();

 private:
  bool loaded_ = false;
  std::vector<std::string> held_;
};

}  // namespace velora
