// The page's calls: a script message with a reply per call; the answer travels back as the text
// {"ok": value} or {"err": value}, which the page's transport turns into its promise's outcome.

#include <webkit2/webkit2.h>

#include <atomic>
#include <exception>

#include "shell/app_impl.hpp"
#include "shell/call_gate.hpp"

namespace zumi {

namespace {

// One answer channel per page call. It holds references to the script context and the reply; the
// atomic flag lets the first resolve or reject win, even across threads.
class PageAnswer final : public AnswerChannel {
  public:
    PageAnswer(JSCContext* context, WebKitScriptMessageReply* reply, std::string command)
        : context_(JSC_CONTEXT(g_object_ref(context))),
          reply_(webkit_script_message_reply_ref(reply)),
          command_(std::move(command)) {}

    ~PageAnswer() override {
        // A command that dropped its channel without answering still settles the page's promise,
        // as a rejection.
        if (!answered_.load()) reject(Json("command `" + command_ + "` gave no answer"));
        // The references are released through a main-thread task, because the last owner may be on
        // another thread.
        post_to_main([context = context_, reply = reply_] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    void resolve(Json value) override { settle("ok", dump(value)); }
    void resolve(JsonText value) override { settle("ok", value.text()); }
    void reject(Json value) override { settle("err", dump(value)); }

  private:
    static std::string dump(const Json& value) {
        // Compact output; invalid UTF-8 in strings is replaced instead of throwing.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    void settle(const char* kind, std::string_view value) {
        // Later answers are dropped: resolve followed by reject sends only the "ok" text.
        if (answered_.exchange(true)) return;
        // resolve(Json(3)) gives the text {"ok":3}, handed to the page as a string value.
        std::string text = std::string("{\"") + kind + "\":";
        text += value;
        text += '}';
        post_to_main([context = context_, reply = reply_, text = std::move(text)] {
            JSCValue* answer = jsc_value_new_string(context, text.c_str());
            webkit_script_message_reply_return_value(reply, answer);
            g_object_unref(answer);
        });
    }

    JSCContext* context_;
    WebKitScriptMessageReply* reply_;
    std::string command_;
    std::atomic<bool> answered_{false};
};

void route_call(App& app, Window& window, PageCall call, std::shared_ptr<AnswerChannel> answer) {
    const char* uri = window.web_view() ? webkit_web_view_get_uri(window.web_view()) : nullptr;
    // The URI is empty when there is no web view or it has none; admit_call checks token, address
    // and label against the configured grant.
    const Caller caller{window.call_token(), uri ? uri : "", window.label()};
    const auto route = admit_call(call, caller, app.context().grant);
    if (!route) {
        answer->reject(route.error());
        return;
    }
    const Invocation invocation(&app, call.command, std::move(call.args), window.label(), answer);
    // Shell commands that the shell does not implement answer "not supported". Other commands
    // answer "unknown command" when there is no handler or the handler returns false.
    if (*route == CallRoute::Shell) {
        if (!run_shell_command(app, window, invocation)) {
            answer->reject(rejection::not_supported(invocation.command()));
        }
        return;
    }
    const CommandHandler& handler = App::Impl::of(app).command_handler;
    if (!handler || !handler(invocation)) {
        answer->reject(rejection::unknown_command(invocation.command()));
    }
}

}  // namespace

gboolean on_page_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                      gpointer data) {
    auto& window = *static_cast<Window*>(data);
    // A non-string message is parsed as empty text.
    char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
    auto call = parse_page_call(text ? text : "");
    g_free(text);
    // The answer is shared because the Invocation keeps it, so a command may answer later from
    // another thread. "?" names the command only when the call could not be parsed.
    auto answer = std::make_shared<PageAnswer>(jsc_value_get_context(message), reply,
                                               call ? call->command : std::string("?"));
    if (!call) {
        answer->reject(call.error());
        return TRUE;
    }
    // Exceptions thrown while routing become rejections; if the call was already answered, the
    // rejection is dropped.
    try {
        route_call(window.app(), window, std::move(*call), answer);
    } catch (const std::exception& e) {
        answer->reject("command failed: " + std::string(e.what()));
    } catch (...) {
        answer->reject("command failed");
    }
    // TRUE in every path, so WebKit leaves the reply to this code.
    return TRUE;
}

}  // namespace zumi
