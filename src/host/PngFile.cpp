#include "host/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace orbelune::host {

bool WritePng(const std::string& path, const pc::Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (std::uint32_t p : frame.pixels) {
        rgb.push_back(static_cast<png_byte>(p >> 16));
        rgb.push_back(static_cast<png_byte>(p >> 8));
        rgb.push_back(static_cast<png_byte>(p));
    }
    const int ok = png_image_write_to_stdio(&image, out, 0, rgb.data(), 0, nullptr);
    return std::fclose(out) == 0 && ok != 0;
}

}  // namespace orbelune::host
