/*
 * Routes the page's commands by name. "info" and "launch" are answered on the calling thread.
 * "install" and "uninstall" wrap their steps in a closure and pass it to run_steps_task, which
 * spawns a runtime task, moves the steps onto the blocking pool and holds the engine state's steps
 * mutex around them, so that such calls in one process run one after another. A call succeeds with
 * null or is rejected with a text.
 */
#include "installer/src/command_handler.hpp"

#include <functional>
#include <mutex>

#include "installer/src/installer_info.hpp"
#include "installer/src/launch_client.hpp"
#include "installer/src/run_install.hpp"
#include "installer/src/run_uninstall.hpp"
#include "shell/app.hpp"
#include "shell/args.hpp"

namespace zumi::installer {

namespace {

using Steps = std::function<std::expected<void, std::string>()>;

std::string task_failure_text(TaskError error) {
    // TaskError::failed gets the internal-error text; any other value, abandoned included, gets
    // the could-not-run text.
    return error == TaskError::failed ? "la tâche s'est arrêtée sur une erreur interne"
                                      : "la tâche n'a pas pu s'exécuter";
}

void answer_info(const Invocation& call, const Engine& engine) {
    // Written with its members in order; the page receives the text as it is.
    if (auto info = JsonText::from(installer_info_json(engine))) call.resolve(std::move(*info));
}

void launch(const Invocation& call, const Engine& engine) {
    auto started = launch_client(engine.folders);
    if (!started) {
        call.reject(Json(started.error()));
        return;
    }
    // The call is resolved before the application is asked to exit, so the answer is sent first.
    call.resolve(Json(nullptr));
    call.app().exit(0);
}

// Runs `steps` as one task whose work goes to the pool for blocking work, after the steps of
// any earlier call of this process have ended.
void run_steps_task(const Invocation& call, const std::shared_ptr<const Engine>& engine,
                    Runtime& runtime, Steps steps) {
    // The task copies call and the engine pointer, which keeps them alive after this function
    // returns; runtime is captured by reference and must outlive the task.
    const bool spawned = runtime.spawn([call, engine, &runtime, steps = std::move(steps)] {
        auto result = runtime.run_blocking([&] {
            // The lock is taken inside the blocking job, so a second install or uninstall waits on
            // a pool thread and not inside the runtime's task.
            std::lock_guard lock(engine->state->steps);
            return steps();
        });
        // There are two layers: result fails when the blocking job could not run, and *result
        // fails when a step returned its failure text.
        if (!result) {
            call.reject(Json(task_failure_text(result.error())));
        } else if (!*result) {
            call.reject(Json(result->error()));
        } else {
            call.resolve(Json(nullptr));
        }
    });
    if (!spawned) call.reject(Json(task_failure_text(TaskError::abandoned)));
}

}  // namespace

bool installer_invoke_handler(const Invocation& call, std::shared_ptr<const Engine> engine,
                              Runtime& runtime, ProgressSink progress) {
    const std::string& name = call.command();
    if (name == "info") {
        answer_info(call, *engine);
    } else if (name == "launch") {
        launch(call, *engine);
    } else if (name == "install") {
        // When desktop cannot be read as a bool, the call is rejected but still counts as handled,
        // so the bridge does not also refuse it as unknown.
        auto desktop = arg<bool>(call, "desktop");
        if (!desktop) {
            call.reject(Json(desktop.error()));
            return true;
        }
        run_steps_task(call, engine, runtime,
                       [engine, progress, desktop = *desktop] {
                           return run_install(*engine, progress, desktop);
                       });
    } else if (name == "uninstall") {
        run_steps_task(call, engine, runtime, [engine, progress] {
            return run_uninstall(*engine, progress);
        });
    } else {
        // An unrecognized name is left to the bridge.
        return false;
    }
    return true;
}

CommandHandler installer_command_handler(std::shared_ptr<const Engine> engine, Runtime& runtime) {
    return [engine = std::move(engine), &runtime](const Invocation& call) {
        // The progress sink captures only the calling App, so progress goes to the application
        // that made this call.
        App* app = &call.app();
        return installer_invoke_handler(call, engine, runtime, [app](std::string_view step, double pct) {
            emit_progress(*app, step, pct);
        });
    };
}

}  // namespace zumi::installer
