#pragma once
// The workshop drawing's lettering, shared by its page and its sheets: the letter heights, the
// font, texts measured and written at their true size in the painter's millimetres, and the
// context of the drawing's translations.
#include <QCoreApplication>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace ovrin {

// The context of the drawing's translations; with no translator (ovrin-cli) its texts are the
// Russian sources.
class Drawing
{
    Q_DECLARE_TR_FUNCTIONS(ovrin::Drawing)
};

namespace lettering {

constexpr double titleFont = 4.5, textFont = 3, smallFont = 2.5; // letter heights, mm
// A line of text from its baseline: the font's ascent and its whole height, in letter heights.
constexpr double ascent = 0.905, lineHeight = 1.117;

// The advance of `string` at a letter height of `height` mm, in mm, as setFont() sizes it on any
// device: measured a hundred times larger, where the font's hinting no longer rounds it.
double textWidth(const QString &string, double height);
// The painter's letter height in mm, as setFont() set it.
double letterHeight(QPainter &painter);
// Never cut at its box: a text longer than its room is written whole, at its true size (see
// lettering.cpp); left out where a sheet's window clips it away entirely.
void text(QPainter &painter, const QRectF &box, int flags, const QString &string);
// Text from a point on its baseline.
void text(QPainter &painter, QPointF baseline, const QString &string);
// A letter height in the painter's millimetres, whatever the device's resolution.
void setFont(QPainter &painter, double height);
void setPen(QPainter &painter, double width, Qt::PenStyle style = Qt::SolidLine);
// The page's millimetres on a device whose logical units are its dots.
void scaleToMillimetres(QPainter &painter);

} // namespace lettering
} // namespace ovrin
