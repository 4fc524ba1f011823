/*
 * Registers a handler for the private scheme on a WebKit context and answers each request from a
 * PageSource. The request's path is the table key, and its content becomes a 200 response. The
 * headers carry the key's Content-Type and, when the source gives one, its
 * Content-Security-Policy. A key the source lacks finishes the request with a not-found error
 * instead.
 */
#include "platform/linux/page_server.h"

#include <webkit2/webkit2.h>

#include <string>

#include "platform/linux/page_address.h"

namespace lumbo::platform::linux_x11 {

namespace {

void fail_not_found(WebKitURISchemeRequest* request, const std::string& what)
{
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not in the page table: %s", what.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void answer_request(WebKitURISchemeRequest* request, gpointer data)
{
    // data is the PageSource pointer that serve_pages registered, read back as const.
    const auto& pages = *static_cast<const PageSource*>(data);
    // The path alone names the key: the query is the page's business.
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A null path becomes the empty key, which skips the lookup and fails as not found.
    const std::string key = path ? path : "";
    auto content = key.empty() ? std::nullopt : pages.lookup(key);
    if (!content) {
        fail_not_found(request, key);
        return;
    }
    const auto size = static_cast<gint64>(content->size());
    // g_bytes_new copies the content, so the local vector can go away. Each reference is dropped
    // once the next owner holds its own.
    GBytes* bytes = g_bytes_new(content->data(), content->size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);

    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    // Headers replace the content type set on its own, so it goes in here.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    const std::string type = pages.content_type(key);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    if (const auto policy = pages.document_policy(key)) {
        soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

} // namespace

void serve_pages(WebKitWebContext* context, const PageSource& pages)
{
    const std::string scheme(page_scheme);
    // The const_cast only satisfies the untyped callback data, and answer_request reads the source
    // as const. No destroy notify is passed, so the context never frees it.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer_request,
                                           const_cast<PageSource*>(&pages), nullptr);
}

} // namespace lumbo::platform::linux_x11
