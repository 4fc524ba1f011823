/*
 * Gives tests their own Xlib connection for reading and driving windows from outside. It reads
 * titles, properties, geometry, hints, input shapes and pixels, fakes input through XTEST, grabs
 * keys and sends close requests. It also keeps windows of its own and counts their button presses.
 * One process-wide handler catches X errors on probe connections and stores them in
 * last_probe_error; errors on any other connection go to the handler that was installed before the
 * first probe. Most calls end with XSync, so the server has acted before the test looks.
 */
#include "platform/linux/testing/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <mutex>

namespace lumbo::platform::linux_x11::testing {

namespace {

// X error handlers are process-wide: the probes' errors are kept here, every
// other display's go on to the handler that was there before (GDK's).
std::mutex error_mutex;
XErrorHandler previous_handler = nullptr;
std::vector<Display*> probe_displays;
int last_probe_error = 0;

// A probe's error code is stored and swallowed by returning 0. Any other display's error goes to
// the earlier handler, or is ignored when there was none.
int on_x_error(Display* display, XErrorEvent* error)
{
    {
        std::lock_guard lock(error_mutex);
        for (auto* probe : probe_displays) {
            if (probe == display) {
                last_probe_error = error->error_code;
                return 0;
            }
        }
    }
    return previous_handler ? previous_handler(display, error) : 0;
}

std::optional<std::string> string_property(Display* display, ::Window window, const char* name)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    // Reads at most 1024 32-bit units, which is 4096 bytes of text. Only format-8 data counts as a
    // string; anything else is freed and treated as absent.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &actual, &format, &count,
                           &after, &data) != Success ||
        !data || format != 8) {
        if (data) {
            XFree(data);
        }
        return std::nullopt;
    }
    // count is the number of 8-bit items, so the text is taken by length rather than read up to a
    // terminator.
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

std::vector<unsigned long> long_property(Display* display, ::Window window, const char* name)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    std::vector<unsigned long> values;
    // Xlib hands format-32 data back as an array of C longs, one per item, so it is copied as
    // unsigned long. Any other format yields an empty vector.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

// Searches depth first from `window`. A window whose _NET_WM_NAME or WM_NAME equals the title is
// collected and its subtree is skipped, so a window manager's frame is looked through to the
// titled client inside it.
void collect_titled(Display* display, ::Window window, const std::string& title, std::vector<unsigned long>& found)
{
    const auto name = string_property(display, window, "_NET_WM_NAME");
    const auto legacy = string_property(display, window, "WM_NAME");
    if ((name && *name == title) || (legacy && *legacy == title)) {
        found.push_back(window);
        return;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return;
    }
    for (unsigned int index = 0; index < count; ++index) {
        collect_titled(display, children[index], title, found);
    }
    if (children) {
        XFree(children);
    }
}

} // namespace

XProbe::XProbe(const std::string& display_name)
{
    // An empty name opens the display named by the DISPLAY environment variable.
    display_ = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
    if (!display_) {
        return;
    }
    std::lock_guard lock(error_mutex);
    // The handler is installed only while no probe exists, and it is never removed. A later first
    // probe therefore gets on_x_error back from XSetErrorHandler, and the check keeps
    // previous_handler pointing at the original handler.
    if (probe_displays.empty()) {
        XErrorHandler old = XSetErrorHandler(on_x_error);
        if (old != on_x_error) {
            previous_handler = old;
        }
    }
    probe_displays.push_back(display_);
}

XProbe::~XProbe()
{
    if (!display_) {
        return;
    }
    {
        std::lock_guard lock(error_mutex);
        // The display leaves the list before it closes, so the handler never matches a closed
        // connection.
        std::erase(probe_displays, display_);
    }
    XCloseDisplay(display_);
}

std::vector<unsigned long> XProbe::windows_titled(const std::string& title)
{
    std::vector<unsigned long> found;
    collect_titled(display_, DefaultRootWindow(display_), title, found);
    return found;
}

std::optional<WindowFacts> XProbe::facts(unsigned long window)
{
    XWindowAttributes attributes;
    {
        std::lock_guard lock(error_mutex);
        last_probe_error = 0;
    }
    // A zero status means the attributes could not be read, and the window gives no facts.
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return std::nullopt;
    }
    WindowFacts facts;
    facts.id = window;
    facts.mapped = attributes.map_state == IsViewable;
    facts.width = attributes.width;
    facts.height = attributes.height;
    facts.depth = attributes.depth;
    ::Window child = 0;
    // Translating the origin (0, 0) to the root gives the client area's position on the screen,
    // whatever frames surround it.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &facts.x, &facts.y, &child);
    for (const auto atom : long_property(display_, window, "_NET_WM_STATE")) {
        if (char* name = XGetAtomName(display_, atom)) {
            facts.net_wm_state.emplace_back(name);
            XFree(name);
        }
    }
    const auto pid = long_property(display_, window, "_NET_WM_PID");
    facts.pid = pid.empty() ? 0 : static_cast<long>(pid[0]);
    const auto desktop = long_property(display_, window, "_NET_WM_DESKTOP");
    // The desktop number is masked to 32 bits, so 0xFFFFFFFF compares equal whether or not the
    // 64-bit long carries upper bits.
    facts.all_desktops = (!desktop.empty() && (desktop[0] & 0xFFFFFFFFUL) == 0xFFFFFFFFUL) ||
                         facts.has_state("_NET_WM_STATE_STICKY");
    if (XWMHints* hints = XGetWMHints(display_, window)) {
        if (hints->flags & InputHint) {
            // Only a set InputHint flag changes accepts_input; without it the default of true
            // stands.
            facts.accepts_input = hints->input == True;
        }
        XFree(hints);
    }
    const auto motif = long_property(display_, window, "_MOTIF_WM_HINTS");
    // In the Motif hints, bit 2 of the flags word marks the third value, the decorations, as
    // given, and 0 there asks for no decorations.
    facts.undecorated = motif.size() >= 3 && (motif[0] & 2) != 0 && motif[2] == 0;
    int count = 0;
    int ordering = 0;
    // Only the count is wanted. When the call returns null, the count stays 0.
    if (XRectangle* rectangles = XShapeGetRectangles(display_, window, ShapeInput, &count, &ordering)) {
        XFree(rectangles);
    }
    facts.input_rectangles = count;
    XClassHint class_hint{};
    if (XGetClassHint(display_, window, &class_hint)) {
        facts.wm_instance = class_hint.res_name ? class_hint.res_name : "";
        facts.wm_class = class_hint.res_class ? class_hint.res_class : "";
        XFree(class_hint.res_name);
        XFree(class_hint.res_class);
    }
    return facts;
}

bool XProbe::has_xtest()
{
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display_, &event_base, &error_base, &major, &minor) == True;
}

void XProbe::move_pointer(int x, int y)
{
    // Screen -1 means the current screen, and (x, y) are root coordinates.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XProbe::warp_pointer(int x, int y)
{
    // With None as the source and the root as the destination, x and y are absolute root
    // coordinates.
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XSync(display_, False);
}

void XProbe::button(int number, bool down)
{
    XTestFakeButtonEvent(display_, static_cast<unsigned int>(number), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XProbe::key(const std::string& keysym_name, bool down)
{
    const KeySym keysym = XStringToKeysym(keysym_name.c_str());
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XProbe::press_keys(const std::vector<std::string>& modifiers, const std::string& key_name)
{
    for (const auto& modifier : modifiers) {
        key(modifier, true);
    }
    key(key_name, true);
    key(key_name, false);
    // Modifiers go down in order and come up in reverse, the way a user lets go of a chord.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        key(*it, false);
    }
}

XProbe::Pointer XProbe::pointer()
{
    ::Window root = 0;
    ::Window child = 0;
    int window_x = 0;
    int window_y = 0;
    Pointer pointer{0, 0, 0};
    // x and y are the pointer's position on the root window; mask holds the button and modifier
    // state.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &pointer.x, &pointer.y, &window_x, &window_y,
                  &pointer.mask);
    return pointer;
}

int XProbe::grab_key(const std::string& keysym_name, unsigned int modifiers)
{
    {
        std::lock_guard lock(error_mutex);
        last_probe_error = 0;
    }
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym_name.c_str()));
    // XGrabKey reports failure only through an error, for example BadAccess when another client
    // holds the key. XSync waits for the server, so on_x_error has stored the code before it is
    // read; 0 means the grab was granted.
    XGrabKey(display_, code, modifiers, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    std::lock_guard lock(error_mutex);
    return last_probe_error;
}

void XProbe::request_close(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This is an ICCCM WM_DELETE_WINDOW message under WM_PROTOCOLS. With an empty event mask it is
    // delivered to the client that created the window.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

std::optional<std::vector<std::uint8_t>> XProbe::pixels(unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return std::nullopt;
    }
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return std::nullopt;
    }
    width = attributes.width;
    height = attributes.height;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is written low byte first, then its next two bytes. The top byte is the
            // alpha only for depth-32 windows; every other depth reads as opaque 0xff.
            const unsigned long pixel = XGetPixel(image, x, y);
            bytes.push_back(static_cast<std::uint8_t>(pixel & 0xff));
            bytes.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xff));
            bytes.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xff));
            bytes.push_back(static_cast<std::uint8_t>(attributes.depth == 32 ? (pixel >> 24) & 0xff : 0xff));
        }
    }
    XDestroyImage(image);
    return bytes;
}

bool XProbe::painted(unsigned long window)
{
    int width = 0;
    int height = 0;
    const auto bgra = pixels(window, width, height);
    // Steps through the fourth byte of each pixel. Windows of other depths have 0xff there, so any
    // readable, non-empty window of those depths counts as painted. An unreadable window counts as
    // not painted.
    for (std::size_t at = 3; bgra && at < bgra->size(); at += 4) {
        if ((*bgra)[at] != 0) {
            return true;
        }
    }
    return false;
}

void XProbe::sync() { XSync(display_, False); }

unsigned long XProbe::create_window(int x, int y, int width, int height)
{
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    attributes.event_mask = ButtonPressMask;
    // Placed where asked, without the window manager's frame.
    attributes.override_redirect = True;
    const ::Window window = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned int>(width),
                                          static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput,
                                          CopyFromParent, CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    XMapWindow(display_, window);
    // The window is lowered to the bottom of the stack so that it lies under the windows the test
    // looks at.
    XLowerWindow(display_, window);
    XSync(display_, False);
    // Its press count starts at 0, and ButtonPress is the only event selected on it.
    presses_.emplace_back(window, 0);
    return window;
}

void XProbe::destroy_window(unsigned long window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

int XProbe::button_presses(unsigned long window)
{
    XSync(display_, False);
    // Drains every queued event: presses on the probe's windows are counted and everything else is
    // dropped. The XSync before this makes the server deliver what it has.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != ButtonPress) {
            continue;
        }
        for (auto& [id, count] : presses_) {
            if (id == event.xbutton.window) {
                ++count;
            }
        }
    }
    // A window the probe did not create reads 0.
    for (const auto& [id, count] : presses_) {
        if (id == window) {
            return count;
        }
    }
    return 0;
}

bool XProbe::window_manager_running()
{
    // The property counts as present if it holds any 32-bit value; the window it names is not
    // checked.
    return !long_property(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK").empty();
}

} // namespace lumbo::platform::linux_x11::testing
