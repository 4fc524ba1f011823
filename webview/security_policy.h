#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "webview/asset_table.h"

namespace lumbo {

struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
    bool operator==(const CspDirective&) const = default;
};

struct SecurityPolicy {
    std::vector<CspDirective> directives;
};

// The IPC bridge's private scheme, as the policy's connect-src admits it
// (with its plain web origin, http://ipc.localhost).
inline constexpr std::string_view ipc_scheme = "ipc";

// The development server on the local machine.
struct DevServer {
    std::string host = "localhost";
    unsigned port = 1420;
    std::string path = "/";
};

// default-src, img-src, style-src and connect-src; no script-src: the shell
// adds it to each document it serves.
SecurityPolicy configured_security_policy(const DevServer& dev_server);

// Each directive as its name and its sources separated by single spaces,
// joined by "; ", no closing semicolon.
std::string policy_text(const SecurityPolicy& policy);

// The policy sent with a served document: the configured directives, then
// script-src with 'self', the document's script hashes and the sources of
// the shell's own scripts in the page (none where the shell's injected
// scripts pass the policy anyway).
std::string document_policy_text(const SecurityPolicy& policy, std::span<const CspHash> script_hashes,
                                 std::span<const std::string> shell_script_sources = {});

} // namespace lumbo
