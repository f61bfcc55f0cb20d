#include "drawing/sheets.h"

#include "drawing/lettering.h"

#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ovrin {

using namespace lettering;

namespace {

constexpr double blockGap = 4; // between blocks of text on a sheet, mm

// Where a registration cross may stand: clear of everything drawn.
class CrossPlaces
{
public:
    static constexpr double half = 5; // a cross's reach, its circle included, with a little air

    explicit CrossPlaces(const DrawingContent &content)
        : m_busy(drawnBoxes(content))
    {
    }

    bool free(QPointF c) const
    {
        const QRectF cross(c.x() - half, c.y() - half, 2 * half, 2 * half);
        return std::none_of(
            m_busy.begin(), m_busy.end(), [&](const QRectF &b) { return b.intersects(cross); });
    }

    // The first free point from `from` to `to`, both ends included, in steps of about 2 mm;
    // none when none is.
    std::optional<QPointF> firstFree(QPointF from, QPointF to) const
    {
        const int steps = int(std::ceil(QLineF(from, to).length() / 2));
        for (int i = 0; i <= steps; ++i) {
            const QPointF c = steps ? from + (to - from) * (double(i) / steps) : from;
            if (free(c))
                return c;
        }
        return std::nullopt;
    }

private:
    std::vector<QRectF> m_busy;
};

// The band's sheets: its windows, each ending where it cuts no text of the band.
std::vector<Sheet> bandSheets(const DrawingContent &content, const QRectF &band, QSizeF window)
{
    const std::vector<DrawnText> texts = boreTexts(content);
    // The band ends with what is drawn on it: the bore's far end with its labels.
    double extent = sheet::margin + content.bore.length() + 7;
    for (const DrawnText &t : texts)
        extent = std::max(extent, t.box.right() + 1);
    extent = std::min(extent, band.width());
    // Columns end where they cut no text, on this sheet or the next; every strip two sheets
    // share has room for a cross.
    const CrossPlaces places(content);
    SheetCuts cuts;
    cuts.columns = [&texts, &places, &band](double from, double to) {
        const double x = (from + to) / 2;
        return std::none_of(texts.begin(), texts.end(), [&](const DrawnText &t) {
            return (t.box.left() < from && from < t.box.right())
                || (t.box.left() < to && to < t.box.right());
        }) && places.firstFree(QPointF(x, 8), QPointF(x, band.height() - 8)).has_value();
    };
    cuts.rows = [&places, extent](double from, double to) {
        const double y = (from + to) / 2;
        return places.firstFree(QPointF(8, y), QPointF(extent - 8, y)).has_value();
    };
    // As many columns as the band needs, about equally wide, so that none carries only the
    // bore's last few millimetres; a little wider than equal, for the cuts to miss the texts.
    const double overlap = sheet::a4Overlap;
    const double columns
        = std::max(1.0, std::ceil((extent - overlap) / (window.width() - overlap) - 1e-9));
    const double width = std::min(
        window.width(), (extent + (columns - 1) * overlap) / columns + (columns > 1 ? 15 : 0));
    std::vector<Sheet> sheets;
    for (const Tile &tile :
        cutIntoSheets(extent, band.height(), width, window.height(), overlap, cuts))
        sheets.push_back({ { { QRectF(tile.x, tile.y, tile.width, tile.height), QPointF(0, 0) } },
            tile.row, tile.column });
    return sheets;
}

// Where the blocks go: the room under the band on its lowest sheets, then sheets of their own.
class Flow
{
public:
    Flow(std::vector<Sheet> &sheets, QSizeF window)
        : m_sheets(sheets)
        , m_window(window)
    {
        int lowest = 0;
        for (const Sheet &s : sheets)
            lowest = std::max(lowest, s.row);
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].row == lowest)
                m_rooms.push_back({ i, sheets[i].pieces.front().from.height() + blockGap });
    }

    // A block whole where it fits, on the room in order or on a new sheet; one taller than a
    // sheet cut between its lines, its head repeated; one wider cut between its columns.
    void place(const DrawingBlock &block)
    {
        for (const std::vector<QRectF> &part : columnParts(block)) {
            if (block.box.height() <= m_window.height() || !(block.line > 0)) {
                roomFor(block.box.height());
                put(part, 0, block.box.height());
                continue;
            }
            // Taller than a sheet: its head and as many lines as each room takes.
            const double lines = std::round((block.box.height() - block.head) / block.line);
            double done = 0;
            while (done < lines) {
                roomFor(block.head + block.line);
                const double fit = std::max(1.0,
                    std::min(lines - done, std::floor((left() - block.head + 1e-9) / block.line)));
                if (block.head > 0)
                    put(part, 0, block.head);
                put(part, block.head + done * block.line, fit * block.line);
                done += fit;
            }
        }
    }

private:
    struct Room
    {
        std::size_t sheet;
        double top; // the next block's top on it, mm from the window's top
    };

    // A block's columns as they fit across a sheet: its left part with each run of columns.
    std::vector<std::vector<QRectF>> columnParts(const DrawingBlock &block) const
    {
        const QRectF &box = block.box;
        if (!(block.column > 0) || box.width() <= m_window.width())
            return { { box } };
        const QRectF left(box.left(), box.top(), block.left, box.height());
        const int columns = int(std::lround((box.width() - block.left) / block.column));
        const int perSheet
            = std::max(1, int(std::floor((m_window.width() - block.left) / block.column)));
        std::vector<std::vector<QRectF>> parts;
        for (int first = 0; first < columns; first += perSheet) {
            const int count = std::min(perSheet, columns - first);
            parts.push_back({ left,
                QRectF(box.left() + block.left + first * block.column, box.top(),
                    count * block.column, box.height()) });
        }
        return parts;
    }

    double left() const { return m_window.height() - m_rooms[m_current].top; }

    // The first room from the current one that takes `height`, or a new sheet.
    void roomFor(double height)
    {
        while (m_current < m_rooms.size() && left() + 1e-9 < height)
            ++m_current;
        if (m_current == m_rooms.size()) {
            m_sheets.push_back({});
            m_rooms.push_back({ m_sheets.size() - 1, 0 });
        }
    }

    // The rows [from, from + height) of a block's part, side by side, at the room's top.
    void put(const std::vector<QRectF> &part, double from, double height)
    {
        Room &room = m_rooms[m_current];
        double x = 0;
        for (const QRectF &r : part) {
            m_sheets[room.sheet].pieces.push_back(
                { QRectF(r.left(), r.top() + from, r.width(), height), QPointF(x, room.top) });
            x += r.width();
        }
        room.top += height + (from + height >= part.front().height() - 1e-9 ? blockGap : 0);
    }

    std::vector<Sheet> &m_sheets;
    QSizeF m_window;
    std::vector<Room> m_rooms;
    std::size_t m_current = 0;
};

} // namespace

std::vector<Sheet> drawingSheets(const DrawingContent &content, QSizeF paper)
{
    using namespace sheet;
    const QSizeF window(paper.width() - 2 * a4Margin, paper.height() - 2 * a4Margin - a4Footer);
    const DrawingParts parts = drawingParts(content);
    std::vector<Sheet> sheets = bandSheets(content, parts.band, window);
    Flow flow(sheets, window);
    for (const DrawingBlock &block : parts.blocks)
        flow.place(block);
    return sheets;
}

std::vector<QPointF> sheetCrosses(const DrawingContent &content, const std::vector<Sheet> &sheets)
{
    // In every strip two neighbouring sheets of the band share, two crosses in the drawing's
    // coordinates: both sheets print them, and laying one over the other aligns them. Each is
    // placed where it covers nothing drawn, searched from either end of the strip; where
    // strips meet at a corner their crosses would pile up, and one stands for them all.
    const CrossPlaces places(content);
    constexpr double half = CrossPlaces::half;
    // A strip with no room for a cross on these two sheets has none: their other strips do.
    const auto place = [&](QPointF from, QPointF to) { return places.firstFree(from, to); };
    std::vector<QPointF> crosses;
    const auto add = [&](std::optional<QPointF> c) {
        if (c && std::none_of(crosses.begin(), crosses.end(), [&](QPointF other) {
                return QLineF(*c, other).length() < 3 * half;
            }))
            crosses.push_back(*c);
    };
    for (std::size_t i = 0; i < sheets.size(); ++i)
        for (std::size_t n = i + 1; n < sheets.size(); ++n) {
            if (!sheets[i].band() || !sheets[n].band())
                continue;
            const QRectF a = sheets[i].pieces.front().from, b = sheets[n].pieces.front().from;
            if (sheets[i].row == sheets[n].row && sheets[n].column == sheets[i].column + 1) {
                const double x = (b.left() + a.right()) / 2;
                const QPointF top(x, a.top() + 8), bottom(x, a.bottom() - 8);
                add(place(top, bottom));
                add(place(bottom, top));
            } else if (sheets[i].column == sheets[n].column && sheets[n].row == sheets[i].row + 1) {
                const double y = (b.top() + a.bottom()) / 2;
                const QPointF left(a.left() + 8, y), right(a.right() - 8, y);
                add(place(left, right));
                add(place(right, left));
            }
        }
    return crosses;
}

QString sheetsProblem(std::size_t sheets)
{
    if (sheets <= sheet::mostSheets)
        return {};
    return Drawing::tr("Чертёж не разрезать на листы: их было бы %1, а больше %2 не печатается; "
                       "сохраните его одной страницей PDF или SVG")
        .arg(sheets)
        .arg(sheet::mostSheets);
}

namespace {

// A sheet's foot: its place, how to print it, and the 100 mm scale bar with a tick every 10 mm.
void paintSheetFoot(QPainter &painter, const DrawingContent &content, const Sheet &sheet,
    std::size_t number, std::size_t sheets, QSizeF window)
{
    using namespace ovrin::sheet;
    const double foot = a4Margin + window.height();
    setFont(painter, textFont);
    const QString place = sheet.band()
        ? Drawing::tr("%1 · лист %2 из %3: ряд %4, столбец %5")
              .arg(content.file)
              .arg(number)
              .arg(sheets)
              .arg(sheet.row + 1)
              .arg(sheet.column + 1)
        : Drawing::tr("%1 · лист %2 из %3: таблицы").arg(content.file).arg(number).arg(sheets);
    text(painter, QPointF(a4Margin, foot + 4.5), place);
    setFont(painter, smallFont);
    text(painter, QPointF(a4Margin, foot + 9),
        sheet.band() ? Drawing::tr(
            "Печатать в масштабе 100 %; листы совместить по крестам в полосах перекрытия")
                     : Drawing::tr("Печатать в масштабе 100 %"));
    setPen(painter, 0.25);
    const double bar = a4Margin + window.width() - scaleBar;
    painter.drawLine(QPointF(bar, foot + 6), QPointF(bar + scaleBar, foot + 6));
    for (int t = 0; t <= 10; ++t)
        painter.drawLine(
            QPointF(bar + t * 10, foot + (t % 5 ? 4.5 : 3.5)), QPointF(bar + t * 10, foot + 6));
    setFont(painter, smallFont);
    text(painter, QRectF(bar - 20, foot + 7, 20 - 1, 3), Qt::AlignRight | Qt::AlignVCenter,
        Drawing::tr("100 мм"));
}

// One piece of the drawing where the sheet has it, with the crosses that fall on it.
void paintPiece(QPainter &painter, const DrawingContent &content, const SheetPiece &piece,
    const std::vector<QPointF> &crosses)
{
    painter.save();
    painter.translate(sheet::a4Margin + piece.at.x(), sheet::a4Margin + piece.at.y());
    painter.setClipRect(QRectF(QPointF(0, 0), piece.from.size()));
    painter.translate(-piece.from.topLeft());
    paintDrawing(painter, content);
    setPen(painter, 0.2);
    for (const QPointF &c : crosses) {
        if (!piece.from.adjusted(-5, -5, 5, 5).contains(c))
            continue;
        painter.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
        painter.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
        painter.drawEllipse(c, 2, 2);
    }
    painter.restore();
}

} // namespace

void paintSheets(
    QPagedPaintDevice &device, const DrawingContent &content, const SheetProgress &progress)
{
    using namespace sheet;
    // The sheets' own corner is the origin: the margins a printer needs are kept by a4Margin.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSizeF window(paper.width() - 2 * a4Margin, paper.height() - 2 * a4Margin - a4Footer);
    const std::vector<Sheet> sheets = drawingSheets(content, paper);
    if (const QString problem = sheetsProblem(sheets.size()); !problem.isEmpty())
        throw std::runtime_error(problem.toStdString());

    const std::vector<QPointF> crosses = sheetCrosses(content, sheets);
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(
            Drawing::tr("Печать не началась: принтер недоступен").toStdString());
    scaleToMillimetres(painter);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Sheet &sheet = sheets[i];
        if (progress && !progress(i, sheets.size())) {
            painter.end();
            throw DrawingCancelled();
        }
        if (i > 0)
            device.newPage();
        // Only the crosses on the band: each sheet costs what it shows.
        for (const SheetPiece &piece : sheet.pieces)
            paintPiece(painter, content, piece, sheet.band() ? crosses : std::vector<QPointF> {});
        // The band's window framed, dashed: its neighbours are trimmed along it.
        if (sheet.band()) {
            setPen(painter, 0.15, Qt::DashLine);
            painter.drawRect(QRectF(QPointF(a4Margin, a4Margin), sheet.pieces.front().from.size()));
        }
        paintSheetFoot(painter, content, sheet, i + 1, sheets.size(), window);
    }
}

} // namespace ovrin
