#include "ui/widgets.h"

#include <QPainter>

namespace ovrin {

PlotView::PlotView(const Canvas &canvas, QWidget *parent)
    : QWidget(parent),
      m_image(reinterpret_cast<const uchar *>(canvas.data()), canvas.width(), canvas.height(),
              canvas.width() * 4, QImage::Format_RGBX8888) // 0x00BBGGRR is R, G, B, X in memory
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

HoleCheckBox::HoleCheckBox(QWidget *parent) : QCheckBox(parent)
{
    setTristate(true);
}

void HoleCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool HoleCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

QWidget *makeShape(QWidget *parent, const QRect &geometry, const QColor &colour)
{
    auto *shape = new QWidget(parent);
    shape->setGeometry(geometry);
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, colour);
    shape->setPalette(palette);
    return shape;
}

} // namespace ovrin
