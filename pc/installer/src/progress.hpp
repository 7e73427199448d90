#pragma once
// The "progress" event: each step of an installation or uninstallation as {step, pct}.

#include <functional>
#include <string>
#include <string_view>

namespace zumi {
class App;
}

namespace zumi::installer {

inline constexpr std::string_view progress_event = "progress";

// Receives each step with the share of the work done (0 to 1). Callable from any thread.
using ProgressSink = std::function<void(std::string_view step, double pct)>;

// {"step":...,"pct":...}: the members in that order, compact.
std::string progress_json(std::string_view step, double pct);

// Emits "progress" to every page of `app`; a failure to emit is ignored.
void emit_progress(App& app, std::string_view step, double pct);

}  // namespace zumi::installer
