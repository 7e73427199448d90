/*
 * Tests `wait_for_folder`, which sends a folder request to a picker through a poster and blocks
 * for the answer. `MainThread` takes the main loop's place: a worker thread runs posted work in
 * order, or, when told to, discards it. The cases cover an answer that comes back, no answer
 * because the work was dropped or the picker never replied, and a call from the thread that owns
 * the default main context, which must post nothing.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "shell/facilities/fakes/fake_folder_picker.hpp"
#include "shell/facilities/folder_picker.hpp"

namespace zumi::shell {
namespace {

// Stands in for the main loop: runs posted work on its own thread, or drops it when told to.
class MainThread {
  public:
    explicit MainThread(bool drop_work = false) : drop_work_(drop_work) {}
    ~MainThread() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, so `run` checks it together with the queue.
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    PostToMain poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            // The dropped work is destroyed unrun, so any callback inside it is never called.
            if (drop_work_) return;  // like a loop that has ended
            queue_.push_back(std::move(work));
            wake_.notify_all();
        };
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Woken with an empty queue means stopping. Work queued before the stop still runs
            // first.
            if (queue_.empty()) return;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            // The lock is released while work runs, so that work can post more without
            // deadlocking.
            lock.unlock();
            work();
            lock.lock();
        }
    }

    bool drop_work_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    // Declared last, so the mutex, condition variable and queue exist before `run` starts on the
    // new thread.
    std::thread thread_{[this] { run(); }};
};

// Never calls `done`; drops it at once.
class ForgetfulPicker final : public FolderPicker {
  public:
    // The `FolderPicked` callback is destroyed here without being called.
    void pick_folder(FolderPickerRequest, FolderPicked) override {}
};

const FolderPickerRequest kRequest{.title = "Choisir", .start_folder = "/tmp"};

TEST(WaitForFolder, ReturnsTheAnswerGivenOnTheMainThread) {
    MainThread main_thread;
    FakeFolderPicker picker;
    picker.answer_next("/srv/jeux");
    EXPECT_EQ(wait_for_folder(picker, main_thread.poster(), kRequest), "/srv/jeux");
    // The single queued answer is used up, and this second call yields nullopt.
    EXPECT_EQ(wait_for_folder(picker, main_thread.poster(), kRequest), std::nullopt);
    ASSERT_EQ(picker.requests().size(), 2u);
    EXPECT_EQ(picker.requests()[0].title, "Choisir");
}

TEST(WaitForFolder, AnswersNoneWhenNoAnswerCanCome) {
    {
        MainThread ended_loop(/*drop_work=*/true);
        FakeFolderPicker picker;
        picker.answer_next("/srv/jeux");
        EXPECT_EQ(wait_for_folder(picker, ended_loop.poster(), kRequest), std::nullopt);
        // The posted work was dropped, so the picker was never asked.
        EXPECT_TRUE(picker.requests().empty());
    }
    {
        MainThread main_thread;
        ForgetfulPicker picker;
        EXPECT_EQ(wait_for_folder(picker, main_thread.poster(), kRequest), std::nullopt);
    }
}

TEST(WaitForFolder, RefusesToBlockTheMainLoopThread) {
    GMainContext* context = g_main_context_default();
    // This thread now owns the default main context, as the main loop's thread would.
    ASSERT_TRUE(g_main_context_acquire(context));
    FakeFolderPicker picker;
    picker.answer_next("/srv/jeux");
    bool posted = false;
    EXPECT_EQ(wait_for_folder(
                  picker, [&](std::function<void()>) { posted = true; }, kRequest),
              std::nullopt);
    EXPECT_FALSE(posted);
    g_main_context_release(context);
}

}  // namespace
}  // namespace zumi::shell
