#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "shell/facilities/folder_picker.hpp"

namespace zumi::shell {

// The native folder chooser (GtkFileChooserNative in folder mode), modal over the window that
// `parent_window` gives at the time of the request (none: a free-standing chooser).
class GtkFolderPicker final : public FolderPicker {
  public:
    explicit GtkFolderPicker(std::function<GtkWindow*()> parent_window = {});
    void pick_folder(FolderPickerRequest request, FolderPicked done) override;

  private:
    std::function<GtkWindow*()> parent_window_;
};

}  // namespace zumi::shell
