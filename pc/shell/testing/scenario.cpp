/*
 * Runs a built application in a death-test child while the test's steps run on a detached worker
 * thread. Failures go into a local result array, and the exit code reports them. page_eval and
 * wait_until hand work to the main thread through post_to_main and block the worker on the answer.
 * Time limits end the process with code 3 instead of letting it hang. start_window_manager forks
 * openbox and waits until GDK reports a window manager.
 */
#include "shell/testing/scenario.hpp"

#include <gdk/gdkx.h>
#include <gtest/gtest-spi.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "shell/window.hpp"

namespace zumi::testing {

namespace {

// A death-test child forwards no events, so its results are collected here and its failures
// written to standard error, which the parent shows when the exit code is not 0.
::testing::TestPartResultArray results;

int report_results() {
    int failures = 0;
    // Counts only failed parts and prints each as file:line: message; any count above 0 makes exit
    // code 1.
    for (int i = 0; i < results.size(); ++i) {
        const auto& result = results.GetTestPartResult(i);
        if (!result.failed()) continue;
        ++failures;
        std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    return failures;
}

}  // namespace

void run_scenario(AppBuilder builder, AppContext context, std::function<void(App&)> steps,
                  RunEventHook on_run) {
    // Never deleted, so interception lasts for the whole process and covers every thread,
    // including the worker's expectations.
    new ::testing::ScopedFakeTestPartResultReporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    auto built = builder.build(std::move(context));
    if (!built) {
        std::fprintf(stderr, "scenario: the application was not built: %s\n",
                     built.error().c_str());
        // Exit codes: 0 all passed, 1 failed expectations, 2 not built, 3 time limit or a silent
        // page.
        _exit(2);
    }
    App& app = **built;
    // The watchdog ends the process after scenario_time_limit even when the steps never return.
    std::thread([&app, steps = std::move(steps)] {
        std::thread([] {
            std::this_thread::sleep_for(scenario_time_limit);
            report_results();
            std::fprintf(stderr, "scenario: time limit reached\n");
            _exit(3);
        }).detach();
        steps(app);
        app.exit(report_results() == 0 ? 0 : 1);
    }).detach();
    app.run(std::move(on_run));
}

namespace {

struct EvalRequest {
    // Lives on page_eval's stack; either the posted task or eval_done fills the promise.
    std::promise<std::expected<Json, std::string>> result;
};

void eval_done(GObject* view, GAsyncResult* async, gpointer data) {
    auto* request = static_cast<EvalRequest*>(data);
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), async, &error);
    if (!value) {
        // A failed call becomes an unexpected text: the GError's message, or else "no result".
        request->result.set_value(std::unexpected(error ? error->message : "no result"));
        if (error) g_error_free(error);
        return;
    }
    Json json = nullptr;
    // undefined becomes JSON null; otherwise the value's JSON text is parsed without exceptions,
    // so unparsable text gives a discarded value.
    if (!jsc_value_is_undefined(value)) {
        char* text = jsc_value_to_json(value, 0);
        json = text ? Json::parse(text, nullptr, false) : Json();
        g_free(text);
    }
    g_object_unref(value);
    request->result.set_value(std::move(json));
}

}  // namespace

std::expected<Json, std::string> page_eval(App& app, std::string_view label, std::string body) {
    EvalRequest request;
    auto future = request.result.get_future();
    // request is captured by reference: page_eval blocks on the future below, and on time-out the
    // process exits, so request still exists when eval_done runs.
    post_to_main([&app, label = std::string(label), body = std::move(body), &request] {
        Window* window = app.window(label);
        if (!window || !window->web_view()) {
            request.result.set_value(std::unexpected("no window " + label));
            return;
        }
        webkit_web_view_call_async_javascript_function(window->web_view(), body.c_str(), -1,
                                                       nullptr, nullptr, nullptr, nullptr,
                                                       eval_done, &request);
    });
    if (future.wait_for(page_time_limit) != std::future_status::ready) {
        std::fprintf(stderr, "scenario: the page gave no answer\n");
        _exit(3);
    }
    return future.get();
}

bool wait_for_page(App& app, std::string_view label) {
    const auto deadline = std::chrono::steady_clock::now() + page_time_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // A script error or a page not yet ready just leads to another try 20 ms later, until the
        // deadline.
        auto ready = page_eval(app, label,
                               "return window.__ZUMI_SHELL__ === true && "
                               "document.readyState === 'complete';");
        if (ready && *ready == true) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (on_main(condition)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

}  // namespace zumi::testing

namespace zumi::testing {

bool start_window_manager() {
    // The window manager ends with the thread that started it (the scenario's steps).
    const pid_t pid = fork();
    if (pid == 0) {
        // If execl returns, openbox could not start and the child exits with 127.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return false;
    // A detached thread reaps the child so that it does not remain a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return wait_until([] {
        GdkScreen* screen = gdk_screen_get_default();
        // GDK reports "unknown" until a window manager has set its name on the screen.
        return screen &&
               std::string_view(gdk_x11_screen_get_window_manager_name(screen)) != "unknown";
    });
}

}  // namespace zumi::testing
