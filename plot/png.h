#pragma once
// Writes a canvas as an 8-bit RGB PNG file.
#include "plot/canvas.h"

#include <string>

namespace ovrin {

// The PNG bytes of the picture (uncompressed deflate blocks: simple, and small enough for a
// 929 x 200 plot).
std::string encodePng(const Canvas &canvas);

} // namespace ovrin
