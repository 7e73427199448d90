#pragma once
// The native side's events for the page, handed to the shell, which delivers them to every page
// of the application on the main loop's thread.

#include <string>
#include <string_view>

#include "client/src/app/event_sink.hpp"
#include "shell/app.hpp"

namespace zumi {

class AppEventSink final : public EventSink {
  public:
    explicit AppEventSink(App& app) : app_(app) {}
    // The payload's text reaches the page as written; one that is not JSON (never written by
    // this program) is dropped.
    void emit(std::string_view event, std::string payload_json) override;

  private:
    App& app_;
};

}  // namespace zumi
