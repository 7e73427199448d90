#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/facilities/post_to_main.hpp"

namespace zumi::shell {

struct FolderPickerRequest {
    std::string title;
    std::optional<std::string> start_folder;
};

// The folder the user chose, as the picker gave it; none when the picker was closed without a
// choice.
using PickedFolder = std::optional<std::string>;
using FolderPicked = std::function<void(PickedFolder)>;

// A native folder chooser. `pick_folder` runs on the main thread, returns at once and calls
// `done` on the main thread exactly once, when the user closes the picker.
class FolderPicker {
  public:
    virtual ~FolderPicker() = default;
    virtual void pick_folder(FolderPickerRequest request, FolderPicked done) = 0;
};

// For worker threads: shows the picker through `post_to_main` and blocks the calling thread
// (never the main loop) until the user closes it. Must not be called on the main thread. When
// the main loop drops the posted work (the application is ending) the answer is none.
PickedFolder wait_for_folder(FolderPicker& picker, const PostToMain& post_to_main,
                             FolderPickerRequest request);

}  // namespace zumi::shell
