/*
 * Implements the account and session side of StoreState: input checks, account creation,
 * registration, login, logout, token lookup, the profile answer and the verification resend timer.
 * Public methods take mutex_ before touching accounts_ or sessions_, while private helpers such as
 * find_email, create_account and auth_response expect the caller to hold it. Registration and
 * login both end in auth_response, which mints a new token and maps it to the user id in
 * sessions_. Logout removes that mapping and then closes the token's event streams outside the
 * lock.
 */
#include "testkit/store/store_state.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace zumi::testkit::store {
namespace {

constexpr std::size_t kMinPasswordLength = 8;
// This limit is counted in code points via utf8_length, not in bytes.
constexpr std::size_t kMaxDisplayNameLength = 40;  // characters
constexpr std::size_t kMaxEmailLength = 254;
// The number of random bytes used for each session token.
constexpr std::size_t kTokenBytes = 32;

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point counts
// once: "é" is two bytes and counts as 1.
std::size_t utf8_length(const std::string& s) {
    return static_cast<std::size_t>(std::ranges::count_if(
        s, [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// Lowercases byte by byte, which changes only ASCII letters; non-ASCII bytes compare as they are.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool plausible_email(const std::string& email) {
    const auto at = email.find('@');
    if (email.empty() || email.size() > kMaxEmailLength || at == 0 || at == std::string::npos ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string domain = email.substr(at + 1);
    if (domain.find('.') == std::string::npos || domain.front() == '.' || domain.back() == '.')
        return false;
    return std::ranges::none_of(email, [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == '"';
    });
}

// Returns null unless the body is an object and the member is a string, so a numeric email is
// treated as missing.
const std::string* text_member(const Json& body, const char* name) {
    if (!body.is_object()) return nullptr;
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

// gmtime_r fills a caller-owned struct, so concurrent calls do not share it. The 20-character
// result fits the 32-byte buffer.
std::string iso_time(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

StoreState::StoreState(Clock clock, StoreLimits limits)
    : clock_(std::move(clock)), limits_(limits) {}

void StoreState::set_base_url(std::string base_url) {
    std::lock_guard lock(mutex_);
    base_url_ = std::move(base_url);
}

// A linear scan with an exact, case-sensitive match.
Account* StoreState::find_username(const std::string& username) {
    for (auto& [id, a] : accounts_)
        if (a.username == username) return &a;
    return nullptr;
}

Account* StoreState::find_email(const std::string& email) {
    const std::string wanted = lower(email);
    for (auto& [id, a] : accounts_)
        if (lower(a.email) == wanted) return &a;
    return nullptr;
}

// Keeps lowercase letters, digits, '_' and '.', falls back to "joueur" and cuts to 24 characters,
// then appends 2, 3 and so on until the name is free. "Jean Rabe!" gives "jeanrabe", or
// "jeanrabe2" if that is taken.
std::string StoreState::unique_username(const std::string& wish) const {
    std::string base;
    for (char c : lower(wish))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') base.push_back(c);
    if (base.empty()) base = "joueur";
    base.resize(std::min<std::size_t>(base.size(), 24));
    auto taken = [&](const std::string& name) {
        return std::ranges::any_of(accounts_,
                                   [&](const auto& kv) { return kv.second.username == name; });
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n) name = base + std::to_string(n);
    return name;
}

Account& StoreState::create_account(Account a) {
    // The seed loader may supply id and created_at; registration leaves both empty so they are
    // filled here.
    if (a.id.empty()) a.id = random_uuid();
    if (a.created_at.empty()) a.created_at = iso_time(clock_());
    const std::string id = a.id;
    // insert_or_assign replaces any account with the same id. The returned reference points into
    // accounts_ and stays valid, since std::map does not move its nodes.
    return accounts_.insert_or_assign(id, std::move(a)).first->second;
}

Json StoreState::auth_response(const std::string& uid) {
    // Each call adds a new token without removing older ones, so one user can hold several
    // sessions.
    std::string token = random_token(kTokenBytes);
    sessions_[token] = uid;
    // account() uses at(), which throws if uid is unknown.
    return Json{{"token", std::move(token)}, {"user", user_json(account(uid))}};
}

Json StoreState::user_json(const Account& a) const {
    return Json{{"id", a.id},
                {"email", a.email},
                {"display_name", a.display_name},
                {"balance_mga", a.balance_mga},
                {"created_at", a.created_at},
                {"email_verified", a.email_verified},
                {"username", a.username},
                {"avatar", a.avatar},
                {"region", a.region},
                {"language", a.language},
                {"bio", a.bio},
                {"has_password", a.password.has_value()},
                {"has_google", a.has_google},
                {"role", a.role},
                {"avatar_url", a.avatar_url ? Json(*a.avatar_url) : Json(nullptr)}};
}

// Body checks run before the lock is taken. Only the email lookup and the insert need it.
Result<Json> StoreState::register_account(const Json& body) {
    const std::string* email = text_member(body, "email");
    const std::string* password = text_member(body, "password");
    const std::string* name = text_member(body, "display_name");
    if (!email || !password) return std::unexpected(ApiFailure{400, "invalid_request"});
    if (!plausible_email(*email)) return std::unexpected(ApiFailure{400, "invalid_email"});
    // The password length is counted in code points, so eight accented letters pass even though
    // they use more bytes.
    if (utf8_length(*password) < kMinPasswordLength)
        return std::unexpected(ApiFailure{400, "weak_password"});
    const std::string display = name ? *name : std::string();
    if (utf8_length(display) > kMaxDisplayNameLength)
        return std::unexpected(ApiFailure{400, "invalid_name"});

    std::lock_guard lock(mutex_);
    // The uniqueness check and the insert happen under one lock hold, so two concurrent
    // registrations with the same email cannot both succeed.
    if (find_email(*email)) return std::unexpected(ApiFailure{409, "email_taken"});
    // The part before '@' supplies the display name and the user name when none is given.
    const std::string local = email->substr(0, email->find('@'));
    Account a;
    a.email = *email;
    a.display_name = display.empty() ? local : display;
    a.username = unique_username(display.empty() ? local : display);
    a.password = hash_password(*password);
    // New accounts start with the seed's welcome_balance_mga, or 0 if the seed set none.
    a.balance_mga = welcome_balance_mga_;
    a.region = "MG";
    const std::string uid = create_account(std::move(a)).id;
    return auth_response(uid);
}

Result<Json> StoreState::login(const Json& body) {
    const std::string* email = text_member(body, "email");
    const std::string* password = text_member(body, "password");
    if (!email || !password) return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    Account* a = find_email(*email);
    // An unknown email, an account without a password and a wrong password all get the same 401.
    if (!a || !a->password || !password_matches(*a->password, *password))
        return std::unexpected(ApiFailure{401, "invalid_credentials"});
    return auth_response(a->id);
}

void StoreState::logout(const std::string& token) {
    {
        std::lock_guard lock(mutex_);
        // The session is dropped under the lock; close_token then runs after the lock is released.
        sessions_.erase(token);
    }
    events_.close_token(token);
}

// A copy of the user id is returned, so it stays usable after the lock is released.
std::optional<std::string> StoreState::user_for_token(const std::string& token) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(token);
    if (it == sessions_.end()) return std::nullopt;
    return it->second;
}

Result<Json> StoreState::me(const std::string& uid) {
    std::lock_guard lock(mutex_);
    return user_json(account(uid));
}

Result<void> StoreState::resend_verification(const std::string& uid) {
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    if (a.email_verified) return std::unexpected(ApiFailure{409, "already_verified"});
    const TimePoint now = clock_();
    // With the default 120 s, a resend 60 s after the last one gets 429, while one at 120 s or
    // later is accepted and restarts the timer.
    if (a.verification_sent_at && now - *a.verification_sent_at < limits_.resend_interval)
        return std::unexpected(ApiFailure{429, "too_soon"});
    // Only the send time is recorded here; the account's verified flag is left unchanged.
    a.verification_sent_at = now;
    return {};
}

}  // namespace zumi::testkit::store
