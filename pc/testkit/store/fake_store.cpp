#include "testkit/store/fake_store.hpp"

#include <fstream>
#include <thread>

#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {
namespace {

constexpr const char* kHost = "127.0.0.1";
// An open event stream keeps its worker for as long as it lasts, so other requests share the rest.
constexpr std::size_t kWorkerThreads = 16;  // each open event stream holds one
constexpr std::size_t kKeepAliveRequests = 1000;
constexpr std::size_t kMaxRequestBody = 1024 * 1024;

// Parses without exceptions. An unreadable file, malformed JSON or a top level that is not an
// object each return a message naming the path.
std::expected<Json, std::string> read_seed(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::unexpected("cannot read the seed " + path.string());
    Json seed = Json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (seed.is_discarded() || !seed.is_object())
        return std::unexpected("the seed " + path.string() + " is not a JSON object");
    return seed;
}

}  // namespace

std::filesystem::path demo_seed_path() {
    return ZUMI_FAKE_STORE_SEED;
}
std::filesystem::path demo_archive_dir() {
    return ZUMI_FAKE_STORE_ARCHIVES;
}

// options is declared first, so state and context are built from an already-initialised copy.
// context also takes stopping, which is declared before it.
struct FakeStore::Impl {
    explicit Impl(FakeStoreOptions opts)
        : options(std::move(opts)),
          state(options.clock, options.limits),
          context{state, options, stopping} {}

    FakeStoreOptions options;
    StoreState state;
    StopSignal stopping;
    RouteContext context;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

FakeStore::FakeStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FakeStore::~FakeStore() {
    stop();
}

// A seed or bind failure returns the message and destroys the Impl before any thread has started.
std::expected<std::unique_ptr<FakeStore>, std::string> FakeStore::start(FakeStoreOptions options) {
    auto impl = std::make_unique<Impl>(std::move(options));
    auto seed = read_seed(impl->options.seed);
    if (!seed) return std::unexpected(seed.error());
    if (auto loaded = impl->state.load_seed(*seed, impl->options.archives); !loaded)
        return std::unexpected(loaded.error());

    httplib::Server& server = impl->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server.set_keep_alive_max_count(kKeepAliveRequests);
    server.set_payload_max_length(kMaxRequestBody);
    // The library would cut every answer to a Range header, error bodies included, and
    // mishandles ranges past the end; the archive host answers ranges itself.
    // A request on a path held back waits first, unless the store stops meanwhile.
    server.set_pre_routing_handler([ctx = &impl->context](const httplib::Request& req,
                                                          httplib::Response&) {
        // Clearing the parsed ranges on every request keeps the library from trimming answers. The
        // archive routes see the raw header themselves.
        const_cast<httplib::Request&>(req).ranges.clear();
        for (const AnswerDelay& held : ctx->options.answer_delays) {
            if (!req.path.starts_with(held.path_prefix)) continue;
            ctx->stopping.wait_for(held.delay);
            break;
        }
        // Unhandled hands every request on to normal routing after any delay.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library's own refusals (no such route, a malformed request) get an error body too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Only an empty 404 or 400 gets a JSON body. Bodies written by route handlers and all
        // other statuses pass through as they are.
        if (res.body.empty() && (res.status == 404 || res.status == 400))
            send_json(res, res.status,
                      Json{{"code", res.status == 404 ? "not_found" : "bad_request"}});
    });
    add_account_routes(server, impl->context);
    add_friends_routes(server, impl->context);
    add_notification_routes(server, impl->context);
    add_archive_routes(server, impl->context);

    // With port 0, the port the system chose is stored in impl->port. Otherwise the requested port
    // is stored before binding.
    const bool bound = impl->options.port == 0
                           ? (impl->port = server.bind_to_any_port(kHost)) > 0
                           : server.bind_to_port(kHost, impl->port = impl->options.port);
    if (!bound) return std::unexpected(std::string("cannot listen on ") + kHost);
    // Set before serving, so catalogue download URLs and "{base}"/"{port}" mirrors carry the bound
    // port.
    impl->state.set_base_url("http://" + std::string(kHost) + ":" + std::to_string(impl->port));
    // The lambda holds a reference to the server inside the heap-allocated Impl. Moving the
    // unique_ptr into FakeStore does not move the server, so the reference stays valid.
    impl->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only ends a server that has started listening.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::unique_ptr<FakeStore>(new FakeStore(std::move(impl)));
}

int FakeStore::port() const {
    return impl_->port;
}

std::string FakeStore::base_url() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(impl_->port);
}

StoreState& FakeStore::state() {
    return impl_->state;
}

void FakeStore::stop() {
    // The thread is joinable only between start and the first stop, so a second stop, including
    // the destructor's, returns at once.
    if (!impl_->thread.joinable()) return;
    // Releasing held and slow waits before closing streams and stopping the server lets busy
    // workers finish, so the join below can complete.
    impl_->stopping.stop();
    impl_->state.events().close_all();
    impl_->server.stop();
    impl_->thread.join();
}

}  // namespace zumi::testkit::store
