#include "ui/widgets.h"
#include "ui/language.h"

#include "model/number.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ovrin {

void showExactly(QDoubleSpinBox *box, double value, int fewest)
{
    int decimals = fewest;
    while (decimals < 6) {
        const double scale = std::pow(10.0, decimals);
        if (std::nearbyint(value * scale) / scale == value)
            break;
        ++decimals;
    }
    box->setDecimals(decimals);
    box->setValue(value);
}

QRect toolWindowPlace(QSize frame, const QRect &main, const QRect &menuBar, const QRect &available)
{
    constexpr int gap = 8;
    frame = frame.boundedTo(available.size());
    const int top
        = std::clamp(main.top(), available.top(), available.bottom() + 1 - frame.height());
    if (main.right() + gap + frame.width() <= available.right())
        return QRect(QPoint(main.right() + 1 + gap, top), frame);
    if (main.left() - gap - frame.width() >= available.left())
        return QRect(QPoint(main.left() - gap - frame.width(), top), frame);
    // Over the plot: below the menu bar, at the main window's right edge where it fits; above
    // the menu bar if the main window stands so low that there is more room there.
    int below = std::max(available.top(), menuBar.bottom() + 1 + gap);
    const int roomBelow = available.bottom() + 1 - below,
              roomAbove = menuBar.top() - gap - available.top();
    if (roomBelow < frame.height() && roomAbove > roomBelow) {
        below = available.top();
        frame.setHeight(std::min(frame.height(), roomAbove));
    } else {
        frame.setHeight(std::min(frame.height(), roomBelow));
    }
    const int x = std::clamp(
        main.right() + 1 - frame.width(), available.left(), available.right() + 1 - frame.width());
    return QRect(QPoint(x, below), frame);
}

void SpreadsheetTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The delegates close an editor with SubmitModelCache on Return or Enter only; a focus
    // leaving the cell closes it with NoHint, Escape with RevertModelCache.
    const QModelIndex edited = currentIndex();
    QTableView::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::SubmitModelCache || !edited.isValid())
        return;
    const QModelIndex below = model()->index(edited.row() + 1, edited.column());
    if (below.isValid())
        setCurrentIndex(below);
}

void DecimalPoint::watch(QLineEdit *field)
{
    field->installEventFilter(new DecimalPoint(field));
    QObject::connect(field, &QLineEdit::textEdited, field, [field] { hint(field); });
}

bool DecimalPoint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Comma || !key->modifiers().testFlag(Qt::KeypadModifier))
        return false;
    QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), ".", key->isAutoRepeat(),
        ushort(key->count()));
    QCoreApplication::sendEvent(watched, &point);
    return true;
}

void DecimalPoint::hint(QLineEdit *field)
{
    // A number is read up to its first character that is not part of one: "6,5" is 6. The
    // text stays as typed.
    const QString text = field->text();
    if (!text.contains(','))
        return;
    const std::string read = shortestText(parseNumber(text.toStdString()));
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
        DecimalPoint::tr("десятичный разделитель — точка: читается как %1")
            .arg(QString::fromStdString(read)),
        field);
}

PlotView::PlotView(const Canvas &canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(canvas)
    , m_image(canvas.width(), canvas.height(), QImage::Format_RGB32)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// Palette indices to Qt's 0xAARRGGBB pixels, one row.
void expandRow(const Canvas::Index *source, QRgb *target, int width, const QRgb *table)
{
    for (int x = 0; x < width; ++x)
        target[x] = table[source[x]];
}

#if defined(__x86_64__)
// The same, sixteen pixels at a time: each colour channel is a byte shuffle of a 16-entry table.
__attribute__((target("ssse3"))) void expandRow16(
    const Canvas::Index *source, QRgb *target, int width, const QRgb *table)
{
    alignas(16) std::uint8_t blue[16], green[16], red[16];
    for (int i = 0; i < 16; ++i) {
        blue[i] = std::uint8_t(qBlue(table[i]));
        green[i] = std::uint8_t(qGreen(table[i]));
        red[i] = std::uint8_t(qRed(table[i]));
    }
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i *>(blue));
    const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i *>(green));
    const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i *>(red));
    const __m128i a = _mm_set1_epi8(char(0xFF));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        const __m128i B = _mm_shuffle_epi8(b, index);
        const __m128i G = _mm_shuffle_epi8(g, index);
        const __m128i R = _mm_shuffle_epi8(r, index);
        const __m128i bgLow = _mm_unpacklo_epi8(B, G), bgHigh = _mm_unpackhi_epi8(B, G);
        const __m128i raLow = _mm_unpacklo_epi8(R, a), raHigh = _mm_unpackhi_epi8(R, a);
        auto *out = reinterpret_cast<__m128i *>(target + x);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    expandRow(source + x, target + x, width - x, table);
}
#endif

#if !defined(__x86_64__)
// Eight pixels as one word.
std::uint64_t word(const Canvas::Index *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
#endif

// The first and the last index at which two rows of canvas indices differ; the rows differ
// somewhere. Sixteen pixels at a time where the processor has SSE2 (every x86-64), else eight:
// the rows that change are found by memcmp, these find the span to repaint in them.
int firstDifference(const Canvas::Index *a, const Canvas::Index *b, int width)
{
    int x = 0;
#if defined(__x86_64__)
    for (; x + 16 <= width; x += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(p, q))) & 0xffffu;
        if (differ != 0)
            return x + std::countr_zero(differ);
    }
#else
    while (x + 8 <= width && word(a + x) == word(b + x))
        x += 8;
#endif
    while (a[x] == b[x])
        ++x;
    return x;
}

int lastDifference(const Canvas::Index *a, const Canvas::Index *b, int width)
{
    int x = width; // the pixels from x on are equal
#if defined(__x86_64__)
    for (; x - 16 >= 0; x -= 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x - 16));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x - 16));
        const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(p, q))) & 0xffffu;
        if (differ != 0)
            return x - 16 + 31 - std::countl_zero(differ);
    }
#else
    while (x - 8 >= 0 && word(a + x - 8) == word(b + x - 8))
        x -= 8;
#endif
    do
        --x;
    while (a[x] == b[x]);
    return x;
}

} // namespace

void PlotView::canvasChanged()
{
    const int width = m_canvas.width(), height = m_canvas.height();
    if (m_painted.size() != std::size_t(width) * std::size_t(height)) {
        update();
        return;
    }
    // One span a row, from the first pixel that differs to the last: rows in increasing order,
    // as a region's bands are, so that it is made in one step.
    std::vector<QRect> changed;
    for (int y = 0; y < height; ++y) {
        const Canvas::Index *now = m_canvas.indices() + std::size_t(y) * std::size_t(width);
        const Canvas::Index *was = m_painted.data() + std::size_t(y) * std::size_t(width);
        if (std::memcmp(now, was, std::size_t(width)) == 0)
            continue;
        const int left = firstDifference(now, was, width);
        const int right = lastDifference(now, was, width);
        changed.emplace_back(left, y, right - left + 1, 1);
    }
    if (changed.empty())
        return;
    QRegion region;
    region.setRects(changed.data(), int(changed.size()));
    update(region);
}

void PlotView::paintEvent(QPaintEvent *event)
{
    // Colours 0xBBGGRR become Qt's 0xAARRGGBB through the canvas' palette.
    QRgb table[256] = {};
    const std::vector<Colour> &palette = m_canvas.palette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb c = toRgb(palette[i]);
        table[i] = qRgb(c.red, c.green, c.blue);
    }
    auto expand = expandRow;
#if defined(__x86_64__)
    if (palette.size() <= 16 && __builtin_cpu_supports("ssse3"))
        expand = expandRow16;
#endif
    const int width = m_canvas.width(), height = m_canvas.height();
    const Canvas::Index *source = m_canvas.indices();
    QPainter painter(this);
    // Where the window is painted into an image of 32-bit pixels at one pixel per unit (the
    // raster backing store), the canvas goes straight into it: one pass over the pixels, not a
    // conversion and then a copy of the picture.
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    const QTransform at = painter.deviceTransform();
    // What is painted into the window is what canvasChanged compares with.
    QBackingStore *store = window()->backingStore();
    const bool intoWindow = device && store && device == store->paintDevice();
    const std::size_t size = std::size_t(width) * std::size_t(height);
    if (intoWindow && m_painted.size() != size) {
        // Nothing of it is known to be on the screen yet: the whole picture soon, whatever was
        // asked now, so that every pixel of m_painted is one that was painted.
        m_painted.assign(size, 0);
        if (event->region() != QRegion(rect()))
            update();
    }
    const auto painted = [&](const QRect &rect) {
        if (intoWindow)
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                const std::size_t from
                    = std::size_t(y) * std::size_t(width) + std::size_t(rect.left());
                std::memcpy(m_painted.data() + from, source + from, std::size_t(rect.width()));
            }
    };
    if (device && device->devType() == QInternal::Image && at.type() <= QTransform::TxTranslate) {
        auto *target = static_cast<QImage *>(device);
        const QImage::Format format = target->format();
        if ((format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
                || format == QImage::Format_ARGB32)
            && target->devicePixelRatio() == 1) {
            const QPoint origin(int(at.dx()), int(at.dy()));
            for (QRect rect : event->region()) {
                rect &= QRect(0, 0, width, height) & target->rect().translated(-origin);
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    expand(source + std::size_t(y) * std::size_t(width) + rect.left(),
                        reinterpret_cast<QRgb *>(target->scanLine(origin.y() + y)) + origin.x()
                            + rect.left(),
                        rect.width(), table);
                painted(rect);
            }
            return;
        }
    }
    for (int y = 0; y < height; ++y)
        expand(source + std::size_t(y) * std::size_t(width),
            reinterpret_cast<QRgb *>(m_image.scanLine(y)), width, table);
    painter.drawImage(0, 0, m_image);
    for (QRect rect : event->region())
        painted(rect & QRect(0, 0, width, height));
}

Caption::Caption(const QString &text, Qt::Alignment alignment, QWidget *parent)
    : QFrame(parent)
    , m_text(text)
    , m_alignment(alignment)
{
    m_layout.setCacheEnabled(true);
}

void Caption::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_laidOut = false;
    update();
}

void ReadoutCaption::setReadout(const std::string &readout)
{
    m_readout = readout;
    setText(readoutText(readout));
}

void ReadoutCaption::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && !m_readout.empty())
        setText(readoutText(m_readout));
    Caption::changeEvent(event);
}

void Caption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (m_frame.size() != size() * ratio || m_framePalette != palette()
        || m_frame.devicePixelRatio() != ratio) {
        m_frame = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::transparent);
        QPainter frame(&m_frame);
        drawFrame(&frame);
        m_framePalette = palette();
    }
    painter.drawImage(0, 0, m_frame);
    painter.setFont(font());
    if (!m_laidOut || m_layoutFont != font()) {
        // One line as wide as a layout allows, its leading included: the text's own width and
        // height, by which it is aligned below.
        m_layout.setText(m_text);
        m_layout.setFont(font());
        m_layout.beginLayout();
        QTextLine line = m_layout.createLine();
        if (line.isValid()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(qreal(std::numeric_limits<int>::max() / 256));
        }
        m_layout.endLayout();
        m_layoutFont = font();
        m_laidOut = true;
    }
    const QRect area = contentsRect();
    const QSizeF size = m_layout.boundingRect().size();
    qreal x = area.left();
    if (m_alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    else if (m_alignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    m_layout.draw(&painter, QPointF(x, area.top() + (area.height() - size.height()) / 2));
}

HoleCheckBox::HoleCheckBox(QWidget *parent)
    : QCheckBox(parent)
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

QRect TrackBar::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void TrackBar::sliderChange(SliderChange change)
{
    if (change == SliderValueChange && !m_paintedHandle.isNull() && handleRect() == m_paintedHandle)
        return;
    QSlider::sliderChange(change);
}

void TrackBar::paintEvent(QPaintEvent *event)
{
    m_paintedHandle = handleRect();
    QSlider::paintEvent(event);
}

void TrackBar::mousePressEvent(QMouseEvent *event)
{
    const QRect handle = handleRect();
    const int x = event->position().toPoint().x();
    if (event->button() != Qt::LeftButton || handle.contains(event->position().toPoint())
        || (x >= handle.left() && x <= handle.right())) {
        QSlider::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    triggerAction(x < handle.left() ? SliderPageStepSub : SliderPageStepAdd);
    event->accept();
}

FigureBox::FigureBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
}

QString FigureBox::rangeText() const
{
    const auto figure = [this](double v) { return QString::number(v, 'g', 6); };
    return figure(minimum()) + "–" + figure(maximum());
}

std::optional<double> FigureBox::typed() const
{
    QString text = cleanText();
    text.replace(',', '.');
    const std::optional<double> value = exactNumber(text.toStdString());
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QValidator::State FigureBox::validate(QString &input, int &) const
{
    // Any figure may be typed whole, within the range or not: one outside it is refused with
    // a word when the box is left, never cut short while it is typed.
    QString text = input;
    text.remove(prefix()).remove(suffix());
    text = text.trimmed().replace(',', '.');
    if (text.isEmpty() || text == "-" || text == "+" || text == "." || text.endsWith('e')
        || text.endsWith("e-") || text.endsWith("e+"))
        return QValidator::Intermediate;
    const std::optional<double> value = exactNumber(text.toStdString());
    if (!value)
        return QValidator::Invalid;
    return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                      : QValidator::Intermediate;
}

double FigureBox::valueFromText(const QString &text) const
{
    QString plain = text;
    plain.remove(prefix()).remove(suffix());
    return exactNumber(plain.trimmed().replace(',', '.').toStdString()).value_or(value());
}

void FigureBox::fixup(QString &) const
{
    // Nothing brought into the range: the box keeps its figure before, and says why.
}

bool FigureBox::refuseOutside()
{
    const std::optional<double> value = typed();
    if (value && *value >= minimum() && *value <= maximum())
        return false;
    emit refused(tr("«%1» — не в пределах %2; оставлено %3")
                     .arg(cleanText(), rangeText(), QString::number(this->value(), 'g', 6)));
    return true;
}

void FigureBox::focusOutEvent(QFocusEvent *event)
{
    refuseOutside();
    QDoubleSpinBox::focusOutEvent(event);
}

void FigureBox::keyPressEvent(QKeyEvent *event)
{
    // Return on a figure outside the range is refused here: the dialog is not accepted with
    // the figure before while the word is still to be read.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refuseOutside()) {
        setValue(value());
        selectAll();
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

} // namespace ovrin
