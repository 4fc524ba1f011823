/*
 * Finds a top-level GTK window by exact title and returns the address its web view child shows.
 * The search stops at the first window that gives a non-empty address.
 */
#include "platform/linux/testing/window_pages.h"

#include <webkit2/webkit2.h>

namespace lumbo::platform::linux_x11::testing {

std::string window_page_address(const std::string& title)
{
    std::string address;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && address.empty(); item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
        if (g_strcmp0(gtk_window_get_title(window), title.c_str()) == 0 && child && WEBKIT_IS_WEB_VIEW(child)) {
            const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(child));
            // A matching view that has no address yet leaves the search going.
            address = uri ? uri : "";
        }
    }
    g_list_free(windows);
    return address;
}

} // namespace lumbo::platform::linux_x11::testing
