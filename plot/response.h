#pragma once
// The response plot: one bar per sweep column over a grey grid, and the recomputation that
// fills it and the three readouts.
#include "model/parameters.h"
#include "model/sweep.h"
#include "plot/canvas.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ovrin {

constexpr int plotHeight = 200;

class ResponsePlot : public ColumnConsumer
{
public:
    ResponsePlot()
        : m_canvas(plotWidth, plotHeight)
    {
    }

    const Canvas &canvas() const { return m_canvas; }
    // The scale of the bars, read for every column: linear (1 pixel per 100000 Pa·s/m³) or
    // natural logarithmic (10 pixels per factor e).
    bool logarithmic = false;

    // Paints the picture white; its border takes whatever pen colour was set last.
    void clear();
    // The grey grid: a column line every 10 columns, two-pixel octave lines every 120, a row
    // line every 50 rows; sets yekvator, the bars' base row, to the picture height.
    void setka();
    // The bar of column x for the reactance X: light red above 0, light blue otherwise; height
    // trunc(|X|·0.00001) or trunc(10·ln|X|), showing height − 1 pixels from the bottom row.
    // X of exactly 0 on the logarithmic scale has no logarithm: invalid operation.
    void bar(int x, double X);

    // Sweep hooks: clear and grid before the first column, a bar for every column.
    void start() override;
    void column(int x, double reactance) override;
    void lossyColumn(int x, double resistance, double reactance) override;

    // The columns of the last sweep as far as it went: reactance and, with losses, resistance
    // (Pa·s/m³).
    const std::vector<double> &reactance() const { return m_reactance; }
    const std::vector<double> &resistance() const { return m_resistance; }

    // A reference curve, a reactance per column (NaN where there is none), drawn over the
    // picture by recompute() as a one-pixel dark line through the tops its bars would have on
    // the current scale. Empty: none, and the picture is exactly the plain one.
    std::vector<double> reference;
    void drawReference();

private:
    // The height of the bar of reactance X on the current scale, in pixels from the base row.
    double barHeight(double X) const;

    Canvas m_canvas;
    int yekvator = 0; // row of the zero line
    std::vector<double> m_reactance, m_resistance;
};

constexpr Colour referenceColour = 0x004000; // dark green

using Readouts = std::array<std::string, 3>;

// One recomputation without the screen: air constants, clear and grid, the sweep with its bars,
// the readout captions, the grid over the bars, and the reference curve when there is one. A
// floating-point fault ends it where it arises (FloatFault): the bars drawn so far stay and no
// captions are made.
// With `columns` (the bore's columns with losses, made from the same fields, air and options for
// every fingering) the sweep reads them: the same figures, to the bit.
Readouts recompute(const ParameterSet &params, ResponsePlot &plot, ModelOptions options = {},
    const model::LossyColumns *columns = nullptr);
// The same, making on the way the bore's columns for every fingering (sweepMakingColumns), for
// other fingerings to read: `made` receives them, or nothing without a complex walk or after a
// fault.
Readouts recomputeMakingColumns(const ParameterSet &params, ResponsePlot &plot,
    ModelOptions options, std::shared_ptr<const model::LossyColumns> &made);

} // namespace ovrin
