#include "plot/response.h"

#include "model/fault.h"
#include "plot/notes.h"

#include <cmath>

namespace ovrin {

void ResponsePlot::clear()
{
    m_canvas.setBrush(colours::white);
    m_canvas.rectangle(0, 0, m_canvas.width(), m_canvas.height());
}

void ResponsePlot::setka()
{
    const int width = m_canvas.width();
    const int height = m_canvas.height();
    m_canvas.setPen(colours::gray);
    for (int x = 0; x <= width; x += 10) {
        m_canvas.moveTo(x, 0);
        m_canvas.lineTo(x, height);
    }
    for (int x = 0; x <= width; x += 120) {
        m_canvas.moveTo(x + 1, 0);
        m_canvas.lineTo(x + 1, height);
    }
    for (int y = 0; y <= height; y += 50) {
        m_canvas.moveTo(0, y);
        m_canvas.lineTo(width, y);
    }
    yekvator = height;
}

void ResponsePlot::bar(int x, double X)
{
    m_canvas.setPen(X > 0 ? colours::lightRed : colours::lightBlue);
    m_canvas.moveTo(x, yekvator);
    if (logarithmic && X == 0)
        raiseFault(FaultKind::InvalidOperation);
    const double h = barHeight(X);
    // Any height beyond the picture looks the same; the limit keeps it an int.
    constexpr double limit = 1 << 20;
    const int height = int(std::fmax(-limit, std::fmin(limit, h)));
    m_canvas.lineTo(x, yekvator - height);
}

void ResponsePlot::start()
{
    m_reactance.clear();
    m_resistance.clear();
    clear();
    setka();
}

void ResponsePlot::column(int x, double reactance)
{
    bar(x, reactance);
    m_reactance.push_back(reactance); // within the capacity kept from the sweeps before
}

void ResponsePlot::lossyColumn(int x, double resistance, double reactance)
{
    m_resistance.push_back(resistance);
    column(x, reactance);
}

double ResponsePlot::barHeight(double X) const
{
    return logarithmic ? std::trunc(10 * std::log(std::fabs(X)))
                       : std::trunc(std::fabs(X) * 0.00001);
}

void ResponsePlot::drawReference()
{
    const int height = m_canvas.height();
    auto top = [&](double X) { // the bar's highest pixel: its line ends short of yekvator − h
        return int(std::fmax(0, std::fmin(height - 1, yekvator - barHeight(X) + 1)));
    };
    auto drawable = [&](double X) { return std::isfinite(X) && (X != 0 || !logarithmic); };
    m_canvas.setPen(referenceColour);
    const int n = std::min(int(reference.size()), m_canvas.width());
    for (int x = 0; x < n; ++x) {
        if (!drawable(reference[std::size_t(x)]))
            continue;
        const int y = top(reference[std::size_t(x)]);
        // From the column's top down to the lower of its neighbours' tops, so that the line
        // has no gaps and stays on the bar it belongs to: never above a bar of its own height.
        int to = y;
        for (const int next : { x - 1, x + 1 })
            if (next >= 0 && next < n && drawable(reference[std::size_t(next)]))
                to = std::max(to, top(reference[std::size_t(next)]));
        m_canvas.moveTo(x, y);
        m_canvas.lineTo(x, to + 1);
    }
    m_canvas.setPen(colours::gray); // as the grid leaves it, for the next picture's border
}

namespace {

// The captions of the sweep's resonances, and the picture finished.
Readouts finish(ResponsePlot &plot, const Resonances &F)
{
    const Readouts readouts { readoutCaption(F[0]), readoutCaption(F[1]), readoutCaption(F[2]) };
    plot.setka();
    if (!plot.reference.empty())
        plot.drawReference();
    return readouts;
}

} // namespace

Readouts recompute(const ParameterSet &params, ResponsePlot &plot, ModelOptions options,
    const model::LossyColumns *columns)
{
    return finish(plot,
        columns && madeUnder(*columns, options)
            ? sweepLossyFingering(params, *columns, plot, plot.canvas().width())
            : sweep(params, plot, plot.canvas().width(), options));
}

Readouts recomputeMakingColumns(const ParameterSet &params, ResponsePlot &plot,
    ModelOptions options, std::shared_ptr<const model::LossyColumns> &made)
{
    made = nullptr;
    std::shared_ptr<const model::LossyColumns> columns;
    const Resonances F = sweepMakingColumns(params, plot, plot.canvas().width(), options, columns);
    Readouts readouts = finish(plot, F);
    made = std::move(columns);
    return readouts;
}

} // namespace ovrin
