/*
 * Shows GTK's native folder chooser and reports the choice through a callback. pick_folder builds
 * the dialog, moves done into a heap copy tied to the response signal, and shows the dialog.
 * on_response moves the callback out, reads the folder only when the user accepts, drops the
 * dialog's reference, then calls the callback. free_pending deletes the heap copy when the signal
 * connection goes away.
 */
#include "shell/facilities/gtk_folder_picker.hpp"

#include <utility>

namespace zumi::shell {
namespace {

// Prefers a local path. A chooser that has neither a path nor an address yields none.
PickedFolder chosen_folder(GtkFileChooser* chooser) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
        PickedFolder folder(path);
        g_free(path);
        return folder;
    }
    // Not a local path: hand back the address so the caller can refuse it.
    if (gchar* uri = gtk_file_chooser_get_uri(chooser)) {
        PickedFolder folder(uri);
        g_free(uri);
        return folder;
    }
    return std::nullopt;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Moving the callback out leaves an empty function behind, which free_pending deletes later. A
    // second response would find it empty, and the check below would call nothing.
    FolderPicked done = std::move(*static_cast<FolderPicked*>(data));
    PickedFolder folder;
    // Any response other than accept, such as cancel or closing the window, reports none.
    if (response == GTK_RESPONSE_ACCEPT) folder = chosen_folder(GTK_FILE_CHOOSER(dialog));
    g_object_unref(dialog);  // the signal emission holds its own reference until it ends
    try {
        if (done) done(std::move(folder));
    } catch (...) {
        // A caller's failure must not unwind through GTK.
    }
}

void free_pending(gpointer data, GClosure*) {
    delete static_cast<FolderPicked*>(data);
}

}  // namespace

GtkFolderPicker::GtkFolderPicker(std::function<GtkWindow*()> parent_window)
    : parent_window_(std::move(parent_window)) {}

void GtkFolderPicker::pick_folder(FolderPickerRequest request, FolderPicked done) {
    GtkWindow* parent = parent_window_ ? parent_window_() : nullptr;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        request.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
    // The chooser is modal only when a parent window exists; without one, it stands alone.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), parent != nullptr);
    // Restricting the chooser to local files makes a path the normal answer; chosen_folder falls
    // back to an address only when there is none.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
    if (request.start_folder) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog),
                                            request.start_folder->c_str());
    }
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response),
                          new FolderPicked(std::move(done)), free_pending, GConnectFlags{});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace zumi::shell
