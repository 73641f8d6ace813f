/*
 * Wraps a GtkFileChooserNative as a modal, non-blocking open, folder or save dialog whose single
 * outcome answers the page's pending bridge call. The constructor builds the chooser and sets
 * multiple selection, filters, overwrite confirmation and the starting folder and name, after
 * which show() displays it. The response signal routes to answer(), which resolves the reply with
 * the chosen paths or an empty list and then drops it, so any later call, including the
 * destructor's, does nothing. The destructor answers first and only then destroys the chooser.
 */
#include "host/gtk/native_file_dialog.h"

#include <string>
#include <vector>

namespace velora {
namespace {

// Save wins over options.directory: kSave with directory set still gets a save chooser, while
// kOpen with directory set gets SELECT_FOLDER and kOpen without it gets OPEN.
GtkFileChooserAction action_for(FileDialogKind kind, const FileDialogOptions& options) {
  if (kind == FileDialogKind::kSave) return GTK_FILE_CHOOSER_ACTION_SAVE;
  return options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
}

// Null button labels leave GTK's default accept and cancel labels; modal keeps the parent window
// from taking input while the chooser is up.
GtkFileChooserNative* new_chooser(GtkWindow* parent, FileDialogKind kind, const FileDialogOptions& options) {
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(options.title.c_str(), parent, action_for(kind, options), nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  return chooser;
}

// Each options filter becomes one GTK filter, named for the chooser's filter menu, with every
// pattern from filter_patterns added to it; an empty filters list adds none.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();  // floating: the chooser sinks it
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& pattern : filter_patterns(filter)) gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

// Without a folder of its own GTK would open its "Recent" view (open) or
// the process's working folder (save); there a typed path does not go
// where the user means.
void start_where_the_user_works(GtkFileChooser* chooser, FileDialogKind kind, const DialogStart& start) {
  // An empty folder or name leaves GTK's own choice in place; the proposed name is set only for
  // save dialogs, since an open chooser has no name entry to fill.
  if (!start.folder.empty()) gtk_file_chooser_set_current_folder(chooser, start.folder.c_str());
  if (kind == FileDialogKind::kSave && !start.name.empty()) gtk_file_chooser_set_current_name(chooser, start.name.c_str());
}

// Copies every selected filename into a std::string before freeing the GSList together with its
// strings.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item != nullptr; item = item->next) {
    paths.emplace_back(static_cast<const char*>(item->data));
  }
  g_slist_free_full(names, g_free);
  return paths;
}

}  // namespace

// multiple_ is forced off for anything but kOpen, so both the chooser and the JSON answer treat a
// save as a single choice.
NativeFileDialog::NativeFileDialog(GtkWindow* parent, FileDialogKind kind, const FileDialogOptions& options,
                                   const DialogStart& start, std::unique_ptr<BridgeReply> reply)
    : chooser_(new_chooser(parent, kind, options)),
      multiple_(options.multiple && kind == FileDialogKind::kOpen),
      reply_(std::move(reply)),
      response_(chooser_.get(), "response", G_CALLBACK(on_response), this) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(chooser_.get());
  gtk_file_chooser_set_select_multiple(chooser, multiple_);
  add_filters(chooser, options.filters);
  // GTK asks before an existing file is accepted for saving, so an accepted save path is one the
  // user agreed to replace.
  if (kind == FileDialogKind::kSave) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  start_where_the_user_works(chooser, kind, start);
}

NativeFileDialog::~NativeFileDialog() {
  // The window is going away with the dialog still open: that is a cancel.
  answer({});
  // The chooser is destroyed only after answering; answer() returns at once once reply_ is null,
  // so the reply is never resolved twice.
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser_.get()));
}

void NativeFileDialog::show() { gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser_.get())); }

// Accept reads the selection; every other response code resolves with an empty list, which becomes
// the page's null answer.
void NativeFileDialog::on_response(GtkNativeDialog*, gint response, gpointer self) {
  auto* dialog = static_cast<NativeFileDialog*>(self);
  // Escape and closing the dialog answer DELETE_EVENT: every non-accept is a cancel.
  if (response == GTK_RESPONSE_ACCEPT) {
    dialog->answer(chosen_paths(GTK_FILE_CHOOSER(dialog->chooser_.get())));
  } else {
    dialog->answer({});
  }
}

// Resolves at most once: reply_ is reset right after resolving, and answered() reports exactly
// that state to the owner.
void NativeFileDialog::answer(const std::vector<std::string>& paths) {
  if (reply_ == nullptr) return;
  reply_->resolve(dialog_answer_json(paths, multiple_));
  reply_.reset();
}

}  // namespace velora
