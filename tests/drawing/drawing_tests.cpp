// The workshop drawing read back as a maker's tools read it: the PDF's page and its text
// through poppler's pdfinfo and pdftotext, the SVG's coordinates, and the A4 sheets.
#include "drawing/output.h"
#include "drawing/sheets.h"
#include "drawing/workshop.h"

#include "tests/support/support.h"

#include "project/instrumentstate.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace ovrin;
using ovrin::testing::defaultWith;

namespace {

// Runs a poppler tool on the bytes of a PDF; its standard output.
QString poppler(const QString &tool, const std::string &pdf, QStringList arguments = {})
{
    QTemporaryDir folder;
    const QString path = folder.filePath("drawing.pdf");
    std::ofstream(path.toStdString(), std::ios::binary) << pdf;
    QProcess process;
    process.start(
        tool, arguments << path << (tool == "pdftotext" ? QStringList { "-" } : QStringList {}));
    EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "Page size: 1842.52 x 738 pts" in millimetres.
QSizeF pageSize(const QString &info)
{
    const QRegularExpressionMatch m
        = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    EXPECT_TRUE(m.hasMatch()) << info.toStdString();
    return { m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72 };
}

DrawingContent contentOf(const Instrument &instrument, const TuningTable &table = {})
{
    return drawingContent(instrument, {}, table, "/home/maker/дудка.txt", "2026-12-17");
}

// The default instrument with lengths, hole sizes and an absent hole a maker might have.
Instrument sample(double lastLength)
{
    Instrument instrument = defaultWith(HoleState::Open);
    instrument.setText(offsets::length(2), "47.35");
    instrument.setText(offsets::length(10), std::to_string(lastLength));
    for (int k = 0; k < offsets::holes; ++k)
        instrument.setText(offsets::holeDiameter(k), std::to_string(5 + 0.25 * k));
    instrument.setText(offsets::holeDepth(3), "3.5");
    instrument.setHoleState(offsets::holeState(6), HoleState::None);
    return instrument;
}

// The folk clarinet example as the window draws it: its holes, options and targets.
DrawingContent exampleContent(const std::string &name)
{
    InstrumentState state;
    load(state, ovrin::testing::sourceFile("examples/" + name).string());
    const InstrumentState drawn = state.withExistingHoles();
    return drawingContent(
        drawn, state.options, state.table(), QString::fromStdString(name), "2026-12-17");
}

} // namespace

// Sheets a maker tapes: none blank; the band's windows cut no text and share strips with one
// cross at a place (none piled up); a table's rows never split across sheets, a block moved
// whole to the next sheet when it fits on one, and only a block taller than a sheet cut, between
// its lines, its head repeated; the pages are the sheets.
TEST(Drawing, SheetsAMakerTapes)
{
    const QSizeF a4(sheet::a4Width, sheet::a4Height);
    const QSizeF window(
        a4.width() - 2 * sheet::a4Margin, a4.height() - 2 * sheet::a4Margin - sheet::a4Footer);
    TuningTable longTable;
    for (int i = 0; i < 60; ++i) // taller than a sheet: cut between its lines
        longTable.rows.push_back({ i % 2 ? "cccccccccc" : "ccccccccco", "D4", 1 });
    struct Case
    {
        const char *name;
        DrawingContent content;
    };
    const Case cases[] = {
        { "the folk clarinet", exampleContent("folk-clarinet-d.ini") },
        { "the shawm", exampleContent("shawm-g.ini") },
        { "a 1.2 m bore with a long table", contentOf(sample(700), longTable) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Sheet> sheets = drawingSheets(c.content, a4);
        const std::vector<QRectF> drawn = drawnBoxes(c.content);
        const DrawingParts parts = drawingParts(c.content);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE("sheet " + std::to_string(i + 1));
            ASSERT_FALSE(sheets[i].pieces.empty());
            for (const SheetPiece &piece : sheets[i].pieces) {
                EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                    [&](const QRectF &box) { return box.intersects(piece.from); }));
                EXPECT_TRUE(QRectF(QPointF(0, 0), window)
                                .contains(QRectF(piece.at, piece.from.size())
                                              .adjusted(0.01, 0.01, -0.01, -0.01)));
            }
            if (!sheets[i].band())
                continue;
            const QRectF band = sheets[i].pieces.front().from;
            for (const DrawnText &text : boreTexts(c.content))
                if (text.box.intersects(band)) {
                    EXPECT_TRUE(band.contains(text.box)) << text.text.toStdString();
                }
        }
        // Each block's pieces start and end between its lines; a block no taller than a sheet
        // is on one sheet.
        for (const DrawingBlock &block : parts.blocks) {
            std::set<std::size_t> on;
            for (std::size_t i = 0; i < sheets.size(); ++i)
                for (std::size_t p = sheets[i].band() ? 1 : 0; p < sheets[i].pieces.size(); ++p) {
                    const SheetPiece &piece = sheets[i].pieces[p];
                    if (!block.box.intersects(piece.from))
                        continue;
                    on.insert(i);
                    for (const double edge : { piece.from.top(), piece.from.bottom() }) {
                        const double into = edge - block.box.top() - block.head;
                        const bool between = std::abs(edge - block.box.top()) < 1e-6
                            || std::abs(edge - block.box.bottom()) < 1e-6
                            || std::abs(edge - block.box.top() - block.head) < 1e-6
                            || (block.line > 0
                                && std::abs(into / block.line - std::round(into / block.line))
                                    < 1e-6);
                        EXPECT_TRUE(between)
                            << edge << " in " << block.box.top() << "–" << block.box.bottom();
                    }
                }
            if (block.box.height() <= window.height() && block.box.width() <= window.width()) {
                EXPECT_EQ(on.size(), 1u) << block.box.top();
            }
        }
        const std::vector<QPointF> crosses = sheetCrosses(c.content, sheets);
        for (std::size_t i = 0; i < crosses.size(); ++i)
            for (std::size_t n = i + 1; n < crosses.size(); ++n)
                EXPECT_GT(QLineF(crosses[i], crosses[n]).length(), 12);
        const std::string pdf = drawingBytes(c.content, DrawingFormat::PdfSheets);
        EXPECT_TRUE(
            poppler("pdfinfo", pdf).contains(QString("Pages:           %1").arg(sheets.size())));
    }
    // The folk clarinet on three sheets: the bore across two, the tables on the third.
    const std::vector<Sheet> clarinet = drawingSheets(cases[0].content, a4);
    ASSERT_EQ(clarinet.size(), 3u);
    EXPECT_TRUE(clarinet[1].band());
    EXPECT_FALSE(clarinet[2].band());
}

// A register vent is drawn and listed as one: its label and its row of the holes' table say
// so, also as the PDF's text.
TEST(Drawing, AVentIsDrawnAsAVent)
{
    const Instrument instrument = sample(60);
    std::array<bool, offsets::holes> vents {};
    vents[2] = true;
    const DrawingContent content
        = drawingContent(instrument, {}, {}, "дудка.txt", "2026-12-17", 1, nullptr, &vents);
    int labelled = 0;
    for (const DrawnText &text : boreTexts(content))
        labelled += text.text.startsWith("3 (вент): Ø") ? 1 : 0;
    EXPECT_EQ(labelled, 1);
    const QString text
        = poppler("pdftotext", drawingBytes(content, DrawingFormat::Pdf), { "-layout" });
    EXPECT_TRUE(text.contains(QRegularExpression("\\b3 вент\\s+\\d"))) << text.toStdString();
    EXPECT_EQ(
        drawingContent(instrument, {}, {}, "дудка.txt", "2026-12-17").bore.holes[2].vent, false);
}

// Every text of the band is painted whole, as long as its letters are, however long a hole's
// label grows (a chimney of 12.75 mm, a hole of 10.25), and no two of them overlap.
TEST(Drawing, LabelsArePaintedWhole)
{
    Instrument instrument = sample(60);
    instrument.setText(offsets::holeDepth(1), "2.25");
    instrument.setText(offsets::holeDepth(2), "12.75");
    instrument.setText(offsets::holeDiameter(4), "10.25");
    const DrawingContent content = contentOf(instrument);
    // The PDF's page as a printer's raster takes it, 10 pixels to the millimetre.
    const double scale = 10;
    QTemporaryDir folder;
    const QString pdf = folder.filePath("drawing.pdf");
    std::ofstream(pdf.toStdString(), std::ios::binary) << drawingBytes(content, DrawingFormat::Pdf);
    QProcess raster;
    raster.start(
        "pdftoppm", { "-r", "254", "-gray", "-png", "-singlefile", pdf, folder.filePath("page") });
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage image(folder.filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    const std::vector<DrawnText> texts = boreTexts(content);
    int holeLabels = 0;
    for (const DrawnText &text : texts) {
        if (!text.text.contains(": Ø"))
            continue;
        ++holeLabels;
        SCOPED_TRACE(text.text.toStdString());
        // Written upwards: the highest ink within 5 mm above its box is where its last letter
        // ends; nothing else is drawn there.
        const QRect look((text.box.adjusted(0, -5, 0, 0).toRect().topLeft()) * int(scale),
            QSize(int(text.box.width() * scale), int((text.box.height() + 5) * scale)));
        int top = -1;
        for (int y = look.top(); y <= look.bottom() && top < 0; ++y)
            for (int x = look.left(); x <= look.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    top = y;
                    break;
                }
        ASSERT_GE(top, 0);
        const double painted = text.box.bottom() - top / scale;
        EXPECT_NEAR(painted, text.box.height(), 0.8);
    }
    EXPECT_EQ(holeLabels, 9);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t n = i + 1; n < texts.size(); ++n)
            EXPECT_FALSE(texts[i].box.intersects(texts[n].box))
                << texts[i].text.toStdString() << " / " << texts[n].text.toStdString();
}

// One page as long as the instrument plus its margins, and the holes' table as real text that
// pdftotext gives back row by row.
TEST(Drawing, PdfPageIsTheLengthPlusMarginsAndItsTableIsText)
{
    for (const double last : { 60.0, 1.5, 1517.25 }) { // a negative one is refused
        const Instrument instrument = sample(last);
        const DrawingContent content = contentOf(instrument);
        SCOPED_TRACE("length " + std::to_string(content.bore.length()));
        const std::string pdf = drawingBytes(content, DrawingFormat::Pdf);
        const QSizeF page = pageSize(poppler("pdfinfo", pdf));
        EXPECT_NEAR(page.width(),
            std::max(content.bore.length(), sheet::minimumContent) + 2 * sheet::margin, 0.01);
        EXPECT_GT(page.height(), 150);

        const QString text = poppler("pdftotext", pdf, { "-layout" });
        EXPECT_TRUE(text.contains("дудка.txt"));
        const std::vector<TextRow> rows = holeTable(content.bore);
        ASSERT_EQ(rows.size(), 10u); // hole 6 is not drilled
        for (std::size_t r = 1; r < rows.size(); ++r) {
            QString row = "^\\s*" + QRegularExpression::escape(QString::fromStdString(rows[r][0]));
            for (std::size_t c = 1; c < rows[r].size(); ++c)
                row += "\\s+" + QRegularExpression::escape(QString::fromStdString(rows[r][c]));
            EXPECT_TRUE(QRegularExpression(row + "\\s*$", QRegularExpression::MultilineOption)
                            .match(text)
                            .hasMatch())
                << row.toStdString();
        }
        EXPECT_TRUE(text.contains("Общая длина ствола: "
            + QString::fromStdString(millimetres(content.bore.length())) + " мм"));
        EXPECT_TRUE(text.contains("Трость, эффективная длина 40.0 мм"));
    }
}

// The SVG's user units are millimetres: every drilled hole is a circle of its diameter centred
// on the bore's axis at its distance from the top, plus the margin.
TEST(Drawing, SvgPlacesEveryHoleAtItsPosition)
{
    const DrawingContent content = contentOf(sample(77.7));
    const QString svg = QString::fromStdString(drawingBytes(content, DrawingFormat::Svg));
    const QSizeF size = drawingSize(content);
    // The viewBox is the page in millimetres; the width Qt writes is in its tenths.
    EXPECT_TRUE(
        svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height())));
    const QRegularExpressionMatch width
        = QRegularExpression(R"re(width="([\d.]+)mm")re").match(svg);
    EXPECT_NEAR(width.captured(1).toDouble(), size.width(), 0.05);

    // Circles drawn under a transform other than the identity would not be where they say.
    QRegularExpression group(R"re(<g [^>]*transform="matrix\(([^)]*)\)"[^>]*>((?:(?!<g ).)*))re",
        QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::array<double, 3>> circles;
    for (auto it = group.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch g = it.next();
        const QRegularExpression circle(
            R"re(<circle cx="([-\d.e]+)" cy="([-\d.e]+)" r="([-\d.e]+)")re");
        for (auto c = circle.globalMatch(g.captured(2)); c.hasNext();) {
            const QRegularExpressionMatch m = c.next();
            EXPECT_EQ(g.captured(1), "1,0,0,1,0,0");
            circles.push_back(
                { m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble() });
        }
    }
    ASSERT_EQ(circles.size(), content.bore.holes.size());
    for (const DrawnHole &hole : content.bore.holes) {
        SCOPED_TRACE("hole " + std::to_string(hole.number));
        const auto found = std::find_if(circles.begin(), circles.end(),
            [&](const auto &c) { return std::abs(c[0] - (sheet::margin + hole.fromTop)) <= 0.05; });
        ASSERT_NE(found, circles.end());
        EXPECT_NEAR((*found)[2], hole.diameter / 2, 0.005);
        EXPECT_NEAR((*found)[1], circles[0][1], 1e-9); // all on the axis
    }
}

// Cut into A4 sheets: one page per window, each A4 landscape, labelled with its place and
// carrying the 100 mm bar; the tuning rows with targets are listed with F1's note.
TEST(Drawing, SheetsAreA4PagesWithTheirPlaceAndScaleBar)
{
    TuningTable table;
    table.rows = { { "cccccccccc", "D4", 1 }, { "ccccccccco", "", 1 } };
    const DrawingContent content = contentOf(sample(1200), table);
    ASSERT_EQ(content.tuning.size(), 3u);
    EXPECT_EQ(content.tuning[1][0], "cccccccccc");
    EXPECT_EQ(content.tuning[1][1], "D4");
    EXPECT_FALSE(content.tuning[1][3].empty()); // F1's note
    EXPECT_TRUE(content.tuning[2][4].empty()); // no target, no deviation

    const std::string pdf = drawingBytes(content, DrawingFormat::PdfSheets);
    const QString info = poppler("pdfinfo", pdf);
    const std::vector<Sheet> sheets
        = drawingSheets(content, QSizeF(sheet::a4Width, sheet::a4Height));
    EXPECT_GE(sheets.size(), 5u);
    EXPECT_TRUE(info.contains(QString("Pages:           %1").arg(sheets.size())))
        << info.toStdString();
    const QSizeF page = pageSize(info);
    EXPECT_NEAR(page.width(), 297, 0.4);
    EXPECT_NEAR(page.height(), 210, 0.4);
    const QStringList pages = poppler("pdftotext", pdf).split('\f', Qt::SkipEmptyParts);
    for (int i = 0; i < int(sheets.size()); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        ASSERT_LT(i, pages.size());
        const Sheet &s = sheets[std::size_t(i)];
        EXPECT_TRUE(pages[i].contains(s.band()
                ? QString("лист %1 из %2: ряд %3, столбец %4")
                      .arg(i + 1)
                      .arg(sheets.size())
                      .arg(s.row + 1)
                      .arg(s.column + 1)
                : QString("лист %1 из %2: таблицы").arg(i + 1).arg(sheets.size())));
        EXPECT_TRUE(pages[i].contains("100 мм"));
    }
    EXPECT_TRUE(
        poppler("pdftotext", drawingBytes(content, DrawingFormat::Pdf)).contains("Аппликатура"));
}

// A bore that cannot be drawn is refused with the reason, before anything is written.
TEST(Drawing, RefusesABoreOfNoFiniteSize)
{
    Instrument instrument = defaultWith(HoleState::Open);
    instrument.setText(offsets::length(4), "1e400");
    EXPECT_THROW(drawingBytes(contentOf(instrument), DrawingFormat::Pdf), std::runtime_error);
    instrument.setText(offsets::length(4), "200000");
    EXPECT_FALSE(drawingProblem(contentOf(instrument).bore).isEmpty());
}

// Only a bore a maker could build is drawn: a segment, a diameter or a hole of no size, or
// holes out of order, are refused with the field and its value.
TEST(Drawing, RefusesABoreNoOneCouldBuild)
{
    const struct
    {
        int offset;
        const char *text;
        const char *reason;
    } cases[] = {
        { offsets::length(2), "-150", "L[2] = -150.0 мм" },
        { offsets::length(5), "0", "L[5] = 0.0 мм" },
        { offsets::diameter(4), "-16", "D[4] = -16.0 мм" },
        { offsets::holeDiameter(3), "0", "d[3] = 0.0 мм" },
        { offsets::holeDepth(6), "-1", "t[6] = -1.0 мм" },
        { offsets::reedLength, "-5", "L[-1] = -5.0 мм" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Instrument instrument = defaultWith(HoleState::Open);
        instrument.setText(c.offset, c.text);
        const QString problem = drawingProblem(contentOf(instrument).bore);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.reason))) << problem.toStdString();
        EXPECT_THROW(drawingBytes(contentOf(instrument), DrawingFormat::Svg), std::runtime_error);
    }
    EXPECT_TRUE(drawingProblem(contentOf(defaultWith(HoleState::Open)).bore).isEmpty());
}

// The SVG is 1:1: its width and height are its viewBox's figures in millimetres.
TEST(Drawing, TheSvgIsOneToOne)
{
    Instrument instrument = defaultWith(HoleState::Open);
    instrument.setText(offsets::length(10), "59.32"); // a page of no whole tenth of a mm
    const QString svg
        = QString::fromStdString(drawingBytes(contentOf(instrument), DrawingFormat::Svg));
    const QRegularExpressionMatch m = QRegularExpression(
        R"svg(<svg width="([\d.]+)mm" height="([\d.]+)mm"\s+viewBox="0 0 ([\d.]+) ([\d.]+)")svg")
                                          .match(svg);
    ASSERT_TRUE(m.hasMatch()) << svg.left(300).toStdString();
    EXPECT_EQ(m.captured(1), m.captured(3));
    EXPECT_EQ(m.captured(2), m.captured(4));
}

// The sheets cost what they show: a drawing of more sheets than a maker tapes together (a 99 m
// chimney, within the fields' limits) is refused with its count before any is painted; one
// within the limit is cut, reporting each sheet, and its painting can be cancelled.
TEST(Drawing, SheetsHaveALimitAndCanBeCancelled)
{
    Instrument huge = defaultWith(HoleState::Open);
    huge.setText(offsets::holeDepth(4), "99000");
    const DrawingContent tooMany = contentOf(huge);
    std::size_t reported = 0;
    try {
        drawingBytes(tooMany, DrawingFormat::PdfSheets, [&](std::size_t, std::size_t) {
            ++reported;
            return true;
        });
        ADD_FAILURE() << "no refusal";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("больше 100"), std::string::npos) << e.what();
    }
    EXPECT_EQ(reported, 0u);
    EXPECT_FALSE(drawingBytes(tooMany, DrawingFormat::Pdf).empty()); // one page still

    const DrawingContent content = contentOf(sample(1200));
    std::vector<std::size_t> seen;
    drawingBytes(content, DrawingFormat::PdfSheets, [&](std::size_t done, std::size_t sheets) {
        seen.push_back(done);
        EXPECT_EQ(sheets, drawingSheets(content, QSizeF(sheet::a4Width, sheet::a4Height)).size());
        return true;
    });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), seen.size() - 1);
    EXPECT_THROW(drawingBytes(content, DrawingFormat::PdfSheets,
                     [](std::size_t done, std::size_t) { return done < 2; }),
        DrawingCancelled);
}

// The fingering chart: one column per row with a target, the holes that exist from the top as
// the row closes or opens them, under the target and the predicted deviation; rows without a
// target are left out, and a drawing without targets has no chart and keeps its height.
TEST(Drawing, TheFingeringChartShowsEachTargetedRow)
{
    const Instrument instrument = sample(60); // hole 6 absent
    TuningTable table;
    table.rows
        = { { "cccccccccc", "D4", 1 }, { "ccccccccco", "", 1 }, { "occcccxcco", "440 Hz", 1 } };
    const DrawingContent content = contentOf(instrument, table);
    ASSERT_EQ(content.chart.size(), 2u);
    EXPECT_EQ(content.chart[0].target, "D4");
    EXPECT_FALSE(content.chart[0].deviation.empty());
    const std::vector<HoleState> second = content.chart[1].holes;
    ASSERT_EQ(second.size(), 9u); // the holes that exist
    EXPECT_EQ(second[0], HoleState::Open);
    EXPECT_EQ(second[1], HoleState::Closed);
    EXPECT_EQ(second[8], HoleState::Open); // hole 9, the ninth from the top
    EXPECT_GT(drawingSize(content).height(), drawingSize(contentOf(instrument)).height() + 60);
    EXPECT_TRUE(poppler("pdftotext", drawingBytes(content, DrawingFormat::Pdf)).contains("440 Hz"));

    TuningTable untargeted;
    untargeted.rows = { { "cccccccccc", "", 1 } };
    EXPECT_TRUE(contentOf(instrument, untargeted).chart.empty());
    EXPECT_EQ(drawingSize(contentOf(instrument, untargeted)).height(),
        drawingSize(contentOf(instrument)).height());
}

// On the sheets no registration cross covers a dimension, a hole, a label or a table, and
// each lies in the strip both its sheets print: bores from 150 mm to 1.5 m, narrow and with
// tall chimneys on a wide bore, whose overall dimension runs where the crosses once stood.
// With targets, the drawing says how precisely each drilled hole must be made: a row per hole
// with its largest effects and the notes it moves, also as text of the PDF.
TEST(Drawing, EachHolesSensitivityIsOnTheDrawing)
{
    const Instrument instrument = defaultWith(HoleState::Open);
    TuningTable table;
    table.rows = defaultRows(instrument);
    const char *notes[] = { "C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4" };
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].target = notes[i];
    const DrawingContent content = contentOf(instrument, table);
    ASSERT_EQ(content.sensitivity.size(), 11u); // a header and the ten holes
    EXPECT_EQ(content.sensitivity[10][0], "10");
    EXPECT_EQ(content.sensitivity[10][1], "9");
    EXPECT_EQ(content.sensitivity[10][2].front(), '+'); // a wider hole sounds higher
    EXPECT_EQ(content.sensitivity[10][3].front(), '-'); // a lower one, lower
    EXPECT_EQ(content.sensitivity[10][4].substr(0, 2), "D3"); // the note it vents
    const QString text
        = poppler("pdftotext", drawingBytes(content, DrawingFormat::Pdf), { "-layout" });
    EXPECT_TRUE(text.contains("Точность:"));
    EXPECT_TRUE(text.contains(QString::fromStdString(content.sensitivity[10][2])));
    EXPECT_TRUE(contentOf(instrument).sensitivity.empty()); // no targets, no figures
}

TEST(Drawing, CrossesCoverNothingDrawn)
{
    TuningTable table;
    table.rows = { { "cccccccccc", "D4", 1 }, { "ccccccccco", "E4", 1 } };
    for (const double length : { 150.0, 283.0, 650.0, 900.0, 1500.0 })
        for (const char *chimney : { "3", "30" }) {
            SCOPED_TRACE(std::to_string(length) + " mm, chimney " + chimney);
            Instrument instrument = defaultWith(HoleState::Open);
            for (int j = 0; j < offsets::segments; ++j)
                instrument.setText(offsets::length(j), std::to_string(length / 11));
            for (int k = 0; k < offsets::holes; ++k) {
                instrument.setText(offsets::holeDiameter(k), "4");
                instrument.setText(offsets::holeDepth(k), chimney);
            }
            for (int j = 0; j < offsets::joints; ++j)
                instrument.setText(offsets::diameter(j), std::string(chimney) == "3" ? "14" : "30");
            const DrawingContent content = contentOf(instrument, table);
            const std::vector<Sheet> sheets
                = drawingSheets(content, QSizeF(sheet::a4Width, sheet::a4Height));
            const std::vector<QPointF> crosses = sheetCrosses(content, sheets);
            const auto bandSheets = std::count_if(
                sheets.begin(), sheets.end(), [](const Sheet &s) { return s.band(); });
            EXPECT_EQ(crosses.empty(), bandSheets == 1);
            for (const QPointF &c : crosses) {
                const QRectF cross(c.x() - 4, c.y() - 4, 8, 8);
                for (const QRectF &box : drawnBoxes(content))
                    EXPECT_FALSE(box.intersects(cross)) << c.x() << ", " << c.y();
                int shown = 0;
                for (const Sheet &s : sheets)
                    shown += s.band() && s.pieces.front().from.contains(cross) ? 1 : 0;
                EXPECT_GE(shown, 2) << c.x() << ", " << c.y();
            }
        }
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
