#include "ui/fieldtips.h"
#include "ui/look.h"

#include "model/number.h"
#include "plot/drawing.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <charconv>

namespace ovrin {

namespace {

QString mm(double value)
{
    return QString::fromStdString(millimetres(value));
}

// Where a hole or a joint sits along the bore; empty for a control without a place of its own.
QString placeOf(const ParameterSet &params, int offset)
{
    const FieldKind kind = fieldInfo(offset).kind;
    const bool hole = kind == FieldKind::HoleDiameter || kind == FieldKind::HoleDepth
        || kind == FieldKind::HoleState;
    if (!hole && kind != FieldKind::Length)
        return {};
    const BoreDrawing bore = boreDrawing(params);
    if (hole) {
        const DrawnHole at = holeAt(bore, params, offset / 5);
        // Numbered as a maker counts it, 1..n from the top; an absent hole has no number.
        if (at.place == 0)
            return FieldTips::tr("Отверстия нет: %1 мм от верха, %2 мм от низа")
                .arg(mm(at.fromTop), mm(at.fromBottom));
        return FieldTips::tr("Отверстие %1: %2 мм от верха, %3 мм от низа")
            .arg(at.place)
            .arg(mm(at.fromTop), mm(at.fromBottom));
    }
    const int joint = offset / 5 + 1;
    const double at = bore.jointFromTop[std::size_t(joint)];
    return joint == offsets::joints - 1
        ? FieldTips::tr("Открытый конец: %1 мм от верха (общая длина)").arg(mm(at))
        : FieldTips::tr("Стык %1: %2 мм от верха, %3 мм от низа")
              .arg(joint)
              .arg(mm(at), mm(bore.length() - at));
}

// "читается как 12" for a text that reads as another number than it seems; else empty.
QString readingOf(const std::string &text)
{
    // Text that is no exact number, such as "12,5", leaves `seems` empty, so its reading is always
    // told.
    const std::optional<double> seems = exactNumber(trimBlanks(text));
    const double reads = parseNumber(text);
    if (seems && *seems == reads)
        return {};
    char buffer[32];
    const std::string number(buffer, std::to_chars(buffer, buffer + sizeof buffer, reads).ptr);
    return FieldTips::tr("читается как %1").arg(QString::fromStdString(number));
}

} // namespace

FieldTips::FieldTips(const ParameterSet &params, QObject *parent)
    : QObject(parent)
    , m_params(params)
{
}

void FieldTips::watch(QWidget *control, int offset)
{
    m_offsets.insert(control, offset);
    control->installEventFilter(this);
}

QString FieldTips::tipFor(int offset, const QString &hint) const
{
    QStringList lines;
    if (!hint.isEmpty())
        lines << hintText(hint);
    if (const QString place = placeOf(m_params, offset); !place.isEmpty())
        lines << place;
    // A hole's state is not a typed number, so it has no reading to show.
    if (fieldInfo(offset).kind != FieldKind::HoleState)
        if (const QString reading = readingOf(m_params.text(offset)); !reading.isEmpty())
            lines << reading;
    return lines.join('\n');
}

bool FieldTips::eventFilter(QObject *watched, QEvent *event)
{
    // Set just before Qt shows it: the widget's own tooltip handling then shows this text.
    if (event->type() == QEvent::ToolTip) {
        const auto it = m_offsets.constFind(watched);
        if (it != m_offsets.constEnd()) {
            auto *control = static_cast<QWidget *>(watched);
            // The hint is taken from its property, not from the old tooltip, so that texts do not
            // pile up from one showing to the next.
            control->setToolTip(tipFor(*it, control->property("hint").toString()));
        }
    }
    // The event must go on to the widget, which shows the text just set.
    return false;
}

} // namespace ovrin
