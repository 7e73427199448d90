#pragma once
// One command call from the page: its name, its argument object, the calling window and the
// channel that answers the page's promise.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/json_text.hpp"

namespace zumi {

using Json = nlohmann::json;
class App;

// Settles one call. Only the first answer counts; later ones are ignored. Callable from any
// thread.
class AnswerChannel {
  public:
    virtual ~AnswerChannel() = default;
    virtual void resolve(Json value) = 0;
    virtual void resolve(JsonText value) = 0;
    virtual void reject(Json value) = 0;
};

class Invocation {
  public:
    Invocation(App* app, std::string command, Json args, std::string window_label,
               std::shared_ptr<AnswerChannel> answer)
        : app_(app),
          command_(std::move(command)),
          args_(std::move(args)),
          window_label_(std::move(window_label)),
          answer_(std::move(answer)) {}

    App& app() const { return *app_; }
    const std::string& command() const { return command_; }
    const Json& args() const { return args_; }
    const std::string& window_label() const { return window_label_; }

    void resolve(Json value) const { answer_->resolve(std::move(value)); }
    void resolve(JsonText value) const { answer_->resolve(std::move(value)); }
    void reject(Json value) const { answer_->reject(std::move(value)); }

  private:
    App* app_;
    std::string command_;
    Json args_;
    std::string window_label_;
    std::shared_ptr<AnswerChannel> answer_;
};

// The application's command handler: true when it recognised the name (it then answers the
// call, at once or later, from any thread), false when it did not.
using CommandHandler = std::function<bool(const Invocation&)>;

}  // namespace zumi
