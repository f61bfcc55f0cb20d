#include "plot/png.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ovrin {

namespace {

std::uint32_t crc32(const std::string &bytes, std::size_t from)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ std::uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string &out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

void chunk(std::string &out, const char *type, const std::string &data)
{
    putBigEndian(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    putBigEndian(out, crc32(out, start));
}

} // namespace

std::string encodePng(const Canvas &canvas)
{
    // Raw scanlines: filter byte 0, then R, G, B of each pixel.
    std::string raw;
    raw.reserve(std::size_t(canvas.height()) * (1 + 3 * canvas.width()));
    for (int y = 0; y < canvas.height(); ++y) {
        raw += '\0';
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb c = toRgb(canvas.pixel(x, y));
            raw += char(c.red);
            raw += char(c.green);
            raw += char(c.blue);
        }
    }

    // zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
    std::string zlib = "\x78\x01";
    for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + length == raw.size();
        zlib += char(last ? 1 : 0);
        zlib += char(length & 0xFF);
        zlib += char(length >> 8);
        zlib += char(~length & 0xFF);
        zlib += char((~length >> 8) & 0xFF);
        zlib.append(raw, pos, length);
        pos += length;
        if (last)
            break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(zlib, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, std::uint32_t(canvas.width()));
    putBigEndian(header, std::uint32_t(canvas.height()));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

} // namespace ovrin
