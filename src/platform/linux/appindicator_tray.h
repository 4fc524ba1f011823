#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/tray_host.h"

typedef struct _AppIndicator AppIndicator;

namespace lumbo::platform::linux_x11 {

// The tray: an application indicator (StatusNotifier, or the XEmbed status
// icon it falls back to) with a GtkMenu. The picture goes to the indicator
// as a PNG file in a private folder of the runtime directory, removed with
// the host. Everything runs on the UI thread.
class AppIndicatorTray final : public TrayHost {
public:
    AppIndicatorTray();
    ~AppIndicatorTray() override;
    AppIndicatorTray(const AppIndicatorTray&) = delete;
    AppIndicatorTray& operator=(const AppIndicatorTray&) = delete;

    Expected<std::shared_ptr<MenuItem>, std::string> create_check_item(const std::string& id, const std::string& text,
                                                                       bool checked) override;
    Expected<std::shared_ptr<MenuItem>, std::string> create_item(const std::string& id,
                                                                 const std::string& text) override;
    Expected<std::shared_ptr<Submenu>, std::string> create_submenu(const std::string& id, const std::string& text,
                                                                   const std::vector<MenuEntry>& entries) override;
    Expected<std::shared_ptr<Separator>, std::string> create_separator() override;
    Expected<std::shared_ptr<Menu>, std::string> create_menu(const std::vector<MenuEntry>& entries) override;
    Expected<void, std::string> create_tray_icon(TrayIconOptions options) override;
    Expected<RgbaImage, std::string> decode_png(const std::vector<std::uint8_t>& png) override;

    // The menu the icon shows, or null before the icon exists (GtkMenu*).
    void* menu_widget() const;

    // Where the menu's choices go; shared with every item.
    struct Choices {
        std::function<void(const std::string& item_id)> on_choice;
    };

private:
    std::shared_ptr<Choices> choices_;
    std::shared_ptr<Menu> menu_;
    AppIndicator* indicator_ = nullptr;
    std::filesystem::path icon_folder_;
};

} // namespace lumbo::platform::linux_x11
