#pragma once
// A raster picture of 24-bit colours 0xBBGGRR with the few drawing operations the plot needs:
// pen and brush colours, move to, line to (end point not drawn), rectangle (filled
// x1..x2−1 by y1..y2−1, pen border). Everything is clipped to the picture. At most 256
// distinct colours, which is far more than a plot uses.
#include <cstdint>
#include <vector>

namespace ovrin {

using Colour = std::uint32_t; // 0xBBGGRR

namespace colours {
constexpr Colour black = 0x000000;
constexpr Colour white = 0xFFFFFF;
constexpr Colour gray = 0x808080;
constexpr Colour lightRed = 0x8080FF; // red 255, green 128, blue 128
constexpr Colour lightBlue = 0xFF8080; // red 128, green 128, blue 255
} // namespace colours

struct Rgb
{
    std::uint8_t red, green, blue;
};

// The channels of a 0xBBGGRR colour: red in the low byte.
constexpr Rgb toRgb(Colour colour)
{
    return { std::uint8_t(colour & 0xFF), std::uint8_t((colour >> 8) & 0xFF),
        std::uint8_t((colour >> 16) & 0xFF) };
}

class Canvas
{
public:
    // A new surface: white pixels, black pen, white brush.
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    void setPen(Colour colour)
    {
        if (colour == m_pen)
            return;
        m_pen = colour;
        m_penIndex = paletteIndex(colour);
    }
    void setBrush(Colour colour) { m_brushIndex = paletteIndex(colour); }

    void moveTo(int x, int y);
    // Horizontal and vertical lines only: those are all the plot draws.
    void lineTo(int x, int y);
    void rectangle(int x1, int y1, int x2, int y2);

    Colour pixel(int x, int y) const { return m_palette[index(x, y)]; }

    // The pixels as indices into the palette, rows top to bottom: a byte per pixel keeps the
    // whole picture in the processor's cache while it is redrawn at every keystroke.
    using Index = std::uint8_t;
    const Index *indices() const { return m_pixels.data(); }
    Index index(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }
    const std::vector<Colour> &palette() const { return m_palette; }

private:
    Index paletteIndex(Colour colour); // adds the colour to the palette when new
    void fill(int x1, int y1, int x2, int y2, Index colour); // half-open, clipped

    int m_width;
    int m_height;
    std::vector<Index> m_pixels;
    std::vector<Colour> m_palette;
    Colour m_pen = colours::black;
    Index m_penIndex = 0;
    Index m_brushIndex = 0;
    int m_x = 0;
    int m_y = 0;
};

} // namespace ovrin
