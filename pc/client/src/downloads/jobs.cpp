/*
 * Implements the Jobs operations that are not templates, over the map from slug to control that
 * all copies share. finish, control_of and empty take the lock themselves, while find and remove
 * expect the caller to hold it.
 */
#include "client/src/downloads/jobs.hpp"

namespace zumi {

void Jobs::finish(std::string_view slug, const std::shared_ptr<JobControl>& control) const {
    const std::lock_guard lock(shared_->mutex);
    remove(slug, control);
}

std::shared_ptr<JobControl> Jobs::control_of(std::string_view slug) const {
    const std::lock_guard lock(shared_->mutex);
    const auto found = shared_->value.find(slug);
    // Returns a shared_ptr so that the control stays alive after the lock is released.
    return found == shared_->value.end() ? nullptr : found->second;
}

bool Jobs::empty() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->value.empty();
}

JobControl* Jobs::find(std::string_view slug) const {
    const auto found = shared_->value.find(slug);
    return found == shared_->value.end() ? nullptr : found->second.get();
}

void Jobs::remove(std::string_view slug, const std::shared_ptr<JobControl>& control) const {
    const auto found = shared_->value.find(slug);
    // Comparing the control keeps an old job that finishes late from erasing a newer job started
    // for the same slug.
    if (found != shared_->value.end() && found->second == control) shared_->value.erase(found);
}

}  // namespace zumi
