#include "drawing/lettering.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace ovrin::lettering {

// The advance of `string` at a letter height of `height` mm, in mm, as setFont() sizes it on any
// device: measured a hundred times larger, where the font's hinting no longer rounds it.
double textWidth(const QString &string, double height)
{
    static const QImage device(1, 1, QImage::Format_Mono);
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(100 * height * 72 / device.logicalDpiY());
    return QFontMetricsF(font, &device).horizontalAdvance(string) / 100;
}

// The painter's letter height in mm, as setFont() set it.
double letterHeight(QPainter &painter)
{
    return painter.font().pointSizeF() * painter.device()->logicalDpiY() / 72;
}

// Never cut at its box: a text longer than its room is written whole. A letter height in mm is
// a font of a few units, which Qt's fonts round to whole pixels (2.5 mm would be drawn 3 mm
// high and a fifth wider): the text is drawn a hundred times larger and scaled back, so that
// it is as high and as wide as textWidth() measures it.
void text(QPainter &painter, const QRectF &box, int flags, const QString &string)
{
    constexpr double larger = 100;
    flags |= Qt::TextDontClip;
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * larger);
    painter.setFont(font);
    painter.scale(1 / larger, 1 / larger);
    const QRectF large(box.topLeft() * larger, box.size() * larger);
    if (!painter.hasClipping()
        || painter.clipBoundingRect().intersects(painter.boundingRect(large, flags, string)))
        painter.drawText(large, flags, string);
    painter.restore();
}

// Text from a point on its baseline.
void text(QPainter &painter, QPointF baseline, const QString &string)
{
    const double h = letterHeight(painter);
    text(painter,
        QRectF(baseline.x(), baseline.y() - ascent * h, textWidth(string, h) + 1, lineHeight * h),
        Qt::AlignLeft | Qt::AlignTop, string);
}

void setFont(QPainter &painter, double height)
{
    // A letter height in the painter's millimetres, whatever the device's resolution: Qt takes
    // a point size through the device's logical dots per inch.
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(height * 72 / painter.device()->logicalDpiY());
    painter.setFont(font);
}

void setPen(QPainter &painter, double width, Qt::PenStyle style)
{
    QPen pen(Qt::black, width, style, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
}

// The page's millimetres on a device whose logical units are its dots.
void scaleToMillimetres(QPainter &painter)
{
    const double k = painter.device()->logicalDpiX() / 25.4;
    painter.scale(k, k);
}

} // namespace ovrin::lettering
