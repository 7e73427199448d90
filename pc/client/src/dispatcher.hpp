#pragma once
// The page's way into the native side: exactly 28 command names. Each command gathers its
// arguments (managed states first, then the page's keys, in a fixed order; the first that cannot
// be had ends the call with the shell's rejection for that key) and runs either to its end on the
// main loop's thread or as a task on the runtime.

#include <array>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "common/runtime/runtime.hpp"
#include "shell/app.hpp"

namespace zumi {

// A command's answer: its JSON value (built, or as the handler wrote it), or the rejection value
// (an error code, or the shell's text for arguments that cannot be had).
using CommandResult = std::expected<std::variant<Json, JsonText>, std::string>;

enum class CommandRuns {
    on_main,  // to its end inside the dispatcher call, on the main loop's thread
    as_task,  // as a task on the runtime; the dispatcher returns at once
};

struct CommandEntry {
    std::string_view name;
    CommandRuns runs;
    CommandResult (*body)(const Invocation& call, Runtime& runtime);
};

// Every command, in the page's order of subjects: settings, games, account.
extern const std::array<CommandEntry, 28> kCommands;

// The entry of a name matched byte for byte, or null.
const CommandEntry* find_command(std::string_view name);

// True when the name is one of the 28: the call is then answered, at once or from a task on
// `runtime`. False for every other name (the shell answers with its own not-found rejection).
bool dispatch_command(const Invocation& call, Runtime& runtime);

}  // namespace zumi
