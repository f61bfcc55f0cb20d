#include "plot/png.h"

#include <png.h>

#include <stdexcept>

namespace ovrin {

std::string encodePng(const Canvas &canvas)
{
    // The pixels as 8-bit RGB rows, top first.
    const auto width = std::size_t(canvas.width()), height = std::size_t(canvas.height());
    std::string rgb(width * height * 3, '\0');
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const Rgb c = toRgb(canvas.pixel(int(x), int(y)));
            char *at = rgb.data() + (y * width + x) * 3;
            at[0] = char(c.red);
            at[1] = char(c.green);
            at[2] = char(c.blue);
        }

    // libpng's simplified API: no setjmp, the errors in the image's message. The first call
    // asks for the size, the second writes into a buffer of it.
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG: ") + image.message);
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG: ") + image.message);
    png.resize(size);
    return png;
}

} // namespace ovrin
