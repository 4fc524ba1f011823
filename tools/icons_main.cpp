// Turns the two pictures drawn as text into the bytes the program embeds:
// the tray's template duck as a PNG, the default window icon as raw RGBA.
//
//   lumbo_icons <tray picture> <window icon picture> <generated source>
#include <cstdio>
#include <exception>
#include <string>

#include "cpp_source.h"
#include "file_io.h"
#include "pixel_grid.h"
#include "png_encoder.h"

using namespace lumbo::tools;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <tray picture> <window icon picture> <generated source>\n", argv[0]);
        return 2;
    }
    try {
        const auto tray = read_pixel_grid_file(argv[1]);
        const auto window_icon = read_pixel_grid_file(argv[2]);
        const auto tray_png = encode_png(tray);
        std::string source =
            "// Generated when the program is built from the pictures in webview/icons; do not edit.\n"
            "#include <array>\n"
            "#include <cstdint>\n\n"
            "#include \"webview/icons.h\"\n\n"
            "namespace lumbo {\n\n"
            "namespace {\n\n";
        source += "// " + std::to_string(tray.width) + " x " + std::to_string(tray.height) + " PNG\n";
        source += cpp_byte_array("tray_png", tray_png);
        source += "\n// " + std::to_string(window_icon.width) + " x " + std::to_string(window_icon.height) +
                  " straight-alpha RGBA, rows top to bottom\n";
        source += cpp_byte_array("window_icon_rgba", window_icon.pixels);
        source += "\n} // namespace\n\n"
                  "std::span<const std::uint8_t> tray_icon_png() { return tray_png; }\n\n"
                  "IconPixels default_window_icon()\n"
                  "{\n"
                  "    return {" +
                  std::to_string(window_icon.width) + ", " + std::to_string(window_icon.height) +
                  ", window_icon_rgba};\n"
                  "}\n\n"
                  "} // namespace lumbo\n";
        write_file_in_place(argv[3], source);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumbo_icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
