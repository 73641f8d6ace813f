// Watches the files of the open tabs (GIO's file monitor, which follows the
// name, so a file replaced by rename is still seen) and reports in one batch
// which of them may have changed, been removed or been replaced. The page
// decides what happened by comparing the file's stamp with the one it knows,
// which also tells our own saves from another program's.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velora {

class FileWatcher {
 public:
  using ChangedPaths = std::function<void(const std::vector<std::string>&)>;

  explicit FileWatcher(ChangedPaths on_changed);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;
  FileWatcher(FileWatcher&&) = delete;
  FileWatcher& operator=(FileWatcher&&) = delete;

  // Replaces the watched set. A path that cannot be watched is skipped.
  void watch(const std::vector<std::string>& paths);

 private:
  struct Watch;

  static void on_monitor_event(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer watch);
  static gboolean on_batch_due(gpointer self);
  void note_change(const std::string& path);

  ChangedPaths on_changed_;
  std::vector<std::unique_ptr<Watch>> watches_;
  std::set<std::string> pending_;
  guint batch_source_ = 0;
};

}  // namespace velora
