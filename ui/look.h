#pragma once
// How the window shows each field of the parameter set: its hint, its pop-up menu and its
// background. The window's components are numbered in creation order; `q` is the number of
// the L[0] field, so the control of a parameter at offset o is component q + o.
#include "plot/canvas.h"

#include <QColor>
#include <QString>

class QStyle;
class QWidget;

namespace ovrin {

enum class PopupMenu { None, Diameters, Depths, HoleDiameters };
enum class Background { Window, Wall, ButtonFace };

constexpr Colour wallColour = 16512; // 0xBBGGRR: red 128, green 64, blue 0, the bore's walls

struct FieldStyle
{
    const char *hint; // the tooltip and the slider's caption, Russian; empty when there is none
    PopupMenu popup;
    Background background;
};

// The style of the control at a parameter offset (offsets::first..offsets::last).
const FieldStyle &fieldStyle(int offset);
// A hint (FieldStyle::hint, as a field's "hint" property keeps it) in the language chosen.
QString hintText(const QString &hint);

QColor toQColor(Colour colour);
QColor backgroundColour(Background background);
// Fills the widget's background (field, box or panel) with one colour.
void setBackground(QWidget *widget, const QColor &colour);

// The program's style: Fusion, with the menus' access keys («&Файл», Alt+Ф) underlined only
// while Alt is held, as desktops show them, so that the window looks as it always has.
QStyle *programStyle();
// The program's style and font (Liberation Sans, 8 points) for the whole application.
void applyProgramLook();

inline const QColor clWindow(255, 255, 255);
inline const QColor clBtnFace(240, 240, 240);
inline const QColor clFuchsia(255, 0, 255);
inline const QColor clBlack(0, 0, 0);
// A field whose text the number rule reads as another number than it shows.
inline const QColor clMisread(200, 80, 0);

} // namespace ovrin
