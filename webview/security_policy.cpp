/*
 * Builds the content security policy and renders it as header text. configured_security_policy
 * fixes the base directives; document_policy_text adds to a copy a script-src of 'self', the
 * page's hashes and the given shell sources, and policy_text joins the directives with "; ".
 */
#include "webview/security_policy.h"

namespace lumbo {

SecurityPolicy configured_security_policy(const DevServer& dev_server)
{
    const std::string dev_address = dev_server.host + ":" + std::to_string(dev_server.port);
    return SecurityPolicy{{
        {"default-src", {"'self'"}},
        // The settings page's tile pictures are PNG data URLs.
        {"img-src", {"'self'", "data:"}},
        {"style-src", {"'self'", "'unsafe-inline'"}},
        {"connect-src",
         {std::string(ipc_scheme) + ":", "http://" + std::string(ipc_scheme) + ".localhost", "ws://" + dev_address,
          "http://" + dev_address}},
    }};
}

namespace {

std::string directive_text(const CspDirective& directive)
{
    // The name, then each source after a single space: img-src with 'self' and data: gives
    // "img-src 'self' data:".
    std::string text = directive.name;
    for (const auto& source : directive.sources) {
        text += ' ';
        text += source;
    }
    return text;
}

} // namespace

std::string policy_text(const SecurityPolicy& policy)
{
    std::string text;
    for (const auto& directive : policy.directives) {
        if (!text.empty()) {
            text += "; ";
        }
        text += directive_text(directive);
    }
    return text;
}

std::string document_policy_text(const SecurityPolicy& policy, std::span<const CspHash> script_hashes,
                                 std::span<const std::string> shell_script_sources)
{
    CspDirective script_src{"script-src", {"'self'"}};
    for (const auto& hash : script_hashes) {
        script_src.sources.emplace_back(hash.source);
    }
    script_src.sources.insert(script_src.sources.end(), shell_script_sources.begin(), shell_script_sources.end());
    // Works on a copy, so the caller's policy stays without a script-src and can serve every page.
    auto served = policy;
    // script-src goes last, after the base directives.
    served.directives.push_back(std::move(script_src));
    return policy_text(served);
}

} // namespace lumbo
