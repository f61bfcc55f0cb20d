#pragma once
// The tooltips of the parameter set's controls: a field's hint, where its hole or joint sits
// along the bore (what a maker marks on the blank), and how its text reads when that is not the
// number it seems ("12,5" reads as 12). Composed when a tooltip is asked for, from the fields as
// they stand: nothing is done for them while the user types or drags the slider.
#include "model/parameters.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace ovrin {

class FieldTips : public QObject
{
    Q_OBJECT
public:
    FieldTips(const ParameterSet &params, QObject *parent);
    // The control of the field at `offset`; its "hint" property, when it has one, comes first.
    void watch(QWidget *control, int offset);
    QString tipFor(int offset, const QString &hint) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ParameterSet &m_params;
    QHash<QObject *, int> m_offsets;
};

} // namespace ovrin
