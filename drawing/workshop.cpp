#include "drawing/workshop.h"

#include "drawing/lettering.h"

#include "model/workshop.h"

#include "model/number.h"
#include "plot/notes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace ovrin {

using namespace lettering;

namespace {

// The hole table's header, which the plot layer writes: here for lupdate, translated when a
// table is drawn.
[[maybe_unused]] const char *const holeTableHeader[] = { QT_TRANSLATE_NOOP("ovrin::Drawing", "№"),
    QT_TRANSLATE_NOOP("ovrin::Drawing", "от верха, мм"),
    QT_TRANSLATE_NOOP("ovrin::Drawing", "от низа, мм"),
    QT_TRANSLATE_NOOP("ovrin::Drawing", "диаметр, мм"),
    QT_TRANSLATE_NOOP("ovrin::Drawing", "высота трубки, мм"),
    QT_TRANSLATE_NOOP("ovrin::Drawing", "в модели") };

constexpr double pointsPerMm = 72 / 25.4;
constexpr double rowHeight = 5; // a table's line, mm
constexpr double chartPitch = 6; // the fingering chart's holes, one under the other, mm
constexpr double chartColumn = 16; // and its columns, mm
constexpr double labelZone = 18; // room for a text written along a dimension's line, mm

constexpr double chartNumbers = 6; // the fingering chart's column of hole numbers, mm
// The tables' columns, mm, and the sensitivity's title above its table.
const std::vector<double> holeColumns { 12, 38, 38, 38, 46, 24 };
const std::vector<double> tuningColumns { 34, 26, 26, 34, 40 };
const std::vector<double> sensitivityColumns { 12, 24, 38, 38, 100 };
constexpr double sensitivityHead = 4 + rowHeight / 2;

// A page size in whole points, the unit Qt gives a PDF's page in, and never smaller than `mm`.
double wholePoints(double mm)
{
    return std::ceil(mm * pointsPerMm - 1e-6) / pointsPerMm;
}

QString mm(double value)
{
    return QString::fromStdString(millimetres(value));
}

// A hole's label along its centre line: its number from the top, diameter and chimney.
QString holeLabel(const DrawnHole &hole)
{
    const QString number = hole.vent ? QString("%1 (%2)").arg(hole.place).arg(Drawing::tr("вент"))
                                     : QString::number(hole.place);
    return QString("%1: Ø%2 h%3")
        .arg(number, QString::fromStdString(formatFixed2(hole.diameter)),
            QString::fromStdString(formatFixed2(hole.chimney)));
}

// The holes' table, a vent's number marked as a vent.
std::vector<TextRow> holeRows(const BoreDrawing &bore)
{
    std::vector<TextRow> rows = holeTable(bore);
    for (std::size_t i = 0; i < bore.holes.size(); ++i)
        if (bore.holes[i].vent)
            rows[i + 1][0] += " " + Drawing::tr("вент").toStdString();
    return rows;
}

// Where each part of the drawing sits, from the top of the page down, in mm.
struct Layout
{
    QSizeF page;
    double left = 0; // the top of the bore, joint 0
    double title = 0; // the first title line's baseline
    double fromTop = 0; // the line of the dimensions from the top
    double holeZone = 0; // the room for the holes' labels, the longest of them and a little air
    double holeLabels = 0; // the lower end of the holes' labels
    double centre = 0; // the bore's centre line
    double jointLabels = 0; // the upper end of the joints' diameters
    double fromBottom = 0; // the line of the dimensions from the bottom
    double overall = 0; // the overall length's dimension line
    double reed = 0; // the reed's label; its drawing under it
    double info = 0; // the first line of the texts beside the drawing
    double holes = 0; // the holes' table
    double tuning = 0; // the tuning rows
    double chart = 0; // the fingering chart
    double sensitivity = 0; // the holes' sensitivity, under everything else
};

Layout layoutOf(const DrawingContent &content)
{
    const BoreDrawing &bore = content.bore;
    double chimney = 0;
    for (const DrawnHole &hole : bore.holes)
        chimney = std::max(chimney, std::abs(hole.chimney));
    const double diameter = std::abs(bore.largestDiameter());

    Layout at;
    const double contentWidth = std::max(bore.length(), sheet::minimumContent);
    const double width = contentWidth + 2 * sheet::margin;
    at.left = sheet::margin;
    at.title = sheet::margin + titleFont;
    at.fromTop = sheet::margin + 12 + labelZone;
    at.holeZone = labelZone;
    for (const DrawnHole &hole : bore.holes)
        at.holeZone = std::max(at.holeZone, textWidth(holeLabel(hole), smallFont) + 1);
    at.holeLabels = at.fromTop + 6 + at.holeZone;
    at.centre = at.holeLabels + 2 + chimney + diameter / 2;
    at.jointLabels = at.centre + diameter / 2 + 2;
    at.fromBottom = at.jointLabels + 12;
    at.overall = at.fromBottom + labelZone + 6;
    at.reed = at.overall + 10;
    at.info = at.reed + 4 + std::abs(bore.jointDiameter[0]) + 8;
    at.holes = at.info + 4 * rowHeight + 4;
    at.tuning = at.holes + double(bore.holes.size() + 1) * rowHeight + 6;
    const std::size_t tuningLines
        = content.tuning.empty() ? 0 : content.tuning.size() + (content.moreRows ? 2 : 0);
    at.chart = at.tuning + double(tuningLines) * rowHeight + 4;
    at.sensitivity = content.chart.empty()
        ? at.tuning + double(tuningLines) * rowHeight
        : at.chart + 2 * rowHeight + double(bore.holes.size()) * chartPitch + 2;
    const double bottom = at.sensitivity
        + (content.sensitivity.empty() ? 0 : double(content.sensitivity.size() + 1) * rowHeight + 4)
        + sheet::margin;
    at.page = QSizeF(width, wholePoints(bottom));
    return at;
}

// Whether any of `box` (in the painter's coordinates) falls inside a sheet's window: what does
// not is not painted, so that a sheet costs what it shows.
bool shows(QPainter &painter, const QRectF &box)
{
    return !painter.hasClipping() || painter.clipBoundingRect().intersects(box);
}

// Text, left out where a sheet's window clips it away entirely: a PDF keeps clipped text in
// its text layer, and each sheet should read as what it shows.
// A text written upwards along a vertical line through x: from `y` up when `upwards`, or
// ending at `y` and running down from it otherwise; its box as long as the text.
QRectF verticalBox(double x, double y, double length, double height, bool upwards)
{
    return upwards ? QRectF(x - height * 0.7, y - length, height * 1.4, length)
                   : QRectF(x - height * 0.7, y, height * 1.4, length);
}

void verticalText(QPainter &painter, double x, double y, const QString &string, bool upwards)
{
    const double h = letterHeight(painter);
    const double length = textWidth(string, h) + 0.5;
    painter.save();
    painter.translate(x, y);
    painter.rotate(-90);
    const QRectF box = upwards ? QRectF(0, -h * 0.7, length, h * 1.4)
                               : QRectF(-length, -h * 0.7, length, h * 1.4);
    text(painter, box, Qt::AlignVCenter | (upwards ? Qt::AlignLeft : Qt::AlignRight), string);
    painter.restore();
}

void drawTable(QPainter &painter, double x, double y, const std::vector<TextRow> &rows,
    const std::vector<double> &widths)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double cx = x;
        for (std::size_t c = 0; c < rows[r].size() && c < widths.size(); ++c) {
            text(painter, QRectF(cx, y + double(r) * rowHeight, widths[c] - 1, rowHeight),
                Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                Drawing::tr(rows[r][c].c_str())); // a header's words, a cell as it is
            cx += widths[c];
        }
        if (r == 0) {
            double total = 0;
            for (double w : widths)
                total += w;
            painter.drawLine(QPointF(x, y + rowHeight), QPointF(x + total, y + rowHeight));
        }
    }
}

// A joint is drawn, and its diameter written, only where the bore changes there: its taper
// before and after differ (a step, or a cone's start or end); and at both ends.
bool jointChanges(const BoreDrawing &bore, int j)
{
    if (j == 0 || j + 1 == offsets::joints)
        return true;
    const auto taper = [&](int segment) {
        const std::size_t s = std::size_t(segment);
        return (bore.jointDiameter[s + 1] - bore.jointDiameter[s])
            / (bore.jointFromTop[s + 1] - bore.jointFromTop[s]);
    };
    return taper(j - 1) != taper(j);
}

// The section: both walls through every joint, the ends closed, each joint a thin line.
void paintSection(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left;
    const double cy = at.centre;
    const double length = bore.length();
    const auto xOf = [&](double fromTop) { return x0 + fromTop; };
    QPolygonF upper, lower;
    for (int j = 0; j < offsets::joints; ++j) {
        const double x = xOf(bore.jointFromTop[std::size_t(j)]);
        const double r = std::abs(bore.jointDiameter[std::size_t(j)]) / 2;
        upper << QPointF(x, cy - r);
        lower << QPointF(x, cy + r);
    }
    setPen(painter, 0.35);
    painter.drawPolyline(upper);
    painter.drawPolyline(lower);
    painter.drawLine(upper.front(), lower.front());
    painter.drawLine(upper.back(), lower.back());
    setPen(painter, 0.1);
    for (int j = 1; j + 1 < offsets::joints; ++j)
        if (jointChanges(bore, j))
            painter.drawLine(upper[j], lower[j]);
    setPen(painter, 0.18, Qt::DashDotLine);
    painter.drawLine(QPointF(x0 - 6, cy), QPointF(xOf(length) + 6, cy));
}

// The holes: the chimney cut through the upper wall, and the hole in plan on the centre
// line, where a maker marks it before drilling.
void paintHoles(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left;
    const double cy = at.centre;
    const auto xOf = [&](double fromTop) { return x0 + fromTop; };
    for (const DrawnHole &hole : bore.holes) {
        const double x = xOf(hole.fromTop);
        const double r = std::abs(hole.diameter) / 2;
        if (!shows(painter,
                QRectF(x - r - labelZone, at.holeLabels - at.holeZone, 2 * (r + labelZone),
                    cy + r + 2 - at.holeLabels + at.holeZone)))
            continue; // on another sheet
        const double wall = cy - std::abs(bore.jointDiameter[std::size_t(hole.number + 1)]) / 2;
        painter.fillRect(QRectF(x - r, wall - 0.3, 2 * r, 0.6), Qt::white);
        setPen(painter, 0.35);
        painter.drawLine(QPointF(x - r, wall), QPointF(x - r, wall - std::abs(hole.chimney)));
        painter.drawLine(QPointF(x + r, wall), QPointF(x + r, wall - std::abs(hole.chimney)));
        painter.drawEllipse(QPointF(x, cy), r, r);
        setPen(painter, 0.1, Qt::DashDotLine);
        painter.drawLine(
            QPointF(x, at.holeLabels + 1), QPointF(x, cy + std::abs(hole.diameter) / 2 + 1.5));
        setFont(painter, smallFont);
        verticalText(painter, x, at.holeLabels, holeLabel(hole), true);
    }
}

// The joints' diameters under the bore.
void paintJointDiameters(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left;
    const auto xOf = [&](double fromTop) { return x0 + fromTop; };
    setFont(painter, smallFont);
    for (int j = 0; j < offsets::joints; ++j)
        if (jointChanges(bore, j))
            verticalText(painter, xOf(bore.jointFromTop[std::size_t(j)]), at.jointLabels,
                "Ø" + QString::fromStdString(formatFixed2(bore.jointDiameter[std::size_t(j)])),
                false);
}

// Chained dimensions: from the top above, with the gaps between neighbours written on the
// line, and from the bottom end below.
void paintChainedDimensions(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left;
    const double length = bore.length();
    const auto xOf = [&](double fromTop) { return x0 + fromTop; };
    std::vector<double> marks { 0 };
    for (const DrawnHole &hole : bore.holes)
        marks.push_back(hole.fromTop);
    marks.push_back(length);
    setPen(painter, 0.13);
    for (const double line : { at.fromTop, at.fromBottom }) {
        painter.drawLine(QPointF(x0, line), QPointF(xOf(length), line));
        for (double m : marks)
            painter.drawLine(QPointF(xOf(m), line - 1.5), QPointF(xOf(m), line + 1.5));
    }
    setFont(painter, textFont);
    for (double m : marks) {
        verticalText(painter, xOf(m), at.fromTop - 2, mm(m), true);
        verticalText(painter, xOf(m), at.fromBottom + 2, mm(length - m), false);
    }
    setFont(painter, smallFont);
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const QString gap = mm(marks[i] - marks[i - 1]);
        const double room = std::abs(marks[i] - marks[i - 1]);
        if (room > textWidth(gap, smallFont) + 1)
            text(painter,
                QRectF(
                    xOf(std::min(marks[i], marks[i - 1])), at.fromTop + 0.5, room, smallFont * 1.4),
                Qt::AlignHCenter | Qt::AlignTop, gap);
    }
}

// The overall length, with arrows at both ends.
void paintOverallLength(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left;
    const double length = bore.length();
    const auto xOf = [&](double fromTop) { return x0 + fromTop; };
    setPen(painter, 0.18);
    painter.drawLine(QPointF(x0, at.overall), QPointF(xOf(length), at.overall));
    for (const auto &[x, dir] : { std::pair { x0, 1.0 }, std::pair { xOf(length), -1.0 } }) {
        painter.drawLine(QPointF(x, at.overall - 3), QPointF(x, at.overall + 3));
        painter.drawLine(QPointF(x, at.overall), QPointF(x + 2.5 * dir, at.overall - 0.8));
        painter.drawLine(QPointF(x, at.overall), QPointF(x + 2.5 * dir, at.overall + 0.8));
    }
    setFont(painter, textFont);
    text(painter, QRectF(x0, at.overall - 5, std::max(length, 20.0), 4.5),
        Qt::AlignHCenter | Qt::AlignBottom, mm(length));
}

// The reed, drawn apart: its effective length is no part of the bore a maker turns.
void paintReed(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left;
    text(painter, QPointF(x0, at.reed),
        Drawing::tr("Трость, эффективная длина %1 мм (в длину ствола не входит)")
            .arg(mm(bore.reedLength)));
    setPen(painter, 0.25, Qt::DashLine);
    painter.drawRect(QRectF(x0, at.reed + 2, std::abs(bore.reedLength),
        std::max(std::abs(bore.jointDiameter[0]), 0.5)));
}

void paintBore(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    paintSection(painter, content, at);
    paintHoles(painter, content, at);
    paintJointDiameters(painter, content, at);
    paintChainedDimensions(painter, content, at);
    paintOverallLength(painter, content, at);
    paintReed(painter, content, at);
}

// The lines beside the drawing: the length, the air, the model and what places the targets.
QStringList infoLines(const DrawingContent &content)
{
    return { Drawing::tr("Общая длина ствола: %1 мм").arg(mm(content.bore.length())),
        Drawing::tr("Воздух: ") + content.air, Drawing::tr("Модель: ") + content.model,
        content.reference };
}

void paintTexts(QPainter &painter, const DrawingContent &content, const Layout &at)
{
    const double x0 = at.left;
    setFont(painter, titleFont);
    text(painter, QPointF(x0, at.title), content.file);
    setFont(painter, textFont);
    text(painter, QPointF(x0, at.title + 5.5),
        Drawing::tr("Чертёж 1:1, размеры в мм · %1 · печатать в масштабе 100 %").arg(content.date));

    const QStringList info = infoLines(content);
    for (int i = 0; i < info.size(); ++i)
        text(painter, QPointF(x0, at.info + i * rowHeight), info[i]);

    setPen(painter, 0.13);
    drawTable(painter, x0, at.holes, holeRows(content.bore), holeColumns);
    if (content.tuning.empty())
        return;
    drawTable(painter, x0, at.tuning, content.tuning, tuningColumns);
    if (content.moreRows)
        text(painter, QPointF(x0, at.tuning + double(content.tuning.size() + 1) * rowHeight),
            Drawing::tr("… и ещё %1 строк: все строки даёт экспорт строя в CSV")
                .arg(content.moreRows));

    if (!content.sensitivity.empty()) {
        setFont(painter, textFont);
        text(painter, QPointF(x0, at.sensitivity + 4),
            Drawing::tr(
                "Точность: на сколько центов сдвигает ноты отверстие, рассверленное на 0.1 мм или "
                "сдвинутое на 1 мм к низу"));
        setPen(painter, 0.13);
        drawTable(
            painter, x0, at.sensitivity + sensitivityHead, content.sensitivity, sensitivityColumns);
    }

    // The fingering chart: under each target and its predicted deviation, the holes from the
    // top, closed filled, open empty, a hole the fingering leaves out crossed; beside them the
    // holes' numbers as the drawing counts them.
    if (!content.chart.empty()) {
        setFont(painter, smallFont);
        for (std::size_t h = 0; h < content.bore.holes.size(); ++h)
            text(painter,
                QRectF(x0, at.chart + 2 * rowHeight + double(h) * chartPitch, chartNumbers - 1.5,
                    chartPitch),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(content.bore.holes[h].place));
    }
    for (std::size_t c = 0; c < content.chart.size(); ++c) {
        const ChartColumn &column = content.chart[c];
        const double x = x0 + chartNumbers + double(c) * chartColumn;
        if (!shows(painter,
                QRectF(x, at.chart, chartColumn,
                    2 * rowHeight + double(column.holes.size()) * chartPitch + 2)))
            continue;
        setFont(painter, textFont);
        text(painter, QRectF(x, at.chart, chartColumn - 1, rowHeight), Qt::AlignCenter,
            QString::fromStdString(column.target));
        setFont(painter, smallFont);
        text(painter, QRectF(x, at.chart + rowHeight, chartColumn - 1, rowHeight), Qt::AlignCenter,
            QString::fromStdString(column.deviation));
        setPen(painter, 0.25);
        const double cx = x + (chartColumn - 1) / 2, r = chartPitch * 0.35;
        for (std::size_t h = 0; h < column.holes.size(); ++h) {
            const QPointF centre(cx, at.chart + 2 * rowHeight + (double(h) + 0.5) * chartPitch);
            painter.setBrush(column.holes[h] == HoleState::Closed ? Qt::black : Qt::transparent);
            painter.drawEllipse(centre, r, r);
            if (column.holes[h] == HoleState::None) {
                painter.drawLine(centre - QPointF(r, r), centre + QPointF(r, r));
                painter.drawLine(centre - QPointF(r, -r), centre + QPointF(r, -r));
            }
        }
        painter.setBrush(Qt::NoBrush);
    }
}

// The model options in the menus' words.
QString modelDescription(ModelOptions options)
{
    QString text = options.losses ? Drawing::tr("потери в стенках") : Drawing::tr("без потерь");
    text += options.toneHoles == ToneHoles::Basic
        ? Drawing::tr("; отверстия: простая модель")
        : Drawing::tr("; отверстия: Лефевр–Скавоне (2012)");
    text += options.end == OpenEnd::Mass ? Drawing::tr("; открытый конец: масса")
        : options.end == OpenEnd::Unflanged ? Drawing::tr("; открытый конец: без фланца")
                                            : Drawing::tr("; открытый конец: с фланцем");
    return text;
}

// Per drilled hole: its number from the top and in the model, the largest effect of its
// diameter and of its place over the rows, and the rows moved by at least half that (their
// targets), most moved first.
std::vector<TextRow> sensitivityRows(
    const BoreDrawing &bore, const TuningTable &table, const std::vector<RowSensitivity> &rows)
{
    std::vector<TextRow> result { { QT_TRANSLATE_NOOP("ovrin::Drawing", "№"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "в модели"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "ц на +0.1 мм"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "ц на 1 мм ниже"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "двигает сильнее всего") } };
    for (const DrawnHole &hole : bore.holes) {
        double diameter = 0, position = 0;
        std::vector<std::pair<double, std::size_t>> moved; // |effect|, row
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].computed)
                continue;
            for (const HoleEffect &effect : rows[i].holes) {
                if (effect.hole != hole.number)
                    continue;
                if (std::fabs(effect.perDiameter) > std::fabs(diameter))
                    diameter = effect.perDiameter;
                if (std::fabs(effect.perPosition) > std::fabs(position))
                    position = effect.perPosition;
                moved.emplace_back(
                    std::max(std::fabs(effect.perDiameter) * 10, std::fabs(effect.perPosition)), i);
            }
        }
        std::sort(moved.begin(), moved.end(), [](const auto &a, const auto &b) {
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
        std::string hits;
        for (const auto &[size, row] : moved) {
            if (size < 0.5 * moved.front().first || size < 0.5)
                break;
            const TuningRow &r = table.rows[row];
            const std::string name = trimBlanks(r.target).empty() || r.target == "-"
                ? r.fingering
                : std::string(trimBlanks(r.target));
            hits += (hits.empty() ? "" : ", ") + name;
        }
        result.push_back({ std::to_string(hole.place), std::to_string(hole.number),
            signedCents(diameter), signedCents(position), hits });
    }
    return result;
}

// The tuning rows as the drawing lists them, under a header: fingering, target, F1, its note,
// the deviation.
std::vector<TextRow> tuningRows(const TuningTable &table, const std::vector<RowResult> &results)
{
    // A table with rows played on a higher resonance names the row's own ("oooooooocc/2").
    const bool registers = std::any_of(table.rows.begin(), table.rows.end(),
        [](const TuningRow &row) { return row.resonance != 1; });
    std::vector<TextRow> rows { { QT_TRANSLATE_NOOP("ovrin::Drawing", "Аппликатура"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "Цель"),
        registers ? QT_TRANSLATE_NOOP("ovrin::Drawing", "F, Гц")
                  : QT_TRANSLATE_NOOP("ovrin::Drawing", "F1, Гц"),
        registers ? QT_TRANSLATE_NOOP("ovrin::Drawing", "Нота")
                  : QT_TRANSLATE_NOOP("ovrin::Drawing", "Нота F1"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "Откл., цент") } };
    for (std::size_t i = 0; i < results.size() && i < table.rows.size(); ++i) {
        const RowResult &r = results[i];
        const std::string fingering = fingeringWithResonance(
            latinFingering(table.rows[i].fingering), table.rows[i].resonance);
        if (!r.computed()) {
            rows.push_back({ fingering, table.rows[i].target,
                QT_TRANSLATE_NOOP("ovrin::Drawing", "не вычислено"), "", "" });
            continue;
        }
        rows.push_back({ fingering, table.rows[i].target, formatFixed2(r.played()),
            r.played() > 0 ? temperedNoteName(r.played(), table) : "",
            r.deviation ? formatFixed1(*r.deviation) : "" });
    }
    return rows;
}

} // namespace

namespace {

// The conditions the targets are placed by, as the "Строй" window names them.
QString referenceDescription(const TuningTable &table)
{
    static const char *const temperaments[] = { QT_TRANSLATE_NOOP("ovrin::Drawing", "равномерный"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "чистый"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "среднетоновый (¼ комы)"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "Веркмейстер III"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "Кирнбергер III"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "Валлотти"),
        QT_TRANSLATE_NOOP("ovrin::Drawing", "свой") };
    QString text = Drawing::tr("Строй: A4 = %1 Гц, %2")
                       .arg(QString::fromStdString(shortestText(table.a4)),
                           Drawing::tr(temperaments[int(table.temperament)]));
    if (table.temperament != Temperament::Equal)
        text += Drawing::tr(" от ") + QString::fromStdString(pitchClassName(table.tonic));
    if (table.temperament == Temperament::Custom) {
        QStringList cents;
        for (double c : table.customCents)
            cents << QString::fromStdString(shortestText(c));
        text += " (" + cents.join(' ') + Drawing::tr(" ц)");
    }
    return text + Drawing::tr("; регистр: ")
        + (table.octave ? Drawing::tr("октава") : Drawing::tr("дуодецима"));
}

} // namespace

DrawingContent drawingContent(const ParameterSet &params, ModelOptions options,
    const TuningTable &table, const QString &file, const QString &date, int threads,
    const AirSection *air, const std::array<bool, offsets::holes> *vents)
{
    DrawingContent content;
    content.bore = boreDrawing(params);
    for (DrawnHole &hole : content.bore.holes)
        hole.vent = vents && (*vents)[std::size_t(hole.number)];
    content.file = file.isEmpty() ? Drawing::tr("без имени") : QFileInfo(file).fileName();
    content.date = date;
    content.air = Drawing::tr("c = %1 м/с, ρ = %2 кг/м³")
                      .arg(QString::fromStdString(params.text(offsets::speedOfSound)),
                          QString::fromStdString(params.text(offsets::airDensity)));
    // The room, while the speed and density are still the ones it gave.
    if (air && air->fromConditions() && air->c == params.text(offsets::speedOfSound)
        && air->p == params.text(offsets::airDensity))
        content.air
            = Drawing::tr("%1 °C, влажность %2 %, CO2 %3 ppm: ")
                  .arg(QString::fromStdString(air->temperature),
                      QString::fromStdString(air->humidity), QString::fromStdString(air->co2))
            + content.air;
    content.model = modelDescription(options);
    content.reference = referenceDescription(table);
    const bool targets = std::any_of(table.rows.begin(), table.rows.end(),
        [](const TuningRow &row) { return !trimBlanks(row.target).empty() && row.target != "-"; });
    if (targets) {
        // Only the rows the drawing lists are computed: a long table stays quick to draw.
        TuningTable listed = table;
        if (listed.rows.size() > drawnTuningRows) {
            content.moreRows = listed.rows.size() - drawnTuningRows;
            listed.rows.resize(drawnTuningRows);
        }
        const std::vector<RowResult> results = computeTable(params, listed, options, threads);
        content.tuning = tuningRows(listed, results);
        // The chart: each row with a target a column of the holes that exist, from the top.
        for (std::size_t i = 0; i < listed.rows.size() && content.chart.size() < chartColumns;
             ++i) {
            const TuningRow &row = listed.rows[i];
            TableProblem problem;
            const std::optional<Fingering> fingering = parseFingering(row.fingering, problem);
            if (!fingering || trimBlanks(row.target).empty() || row.target == "-")
                continue;
            // A note of a higher register says which: "G5 /2".
            ChartColumn column {
                row.resonance == 1 ? row.target : row.target + " /" + std::to_string(row.resonance),
                "", {}
            };
            const RowResult &r = results[i];
            if (r.computed() && r.deviation)
                column.deviation = signedCents(*r.deviation);
            for (const DrawnHole &hole : content.bore.holes)
                column.holes.push_back((*fingering)[std::size_t(hole.number)]);
            content.chart.push_back(std::move(column));
        }
        content.sensitivity
            = sensitivityRows(content.bore, listed, sensitivity(params, listed, options, threads));
    }
    return content;
}

QString drawingProblem(const BoreDrawing &bore)
{
    bool finite = std::isfinite(bore.reedLength);
    for (std::size_t j = 0; j < bore.jointFromTop.size(); ++j)
        finite = finite && std::isfinite(bore.jointFromTop[j])
            && std::isfinite(bore.jointDiameter[j])
            && std::abs(bore.jointDiameter[j]) <= sheet::longest;
    for (const DrawnHole &hole : bore.holes)
        finite = finite && std::isfinite(hole.diameter) && std::isfinite(hole.chimney)
            && std::abs(hole.diameter) <= sheet::longest
            && std::abs(hole.chimney) <= sheet::longest;
    if (!finite || std::abs(bore.reedLength) > sheet::longest
        || std::abs(bore.length()) > sheet::longest)
        return Drawing::tr("Чертёж не построить: длина или диаметр больше 100 м");
    // Only a bore a maker could build: every segment and diameter more than nothing, so that
    // the joints and holes follow each other down the bore, and no reed of negative length.
    const auto refused = [](const std::string &field, double value, const QString &what) {
        return Drawing::tr("Чертёж не построить: %1 = %2 мм, а %3")
            .arg(QString::fromStdString(field), QString::fromStdString(millimetres(value)), what);
    };
    for (std::size_t j = 0; j + 1 < bore.jointFromTop.size(); ++j) {
        const double length = bore.jointFromTop[j + 1] - bore.jointFromTop[j];
        if (!(length > 0))
            return refused(fieldName(offsets::length(int(j))), length,
                Drawing::tr("длина сегмента должна быть больше нуля"));
    }
    for (std::size_t j = 0; j < bore.jointDiameter.size(); ++j)
        if (!(bore.jointDiameter[j] > 0))
            return refused(fieldName(offsets::diameter(int(j))), bore.jointDiameter[j],
                Drawing::tr("диаметр канала должен быть больше нуля"));
    for (const DrawnHole &hole : bore.holes) {
        if (!(hole.diameter > 0))
            return refused(fieldName(offsets::holeDiameter(hole.number)), hole.diameter,
                Drawing::tr("диаметр отверстия должен быть больше нуля"));
        if (hole.chimney < 0)
            return refused(fieldName(offsets::holeDepth(hole.number)), hole.chimney,
                Drawing::tr("высота отверстия не может быть меньше нуля"));
    }
    if (bore.reedLength < 0)
        return refused(fieldName(offsets::reedLength), bore.reedLength,
            Drawing::tr("длина трости не может быть меньше нуля"));
    return {};
}

QSizeF drawingSize(const DrawingContent &content)
{
    return layoutOf(content).page;
}

void paintDrawing(QPainter &painter, const DrawingContent &content)
{
    const Layout at = layoutOf(content);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    paintBore(painter, content, at);
    setPen(painter, 0.13);
    paintTexts(painter, content, at);
}

std::vector<QRectF> drawnBoxes(const DrawingContent &content)
{
    const Layout at = layoutOf(content);
    const BoreDrawing &bore = content.bore;
    const double width = at.page.width(), x0 = at.left;
    double diameter = 0;
    for (double d : bore.jointDiameter)
        diameter = std::max(diameter, std::abs(d));
    // Lines across the page: the dimensions' lines with the gaps written on the upper one, the
    // bore's walls, the overall length; the title.
    std::vector<QRectF> boxes { QRectF(0, at.fromTop - 2, width, 4 + smallFont * 1.4),
        QRectF(0, at.fromBottom - 2, width, 4),
        QRectF(0, at.centre - diameter / 2 - 1, width, diameter + 2),
        QRectF(0, at.overall - 6, width, 10), QRectF(x0, at.title - titleFont - 1, 230, 10) };
    // Texts written along vertical lines: the dimensions' figures above and below at every
    // mark, each hole with its chimney and label, the joints' diameters.
    const double along = 2.5; // half a vertical text's height
    std::vector<double> marks { 0, bore.length() };
    for (const DrawnHole &hole : bore.holes) {
        marks.push_back(hole.fromTop);
        const double r = std::abs(hole.diameter) / 2, x = x0 + hole.fromTop;
        boxes.push_back(QRectF(x - r - along, at.holeLabels - at.holeZone - 1, 2 * (r + along),
            at.centre + r + 2 - (at.holeLabels - at.holeZone - 1)));
    }
    for (double m : marks) {
        boxes.push_back(QRectF(x0 + m - along, at.fromTop - 2 - labelZone, 2 * along, labelZone));
        boxes.push_back(QRectF(x0 + m - along, at.fromBottom + 2, 2 * along, labelZone));
    }
    for (double joint : bore.jointFromTop)
        boxes.push_back(QRectF(x0 + joint - along, at.jointLabels, 2 * along, labelZone));
    // The reed with its label, then the texts, the tables and the chart, on the left.
    const QString reed = Drawing::tr("Трость, эффективная длина %1 мм (в длину ствола не входит)")
                             .arg(mm(bore.reedLength));
    boxes.push_back(QRectF(x0, at.reed - textFont - 1,
        std::max(textWidth(reed, textFont), std::abs(bore.reedLength)) + 1,
        textFont + 4 + std::max(std::abs(bore.jointDiameter[0]), 0.5)));
    for (const DrawingBlock &block : drawingParts(content).blocks)
        boxes.push_back(block.box);
    return boxes;
}

std::vector<DrawnText> boreTexts(const DrawingContent &content)
{
    const Layout at = layoutOf(content);
    const BoreDrawing &bore = content.bore;
    const double x0 = at.left, length = bore.length();
    std::vector<DrawnText> texts;
    const auto across = [&](const QString &string, double x, double baseline, double height) {
        texts.push_back({ string,
            QRectF(
                x, baseline - ascent * height, textWidth(string, height), lineHeight * height) });
    };
    const auto along = [&](const QString &string, double x, double y, double height, bool up) {
        texts.push_back({ string, verticalBox(x, y, textWidth(string, height), height, up) });
    };
    across(content.file, x0, at.title, titleFont);
    across(
        Drawing::tr("Чертёж 1:1, размеры в мм · %1 · печатать в масштабе 100 %").arg(content.date),
        x0, at.title + 5.5, textFont);
    std::vector<double> marks { 0 };
    for (const DrawnHole &hole : bore.holes)
        marks.push_back(hole.fromTop);
    marks.push_back(length);
    for (double m : marks) {
        along(mm(m), x0 + m, at.fromTop - 2, textFont, true);
        along(mm(length - m), x0 + m, at.fromBottom + 2, textFont, false);
    }
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const QString gap = mm(marks[i] - marks[i - 1]);
        const double room = std::abs(marks[i] - marks[i - 1]), width = textWidth(gap, smallFont);
        if (room > width + 1)
            texts.push_back({ gap,
                QRectF(x0 + std::min(marks[i], marks[i - 1]) + (room - width) / 2, at.fromTop + 0.5,
                    width, lineHeight * smallFont) });
    }
    for (const DrawnHole &hole : bore.holes)
        along(holeLabel(hole), x0 + hole.fromTop, at.holeLabels, smallFont, true);
    for (int j = 0; j < offsets::joints; ++j)
        if (jointChanges(bore, j))
            along("Ø" + QString::fromStdString(formatFixed2(bore.jointDiameter[std::size_t(j)])),
                x0 + bore.jointFromTop[std::size_t(j)], at.jointLabels, smallFont, false);
    const QString overall = mm(length);
    const double overallWidth = textWidth(overall, textFont);
    texts.push_back({ overall,
        QRectF(x0 + (std::max(length, 20.0) - overallWidth) / 2,
            at.overall - 0.5 - lineHeight * textFont, overallWidth, lineHeight * textFont) });
    across(Drawing::tr("Трость, эффективная длина %1 мм (в длину ствола не входит)")
               .arg(mm(bore.reedLength)),
        x0, at.reed, textFont);
    return texts;
}

DrawingParts drawingParts(const DrawingContent &content)
{
    const Layout at = layoutOf(content);
    const double x0 = at.left;
    const auto sum = [](const std::vector<double> &widths) {
        return std::accumulate(widths.begin(), widths.end(), 0.0);
    };
    DrawingParts parts;
    parts.band
        = QRectF(0, 0, at.page.width(), at.reed + 2 + std::abs(content.bore.jointDiameter[0]) + 3);
    double infoWidth = 0;
    for (const QString &line : infoLines(content))
        infoWidth = std::max(infoWidth, textWidth(line, textFont));
    parts.blocks.push_back(
        { QRectF(x0, at.info - (ascent + 0.3) * textFont, infoWidth, 4 * rowHeight), 0,
            rowHeight });
    parts.blocks.push_back(
        { QRectF(x0, at.holes, sum(holeColumns), double(content.bore.holes.size() + 1) * rowHeight),
            rowHeight, rowHeight });
    if (content.tuning.empty())
        return parts;
    const std::size_t tuningLines = content.tuning.size() + (content.moreRows ? 2 : 0);
    parts.blocks.push_back(
        { QRectF(x0, at.tuning, sum(tuningColumns), double(tuningLines) * rowHeight), rowHeight,
            rowHeight });
    if (!content.chart.empty())
        parts.blocks.push_back(
            { QRectF(x0, at.chart, chartNumbers + double(content.chart.size()) * chartColumn,
                  2 * rowHeight + double(content.bore.holes.size()) * chartPitch + 2),
                0, 0, chartNumbers, chartColumn });
    if (!content.sensitivity.empty())
        parts.blocks.push_back(
            { QRectF(x0, at.sensitivity, sum(sensitivityColumns),
                  sensitivityHead + double(content.sensitivity.size()) * rowHeight + 1),
                sensitivityHead + rowHeight, rowHeight });
    return parts;
}

} // namespace ovrin
