#pragma once
// The workshop drawing: the bore's longitudinal section at 1:1 with its holes, chained
// dimensions from the top and from the bottom end, the reed drawn apart, and beside it the
// holes' table, the overall length, the file, the date, the air, the model and the tuning rows.
// Everything is drawn in millimetres; each paint device only scales millimetres to its own
// units, so that a PDF, an SVG and a printout are the same drawing.
#include "model/sweep.h"
#include "model/tuning.h"
#include "plot/drawing.h"
#include "project/instrumentfile.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace ovrin {

// One column of the fingering chart: a row of the table with a target, as players read it.
struct ChartColumn
{
    std::string target; // the note or frequency aimed at
    std::string deviation; // the predicted deviation in cents, "+3.2"; empty when not computed
    std::vector<HoleState> holes; // the holes that exist, from the top: closed, open or none
};

// How many of a table's rows the fingering chart shows.
constexpr std::size_t chartColumns = 40;

struct DrawingContent
{
    BoreDrawing bore;
    QString file; // the instrument's file name, or "без имени"
    QString date; // yyyy-MM-dd
    QString air; // "c = 343.0 м/с, ρ = 1.2 кг/м³", the fields' texts, after the room's figures
    QString model; // the model options in words
    QString reference; // A4, the temperament and its tonic, the register: what places targets
    std::vector<TextRow> tuning; // a header and the rows; empty when the table has no targets
    std::size_t moreRows = 0; // rows of a long table left out (the CSV export has them all)
    std::vector<ChartColumn> chart; // the rows with targets, up to chartColumns
    // How precisely each drilled hole must be made: a header and one row per hole, its
    // largest effect in cents per +0.1 mm of diameter and per 1 mm lower, and the rows it
    // moves most; empty when the table has no targets.
    std::vector<TextRow> sensitivity;
};

// How many of a tuning table's rows a drawing lists.
constexpr std::size_t drawnTuningRows = 200;

// The content of an instrument as the fields, the options and the tuning table give it; the
// table is computed here (`threads` as for the table) and appears only when it has targets.
// `air`: the room the air was set for, when there is one; `vents`: the register vents (by k),
// drawn and listed as vents.
DrawingContent drawingContent(const ParameterSet &params, ModelOptions options,
    const TuningTable &table, const QString &file, const QString &date, int threads = 1,
    const AirSection *air = nullptr, const std::array<bool, offsets::holes> *vents = nullptr);

// Why the bore cannot be drawn (a length or diameter that is no finite number, a bore longer
// than sheet::longest, a segment, a diameter or a hole of no size, holes out of order), or
// empty.
QString drawingProblem(const BoreDrawing &bore);

// The whole drawing's page in mm: the overall length plus a margin on each side (or the
// tables' least width), rounded up to whole points, the unit of a PDF page's size; the margins
// share the rounding.
QSizeF drawingSize(const DrawingContent &content);

// Paints the drawing with the painter's units in millimetres and (0, 0) at the page's top left.
void paintDrawing(QPainter &painter, const DrawingContent &content);

// Where the drawing has something drawn (the bore with its dimensions and labels, the title,
// the texts and tables), in mm of the drawing.
std::vector<QRectF> drawnBoxes(const DrawingContent &content);

// A text of the bore's band as it is written, in mm of the drawing: the box its letters take.
struct DrawnText
{
    QString text;
    QRectF box;
};
// The band's texts: the title, the dimensions' figures and gaps, the holes' labels, the
// joints' diameters, the overall length and the reed's label.
std::vector<DrawnText> boreTexts(const DrawingContent &content);

// A block of text below the band, in mm of the drawing: a sheet takes it whole, or, when it
// is taller than a sheet, cut between its lines (`line` mm each, after a `head` the next part
// repeats); a block with columns (`column` mm each, after a `left` part each part repeats) is
// cut between them when it is wider than a sheet.
struct DrawingBlock
{
    QRectF box;
    double head = 0;
    double line = 0; // 0: never cut across
    double left = 0;
    double column = 0; // 0: never cut along
};
// The drawing's band (the bore with its dimensions and labels, the title, the reed) and the
// blocks below it in order: the lines of the air and the model, the holes' table, the tuning
// rows, the fingering chart, the sensitivity.
struct DrawingParts
{
    QRectF band;
    std::vector<DrawingBlock> blocks;
};
DrawingParts drawingParts(const DrawingContent &content);

} // namespace ovrin
