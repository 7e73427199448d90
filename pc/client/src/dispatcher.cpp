/*
 * Connects the command names the page sends to handlers and runs them. Each handler gathers its
 * arguments from app state and from the page's call, returns gather's error unchanged, calls one
 * domain function and turns its result into a CommandResult through reject, answer or answer_text.
 * kCommands pairs each name with its handler and with whether it runs inline on the main thread or
 * as a spawned task. dispatch_command looks the name up and picks that path, and run_command hands
 * the value or error to the call, turning any exception into internal_error.
 */
#include "client/src/dispatcher.hpp"

#include <algorithm>
#include <exception>

#include "client/src/account/account_commands.hpp"
#include "client/src/app/app_contexts.hpp"
#include "client/src/app/app_events.hpp"
#include "client/src/app/app_window.hpp"
#include "client/src/api/catalog.hpp"
#include "client/src/app/command_args.hpp"
#include "client/src/downloads/folders.hpp"
#include "client/src/social/friends.hpp"
#include "client/src/downloads/game_commands.hpp"
#include "client/src/account/google_sign_in.hpp"
#include "client/src/downloads/jobs.hpp"
#include "client/src/play/launch.hpp"
#include "client/src/account/library.hpp"
#include "client/src/social/notifications_list.hpp"
#include "client/src/app/settings_commands.hpp"
#include "client/src/account/wishlist.hpp"
#include "shell/facilities/folder_picker.hpp"
#include "shell/facilities/opener.hpp"
#include "shell/window.hpp"

namespace zumi {
namespace {

using namespace command_args;
using Strings = std::vector<std::string>;
using Int64s = std::vector<std::int64_t>;

// A client error reaches the page as its code's text.
std::unexpected<std::string> reject(const ErrorCode& code) {
    // The rejection is plain text, not JSON; run_command wraps it in a JSON string when rejecting
    // the call.
    return std::unexpected(std::string(code.text()));
}

CommandResult answer(const std::expected<void, ErrorCode>& result) {
    // Success without a value reaches the page as JSON null.
    if (!result) return reject(result.error());
    return Json(nullptr);
}

CommandResult answer(std::expected<Json, ErrorCode> result) {
    if (!result) return reject(result.error());
    return std::move(*result);
}

// An answer that a handler wrote as JSON text: the page receives that text.
CommandResult answer_text(std::expected<std::string, ErrorCode> result) {
    if (!result) return reject(result.error());
    // If JsonText::from refuses the text, the page gets internal_error's text in place of the
    // handler's answer.
    auto text = JsonText::from(std::move(*result));
    if (!text) return reject(Error::internal_error);
    return std::move(*text);
}

// Settings.

CommandResult api_base_command(const Invocation& call, Runtime&) {
    // Needs only the client from app state; its base URL goes back as a JSON string.
    auto args = gather(call, State<ApiClient>{"client"});
    if (!args) return std::unexpected(args.error());
    auto [client] = *args;
    return Json(client->base_url);
}

CommandResult close_to_tray_command(const Invocation& call, Runtime&) {
    // The setting is taken from app state directly, not through gather; a failed read reaches the
    // page as its error's text.
    auto enabled = read_close_to_tray(call.app().state<CloseToTraySetting>());
    if (!enabled) return reject(enabled.error());
    return Json(*enabled);
}

CommandResult set_close_to_tray_command(const Invocation& call, Runtime&) {
    auto args = gather(call, Page<bool>{"enabled"});
    if (!args) return std::unexpected(args.error());
    auto [enabled] = *args;
    return answer(set_close_to_tray(call.app().state<CloseToTraySetting>(), enabled));
}

CommandResult download_limit_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<DownloadRate>{"rate"});
    if (!args) return std::unexpected(args.error());
    auto [rate] = *args;
    // The shared rate's current limit, answered as JSON.
    return Json(download_limit(*rate));
}

CommandResult set_download_limit_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<DownloadRate>{"rate"}, Page<std::uint64_t>{"bytesPerSecond"});
    if (!args) return std::unexpected(args.error());
    auto [rate, bytes_per_second] = *args;
    return answer(set_download_limit(*rate, bytes_per_second));
}

CommandResult notifications_reconnect_command(const Invocation& call, Runtime& runtime) {
    auto args = gather(call, State<Live>{"live"}, State<Presence>{"presence"});
    if (!args) return std::unexpected(args.error());
    auto [live, presence] = *args;
    // Hands notifications_reconnect a callback that starts the playtime flush for this app and
    // runtime; the page always gets null here.
    notifications_reconnect(*live, *presence, [&] { start_playtime_flush(call.app(), runtime); });
    return Json(nullptr);
}

// Games.

CommandResult list_games_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"});
    if (!args) return std::unexpected(args.error());
    auto [client] = *args;
    return answer_text(list_games(*client));
}

CommandResult installation_folder_command(const Invocation&, Runtime&) {
    auto folder = installation_folder();
    if (!folder) return reject(folder.error());
    return Json(*folder);
}

CommandResult choose_installation_folder_command(const Invocation& call, Runtime&) {
    auto args = gather(call, Page<std::string>{"title"});
    if (!args) return std::unexpected(args.error());
    auto [title] = *args;
    // The folder picker is an optional shell facility; without it the command is rejected as not
    // supported.
    auto* picker = call.app().facility<shell::FolderPicker>();
    if (picker == nullptr) return std::unexpected(rejection::not_supported(call.command()));
    // This command runs as a task, so the picker is given a way to post work to the main thread.
    auto chosen = choose_installation_folder(
        *picker, [](std::function<void()> fn) { post_to_main(std::move(fn)); }, title);
    if (!chosen) return reject(chosen.error());
    // An empty choice answers null, a chosen folder its value.
    return *chosen ? Json(**chosen) : Json(nullptr);
}

CommandResult installed_games_command(const Invocation&, Runtime&) {
    return answer_text(installed_games());
}

CommandResult install_game_command(const Invocation& call, Runtime& runtime) {
    auto args = gather(call, State<Jobs>{"jobs"}, State<ApiClient>{"client"},
                       Page<std::string>{"slug"}, Page<Strings>{"urls"},
                       Page<std::uint64_t>{"size"}, Page<std::string>{"sha256"},
                       Page<std::string>{"launch"}, Page<std::string>{"version"});
    if (!args) return std::unexpected(args.error());
    auto [jobs, client, slug, urls, size, sha256, launch, version] = *args;
    // The shared bandwidth limit is the job's own business, not an argument of the command.
    auto rate = gather(call, State<DownloadRate>{"rate"});
    if (!rate) return std::unexpected(rate.error());
    // The context bundles an event sink for the app held through a shared pointer, the runtime,
    // the client's http member, the shared rate and the job list; the page's strings and URLs are
    // moved into install_game.
    DownloadContext context{.events = std::make_shared<AppEventSink>(call.app()),
                            .runtime = &runtime,
                            .client = client->http,
                            .rate = *std::get<0>(*rate),
                            .jobs = *jobs};
    return answer(install_game(context, slug, std::move(urls), size, std::move(sha256),
                               std::move(launch), std::move(version)));
}

CommandResult pause_game_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<Jobs>{"jobs"}, Page<std::string>{"slug"});
    if (!args) return std::unexpected(args.error());
    auto [jobs, slug] = *args;
    // pause_game gives back nothing, so once the arguments are found the page always gets null.
    pause_game(*jobs, slug);
    return Json(nullptr);
}

CommandResult cancel_game_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<Jobs>{"jobs"}, Page<std::string>{"slug"});
    if (!args) return std::unexpected(args.error());
    auto [jobs, slug] = *args;
    // A sink on the stack, made for this call only.
    AppEventSink events(call.app());
    return answer(cancel_game(*jobs, events, slug));
}

CommandResult uninstall_game_command(const Invocation& call, Runtime&) {
    auto args = gather(call, Page<std::string>{"slug"});
    if (!args) return std::unexpected(args.error());
    auto [slug] = *args;
    return answer(uninstall_game(slug));
}

CommandResult launch_game_command(const Invocation& call, Runtime& runtime) {
    auto args = gather(call, Page<std::string>{"slug"});
    if (!args) return std::unexpected(args.error());
    auto [slug] = *args;
    // launch_context builds the context from the call and runtime; if it fails, its error is
    // returned and no launch is tried.
    auto context = launch_context(call, runtime);
    if (!context) return std::unexpected(context.error());
    return answer(launch_game(*context, slug));
}

// Account.

CommandResult account_login_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Page<std::string>{"email"},
                       Page<std::string>{"password"});
    if (!args) return std::unexpected(args.error());
    auto [client, email, password] = *args;
    return answer_text(account_login(*client, email, password));
}

CommandResult account_register_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Page<std::string>{"email"},
                       Page<std::string>{"password"}, Page<std::string>{"displayName"});
    if (!args) return std::unexpected(args.error());
    auto [client, email, password, display_name] = *args;
    return answer_text(account_register(*client, email, password, display_name));
}

// The commands whose only argument is the API client and that answer JSON text.
template <std::expected<std::string, ErrorCode> (*Handler)(const ApiClient&,
                                                           const Environment&)>
CommandResult client_command(const Invocation& call, Runtime&) {
    // Shared body of account_me, account_resend_verification and account_library, which also
    // receive the process environment alongside the client.
    auto args = gather(call, State<ApiClient>{"client"});
    if (!args) return std::unexpected(args.error());
    auto [client] = *args;
    return answer_text(Handler(*client, process_environment));
}

CommandResult account_logout_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"});
    if (!args) return std::unexpected(args.error());
    auto [client] = *args;
    return answer_text(account_logout(*client));
}

CommandResult account_acquire_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Page<std::string>{"slug"});
    if (!args) return std::unexpected(args.error());
    auto [client, slug] = *args;
    return answer_text(account_acquire(*client, slug));
}

CommandResult account_wish_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Page<std::string>{"slug"},
                       Page<bool>{"on"});
    if (!args) return std::unexpected(args.error());
    auto [client, slug, on] = *args;
    return answer_text(account_wish(*client, slug, on));
}

CommandResult account_wishlist_sync_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Page<Strings>{"slugs"});
    if (!args) return std::unexpected(args.error());
    auto [client, slugs] = *args;
    return answer_text(account_wishlist_sync(*client, slugs));
}

CommandResult account_google_command(const Invocation& call, Runtime& runtime) {
    auto args = gather(call, State<ApiClient>{"client"});
    if (!args) return std::unexpected(args.error());
    auto [client] = *args;
    auto* opener = call.app().facility<shell::Opener>();
    // The opener is an optional shell facility; without it the command is rejected as not
    // supported.
    if (opener == nullptr) return std::unexpected(rejection::not_supported(call.command()));
    App& app = call.app();
    // The callback posts to the main thread, where the main window is looked up by label at that
    // moment and focused only if it exists; it holds the App by reference, not the call.
    auto focus_main_window = [&app] {
        post_to_main([&app] {
            if (Window* window = app.window(client::main_window_label)) window->focus();
        });
    };
    return answer_text(account_google(*client, *opener, runtime, focus_main_window));
}

CommandResult friends_api_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Page<std::string>{"method"},
                       Page<std::string>{"path"}, Optional<Json>{"body"});
    if (!args) return std::unexpected(args.error());
    auto [client, method, path, body] = *args;
    // body may be absent and is passed on as gathered.
    return answer(friends_api(*client, method, path, body));
}

CommandResult account_notifications_command(const Invocation& call, Runtime&) {
    // before may be absent; the notifications answer is plain JSON, not text.
    auto args = gather(call, State<ApiClient>{"client"}, Optional<std::int64_t>{"before"});
    if (!args) return std::unexpected(args.error());
    auto [client, before] = *args;
    return answer(account_notifications(*client, before));
}

CommandResult account_notifications_read_command(const Invocation& call, Runtime&) {
    auto args = gather(call, State<ApiClient>{"client"}, Optional<Int64s>{"ids"});
    if (!args) return std::unexpected(args.error());
    auto [client, ids] = *args;
    return answer(account_notifications_read(*client, ids));
}

// Runs one command and answers the page; no exception leaves.
void run_command(const CommandEntry& entry, const Invocation& call, Runtime& runtime) {
    // Starts as an internal_error rejection so a handler that throws leaves this answer; the empty
    // catch keeps every exception from leaving, inline or in a task.
    CommandResult result = reject(Error::internal_error);
    try {
        result = entry.body(call, runtime);
    } catch (...) {
    }
    if (result) {
        // The successful value, whichever alternative it holds (a Json value or JSON text), is
        // moved into resolve as it is.
        std::visit([&](auto& value) { call.resolve(std::move(value)); }, *result);
    } else {
        // The error text reaches the page as a JSON string.
        call.reject(Json(std::move(result.error())));
    }
}

constexpr auto on_main = CommandRuns::on_main;
constexpr auto as_task = CommandRuns::as_task;

}  // namespace

// on_main commands run synchronously inside dispatch_command; as_task commands run on a task the
// runtime spawns.
const std::array<CommandEntry, 28> kCommands = {{
    {"api_base", on_main, api_base_command},
    {"close_to_tray", on_main, close_to_tray_command},
    {"set_close_to_tray", on_main, set_close_to_tray_command},
    {"download_limit", on_main, download_limit_command},
    {"set_download_limit", on_main, set_download_limit_command},
    {"notifications_reconnect", on_main, notifications_reconnect_command},
    {"list_games", as_task, list_games_command},
    // The two folder reads run as tasks: they wait on the disk (the list, every installed game's
    // marker) and change nothing that a later command on the main thread relies on.
    {"installation_folder", as_task, installation_folder_command},
    {"choose_installation_folder", as_task, choose_installation_folder_command},
    {"installed_games", as_task, installed_games_command},
    {"install_game", on_main, install_game_command},
    {"pause_game", on_main, pause_game_command},
    {"cancel_game", on_main, cancel_game_command},
    {"uninstall_game", on_main, uninstall_game_command},
    {"launch_game", on_main, launch_game_command},
    {"account_login", as_task, account_login_command},
    {"account_register", as_task, account_register_command},
    {"account_logout", as_task, account_logout_command},
    {"account_me", as_task, client_command<account_me>},
    {"account_resend_verification", as_task, client_command<account_resend_verification>},
    {"account_library", as_task, client_command<account_library>},
    {"account_acquire", as_task, account_acquire_command},
    {"account_wish", as_task, account_wish_command},
    {"account_wishlist_sync", as_task, account_wishlist_sync_command},
    {"account_google", as_task, account_google_command},
    {"friends_api", as_task, friends_api_command},
    {"account_notifications", as_task, account_notifications_command},
    {"account_notifications_read", as_task, account_notifications_read_command},
}};

const CommandEntry* find_command(std::string_view name) {
    // Linear search by name; an unknown name gives nullptr.
    auto it = std::ranges::find(kCommands, name, &CommandEntry::name);
    return it == kCommands.end() ? nullptr : &*it;
}

bool dispatch_command(const Invocation& call, Runtime& runtime) {
    const CommandEntry* entry = find_command(call.command());
    // An unknown name returns false and leaves the call neither resolved nor rejected, for the
    // caller to handle.
    if (entry == nullptr) return false;
    if (entry->runs == CommandRuns::on_main) {
        run_command(*entry, call, runtime);
    } else if (!runtime.spawn([entry, call, &runtime] { run_command(*entry, call, runtime); })) {
        // If the runtime refuses the task, the call is rejected at once with internal_error's
        // text, and true is still returned because the name was known.
        call.reject(Json(std::string(error_text(Error::internal_error))));
    }
    return true;
}

}  // namespace zumi
