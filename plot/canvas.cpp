#include "plot/canvas.h"

#include <algorithm>
#include <cassert>

namespace ovrin {

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * height, colours::white)
{
}

void Canvas::fill(int x1, int y1, int x2, int y2, Colour colour)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, m_width);
    y2 = std::min(y2, m_height);
    for (int y = y1; y < y2; ++y)
        std::fill(m_pixels.begin() + std::size_t(y) * m_width + x1,
                  m_pixels.begin() + std::size_t(y) * m_width + std::max(x1, x2), colour);
}

void Canvas::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void Canvas::lineTo(int x, int y)
{
    assert(x == m_x || y == m_y);
    if (x == m_x) {
        // From m_y towards y, y itself left out.
        if (y > m_y)
            fill(x, m_y, x + 1, y, m_pen);
        else if (y < m_y)
            fill(x, y + 1, x + 1, m_y + 1, m_pen);
    } else {
        if (x > m_x)
            fill(m_x, y, x, y + 1, m_pen);
        else
            fill(x + 1, y, m_x + 1, y + 1, m_pen);
    }
    moveTo(x, y);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    fill(x1, y1, x2, y2, m_brush);
    fill(x1, y1, x2, y1 + 1, m_pen);
    fill(x1, y2 - 1, x2, y2, m_pen);
    fill(x1, y1, x1 + 1, y2, m_pen);
    fill(x2 - 1, y1, x2, y2, m_pen);
}

} // namespace ovrin
