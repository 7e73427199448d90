/*
 * Drives the real folder picker through the GTK dialog it shows in this process. Each test finds
 * the dialog among the toplevel windows, checks its title, action, parent and start folder, then
 * answers it with cancel or a chosen folder. One test asks from the main thread with a callback.
 * The other asks from a worker thread that blocks in wait_for_folder while the main loop runs the
 * dialog.
 */
#include "shell/facilities/gtk_folder_picker.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "gtk_poster.hpp"
#include "main_loop.hpp"

namespace zumi::shell {
namespace {

namespace fs = std::filesystem;
using testing::run_loop_until;

// Without a desktop portal the native chooser is a GTK dialog of this process: find it.
GtkFileChooserDialog* shown_chooser() {
    GtkFileChooserDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    // Keeps the last visible chooser. The list is freed below, but the windows it names are left
    // alone.
    for (GList* window = windows; window; window = window->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) &&
            gtk_widget_get_visible(GTK_WIDGET(window->data))) {
            found = GTK_FILE_CHOOSER_DIALOG(window->data);
        }
    }
    g_list_free(windows);
    return found;
}

GtkFileChooserDialog* wait_for_chooser() {
    GtkFileChooserDialog* chooser = nullptr;
    // Stays null when run_loop_until gives up, which the callers assert against.
    run_loop_until([&] { return (chooser = shown_chooser()) != nullptr; });
    return chooser;
}

std::string chooser_value(gchar* (*read)(GtkFileChooser*), GtkFileChooserDialog* chooser) {
    gchar* value = read(GTK_FILE_CHOOSER(chooser));
    // A null from the getter, as when nothing is set yet, becomes an empty string, and the
    // returned copy is freed.
    std::string text = value ? value : "";
    g_free(value);
    return text;
}

class GtkFolderPickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::require_gtk();
        gchar* made = g_dir_make_tmp("zumi-picker-XXXXXX", nullptr);
        root_ = made;
        g_free(made);
        fs::create_directories(root_ / "Jeux");
        parent_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(parent_);
    }
    void TearDown() override {
        gtk_widget_destroy(parent_);
        fs::remove_all(root_);
    }

    fs::path root_;
    GtkWidget* parent_ = nullptr;
    // The window is read at each call rather than at construction, because picker_ is built before
    // SetUp creates parent_.
    GtkFolderPicker picker_{[this] { return GTK_WINDOW(parent_); }};
};

TEST_F(GtkFolderPickerTest, ShowsTitleAndStartFolderAndAnswersNoneOnCancel) {
    std::optional<PickedFolder> answer;
    picker_.pick_folder(
        {.title = "Choisir le dossier d'installation", .start_folder = (root_ / "Jeux").string()},
        [&](PickedFolder folder) { answer = folder; });
    GtkFileChooserDialog* chooser = wait_for_chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(chooser)), "Choisir le dossier d'installation");
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)),
              GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(chooser)), GTK_WINDOW(parent_));
    // The chooser sets its current folder asynchronously, so the value is polled while the loop
    // runs.
    EXPECT_TRUE(run_loop_until([&] {
        return chooser_value(gtk_file_chooser_get_current_folder, chooser) == root_ / "Jeux";
    }));

    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(run_loop_until([&] { return answer.has_value(); }));
    // Cancel answers with std::nullopt, not with an empty path.
    EXPECT_EQ(*answer, std::nullopt);
}

// The worker waits while the loop runs the chooser; the user picks a folder.
TEST_F(GtkFolderPickerTest, AWorkerThreadWaitsForTheChosenFolder) {
    std::optional<PickedFolder> answer;
    std::thread worker([&] {
        PickedFolder folder = wait_for_folder(picker_, testing::gtk_poster(),
                                              {.title = "Choisir", .start_folder = root_.string()});
        // The answer is handed to the main thread through the poster, so it is written only on the
        // thread that runs the loop and reads it.
        testing::gtk_poster()([&answer, folder] { answer = folder; });
    });
    GtkFileChooserDialog* chooser = wait_for_chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(
        gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser), (root_ / "Jeux").c_str()));
    // The chooser reads the folder before it selects in it.
    ASSERT_TRUE(run_loop_until(
        [&] { return chooser_value(gtk_file_chooser_get_filename, chooser) == root_ / "Jeux"; }));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    EXPECT_TRUE(run_loop_until([&] { return answer.has_value(); }));
    // Joined only after the answer has arrived; the worker returns once it has posted it.
    worker.join();
    EXPECT_EQ(*answer, (root_ / "Jeux").string());
}

}  // namespace
}  // namespace zumi::shell
