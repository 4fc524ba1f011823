#pragma once

#include <array>
#include <memory>
#include <utility>

#include "model/mood.h"

namespace lumbo {

namespace platform {
class MenuItem;
}

using MenuItemHandle = std::shared_ptr<platform::MenuItem>;

// The tray's check items, kept so that any thread can bring them up to date
// (by posting to the UI thread).
struct TrayHandles {
    std::array<std::pair<Mood, MenuItemHandle>, 5> mood_items;
    MenuItemHandle chase_item;
    MenuItemHandle roam_item;
    MenuItemHandle drag_item;
};

} // namespace lumbo
