// Serves the embedded assets under the app scheme, registered secure and CORS-enabled, with the
// start page as the answer for unknown paths.

#include <webkit2/webkit2.h>

#include "shell/app_impl.hpp"
#include "shell/call_gate.hpp"

namespace zumi {

namespace {

// Ends the request with a G_IO_ERROR carrying `message`, freeing the error after handing it over.
void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
    GError* error = g_error_new_literal(G_IO_ERROR, code, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    // The AssetTable pointer given in register_app_scheme; no destroy function is registered, so
    // the table must outlive the web context.
    const auto& assets = *static_cast<const AssetTable*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // Only addresses that is_app_address accepts are served; any other host of the scheme gets
    // NOT_FOUND.
    if (!uri || !is_app_address(uri)) {
        fail(request, G_IO_ERROR_NOT_FOUND, "unknown host");
        return;
    }
    const char* raw_path = webkit_uri_scheme_request_get_path(request);
    // The path is percent-decoded; when decoding fails the raw path is used, and a missing path
    // counts as the root.
    char* decoded = raw_path ? g_uri_unescape_string(raw_path, nullptr) : nullptr;
    const std::string path = decoded ? decoded : (raw_path ? raw_path : "/");
    g_free(decoded);

    const AssetEntry* entry = assets.resolve(path);
    if (!entry) {
        fail(request, G_IO_ERROR_NOT_FOUND, "no page");
        return;
    }
    auto content = decode_asset(*entry);
    if (!content) {
        fail(request, G_IO_ERROR_INVALID_DATA, content.error());
        return;
    }
    // The decoded body moves into a heap string owned by the GBytes, whose free function deletes
    // it when the last reference goes.
    auto* bytes = new std::string(std::move(*content));
    GBytes* body = g_bytes_new_with_free_func(
        bytes->data(), bytes->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
        bytes);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    // The type comes from the resolved entry's path, which may differ from the requested one.
    const std::string type(media_type_for(entry->path));
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    // The header too, so that the page sees the type of what it fetches.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const AssetTable* assets) {
    webkit_web_context_register_uri_scheme(context, app_scheme, serve,
                                           const_cast<AssetTable*>(assets), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Registered secure and CORS-enabled, so the scheme's pages are treated as secure and can take
    // part in cross-origin fetches.
    webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

}  // namespace zumi
