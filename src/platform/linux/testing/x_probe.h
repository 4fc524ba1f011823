#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace lumbo::platform::linux_x11::testing {

// What the backend's tests read of a window from outside, as another X
// client would.
struct WindowFacts {
    unsigned long id = 0;
    bool mapped = false;
    // _NET_WM_PID, 0 when absent.
    long pid = 0;
    // The client area on the root window, device pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<std::string> net_wm_state;
    // On every desktop: sticky, or _NET_WM_DESKTOP 0xFFFFFFFF.
    bool all_desktops = false;
    // WM_HINTS input; true when the hint is absent.
    bool accepts_input = true;
    // _MOTIF_WM_HINTS asks for no decorations.
    bool undecorated = false;
    // Rectangles of the input shape (one full rectangle when unshaped).
    int input_rectangles = 0;
    // WM_CLASS: the instance and the class name; empty when absent.
    std::string wm_instance;
    std::string wm_class;

    bool has_state(const std::string& state) const
    {
        return std::find(net_wm_state.begin(), net_wm_state.end(), state) != net_wm_state.end();
    }
};

// A connection of the test's own to a display (the default one when empty).
class XProbe {
public:
    explicit XProbe(const std::string& display_name = "");
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The top-level client windows whose WM_NAME (or _NET_WM_NAME) is `title`.
    std::vector<unsigned long> windows_titled(const std::string& title);
    std::optional<WindowFacts> facts(unsigned long window);

    bool has_xtest();
    // XTEST: pointer motion, a button, a key by keysym name, with modifiers
    // held around it ("Super_L", "Shift_L"...).
    void move_pointer(int x, int y);
    // Moves the pointer as a client (no input device event).
    void warp_pointer(int x, int y);
    void button(int number, bool down);
    void press_keys(const std::vector<std::string>& modifiers, const std::string& key);
    void key(const std::string& keysym_name, bool down);
    struct Pointer {
        int x;
        int y;
        unsigned int mask;
    };
    Pointer pointer();

    // Grabs a key combination on the root window as another program would;
    // the X error code (0 on success).
    int grab_key(const std::string& keysym_name, unsigned int modifiers);

    // Asks the window to close as a window manager's close button does.
    void request_close(unsigned long window);

    // The window's pixels (BGRA rows), read back from the server.
    std::optional<std::vector<std::uint8_t>> pixels(unsigned long window, int& width, int& height);
    // Some pixel of the window is not fully transparent.
    bool painted(unsigned long window);

    // A plain mapped window of the probe's own that records button presses.
    unsigned long create_window(int x, int y, int width, int height);
    void destroy_window(unsigned long window);
    // Button presses the probe's windows received so far.
    int button_presses(unsigned long window);

    void sync();
    // A window manager has announced itself on the root window.
    bool window_manager_running();

private:
    Display* display_ = nullptr;
    std::vector<std::pair<unsigned long, int>> presses_;
};

} // namespace lumbo::platform::linux_x11::testing
