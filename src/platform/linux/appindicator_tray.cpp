/*
 * Builds the GTK side of the tray: menu entries are GTK menu items wrapped in small owner classes,
 * menus are assembled from those entries, and one application indicator shows the picture and the
 * top menu. Every item shares one Choices record with the host, so an activation reaches whatever
 * on_choice handler create_tray_icon later installs. Entries must be created first, then put into
 * a submenu or menu (each widget can join only one), and that menu is handed to create_tray_icon.
 * The picture is written as a PNG into a fresh private folder that the destructor removes.
 */
#include "platform/linux/appindicator_tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <system_error>
#include <type_traits>
#include <variant>
#include <unistd.h>
#include <utility>

#include "platform/linux/template_icon.h"

namespace lumbo::platform::linux_x11 {

namespace {

// A widget owned by the entry that made it until a menu takes it.
class OwnedWidget {
public:
    // g_object_ref_sink takes over the floating reference of a new widget, so this object holds
    // one real reference whether or not a menu also holds one later; the destructor drops only
    // that reference.
    explicit OwnedWidget(GtkWidget* widget) : widget_(GTK_WIDGET(g_object_ref_sink(widget))) {}
    ~OwnedWidget() { g_object_unref(widget_); }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;
    GtkWidget* get() const { return widget_; }

private:
    GtkWidget* widget_;
};

class GtkTrayItem final : public MenuItem {
public:
    GtkTrayItem(std::string id, GtkWidget* widget, std::shared_ptr<AppIndicatorTray::Choices> choices)
        : id_(std::move(id)), widget_(widget), choices_(std::move(choices))
    {
        // The item itself is the signal's data, so the handler must be disconnected before the
        // item dies; the destructor does that.
        activate_handler_ = g_signal_connect(widget_.get(), "activate", G_CALLBACK(on_activate), this);
    }
    ~GtkTrayItem() override { g_signal_handler_disconnect(widget_.get(), activate_handler_); }

    std::string id() const override { return id_; }

    bool set_checked(bool checked) override
    {
        // Only check items carry a mark; a plain item answers false and stays unchanged.
        if (!GTK_IS_CHECK_MENU_ITEM(widget_.get())) {
            return false;
        }
        // Setting the mark emits "activate" too: not a choice of the user.
        g_signal_handler_block(widget_.get(), activate_handler_);
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_.get()), checked ? TRUE : FALSE);
        g_signal_handler_unblock(widget_.get(), activate_handler_);
        return true;
    }

    bool set_text(const std::string& text) override
    {
        gtk_menu_item_set_label(GTK_MENU_ITEM(widget_.get()), text.c_str());
        return true;
    }

    GtkWidget* widget() const { return widget_.get(); }

private:
    static void on_activate(GtkMenuItem*, gpointer data)
    {
        auto* item = static_cast<GtkTrayItem*>(data);
        // The handler may still be empty when an item is activated before create_tray_icon has
        // stored one; the activation is then dropped.
        if (item->choices_->on_choice) {
            item->choices_->on_choice(item->id_);
        }
    }

    std::string id_;
    OwnedWidget widget_;
    std::shared_ptr<AppIndicatorTray::Choices> choices_;
    // Kept so set_checked can block this one handler and the destructor can disconnect it.
    gulong activate_handler_ = 0;
};

class GtkTraySubmenu final : public Submenu {
public:
    explicit GtkTraySubmenu(GtkWidget* widget) : widget_(widget) {}
    GtkWidget* widget() const { return widget_.get(); }

private:
    OwnedWidget widget_;
};

class GtkTraySeparator final : public Separator {
public:
    explicit GtkTraySeparator(GtkWidget* widget) : widget_(widget) {}
    GtkWidget* widget() const { return widget_.get(); }

private:
    OwnedWidget widget_;
};

class GtkTrayMenu final : public Menu {
public:
    GtkTrayMenu(GtkWidget* widget, std::vector<MenuEntry> entries) : widget_(widget), entries_(std::move(entries)) {}
    GtkWidget* widget() const { return widget_.get(); }

private:
    OwnedWidget widget_;
    // The entries stay alive with the menu that shows them.
    std::vector<MenuEntry> entries_;
};

// Turns an entry into its GTK widget, or null when the entry's pointer is empty or the part was
// not made by this backend, since the dynamic_cast then fails.
GtkWidget* widget_of(const MenuEntry& entry)
{
    return std::visit(
        [](const auto& part) -> GtkWidget* {
            using Part = std::decay_t<decltype(*part)>;
            if (!part) {
                return nullptr;
            }
            // The branch is chosen at compile time by the variant alternative; the final branch
            // handles what is left, the separator.
            if constexpr (std::is_same_v<Part, MenuItem>) {
                auto* item = dynamic_cast<GtkTrayItem*>(part.get());
                return item ? item->widget() : nullptr;
            } else if constexpr (std::is_same_v<Part, Submenu>) {
                auto* submenu = dynamic_cast<GtkTraySubmenu*>(part.get());
                return submenu ? submenu->widget() : nullptr;
            } else {
                auto* separator = dynamic_cast<GtkTraySeparator*>(part.get());
                return separator ? separator->widget() : nullptr;
            }
        },
        entry);
}

Expected<GtkWidget*, std::string> menu_of(const std::vector<MenuEntry>& entries)
{
    GtkWidget* menu = gtk_menu_new();
    for (const auto& entry : entries) {
        GtkWidget* widget = widget_of(entry);
        // A GTK widget can have only one parent, so an entry already placed in another menu is
        // refused, as is a missing one.
        if (!widget || gtk_widget_get_parent(widget)) {
            // The new menu is still floating; sinking then releasing it frees it instead of
            // leaving it unowned.
            g_object_ref_sink(menu);
            g_object_unref(menu);
            return unexpected(std::string("a menu entry is missing or already in a menu"));
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    }
    // Items start hidden; showing the whole menu makes every appended entry visible.
    gtk_widget_show_all(menu);
    return menu;
}

Expected<void, std::string> write_png(const RgbaImage& image, const std::filesystem::path& file)
{
    // The buffer must hold exactly four bytes per pixel: a 16 by 16 icon needs 1024 bytes, and
    // 1023 or 1025 is refused.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return unexpected(std::string("the icon image is empty or its size does not match its pixels"));
    }
    // The pixbuf borrows the vector's memory (no destroy callback), with rows packed at width * 4
    // bytes, so it must be released before the image can go away, which happens right after
    // saving.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(image.pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                 static_cast<int>(image.width), static_cast<int>(image.height),
                                                 static_cast<int>(image.width * 4), nullptr, nullptr);
    GError* error = nullptr;
    const gboolean saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        // A failed save may come without a GError, hence the general text.
        std::string text = error ? error->message : "the icon could not be written";
        g_clear_error(&error);
        return unexpected(std::move(text));
    }
    return {};
}

} // namespace

AppIndicatorTray::AppIndicatorTray() : choices_(std::make_shared<Choices>()) {}

AppIndicatorTray::~AppIndicatorTray()
{
    if (indicator_) {
        g_object_unref(indicator_);
    }
    if (!icon_folder_.empty()) {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(icon_folder_, ignored);
    }
}

Expected<std::shared_ptr<MenuItem>, std::string> AppIndicatorTray::create_check_item(const std::string& id,
                                                                                     const std::string& text,
                                                                                     bool checked)
{
    GtkWidget* widget = gtk_check_menu_item_new_with_label(text.c_str());
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked ? TRUE : FALSE);
    // The widget's floating reference is sunk by the item's OwnedWidget, and the shared Choices is
    // passed so activations reach the host's handler.
    return std::shared_ptr<MenuItem>(std::make_shared<GtkTrayItem>(id, widget, choices_));
}

Expected<std::shared_ptr<MenuItem>, std::string> AppIndicatorTray::create_item(const std::string& id,
                                                                               const std::string& text)
{
    return std::shared_ptr<MenuItem>(
        std::make_shared<GtkTrayItem>(id, gtk_menu_item_new_with_label(text.c_str()), choices_));
}

// The id is not used here: a submenu row raises no choice of its own, only its inner items do.
Expected<std::shared_ptr<Submenu>, std::string> AppIndicatorTray::create_submenu(const std::string&,
                                                                                 const std::string& text,
                                                                                 const std::vector<MenuEntry>& entries)
{
    auto inner = menu_of(entries);
    if (!inner) {
        return unexpected(inner.error());
    }
    GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
    // The item takes the inner menu, so the inner menu lives as long as the submenu's item widget.
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), *inner);
    auto submenu = std::make_shared<GtkTraySubmenu>(item);
    return std::shared_ptr<Submenu>(submenu);
}

Expected<std::shared_ptr<Separator>, std::string> AppIndicatorTray::create_separator()
{
    return std::shared_ptr<Separator>(std::make_shared<GtkTraySeparator>(gtk_separator_menu_item_new()));
}

Expected<std::shared_ptr<Menu>, std::string> AppIndicatorTray::create_menu(const std::vector<MenuEntry>& entries)
{
    auto menu = menu_of(entries);
    if (!menu) {
        return unexpected(menu.error());
    }
    // The menu widget's floating reference is sunk by GtkTrayMenu, which also keeps copies of the
    // entries.
    return std::shared_ptr<Menu>(std::make_shared<GtkTrayMenu>(*menu, entries));
}

Expected<void, std::string> AppIndicatorTray::create_tray_icon(TrayIconOptions options)
{
    // Only one indicator per host; a second call is refused.
    if (indicator_) {
        return unexpected(std::string("the tray icon exists already"));
    }
    // Only a menu built by an AppIndicatorTray carries a GtkMenu to hand to the indicator.
    auto* menu = dynamic_cast<GtkTrayMenu*>(options.menu.get());
    if (!menu) {
        return unexpected(std::string("the tray icon needs a menu of this tray"));
    }
    // Not GLib's fallback under the cache folder: the program keeps nothing
    // of its own there.
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        // Without a usable runtime directory (unset or empty) the system temporary directory is
        // used.
        runtime = g_get_tmp_dir();
    }
    gchar* folder = g_build_filename(runtime, "lumbo-tray-XXXXXX", nullptr);
    // g_mkdtemp replaces the six X's with unique characters and creates the directory with
    // owner-only permissions.
    if (!g_mkdtemp(folder)) {
        g_free(folder);
        return unexpected(std::string("no folder for the tray icon"));
    }
    // Recorded before anything can fail, so the destructor removes the folder even if a later step
    // fails.
    icon_folder_ = folder;
    g_free(folder);
    // The indicator finds its picture by theme name inside the folder: for the id "main" the file
    // is lumbo-tray-main.png and the name is lumbo-tray-main.
    const std::string icon_name = "lumbo-tray-" + options.id;
    const RgbaImage picture = options.template_image ? draw_template_icon(options.image) : options.image;
    if (auto written = write_png(picture, icon_folder_ / (icon_name + ".png")); !written) {
        return written;
    }

    indicator_ = app_indicator_new(options.id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!indicator_) {
        return unexpected(std::string("the tray icon could not be made"));
    }
    app_indicator_set_icon_theme_path(indicator_, icon_folder_.c_str());
    app_indicator_set_icon_full(indicator_, icon_name.c_str(), options.tooltip.c_str());
    app_indicator_set_title(indicator_, options.tooltip.c_str());
    // Stored in the shared Choices before the menu is attached, so items made earlier already
    // route their activations to this handler.
    choices_->on_choice = std::move(options.on_menu_event);
    app_indicator_set_menu(indicator_, GTK_MENU(menu->widget()));
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    // Holding the menu keeps its widget and entries alive as long as the indicator shows it.
    menu_ = options.menu;
    return {};
}

Expected<RgbaImage, std::string> AppIndicatorTray::decode_png(const std::vector<std::uint8_t>& png)
{
    if (png.empty()) {
        return unexpected(std::string("the PNG is empty"));
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    GError* error = nullptr;
    // The write and close calls short-circuit: when write fails, close is skipped and read is
    // false.
    const bool read = gdk_pixbuf_loader_write(loader, png.data(), png.size(), &error) &&
                      gdk_pixbuf_loader_close(loader, &error);
    GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (!pixbuf) {
        std::string text = error ? error->message : "the PNG could not be decoded";
        g_clear_error(&error);
        if (!read) {
            // A loader whose write failed is still open; it is closed here before being released.
            gdk_pixbuf_loader_close(loader, nullptr);
        }
        g_object_unref(loader);
        return unexpected(std::move(text));
    }
    // The loader owns the decoded pixbuf, so a copy with an alpha channel is taken before the
    // loader goes. A picture without alpha gets opaque alpha, so every result has four bytes per
    // pixel.
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
    g_object_unref(loader);
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(rgba));
    image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(rgba));
    // A row in memory can be longer than width * 4 because of padding: a 3 pixel wide row uses 12
    // bytes but may sit 16 bytes apart. Rows are therefore copied one by one, leaving the padding
    // out.
    const int stride = gdk_pixbuf_get_rowstride(rgba);
    const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const guchar* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        image.pixels.insert(image.pixels.end(), row, row + static_cast<std::size_t>(image.width) * 4);
    }
    g_object_unref(rgba);
    return image;
}

// The result is null until create_tray_icon has stored a menu.
void* AppIndicatorTray::menu_widget() const
{
    auto* menu = dynamic_cast<GtkTrayMenu*>(menu_.get());
    return menu ? menu->widget() : nullptr;
}

} // namespace lumbo::platform::linux_x11
