/*
 * Turns StoreState results into httplib responses: a success becomes a JSON body with the given
 * status, or an empty 204 for results without a value, and a failure becomes its own status with a
 * {"code": ...} body. Request helpers read the body as JSON without throwing and pull out the
 * bearer token. signed_in_user joins them and answers 401 itself, so a caller only has to stop
 * when it gets an empty result.
 */
#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {

void send_json(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void send_failure(httplib::Response& res, const ApiFailure& failure) {
    send_json(res, failure.status, Json{{"code", failure.code}});
}

void send_result(httplib::Response& res, const Result<Json>& result, int status) {
    if (result)
        send_json(res, status, *result);
    else
        send_failure(res, result.error());
}

void send_result(httplib::Response& res, const Result<void>& result) {
    if (result)
        res.status = 204;
    else
        send_failure(res, result.error());
}

Json body_json(const httplib::Request& req) {
    return Json::parse(req.body, nullptr, /*allow_exceptions=*/false);
}

std::string bearer_token(const httplib::Request& req) {
    constexpr std::string_view kScheme = "Bearer ";
    const std::string value = req.get_header_value("Authorization");
    // The scheme is matched case-sensitively, space included, so "bearer x" or "Bearer" alone
    // yields an empty token.
    return value.starts_with(kScheme) ? value.substr(kScheme.size()) : std::string();
}

std::optional<std::string> signed_in_user(StoreState& state, const httplib::Request& req,
                                          httplib::Response& res) {
    const std::string token = bearer_token(req);
    // An empty token never reaches user_for_token and is treated like an unknown one.
    auto uid = token.empty() ? std::nullopt : state.user_for_token(token);
    if (!uid) send_failure(res, ApiFailure{401, "unauthorized"});
    return uid;
}

}  // namespace zumi::testkit::store
