#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "shell/facilities/folder_picker.hpp"

namespace zumi::shell {

// Answers each request at once with the next scripted answer; with none left, the user
// cancels. Records the requests.
class FakeFolderPicker final : public FolderPicker {
  public:
    void answer_next(PickedFolder folder) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(folder));
    }

    void pick_folder(FolderPickerRequest request, FolderPicked done) override {
        PickedFolder answer;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
            if (!answers_.empty()) {
                answer = std::move(answers_.front());
                answers_.pop_front();
            }
        }
        done(std::move(answer));
    }

    std::vector<FolderPickerRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    mutable std::mutex mutex_;
    std::deque<PickedFolder> answers_;
    std::vector<FolderPickerRequest> requests_;
};

}  // namespace zumi::shell
