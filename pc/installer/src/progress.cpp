#include "installer/src/progress.hpp"

#include "common/json/writer.hpp"
#include "shell/app.hpp"

namespace zumi::installer {

std::string progress_json(std::string_view step, double pct) {
    std::string out = "{\"step\":";
    json::append_string(out, step);
    out += ",\"pct\":";
    json::append_f64(out, pct);
    out += '}';
    return out;
}

void emit_progress(App& app, std::string_view step, double pct) {
    // The page receives the text as written, members in their order.
    auto payload = JsonText::from(progress_json(step, pct));
    if (!payload) return;
    app.emit(std::string(progress_event), std::move(*payload));
}

}  // namespace zumi::installer
