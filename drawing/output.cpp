#include "drawing/output.h"

#include "drawing/lettering.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ovrin {

namespace {

constexpr double pointsPerMm = 72 / 25.4;

// Qt writes a PDF page's MediaBox in whole points; the drawing's width is the instrument's
// length plus its margins, to the micrometre. The width in the box is rewritten as exact
// points in as many bytes as Qt wrote, so that every offset of the file's cross-reference
// table stays true. (The height is whole points already, and the page is drawn from its top
// down from it, so it stays as written.)
void exactPageWidth(QByteArray &pdf, double widthMm)
{
    const QByteArray key = "/MediaBox [0 0 ";
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        const qsizetype start = at + key.size();
        const qsizetype end = pdf.indexOf(' ', start);
        if (end < 0)
            return;
        const qsizetype length = end - start;
        const double points = widthMm * pointsPerMm;
        // One more decimal for each digit the exact width has fewer than Qt's (999.8 -> 1000).
        for (int decimals = 6; decimals <= 8; ++decimals) {
            const QByteArray exact = QByteArray::number(points, 'f', decimals);
            if (exact.size() == length) {
                pdf.replace(start, length, exact);
                break;
            }
        }
    }
}

// QSvgGenerator gives the width and height in whole tenths of a millimetre while the viewBox
// has the page's own size: the width and height are written as the viewBox's figures in mm,
// so that a user unit is exactly a millimetre and the drawing is 1:1.
void exactSvgSize(QByteArray &svg)
{
    const qsizetype tag = svg.indexOf("<svg");
    const qsizetype close = svg.indexOf('>', tag);
    const qsizetype box = svg.indexOf("viewBox=\"", tag);
    if (tag < 0 || close < 0 || box < 0 || box > close)
        return;
    const qsizetype from = box + qsizetype(std::strlen("viewBox=\""));
    const QList<QByteArray> figures = svg.mid(from, svg.indexOf('"', from) - from).split(' ');
    if (figures.size() != 4)
        return;
    for (const auto &[name, figure] : { std::pair { QByteArray("width=\""), figures[2] },
             { QByteArray("height=\""), figures[3] } }) {
        const qsizetype at = svg.indexOf(name, tag);
        if (at < 0 || at > close)
            continue;
        const qsizetype start = at + name.size();
        const qsizetype end = svg.indexOf('"', start);
        svg.replace(start, end - start, figure + "mm");
    }
}

} // namespace

std::string drawingBytes(
    const DrawingContent &content, DrawingFormat format, const SheetProgress &progress)
{
    if (const QString problem = drawingProblem(content.bore); !problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == DrawingFormat::Svg) {
        // viewBox units are millimetres: the painter draws in them unscaled, and the size's
        // pixels at 254 dots per inch are tenths of a millimetre.
        const QSizeF size = drawingSize(content);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(254);
        svg.setSize(
            QSize(int(std::lround(size.width() * 10)), int(std::lround(size.height() * 10))));
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setTitle(content.file);
        svg.setDescription("Ovrin");
        QPainter painter(&svg);
        paintDrawing(painter, content);
        painter.end();
        buffer.close();
        QByteArray bytes = buffer.data();
        exactSvgSize(bytes);
        return bytes.toStdString();
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setCreator("Ovrin");
        pdf.setTitle(content.file);
        pdf.setResolution(1200);
        if (format == DrawingFormat::PdfSheets) {
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageOrientation(QPageLayout::Landscape);
            paintSheets(pdf, content, progress);
        } else {
            pdf.setPageSize(QPageSize(drawingSize(content), QPageSize::Millimeter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            lettering::scaleToMillimetres(painter);
            paintDrawing(painter, content);
            painter.end();
            buffer.close();
            QByteArray bytes = buffer.data();
            exactPageWidth(bytes, drawingSize(content).width());
            return bytes.toStdString();
        }
    }
    buffer.close();
    return buffer.data().toStdString();
}

DrawingFormat drawingFormatOf(const QString &path)
{
    return QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0 ? DrawingFormat::Svg
                                                                             : DrawingFormat::Pdf;
}

} // namespace ovrin
