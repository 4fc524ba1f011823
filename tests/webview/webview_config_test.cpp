/*
 * Tests build_webview_config: the identity, the single configured duck window, and which of its
 * settings differ from the shell's defaults. It also tests the security policy and how served
 * pages gain a script-src from the asset table's hashes, then page permissions and routing of page
 * calls, then the build values. page_key_for_address and parse_semantic_version are tested too.
 * Most tests pass an empty AssetTable, since what they check does not depend on it.
 */
#include "webview/webview_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "webview/embedded_assets.h"
#include "webview/page_address.h"

namespace lumbo {
namespace {

using ::testing::ElementsAre;

// Four directives and no script-src. connect-src admits the ipc scheme and the dev server on port
// 1420.
const std::string configured_policy =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
    "connect-src ipc: http://ipc.localhost ws://localhost:1420 http://localhost:1420";

TEST(WebviewConfig, CarriesTheApplicationsIdentity)
{
    const auto config = build_webview_config(AssetTable{});
    EXPECT_EQ(config.identity.product_name, "Lumbo");
    EXPECT_EQ(config.identity.version, "0.1.0");
    // The parsed version must agree with the version text, with empty prerelease and build parts.
    EXPECT_EQ(config.identity.parsed_version, (SemanticVersion{0, 1, 0, "", ""}));
    EXPECT_EQ(config.identity.description, "Lumbo, o pato de desktop");
    EXPECT_EQ(config.identity.package_name, "lumbo");
    EXPECT_EQ(config.identity.authors, "");
    // Users' settings live in a folder of this name: it never changes.
    EXPECT_EQ(config.identity.identifier, "br.lumbo.desktop");
}

TEST(WebviewConfig, ConfiguresOnlyTheDuckWindow)
{
    const auto config = build_webview_config(AssetTable{});
    // Only the duck window is configured, though permissions also name the settings window.
    ASSERT_EQ(config.configured_windows.size(), 1U);
    const auto& duck = config.configured_windows[0];
    EXPECT_EQ(duck.label, "duck");
    EXPECT_EQ(duck.title, "Lumbo");
    EXPECT_EQ(duck.page, "index.html");
    EXPECT_EQ(duck.inner_size, (LogicalSize{128, 128}));
    EXPECT_FALSE(duck.visible) << "shown by the simulation's first usable step";
    EXPECT_FALSE(duck.decorations);
    EXPECT_TRUE(duck.transparent);
    EXPECT_FALSE(duck.shadow);
    EXPECT_TRUE(duck.always_on_top);
    EXPECT_TRUE(duck.visible_on_all_workspaces);
    EXPECT_TRUE(duck.skip_taskbar);
    EXPECT_FALSE(duck.resizable);
    EXPECT_FALSE(duck.focus);
    EXPECT_FALSE(duck.focusable);

    // What keeps the shell's defaults.
    EXPECT_TRUE(duck.create);
    EXPECT_EQ(duck.position, std::nullopt);
    EXPECT_FALSE(duck.center);
    EXPECT_EQ(duck.min_inner_size, std::nullopt);
    EXPECT_EQ(duck.max_inner_size, std::nullopt);
    EXPECT_FALSE(duck.maximized);
    EXPECT_FALSE(duck.fullscreen);
    EXPECT_FALSE(duck.always_on_bottom);
    EXPECT_FALSE(duck.content_protected);
    EXPECT_FALSE(duck.accept_first_mouse);
    EXPECT_TRUE(duck.drag_drop_enabled);
    EXPECT_EQ(duck.background_color, std::nullopt);
    EXPECT_EQ(duck.theme, WindowTheme::FollowSystem);
}

TEST(WebviewConfig, PolicyHasFourDirectivesAndNoScriptSource)
{
    const auto config = build_webview_config(AssetTable{});
    std::vector<std::string> names;
    for (const auto& directive : config.security_policy.directives) {
        names.push_back(directive.name);
    }
    EXPECT_THAT(names, ElementsAre("default-src", "img-src", "style-src", "connect-src"));
    EXPECT_EQ(policy_text(config.security_policy), configured_policy);
}

TEST(WebviewConfig, ServedDocumentsGetAScriptSourceWithTheTablesHashes)
{
    const std::array<CspHash, 3> hashes = {{{CspHashKind::Script, "'sha256-duck'"},
                                            {CspHashKind::Script, "'sha256-settings'"},
                                            {CspHashKind::Script, "'sha256-shared'"}}};
    // The per-page lists are empty, yet both pages below get all three hashes in the given order.
    const std::array<PageScriptHashes, 2> pages = {{{"/index.html", {}}, {"/settings.html", {}}}};
    const auto config = build_webview_config(AssetTable({}, CspScriptHashes{hashes, pages}));
    // script-src is appended after the configured directives, with 'self' ahead of the hashes.
    const std::string script_src = "; script-src 'self' 'sha256-duck' 'sha256-settings' 'sha256-shared'";
    EXPECT_EQ(served_document_policy(config, "/index.html"), configured_policy + script_src);
    EXPECT_EQ(served_document_policy(config, "/settings.html"), configured_policy + script_src);

    const std::vector<std::string> shell_sources = {"'nonce-abc'"};
    // Extra sources from the shell go after the table's hashes.
    EXPECT_EQ(document_policy_text(config.security_policy, hashes, shell_sources),
              configured_policy + script_src + " 'nonce-abc'");
}

TEST(WebviewConfig, TheEmbeddedPolicyHoldsEveryScriptHash)
{
    const auto config = build_webview_config(embedded_asset_table());
    const auto policy = served_document_policy(config, "/index.html");
    for (const auto& hash : embedded_asset_table().script_hashes_for("/index.html")) {
        // Each embedded script hash must appear in the served policy text.
        EXPECT_NE(policy.find(std::string(hash.source)), std::string::npos);
    }
    EXPECT_EQ(config.asset_table.list_assets().size(), embedded_asset_table().list_assets().size());
    EXPECT_EQ(build_embedded_webview_config()->identity.identifier, "br.lumbo.desktop");
}

TEST(WebviewConfig, GrantsBothWindowsEventsButNoPageTheGlobalShortcuts)
{
    const auto config = build_webview_config(AssetTable{});
    ASSERT_EQ(config.permissions.size(), 1U);
    // One grant covers both windows.
    EXPECT_THAT(config.permissions[0].window_labels, ElementsAre("duck", "settings"));
    EXPECT_THAT(config.permissions[0].facilities, ::testing::Not(::testing::Contains(CoreFacility::GlobalShortcuts)));

    struct Case {
        const char* label;
        const char* command;
        PageCallRoute route;
    };
    // bridge:listen and bridge:unlisten go to the shell for either window. Other commands, even
    // unknown ones, go to the program. Global-shortcut commands are refused. Labels and commands
    // match exactly, so 'Duck', 'settings-2' and 'bridge:Listen' are refused.
    const Case cases[] = {
        {"duck", "bridge:listen", PageCallRoute::Shell},
        {"duck", "bridge:unlisten", PageCallRoute::Shell},
        {"settings", "bridge:listen", PageCallRoute::Shell},
        {"settings", "bridge:unlisten", PageCallRoute::Shell},
        {"duck", "set_mood", PageCallRoute::Program},
        {"settings", "pause_shortcuts", PageCallRoute::Program},
        {"settings", "no_such_command", PageCallRoute::Program},
        {"settings", "global-shortcut:register", PageCallRoute::Refused},
        {"duck", "global-shortcut:unregister_all", PageCallRoute::Refused},
        {"Duck", "bridge:listen", PageCallRoute::Refused},
        {"settings-2", "bridge:listen", PageCallRoute::Refused},
        {"duck", "bridge:Listen", PageCallRoute::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.command);
        EXPECT_EQ(route_page_call(config.permissions, c.label, c.command), c.route);
    }
}

TEST(WebviewConfig, KeepsTheBuildValues)
{
    const auto config = build_webview_config(AssetTable{});
    EXPECT_EQ(config.build_values.dev_server.host, "localhost");
    EXPECT_EQ(config.build_values.dev_server.port, 1420U);
    EXPECT_EQ(config.build_values.dev_server.path, "/");
    EXPECT_EQ(config.build_values.front_end_dist, "../dist");
    // Packaging icon paths are kept exactly as written, relative to where the build is configured.
    EXPECT_THAT(config.build_values.packaging_icons,
                ElementsAre("icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                            "icons/icon.ico"));
}

TEST(PageAddress, ResolvesToAKeyByItsPathAlone)
{
    // The query and fragment are dropped and a leading slash is added. An empty address gives "/".
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "/index.html"},
        {"settings.html?section=accessibility", "/settings.html"},
        {"/assets/duck-0123abcd.js", "/assets/duck-0123abcd.js"},
        {"settings.html#top", "/settings.html"},
        {"", "/"},
    };
    for (const auto& [address, key] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(page_key_for_address(address), key);
    }
}

TEST(SemanticVersionText, ParsesOnlyWellFormedVersions)
{
    EXPECT_EQ(parse_semantic_version("0.1.0"), (SemanticVersion{0, 1, 0, "", ""}));
    EXPECT_EQ(parse_semantic_version("10.20.30-rc.1+build.5"), (SemanticVersion{10, 20, 30, "rc.1", "build.5"}));
    EXPECT_EQ(parse_semantic_version("1.0.0+exp-sha.5114f85"), (SemanticVersion{1, 0, 0, "", "exp-sha.5114f85"}));
    // Refused, in order: an empty string; missing parts; a fourth part; a leading zero in a number
    // or a numeric prerelease part; an empty prerelease or build; an empty identifier; letters for
    // numbers; a trailing space; a sign; and a non-ASCII character.
    for (const char* bad : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1.0.0-a..b", "a.b.c",
                            "1.0.0 ", "-1.0.0", "1.0.0-é"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parse_semantic_version(bad), std::nullopt);
    }
}

} // namespace
} // namespace lumbo
