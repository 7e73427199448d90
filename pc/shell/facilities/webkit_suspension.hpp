#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "shell/facilities/engine_suspension.hpp"

namespace zumi::shell {

// WebKitGTK has no suspend call: a hidden view stops rendering and its page sees itself hidden
// (timers throttled), and the web context's cache model is lowered to its smallest while the
// view rests, then put back. Hiding the view takes its window's focus from it; a view that had
// it gets it back when shown. The view must outlive this object.
class WebKitSuspension final : public EngineSuspension {
  public:
    explicit WebKitSuspension(WebKitWebView* view);
    WebKitSuspension(const WebKitSuspension&) = delete;
    WebKitSuspension& operator=(const WebKitSuspension&) = delete;
    ~WebKitSuspension() override;
    void set_suspended(bool suspended) override;

  private:
    WebKitWebView* view_;
    std::optional<WebKitCacheModel> cache_model_before_;
    bool had_focus_ = false;
};

}  // namespace zumi::shell
