#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/expected.h"

namespace lumbo::platform {

// One item of the tray's menu. Used on the UI thread only; a programmatic
// change never fires the item's own choice.
class MenuItem {
public:
    virtual ~MenuItem() = default;
    virtual std::string id() const = 0;
    virtual bool set_checked(bool checked) = 0;
    virtual bool set_text(const std::string& text) = 0;
};

class Submenu;
class Separator;

// A menu entry: an item, a submenu or a separator.
using MenuEntry = std::variant<std::shared_ptr<MenuItem>, std::shared_ptr<Submenu>, std::shared_ptr<Separator>>;

class Submenu {
public:
    virtual ~Submenu() = default;
};

class Separator {
public:
    virtual ~Separator() = default;
};

class Menu {
public:
    virtual ~Menu() = default;
};

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Straight alpha, rows top to bottom.
    std::vector<std::uint8_t> pixels;
};

struct TrayIconOptions {
    std::string id;
    RgbaImage image;
    // Drawn from its alpha only, so that it reads on light and dark panels.
    bool template_image = true;
    std::string tooltip;
    std::shared_ptr<Menu> menu;
    bool menu_on_left_click = true;
    // Called on the UI thread with the chosen item's id.
    std::function<void(const std::string& item_id)> on_menu_event;
};

// The status-area icon and its menu. Everything here runs on the UI thread.
class TrayHost {
public:
    virtual ~TrayHost() = default;
    virtual Expected<std::shared_ptr<MenuItem>, std::string> create_check_item(const std::string& id,
                                                                               const std::string& text,
                                                                               bool checked) = 0;
    virtual Expected<std::shared_ptr<MenuItem>, std::string> create_item(const std::string& id,
                                                                         const std::string& text) = 0;
    virtual Expected<std::shared_ptr<Submenu>, std::string> create_submenu(const std::string& id,
                                                                           const std::string& text,
                                                                           const std::vector<MenuEntry>& entries) = 0;
    virtual Expected<std::shared_ptr<Separator>, std::string> create_separator() = 0;
    virtual Expected<std::shared_ptr<Menu>, std::string> create_menu(const std::vector<MenuEntry>& entries) = 0;
    // The shell keeps the icon until the process ends.
    virtual Expected<void, std::string> create_tray_icon(TrayIconOptions options) = 0;
    // Decodes a PNG into straight-alpha RGBA.
    virtual Expected<RgbaImage, std::string> decode_png(const std::vector<std::uint8_t>& png) = 0;
};

} // namespace lumbo::platform
