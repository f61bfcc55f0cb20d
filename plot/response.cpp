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
    double h;
    if (logarithmic) {
        if (X == 0)
            raiseFault(FaultKind::InvalidOperation);
        h = std::trunc(10 * std::log(std::fabs(X)));
    } else {
        h = std::trunc(std::fabs(X) * 0.00001);
    }
    // Any height beyond the picture looks the same; the limit keeps it an int.
    constexpr double limit = 1 << 20;
    const int height = int(std::fmax(-limit, std::fmin(limit, h)));
    m_canvas.lineTo(x, yekvator - height);
}

void ResponsePlot::start()
{
    clear();
    setka();
}

void ResponsePlot::column(int x, double reactance)
{
    bar(x, reactance);
}

Readouts recompute(const ParameterSet &params, ResponsePlot &plot, ModelOptions options)
{
    const Resonances F = sweep(params, plot, plot.canvas().width(), options);
    const Readouts readouts { readoutCaption(F[0]), readoutCaption(F[1]), readoutCaption(F[2]) };
    plot.setka();
    return readouts;
}

} // namespace ovrin
