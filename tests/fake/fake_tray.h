/*
 * Stands in for the tray facility. The host builds check and plain items, submenus, separators,
 * the menu and the icon, notes each entry it was asked for, and keeps items by id so a test can
 * reach them afterwards. Each item keeps its text and check mark, counts its changes and can
 * refuse them. A test can wait, bounded, for a number of check-mark changes. decode_png reads only
 * the header and answers a blank image of that size.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/tray_host.h"
#include "platform/ui_thread.h"

namespace lumbo::fake {

// A menu item that keeps its state and every change made to it. When given
// the UI thread it also counts changes made from any other thread, which the
// program must never do.
class FakeMenuItem final : public platform::MenuItem {
public:
    // Check items come from create_check_item; plain ones come from create_item with the mark
    // false.
    enum class Kind { Check, Plain };

    // ui_thread may be null, and then no change counts as off the UI thread; the item keeps only
    // the raw pointer, so that thread must outlive it.
    FakeMenuItem(Kind kind, std::string id, std::string text, bool checked, const platform::UiThread* ui_thread)
        : kind_(kind), id_(std::move(id)), text_(std::move(text)), checked_(checked), ui_thread_(ui_thread)
    {
    }

    std::string id() const override { return id_; }

    bool set_checked(bool checked) override
    {
        std::lock_guard lock(mutex_);
        // The thread is noted before the refusal check, so a refused change made off the UI thread
        // still counts there.
        note_thread();
        if (refuse_changes_) {
            return false;
        }
        checked_ = checked;
        // Counted on every call, even one that sets the mark it already has: two calls with true
        // give 2. The notify wakes wait_for_check_changes.
        ++check_changes_;
        changed_.notify_all();
        return true;
    }

    bool set_text(const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        note_thread();
        if (refuse_changes_) {
            return false;
        }
        text_ = text;
        // Text changes wake no waiter; only check-mark changes can be waited for.
        ++text_changes_;
        return true;
    }

    Kind kind() const { return kind_; }
    std::string text() const
    {
        std::lock_guard lock(mutex_);
        return text_;
    }
    bool checked() const
    {
        std::lock_guard lock(mutex_);
        return checked_;
    }
    int check_changes() const
    {
        std::lock_guard lock(mutex_);
        return check_changes_;
    }
    // Waits, at most `limit`, until the mark has been set `count` times in
    // all; false when that did not happen in time.
    bool wait_for_check_changes(int count, std::chrono::milliseconds limit) const
    {
        std::unique_lock lock(mutex_);
        // The count is the total since the item was made, not since this call: after 3 changes,
        // waiting for 2 returns true at once.
        return changed_.wait_for(lock, limit, [&] { return check_changes_ >= count; });
    }
    int text_changes() const
    {
        std::lock_guard lock(mutex_);
        return text_changes_;
    }
    int changes_off_ui_thread() const
    {
        std::lock_guard lock(mutex_);
        return changes_off_ui_thread_;
    }
    void refuse_changes(bool refuse)
    {
        std::lock_guard lock(mutex_);
        refuse_changes_ = refuse;
    }

private:
    void note_thread()
    {
        if (ui_thread_ && !ui_thread_->is_ui_thread()) {
            ++changes_off_ui_thread_;
        }
    }

    const Kind kind_;
    const std::string id_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string text_;
    bool checked_;
    const platform::UiThread* const ui_thread_;
    int check_changes_ = 0;
    int text_changes_ = 0;
    int changes_off_ui_thread_ = 0;
    bool refuse_changes_ = false;
};

class FakeSubmenu final : public platform::Submenu {
public:
    FakeSubmenu(std::string submenu_id, std::string submenu_text, std::vector<platform::MenuEntry> submenu_entries)
        : id(std::move(submenu_id)), text(std::move(submenu_text)), entries(std::move(submenu_entries))
    {
    }
    const std::string id;
    const std::string text;
    const std::vector<platform::MenuEntry> entries;
};

class FakeSeparator final : public platform::Separator {};

class FakeMenu final : public platform::Menu {
public:
    explicit FakeMenu(std::vector<platform::MenuEntry> menu_entries) : entries(std::move(menu_entries)) {}
    const std::vector<platform::MenuEntry> entries;
};

// The tray facility: records what was created, in order, and can be told to
// refuse an entry (by id; "separator" for the separator), the menu or the
// icon. decode_png checks the PNG signature and its IHDR chunk and answers
// an image of that size (transparent): enough to tell an icon from garbage.
class FakeTrayHost final : public platform::TrayHost {
public:
    explicit FakeTrayHost(const platform::UiThread* ui_thread = nullptr) : ui_thread_(ui_thread) {}

    Expected<std::shared_ptr<platform::MenuItem>, std::string> create_check_item(const std::string& id,
                                                                                 const std::string& text,
                                                                                 bool checked) override
    {
        return add_item(FakeMenuItem::Kind::Check, id, text, checked);
    }

    Expected<std::shared_ptr<platform::MenuItem>, std::string> create_item(const std::string& id,
                                                                           const std::string& text) override
    {
        return add_item(FakeMenuItem::Kind::Plain, id, text, false);
    }

    Expected<std::shared_ptr<platform::Submenu>, std::string> create_submenu(
        const std::string& id, const std::string& text, const std::vector<platform::MenuEntry>& entries) override
    {
        std::lock_guard lock(mutex_);
        // Recorded before the refusal check, so a refused submenu still appears in created(). The
        // refusal is looked up by the submenu's text, not its id.
        created_.push_back("submenu:" + text);
        if (refused_.contains(text)) {
            return unexpected(std::string("submenu refused"));
        }
        // The host keeps no reference to the submenu; only the caller holds it.
        return std::make_shared<FakeSubmenu>(id, text, entries);
    }

    Expected<std::shared_ptr<platform::Separator>, std::string> create_separator() override
    {
        std::lock_guard lock(mutex_);
        // Every separator has the same name, so refusing "separator" refuses them all.
        created_.emplace_back("separator");
        if (refused_.contains("separator")) {
            return unexpected(std::string("separator refused"));
        }
        return std::make_shared<FakeSeparator>();
    }

    Expected<std::shared_ptr<platform::Menu>, std::string> create_menu(
        const std::vector<platform::MenuEntry>& entries) override
    {
        std::lock_guard lock(mutex_);
        // The menu is not recorded in created(). Each successful call replaces the menu that
        // menu() answers.
        if (refuse_menu_) {
            return unexpected(std::string("menu refused"));
        }
        menu_ = std::make_shared<FakeMenu>(entries);
        return menu_;
    }

    Expected<void, std::string> create_tray_icon(platform::TrayIconOptions options) override
    {
        std::lock_guard lock(mutex_);
        if (refuse_icon_) {
            return unexpected(std::string("icon refused"));
        }
        // Only the last accepted options are kept, for icon() to answer.
        icon_ = std::move(options);
        return {};
    }

    Expected<platform::RgbaImage, std::string> decode_png(const std::vector<std::uint8_t>& png) override
    {
        // The header needs at least 24 bytes: the 8-byte signature, the chunk length at offset 8,
        // the chunk type at 12, and the width and height at 16 and 20.
        static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // Signature, IHDR length (13) and type, width and height.
        if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin()) ||
            std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
            return unexpected(std::string("not a PNG image"));
        }
        // Reads four bytes as a big-endian number: bytes 00 00 01 00 at offset 16 give a width of
        // 256.
        const auto read_u32 = [&](std::size_t at) {
            return (std::uint32_t{png[at]} << 24U) | (std::uint32_t{png[at + 1]} << 16U) |
                   (std::uint32_t{png[at + 2]} << 8U) | std::uint32_t{png[at + 3]};
        };
        platform::RgbaImage image;
        image.width = read_u32(16);
        image.height = read_u32(20);
        // A side that is zero or over 4096 is refused, so the pixel buffer is at most 4096 × 4096
        // × 4 bytes.
        if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
            return unexpected(std::string("bad PNG size"));
        }
        // Four zero bytes per pixel, for full transparency: a 2 × 3 image gives 24 bytes.
        image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
        return image;
    }

    // Refuse the entry with this id (a submenu by its text).
    void refuse(const std::string& id_or_text)
    {
        std::lock_guard lock(mutex_);
        // Item ids and submenu texts share one set, so a submenu text equal to an item id refuses
        // both.
        refused_.insert(id_or_text);
    }
    void refuse_menu()
    {
        std::lock_guard lock(mutex_);
        // There is no call to undo this; create_menu fails from now on, and refuse_icon works the
        // same way for the icon.
        refuse_menu_ = true;
    }
    void refuse_icon()
    {
        std::lock_guard lock(mutex_);
        refuse_icon_ = true;
    }

    // What was asked for, in order: item ids, "submenu:<text>", "separator".
    std::vector<std::string> created() const
    {
        std::lock_guard lock(mutex_);
        return created_;
    }
    std::shared_ptr<FakeMenuItem> item(const std::string& id) const
    {
        std::lock_guard lock(mutex_);
        const auto found = items_.find(id);
        // Answers null for an id never asked for or refused, since refused items are never stored.
        return found == items_.end() ? nullptr : found->second;
    }
    std::shared_ptr<FakeMenu> menu() const
    {
        std::lock_guard lock(mutex_);
        return menu_;
    }
    std::optional<platform::TrayIconOptions> icon() const
    {
        std::lock_guard lock(mutex_);
        return icon_;
    }

private:
    Expected<std::shared_ptr<platform::MenuItem>, std::string> add_item(FakeMenuItem::Kind kind,
                                                                        const std::string& id,
                                                                        const std::string& text, bool checked)
    {
        std::lock_guard lock(mutex_);
        // Recorded before the refusal check, so refused items still show in created().
        created_.push_back(id);
        if (refused_.contains(id)) {
            return unexpected("item " + id + " refused");
        }
        auto item = std::make_shared<FakeMenuItem>(kind, id, text, checked, ui_thread_);
        // A second item with the same id replaces the first here, so item() answers the newest.
        items_[id] = item;
        return item;
    }

    // Handed to every item for its thread check; it may be null.
    const platform::UiThread* const ui_thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> created_;
    std::map<std::string, std::shared_ptr<FakeMenuItem>> items_;
    std::set<std::string> refused_;
    bool refuse_menu_ = false;
    bool refuse_icon_ = false;
    std::shared_ptr<FakeMenu> menu_;
    std::optional<platform::TrayIconOptions> icon_;
};

} // namespace lumbo::fake
