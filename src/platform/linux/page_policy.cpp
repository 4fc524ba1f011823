/*
 * Turns page names and served paths into the private scheme's addresses and table keys, and
 * chooses the headers a served key carries: its Content-Type by extension and, for .html
 * documents, the policy with script-src appended. Each function works only on its arguments and
 * the fixed page_origin.
 */
#include "platform/linux/page_policy.h"

namespace lumbo::platform::linux_x11 {

namespace {

bool ends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

std::string page_uri(std::string_view page)
{
    std::string uri(page_origin);
    if (page.empty() || page.front() != '/') {
        uri += '/';
    }
    uri += page;
    return uri;
}

std::optional<std::string> page_key_for_path(std::string_view path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    if (path.front() == '/') {
        return std::string(path);
    }
    return "/" + std::string(path);
}

bool is_document(std::string_view key) { return ends_with(key, ".html"); }

std::string content_type_for(std::string_view key)
{
    struct Type {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr Type types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
    };
    // Suffixes are tried in table order and matched case-sensitively, so "a.PNG" falls through to
    // application/octet-stream.
    for (const auto& type : types) {
        if (ends_with(key, type.extension)) {
            return std::string(type.type);
        }
    }
    return "application/octet-stream";
}

std::string document_policy(std::string_view security_policy, const std::vector<std::string>& script_hashes)
{
    // With "default-src 'none'" and the hashes {"'h1'"}, the result is "default-src 'none';
    // script-src 'self' 'h1'". An empty configured policy yields only the script-src part.
    std::string policy(security_policy);
    if (!policy.empty()) {
        policy += "; ";
    }
    policy += "script-src 'self'";
    for (const auto& hash : script_hashes) {
        policy += ' ';
        policy += hash;
    }
    return policy;
}

bool is_page_uri(std::string_view uri)
{
    const std::string prefix = std::string(page_origin) + "/";
    return uri.substr(0, prefix.size()) == prefix;
}

} // namespace lumbo::platform::linux_x11
