/*
 * Paints horizontal and vertical lines and rectangles into a picture of one-byte palette indices.
 * Lines and rectangles come down to fill(), which does the clipping and writes the pixels, while
 * new colours enter through paletteIndex(). The current point passes from one lineTo() to the
 * next.
 */
#include "plot/canvas.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace ovrin {

Canvas::Canvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::size_t(width) * height, 0)
{
    // The order matters: pixels start as 0, so index 0 must be white, and the pen's index 1 must
    // match m_pen's black, because setPen() returns early on an unchanged colour.
    m_palette = { colours::white, colours::black };
    m_brushIndex = 0;
    m_penIndex = 1;
}

Canvas::Index Canvas::paletteIndex(Colour colour)
{
    const auto it = std::find(m_palette.begin(), m_palette.end(), colour);
    if (it != m_palette.end())
        return Index(it - m_palette.begin());
    assert(m_palette.size() < 256);
    // Colours are only appended, so indices already stored in pixels keep their meaning.
    m_palette.push_back(colour);
    return Index(m_palette.size() - 1);
}

void Canvas::fill(int x1, int y1, int x2, int y2, Index colour)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, m_width);
    y2 = std::min(y2, m_height);
    // Tested after clipping, so it catches rectangles wholly outside the picture as well as
    // reversed ones.
    if (x2 <= x1 || y2 <= y1)
        return;
    Index *row = m_pixels.data() + std::size_t(y1) * m_width + x1;
    const std::size_t span = std::size_t(x2 - x1);
    if (span == 1) { // a vertical line: the plot's bars and grid columns
        const std::size_t stride = std::size_t(m_width);
        int y = y1;
        for (; y + 4 <= y2; y += 4, row += 4 * stride) {
            row[0] = colour;
            row[stride] = colour;
            row[2 * stride] = colour;
            row[3 * stride] = colour;
        }
        for (; y < y2; ++y, row += stride)
            *row = colour;
        return;
    }
    if (span == std::size_t(m_width)) { // whole rows: one stretch of memory
        std::memset(row, colour, span * std::size_t(y2 - y1));
        return;
    }
    for (int y = y1; y < y2; ++y, row += m_width)
        std::memset(row, colour, span);
}

void Canvas::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void Canvas::lineTo(int x, int y)
{
    assert(x == m_x || y == m_y);
    // From y = 2 to 5 this paints rows 2 to 4, from 5 to 2 rows 5 to 3. Chained lines thus join
    // without a gap, and a line of no length paints nothing.
    if (x == m_x) {
        // From m_y towards y, y itself left out.
        if (y > m_y)
            fill(x, m_y, x + 1, y, m_penIndex);
        else if (y < m_y)
            fill(x, y + 1, x + 1, m_y + 1, m_penIndex);
    } else {
        if (x > m_x)
            fill(m_x, y, x, y + 1, m_penIndex);
        else
            fill(x + 1, y, m_x + 1, y + 1, m_penIndex);
    }
    moveTo(x, y);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    // Without this test an empty rectangle could still get border pixels, such as the column at
    // x1.
    if (x2 <= x1 || y2 <= y1)
        return;
    fill(x1, y1, x2, y2, m_brushIndex);
    fill(x1, y1, x2, y1 + 1, m_penIndex);
    fill(x1, y2 - 1, x2, y2, m_penIndex);
    fill(x1, y1, x1 + 1, y2, m_penIndex);
    fill(x2 - 1, y1, x2, y2, m_penIndex);
}

} // namespace ovrin
