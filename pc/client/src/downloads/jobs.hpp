#pragma once
// The download jobs that run now, one per game, and the control each shares with the commands
// that pause or cancel it.

#include <atomic>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/src/app/guarded.hpp"
#include "client/src/error.hpp"

namespace zumi {

enum class JobState : std::uint8_t { run = 0, paused = 1, cancelled = 2 };

// Shared between a running job and the game commands; the job reads `state` without any lock.
struct JobControl {
    std::atomic<JobState> state{JobState::run};
};

// The jobs by game slug. Copies share the jobs and their lock, so a const copy changes them too;
// each operation below holds the lock from its first look at the jobs to its last change,
// callbacks included.
class Jobs {
  public:
    enum class Start : std::uint8_t { added, resumed };

    // Adds `control` as the job of `slug` once `prepare` has succeeded. When a job already runs
    // for the slug, it is only set back to run and `prepare` is not called (`resumed`). One
    // lock over both: one job per slug.
    template <class Prepare>
    [[nodiscard]] std::expected<Start, ErrorCode> start(std::string_view slug,
                                                        const std::shared_ptr<JobControl>& control,
                                                        Prepare&& prepare) const {
        const std::lock_guard lock(shared_->mutex);
        if (auto* running = find(slug)) {
            running->state = JobState::run;
            return Start::resumed;
        }
        if (auto prepared = prepare(); !prepared) return std::unexpected(prepared.error());
        shared_->value.emplace(std::string(slug), control);
        return Start::added;
    }

    // Sets the state of the job of `slug`, if one runs.
    void set_state(std::string_view slug, JobState state) const {
        set_state(slug, state, [] {});
    }

    // Sets the state of the job of `slug`; when none runs, answers `otherwise()` instead, under
    // the same lock, so that no job starts for the slug in between.
    template <class Otherwise>
    std::invoke_result_t<Otherwise&> set_state(std::string_view slug, JobState state,
                                               Otherwise&& otherwise) const {
        const std::lock_guard lock(shared_->mutex);
        if (auto* running = find(slug)) {
            running->state = state;
            return std::invoke_result_t<Otherwise&>();
        }
        return otherwise();
    }

    // A running job's check of its control. A pause or cancel is confirmed under the lock:
    // `on_stop(state)` runs and the job leaves, so that an install that set it back to run
    // before wins and one after starts a new job. Answers the state confirmed.
    template <class OnStop>
    JobState confirm_state(std::string_view slug, const std::shared_ptr<JobControl>& control,
                           OnStop&& on_stop) const {
        if (control->state.load() == JobState::run) return JobState::run;
        const std::lock_guard lock(shared_->mutex);
        const JobState state = control->state.load();
        if (state != JobState::run) {
            on_stop(state);
            remove(slug, control);
        }
        return state;
    }

    // Removes the job of `slug` if `control` is still its control.
    void finish(std::string_view slug, const std::shared_ptr<JobControl>& control) const;

    // The control of the job that runs for `slug`, or null.
    std::shared_ptr<JobControl> control_of(std::string_view slug) const;
    bool empty() const;

  private:
    using Map = std::map<std::string, std::shared_ptr<JobControl>, std::less<>>;

    // With the lock held.
    JobControl* find(std::string_view slug) const;
    void remove(std::string_view slug, const std::shared_ptr<JobControl>& control) const;

    std::shared_ptr<Guarded<Map>> shared_ = std::make_shared<Guarded<Map>>();
};

}  // namespace zumi
