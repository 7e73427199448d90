#include "shell/facilities/folder_picker.hpp"

#include <glib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace zumi::shell {
namespace {

// Where the main thread leaves the answer for the waiting worker.
struct AnswerBox {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<PickedFolder> answer;

    void give(PickedFolder folder) {
        std::lock_guard lock(mutex);
        if (answer) return;
        answer = std::move(folder);
        ready.notify_all();
    }

    PickedFolder wait() {
        std::unique_lock lock(mutex);
        ready.wait(lock, [this] { return answer.has_value(); });
        return std::move(*answer);
    }
};

// Held by the posted work and by the picker's `done`. When the last of them goes without an
// answer (the loop dropped the work, or the picker dropped `done`), the worker gets "none"
// instead of waiting forever.
class Reply {
  public:
    explicit Reply(std::shared_ptr<AnswerBox> box) : box_(std::move(box)) {}
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply() { box_->give(std::nullopt); }

    void give(PickedFolder folder) { box_->give(std::move(folder)); }

  private:
    std::shared_ptr<AnswerBox> box_;
};

}  // namespace

PickedFolder wait_for_folder(FolderPicker& picker, const PostToMain& post_to_main,
                             FolderPickerRequest request) {
    // On the thread that runs the main loop, waiting would stop the loop that shows the picker.
    if (g_main_context_is_owner(g_main_context_default())) return std::nullopt;

    auto box = std::make_shared<AnswerBox>();
    auto reply = std::make_shared<Reply>(box);
    post_to_main([&picker, request = std::move(request), reply = std::move(reply)]() mutable {
        picker.pick_folder(std::move(request),
                           [reply](PickedFolder folder) { reply->give(std::move(folder)); });
    });
    return box->wait();
}

}  // namespace zumi::shell
