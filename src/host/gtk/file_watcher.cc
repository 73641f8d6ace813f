/*
 * Watches each given file with a GIO monitor and gathers the paths that report events into a set.
 * The first change starts a 150 ms timer, and when it fires the whole set goes to the callback at
 * once and is cleared. Each Watch owns its monitor and its "changed" connection and points back at
 * the FileWatcher, so replacing the list cancels the old monitors.
 */
#include "host/gtk/file_watcher.h"

#include "host/gtk/gobject_owner.h"
#include "host/gtk/signal_connection.h"

namespace velora {
namespace {

// Several events arrive for one save (a write, a rename, an attribute
// change); the page hears of the file once.
constexpr guint kBatchDelayMs = 150;

}  // namespace

struct FileWatcher::Watch {
  Watch(FileWatcher& owner, std::string watched_path, GFileMonitor* full_reference)
      : watcher(owner),
        path(std::move(watched_path)),
        monitor(full_reference),
        changed(monitor.get(), "changed", G_CALLBACK(FileWatcher::on_monitor_event), this) {}
  ~Watch() { g_file_monitor_cancel(monitor.get()); }

  FileWatcher& watcher;
  std::string path;
  GObjectOwner<GFileMonitor> monitor;
  SignalConnection changed;
};

FileWatcher::FileWatcher(ChangedPaths on_changed) : on_changed_(std::move(on_changed)) {}

FileWatcher::~FileWatcher() {
  // A batch still waiting is dropped, so the timer never calls into a destroyed watcher.
  if (batch_source_ != 0) g_source_remove(batch_source_);
}

void FileWatcher::watch(const std::vector<std::string>& paths) {
  // Every old Watch is destroyed, and its monitor cancelled, before new ones are made.
  watches_.clear();
  for (const std::string& path : paths) {
    GObjectOwner<GFile> file(g_file_new_for_path(path.c_str()));
    GFileMonitor* monitor = g_file_monitor_file(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    // No GError is asked for, so a failed monitor is simply skipped.
    if (monitor == nullptr) continue;
    watches_.push_back(std::make_unique<Watch>(*this, path, monitor));
  }
}

void FileWatcher::on_monitor_event(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
  // An unmount says nothing about the file itself; the next focus check will.
  if (event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT || event == G_FILE_MONITOR_EVENT_UNMOUNTED) return;
  auto* watch = static_cast<Watch*>(data);
  watch->watcher.note_change(watch->path);
}

void FileWatcher::note_change(const std::string& path) {
  pending_.insert(path);
  // Later changes join the running batch: a write at 0 ms and a rename at 40 ms go out together at
  // 150 ms as one path.
  if (batch_source_ == 0) batch_source_ = g_timeout_add(kBatchDelayMs, &FileWatcher::on_batch_due, this);
}

gboolean FileWatcher::on_batch_due(gpointer self) {
  auto* watcher = static_cast<FileWatcher*>(self);
  // Reset and cleared before calling out, so a change noted during the callback starts a new
  // batch.
  watcher->batch_source_ = 0;
  const std::vector<std::string> paths(watcher->pending_.begin(), watcher->pending_.end());
  watcher->pending_.clear();
  watcher->on_changed_(paths);
  return G_SOURCE_REMOVE;
}

}  // namespace velora
