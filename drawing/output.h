#pragma once
// The workshop drawing as a file's bytes: one PDF page as long as the instrument, the same on
// A4 sheets, or SVG, all at exactly 1:1.
#include "drawing/sheets.h"
#include "drawing/workshop.h"

#include <QString>

#include <string>

namespace ovrin {

enum class DrawingFormat { Pdf, PdfSheets, Svg };

// The file's bytes. Throws std::runtime_error when the bore cannot be drawn; `progress` as
// paintSheets takes it, for the sheets.
std::string drawingBytes(
    const DrawingContent &content, DrawingFormat format, const SheetProgress &progress = {});

// PDF or SVG by the path's extension (".svg", in any case, is SVG).
DrawingFormat drawingFormatOf(const QString &path);

} // namespace ovrin
