#pragma once
// Small widgets of the main window.
#include "plot/canvas.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTableView>
#include <QTextLayout>
#include <QWidget>

#include <optional>
#include <vector>

#include <string>

namespace ovrin {

// A figure of a dialog with a range of its own: a decimal comma is read as a point, the range
// is in its tooltip, and a figure outside it is refused with a word (refused()) and the figure
// before kept, never clamped to the nearest bound or cut at the digits the range allows.
class FigureBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit FigureBox(QWidget *parent = nullptr);
    // "0–2", as the tooltip and a label show the range.
    QString rangeText() const;

signals:
    void refused(const QString &why);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The typed figure, a comma read as a point; none when the text is no number.
    std::optional<double> typed() const;
    bool refuseOutside(); // true when the figure typed is refused
};

// Sets a spin box to a value with as many decimals as the value needs to be shown exactly (at
// least `fewest`, at most six), so that a box never rounds a figure it did not change.
void showExactly(QDoubleSpinBox *box, double value, int fewest);

// Where a tool window of frame size `frame` opens for a main window whose frame is `main` and
// whose menu bar covers `menuBar` (screen coordinates), on a screen whose free area is
// `available`: beside the main window where there is room, right then left; otherwise over
// its plot, below the menu bar. The result lies inside `available` (made smaller if it must)
// and never covers the menu bar.
QRect toolWindowPlace(QSize frame, const QRect &main, const QRect &menuBar, const QRect &available);

// A field's decimal separator: the numeric pad's decimal key types a point whatever the
// keyboard's layout (a Russian one makes it a comma, which the field would read as the
// number's end), and a comma typed shows at once, without a hover, what the field reads.
class DecimalPoint : public QObject
{
    Q_OBJECT
public:
    static void watch(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    static void hint(QLineEdit *field);
};

// Shows a plot canvas 1:1.
class PlotView : public QWidget
{
    Q_OBJECT
public:
    PlotView(const Canvas &canvas, QWidget *parent);
    // After the canvas is drawn anew: repaints the pixels that differ from those last painted
    // on the screen. A small edit changes a few bars by a pixel or two, and the rest of the
    // picture stays as it is on the screen.
    void canvasChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Canvas &m_canvas;
    QImage m_image; // the canvas in the screen's format, made anew at every paint
    // The canvas' indices as last painted into the window, row by row; empty until the first
    // paint. Pixels painted elsewhere (a grab into an image) are not counted.
    std::vector<Canvas::Index> m_painted;
};

// A one-line caption in a frame, laid out once per text: the readouts and their title stand
// over the plot and are repainted with it at every recomputation.
class Caption : public QFrame
{
    Q_OBJECT
public:
    Caption(const QString &text, Qt::Alignment alignment, QWidget *parent);
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    // m_text laid out in one line, once per text and font: a recomputation that changes no
    // readout repaints it without shaping its text again.
    QTextLayout m_layout;
    QFont m_layoutFont;
    bool m_laidOut = false;
    Qt::Alignment m_alignment;
    // The frame as last drawn, for its size and palette: the readouts are repainted at every
    // recomputation, their frames never change.
    QImage m_frame;
    QPalette m_framePalette;
};

// A resonance readout: the plot layer's caption ("A 4 +11   (443.00 Гц)"), its unit in the
// language chosen, again when the language changes.
class ReadoutCaption : public Caption
{
    Q_OBJECT
public:
    using Caption::Caption;
    void setReadout(const std::string &readout);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::string m_readout; // as the plot layer wrote it; empty before the first
};

// A hole's check box: three states, of which the user's toggle (left click, space bar) only
// knows two: closed -> open, open or no hole -> closed. Only the right button removes a hole.
class HoleCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit HoleCheckBox(QWidget *parent);

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override; // the whole control, not just the box
};

// The fine-tuning slider: a click anywhere outside its handle pages toward the click, as the
// platform's track bar does, not only a click on the groove.
class TrackBar : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // A step of the value that leaves the handle on the pixels it was painted on repaints
    // nothing: the program's style draws the value only as the handle's place (and the groove's
    // fill up to it). A step is 1/1000 of the range, most of a pixel or less.
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect handleRect() const;
    QRect m_paintedHandle; // where the last paint drew the handle; none before the first
};

// A table typed into as a spreadsheet is: Return commits the cell and moves down to the next
// row's cell of the same column, ready for the next figure.
class SpreadsheetTable : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
};

// A plain coloured rectangle of the bore picture.
QWidget *makeShape(QWidget *parent, const QRect &geometry, const QColor &colour);

} // namespace ovrin
