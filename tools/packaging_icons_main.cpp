// Makes the packaging icons from the default window icon's picture: PNGs of
// it enlarged by whole multiples, so the pixel art stays crisp, named as the
// program's build values name them.
//
//   lumbo_packaging_icons <window icon picture> <output folder>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "file_io.h"
#include "pixel_grid.h"
#include "pixel_scale.h"
#include "png_encoder.h"

using namespace lumbo::tools;

namespace {

struct PackagingIcon {
    const char* file_name;
    std::uint32_t size;
};

// The double-density 128 × 128 icon is the 256 × 256 one.
constexpr PackagingIcon packaging_icons[] = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <window icon picture> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const auto picture = read_pixel_grid_file(argv[1]);
        const std::filesystem::path folder = argv[2];
        for (const auto& icon : packaging_icons) {
            if (picture.width != picture.height || icon.size % picture.width != 0) {
                throw std::runtime_error("a " + std::to_string(picture.width) + " x " +
                                         std::to_string(picture.height) + " picture does not enlarge to " +
                                         std::to_string(icon.size) + " x " + std::to_string(icon.size));
            }
            const auto png = encode_png(enlarge_picture(picture, icon.size / picture.width));
            write_file_in_place(folder / icon.file_name,
                                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumbo_packaging_icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
