/*
 * Draws one horizontal bar for each fingering, showing how far its second register lies from a
 * pure interval. setRows() turns the tuning table into bars, and paintEvent() draws only from
 * those. To compare a fit, keepBeforeFit() must run while the bars still hold the old figures; the
 * next setRows() then attaches them to the new bars by fingering.
 */
#include "ui/registerchart.h"

#include "model/number.h"
#include "ui/tuningmodel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ovrin {

namespace {

// xOf() clamps to this value and the captions over the scale print it, so the two stay in step.
constexpr double fullScale = 50; // cents at the chart's edge; a bar beyond it ends in an arrow

} // namespace

RegisterChart::RegisterChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("registerChart");
    setProperty("adoptsTexts", true); // its words are its own, in its own context
    setMinimumWidth(120);
    retranslate();
}

void RegisterChart::retranslate()
{
    // The tooltip is stored text and has to be set again for a new language, while the caption is
    // looked up at each painting.
    setToolTip(tr("Второй регистр каждой аппликатуры от дуодецимы (или октавы) её первого, в "
                  "центах: полосы сейчас, рамки до последней подгонки"));
}

void RegisterChart::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        update();
    }
    QWidget::changeEvent(event);
}

QSize RegisterChart::sizeHint() const
{
    // Only a preference for the layout; the one hard limit set here is the minimum width.
    return QSize(180, 200);
}

void RegisterChart::setRows(const TuningTable &table, const std::vector<RowResult> &results)
{
    // Each fingering once, as its first-register row computes it.
    std::vector<Bar> bars;
    // Results belong to rows by index; if the two lengths differ, the surplus is ignored.
    for (std::size_t i = 0; i < table.rows.size() && i < results.size(); ++i) {
        const TuningRow &row = table.rows[i];
        // Only rows of the first resonance with a fingering and no verbatim text make a bar.
        if (row.resonance != 1 || !row.verbatim.empty() || row.fingering.empty())
            continue;
        // Of several rows with the same fingering the first one counts, even when its figure is
        // missing.
        if (std::any_of(bars.begin(), bars.end(),
                [&](const Bar &b) { return b.fingering == row.fingering; }))
            continue;
        // A row not computed still gets its place in the chart, with a label but no bar.
        Bar bar { row.fingering,
            results[i].computed() ? results[i].registerDeviation : std::nullopt, std::nullopt };
        // A fingering that was not there before the fit finds no match and gets no frame.
        for (const Bar &was : m_beforeFit)
            if (m_fitted && was.fingering == bar.fingering)
                bar.before = was.now;
        bars.push_back(bar);
    }
    m_bars = std::move(bars);
    update();
}

void RegisterChart::keepBeforeFit()
{
    // The frames do not appear yet: `before` is filled by the next setRows().
    m_beforeFit = m_bars;
    m_fitted = true;
}

void RegisterChart::forgetBeforeFit()
{
    m_beforeFit.clear();
    m_fitted = false;
    // The bars on show carry their own copies of the old figures, so these are cleared too.
    for (Bar &bar : m_bars)
        bar.before.reset();
    update();
}

void RegisterChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (m_bars.empty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int label = metrics.horizontalAdvance("oooooooooo") + 6;
    const int top = metrics.height() + 4;
    // Rows share the height but stay between 4 pixels and a text line plus 2. With a height of 200
    // and a 16-pixel font, top is 20 and 178 pixels remain: 9 bars would get 19 each and are held
    // to 18, while 20 bars get 8.
    const int pitch = std::max(
        4, std::min(metrics.height() + 2, (height() - top - 2) / std::max(1, int(m_bars.size()))));
    const QRect plot(label, top, std::max(20, width() - label - 4), pitch * int(m_bars.size()));
    const int zero = plot.left() + plot.width() / 2;
    // Half the plot's width stands for fullScale. On a plot 100 pixels wide, 25 cents lies 25
    // pixels right of zero, and −80 is clamped to −50, the left edge.
    const auto xOf = [&](double cents) {
        return zero
            + int(std::lround(
                std::clamp(cents, -fullScale, fullScale) / fullScale * plot.width() / 2));
    };
    // The scale: ±15 and ±50 cents, and the line of a pure interval.
    painter.setPen(palette().color(QPalette::Mid));
    for (const double c : { -15.0, 15.0 })
        painter.drawLine(xOf(c), plot.top(), xOf(c), plot.bottom());
    painter.drawText(QRect(plot.left(), 0, plot.width(), top), Qt::AlignLeft | Qt::AlignVCenter,
        QString("−%1").arg(fullScale));
    painter.drawText(QRect(plot.left(), 0, plot.width(), top), Qt::AlignRight | Qt::AlignVCenter,
        QString("+%1").arg(fullScale));
    painter.drawText(QRect(plot.left(), 0, plot.width(), top), Qt::AlignCenter, tr("регистр, ц"));
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const Bar &bar = m_bars[i];
        const int y = plot.top() + int(i) * pitch;
        const QRect row(plot.left(), y + 1, plot.width(), std::max(2, pitch - 2));
        // Labels are left out once the rows are lower than the text, where they would overlap.
        if (pitch >= metrics.height()) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QRect(0, y, label - 4, pitch), Qt::AlignRight | Qt::AlignVCenter,
                QString::fromStdString(bar.fingering));
        }
        if (bar.now) {
            const int x = xOf(*bar.now);
            // The extra pixel keeps a deviation of 0 visible as a thin line.
            const QRect filled(std::min(zero, x), row.top(), std::abs(x - zero) + 1, row.height());
            painter.fillRect(filled, deviationColour(*bar.now).darker(115));
            if (std::fabs(*bar.now) > fullScale) { // beyond the edge: an arrow says so
                // The tip is at the clamped x, and both strokes run 4 pixels back towards zero, so
                // the arrow points outwards on either side.
                const int dir = *bar.now > 0 ? 1 : -1;
                painter.setPen(palette().color(QPalette::Text));
                painter.drawLine(x, row.center().y(), x - 4 * dir, row.top());
                painter.drawLine(x, row.center().y(), x - 4 * dir, row.bottom());
            }
        }
        if (bar.before) {
            const int x = xOf(*bar.before);
            painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // An outline drawn with a 1-pixel pen covers one pixel more than its rectangle each
            // way, so width and height are one less than the filled bar's.
            painter.drawRect(
                QRect(std::min(zero, x), row.top(), std::abs(x - zero), row.height() - 1));
        }
    }
    // Drawn last, so that the bars do not cover the zero line.
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(zero, plot.top(), zero, plot.bottom());
}

} // namespace ovrin
