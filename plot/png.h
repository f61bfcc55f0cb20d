#pragma once
// Writes a canvas as an 8-bit RGB PNG file.
#include "plot/canvas.h"

#include <string>

namespace ovrin {

// The PNG bytes of the picture, compressed by libpng (a few kilobytes for the plot).
std::string encodePng(const Canvas &canvas);

} // namespace ovrin
