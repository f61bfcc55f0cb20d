#pragma once
// The workshop drawing cut into sheets of paper a maker tapes: the bore's band (the bore with
// its dimensions and labels, the title and the reed) across as many sheets as its length needs,
// neighbours overlapping by a strip to glue along, each cut where it cuts no text; the texts
// and tables below it on the room those sheets leave and on sheets of their own, a table moved
// whole to the next sheet when it fits on one, else cut between its lines with its head
// repeated. No sheet is blank.
#include "drawing/workshop.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <stdexcept>
#include <vector>

class QPagedPaintDevice;

namespace ovrin {

// A part of the drawing on a sheet: the window `from` of the drawing, in its mm, printed with
// its top left corner at `at`, in mm from the top left corner of the sheet's printable window.
struct SheetPiece
{
    QRectF from;
    QPointF at;
};

struct Sheet
{
    std::vector<SheetPiece> pieces; // the first is the band's window on the band's sheets
    int row = -1, column = -1; // its place among the band's sheets; -1 on a sheet of tables
    bool band() const { return row >= 0; }
};

// The sheets for paper of `paper` mm (its printable window is that less sheet::a4Margin on
// every side and sheet::a4Footer under it), in the order they are printed: the band's row by
// row, then the tables'.
std::vector<Sheet> drawingSheets(const DrawingContent &content, QSizeF paper);

// The registration crosses in the drawing's mm: in each strip two of the band's sheets share,
// two, placed clear of everything drawn; one where strips meet at a corner.
std::vector<QPointF> sheetCrosses(const DrawingContent &content, const std::vector<Sheet> &sheets);

// Paints the drawing over the device's pages (A4 landscape unless the printer's dialog chose
// other paper), as drawingSheets cuts it: the band's sheets overlapping their neighbours with
// registration crosses, the tables' after them, each with its place ("лист 2 из 3: ряд 1,
// столбец 2", «лист 3 из 3: таблицы») and a 100 mm scale bar to check the printer. Throws
// std::runtime_error when the device cannot be painted on, or when the drawing takes more than
// sheet::mostSheets sheets. `progress` is told of each sheet before it is painted (sheets done, of
// how many); when it returns false the painting ends there and DrawingCancelled is thrown. Runs on
// any thread: it touches no widget.
using SheetProgress = std::function<bool(std::size_t done, std::size_t sheets)>;
void paintSheets(
    QPagedPaintDevice &device, const DrawingContent &content, const SheetProgress &progress = {});
struct DrawingCancelled : std::runtime_error
{
    DrawingCancelled()
        : std::runtime_error("cancelled")
    {
    }
};

// Why a drawing is not cut into so many sheets (more than sheet::mostSheets), or empty.
QString sheetsProblem(std::size_t sheets);

} // namespace ovrin
