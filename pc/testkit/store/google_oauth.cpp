// Google sign-in as the store sees it: the configuration, a stand-in for Google's
// authorization page (PKCE S256, loopback redirect) and the code exchange.

#include <algorithm>
#include <cctype>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {
namespace {

// Passed to random_token for each authorization code, which also gets a "4/" prefix.
constexpr std::size_t kCodeBytes = 24;
// 32 digest bytes as unpadded base64url take ceil(32 * 4 / 3) = 43 characters.
constexpr std::size_t kChallengeLength = 43;  // base64url of a SHA-256 digest
constexpr std::size_t kMinVerifierLength = 43, kMaxVerifierLength = 128;
// Only the IPv4 loopback literal over http passes; "localhost" or https redirects are refused.
constexpr std::string_view kLoopbackPrefix = "http://127.0.0.1:";

// Used for both the code challenge and the verifier, so both are limited to letters, digits and
// -._~.
bool unreserved(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

// application/x-www-form-urlencoded, as the browser receives Google's redirect.
std::string form_encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Everything outside this set, space included, becomes %XX; for example "a b/c" gives
        // "a%20b%2Fc".
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '-' || c == '.' ||
            c == '_') {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The cast keeps bytes at or above 0x80 from giving a negative index, so 0xC3 becomes
            // "%C3".
            out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// http://127.0.0.1:<port> with an optional path: the only redirect a desktop client may use.
bool loopback_redirect(const std::string& uri) {
    if (!uri.starts_with(kLoopbackPrefix)) return false;
    const std::string rest = uri.substr(kLoopbackPrefix.size());
    const std::size_t digits = std::min(rest.find('/'), rest.size());
    return digits > 0 && digits <= 5 &&
           std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(digits),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Absent and repeated parameters both give null, so a request with two "state" values is refused.
// The pointer refers into the caller's multimap.
const std::string* single(const std::multimap<std::string, std::string>& query, const char* key) {
    if (query.count(key) != 1) return nullptr;
    return &query.find(key)->second;
}

}  // namespace

// With no client id configured, the answer is null rather than an empty string.
Json StoreState::google_config() {
    std::lock_guard lock(mutex_);
    return Json{
        {"desktop_client_id", google_client_id_.empty() ? Json(nullptr) : Json(google_client_id_)}};
}

// Checks run in a fixed order, and the first one that fails picks the error. A bad client comes
// before a bad redirect, which comes before any other malformed parameter.
Result<std::string> StoreState::authorize_google(
    const std::multimap<std::string, std::string>& query) {
    const std::string* client_id = single(query, "client_id");
    const std::string* redirect = single(query, "redirect_uri");
    const std::string* response_type = single(query, "response_type");
    const std::string* scope = single(query, "scope");
    const std::string* state = single(query, "state");
    const std::string* challenge = single(query, "code_challenge");
    const std::string* method = single(query, "code_challenge_method");
    std::lock_guard lock(mutex_);
    // An unconfigured client id refuses every request, even one that sends an empty client_id.
    if (google_client_id_.empty() || !client_id || *client_id != google_client_id_)
        return std::unexpected(ApiFailure{400, "invalid_client"});
    if (!redirect || !loopback_redirect(*redirect))
        return std::unexpected(ApiFailure{400, "invalid_redirect_uri"});
    // The scope only has to contain "openid" somewhere. The state must be non-empty. Only S256 is
    // accepted, never "plain".
    if (!response_type || *response_type != "code" || !scope ||
        scope->find("openid") == std::string::npos || !state || state->empty() || !challenge ||
        challenge->size() != kChallengeLength || !std::ranges::all_of(*challenge, unreserved) ||
        !method || *method != "S256")
        return std::unexpected(ApiFailure{400, "invalid_request"});
    const std::string code = "4/" + random_token(kCodeBytes);
    // The grant remembers the redirect and challenge that the exchange must match, and expires
    // google_code_ttl after now.
    google_codes_[code] = GoogleCode{*redirect, *challenge, clock_() + limits_.google_code_ttl};
    return *redirect + "?state=" + form_encode(*state) + "&code=" + form_encode(code) +
           "&scope=" + form_encode(*scope);
}

Result<Json> StoreState::exchange_google(const Json& body) {
    auto text = [&](const char* key) -> const std::string* {
        // A body that is not an object, or a key that is missing or not a string, yields null and
        // so "invalid_request".
        if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return nullptr;
        return body[key].get_ptr<const std::string*>();
    };
    const std::string *client = text("client"), *code = text("code"),
                      *verifier = text("code_verifier"), *redirect = text("redirect_uri");
    if (!client || !code || !verifier || !redirect)
        return std::unexpected(ApiFailure{400, "invalid_request"});
    // This fixed "desktop" name is checked here instead of the configured Google client id that
    // authorize_google checks.
    if (*client != "desktop") return std::unexpected(ApiFailure{400, "invalid_client"});

    std::lock_guard lock(mutex_);
    const auto it = google_codes_.find(*code);
    if (it == google_codes_.end()) return std::unexpected(ApiFailure{400, "invalid_grant"});
    const GoogleCode grant = it->second;
    // The grant is copied before erasing. Erasing first means a wrong verifier or redirect still
    // uses the code up.
    google_codes_.erase(it);  // one use, whatever the outcome
    // A code is still valid at exactly its expiry time. The verifier is hashed with pkce_s256 and
    // must equal the stored challenge.
    if (clock_() > grant.expires || *redirect != grant.redirect_uri ||
        verifier->size() < kMinVerifierLength || verifier->size() > kMaxVerifierLength ||
        !std::ranges::all_of(*verifier, unreserved) || pkce_s256(*verifier) != grant.challenge)
        return std::unexpected(ApiFailure{400, "invalid_grant"});

    // Every Google sign-in maps to the one configured google_email_, and its account is created on
    // first use.
    Account* a = find_email(google_email_);
    if (!a) {
        Account fresh;
        fresh.email = google_email_;
        fresh.display_name = google_email_.substr(0, google_email_.find('@'));
        fresh.username = unique_username(fresh.display_name);
        fresh.email_verified = true;
        fresh.balance_mga = welcome_balance_mga_;
        fresh.region = "MG";
        a = &create_account(std::move(fresh));
    }
    // An existing account found by email is also marked as Google-linked before tokens are issued.
    a->has_google = true;
    return auth_response(a->id);
}

}  // namespace zumi::testkit::store
