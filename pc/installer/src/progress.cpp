#include "installer/src/progress.hpp"

#include <nlohmann/json.hpp>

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
    Json payload = Json::parse(progress_json(step, pct), nullptr, false);
    if (payload.is_discarded()) return;
    app.emit(std::string(progress_event), std::move(payload));
}

}  // namespace zumi::installer
