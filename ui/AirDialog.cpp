/*
 * Turns three typed air figures into a speed of sound and a density, both kept as text. Every edit
 * of a field runs one path: the texts are read as numbers, checked against the model's ranges,
 * passed to the air model and formatted. The preview label shows either the result or the reason
 * for a refusal. OK goes through the same check before the dialog closes.
 */
#include "ui/AirDialog.h"

#include "model/air.h"
#include "plot/notes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ovrin {

namespace {

// A number typed with a point or a comma, nothing else around it.
bool readNumber(const QLineEdit *field, double &value)
{
    bool ok = false;
    value = field->text().trimmed().replace(',', '.').toDouble(&ok);
    return ok;
}

} // namespace

AirDialog::AirDialog(QWidget *parent)
    : QDialog(parent)
    , m_temperature(new QLineEdit("20", this))
    , m_humidity(new QLineEdit("50", this))
    , m_co2(new QLineEdit("420", this))
    , m_preview(new QLabel(this))
{
    setWindowTitle(tr("Воздух"));
    m_temperature->setObjectName("temperature");
    m_humidity->setObjectName("humidity");
    m_co2->setObjectName("co2");
    m_preview->setObjectName("preview");
    // Each figure's range beside it, as the refusal words it.
    auto *form = new QFormLayout;
    form->addRow(tr("Температура, °C (от -20 до 60):"), m_temperature);
    form->addRow(tr("Влажность, % (от 0 до 100):"), m_humidity);
    form->addRow(tr("CO2, ppm (от 0 до 100000):"), m_co2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AirDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AirDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);
    for (QLineEdit *field : { m_temperature, m_humidity, m_co2 })
        connect(field, &QLineEdit::textChanged, this, &AirDialog::updatePreview);
    // The starting texts were set before the connections existed, so the first result has to be
    // computed here.
    updatePreview();
}

QString AirDialog::temperatureText() const
{
    return m_temperature->text().trimmed();
}

QString AirDialog::humidityText() const
{
    return m_humidity->text().trimmed();
}

QString AirDialog::co2Text() const
{
    return m_co2->text().trimmed();
}

// Each text that differs triggers its own preview, so the earlier ones can mix old and new
// figures; the last covers all three.
void AirDialog::setConditions(
    const QString &temperature, const QString &humidity, const QString &co2)
{
    m_temperature->setText(temperature);
    m_humidity->setText(humidity);
    m_co2->setText(co2);
}

bool AirDialog::readInputs(double &T, double &RH, double &CO2, QString &reason) const
{
    struct Input
    {
        const QLineEdit *field;
        double *value;
        model::Range range;
        const char *name;
    };
    const Input inputs[] = {
        { m_temperature, &T, model::temperatureRange,
            QT_TR_NOOP("Температура должна быть от -20 до 60 °C.") },
        { m_humidity, &RH, model::humidityRange,
            QT_TR_NOOP("Влажность должна быть от 0 до 100 %.") },
        { m_co2, &CO2, model::co2Range, QT_TR_NOOP("CO2 должен быть от 0 до 100000 ppm.") },
    };
    // The first refusal ends the loop: with 70 °C and 120 % only the temperature is named. The
    // outputs may be partly written by then, so callers use them only after true.
    for (const Input &input : inputs) {
        if (!readNumber(input.field, *input.value) || !input.range.contains(*input.value)) {
            reason = tr(input.name);
            return false;
        }
    }
    return true;
}

void AirDialog::updatePreview()
{
    double T, RH, CO2;
    QString reason;
    if (!readInputs(T, RH, CO2, reason)) {
        m_preview->setText(reason);
        // Without clearing, speedText() and densityText() would still return the figures of the
        // last valid input.
        m_speed.clear();
        m_density.clear();
        return;
    }
    const model::AirState air = model::airState(T, RH, CO2);
    m_speed = QString::fromStdString(formatFixed2(air.c));
    m_density = QString::fromStdString(formatFixed4(air.rho));
    m_preview->setText(tr("c = %1 м/с, ρ = %2 кг/куб.м").arg(m_speed, m_density));
}

void AirDialog::accept()
{
    double T, RH, CO2;
    QString reason;
    if (!readInputs(T, RH, CO2, reason)) {
        m_preview->setText(reason); // and the dialog stays open
        return;
    }
    // Refreshes the stored texts from the accepted fields before the base class closes the dialog.
    updatePreview();
    QDialog::accept();
}

} // namespace ovrin
