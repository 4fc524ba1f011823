/*
 * Reads and drives GTK menus for tests. menu_entries snapshots a menu's items into MenuEntryFacts
 * and recurses into submenus. choose_menu_item finds an item by label prefix and activates it as a
 * click would. Both walk a container's children through children_of, which copies them out of
 * GTK's list.
 */
#include "platform/linux/testing/menu_driver.h"

#include <gtk/gtk.h>

#include <string_view>

namespace lumbo::platform::linux_x11::testing {

namespace {

std::vector<GtkWidget*> children_of(GtkWidget* menu)
{
    std::vector<GtkWidget*> children;
    // The caller owns the returned list but not the widgets, so only the list is freed.
    GList* list = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* node = list; node; node = node->next) {
        children.push_back(GTK_WIDGET(node->data));
    }
    g_list_free(list);
    return children;
}

GtkWidget* find_item(GtkWidget* menu, const std::string& label)
{
    for (GtkWidget* child : children_of(menu)) {
        if (!GTK_IS_MENU_ITEM(child) || GTK_IS_SEPARATOR_MENU_ITEM(child)) {
            continue;
        }
        const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(child));
        // This is a prefix match: "Quit" finds "Quit now", and an empty label matches the first
        // labelled item. An item's own label is tried before its submenu, so the search is depth
        // first.
        if (text && std::string_view(text).substr(0, label.size()) == label) {
            return child;
        }
        if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(child))) {
            if (GtkWidget* inner = find_item(submenu, label)) {
                return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

std::vector<MenuEntryFacts> menu_entries(void* gtk_menu)
{
    std::vector<MenuEntryFacts> entries;
    for (GtkWidget* child : children_of(GTK_WIDGET(gtk_menu))) {
        MenuEntryFacts facts;
        // Separators and children that are not menu items are still recorded, with an empty label,
        // so the entries line up one for one with the menu's children.
        facts.is_separator = GTK_IS_SEPARATOR_MENU_ITEM(child);
        if (!facts.is_separator && GTK_IS_MENU_ITEM(child)) {
            const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(child));
            facts.label = text ? text : "";
            facts.is_check = GTK_IS_CHECK_MENU_ITEM(child);
            facts.checked = facts.is_check && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(child));
            if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(child))) {
                facts.submenu = menu_entries(submenu);
            }
        }
        entries.push_back(std::move(facts));
    }
    return entries;
}

bool choose_menu_item(void* gtk_menu, const std::string& label)
{
    GtkWidget* item = find_item(GTK_WIDGET(gtk_menu), label);
    if (!item) {
        return false;
    }
    // What GTK does when the user clicks the item: check items flip first.
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    return true;
}

} // namespace lumbo::platform::linux_x11::testing
