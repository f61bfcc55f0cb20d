#pragma once
// "Воздух…": the speed of sound and the air density from the room's temperature, humidity and
// CO2, shown as they are typed.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace ovrin {

class AirDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AirDialog(QWidget *parent = nullptr);

    // The texts to write into the speed-of-sound and density fields: two and four decimals.
    QString speedText() const { return m_speed; }
    QString densityText() const { return m_density; }
    // The inputs as typed (each a number in its range once accepted), and setting them.
    QString temperatureText() const;
    QString humidityText() const;
    QString co2Text() const;
    void setConditions(const QString &temperature, const QString &humidity, const QString &co2);

    // Refuses an input out of its range or not a number, naming it, and stays open.
    void accept() override;

private:
    // The three inputs as numbers; an empty result and the reason when one is refused.
    bool readInputs(double &T, double &RH, double &CO2, QString &reason) const;
    void updatePreview();

    QLineEdit *m_temperature;
    QLineEdit *m_humidity;
    QLineEdit *m_co2;
    QLabel *m_preview;
    QString m_speed, m_density;
};

} // namespace ovrin
