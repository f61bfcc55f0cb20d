#pragma once
// Beside the Строй table: each fingering's second register against the twelfth or the octave
// of its first (the table's «Регистр, ц»), as a bar of cents from the line of a pure interval,
// and, after a fit, where it stood before that fit, so that a maker sees the registers' alignment
// at a glance.
#include "model/tuning.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace ovrin {

class RegisterChart : public QWidget
{
    Q_OBJECT
public:
    explicit RegisterChart(QWidget *parent = nullptr);

    // One bar: a fingering (played on its first resonance), its register deviation now and
    // before the last fit (none where it was not computed).
    struct Bar
    {
        std::string fingering;
        std::optional<double> now, before;
    };
    // The table's rows and their figures, now.
    void setRows(const TuningTable &table, const std::vector<RowResult> &results);
    // A fit starts: the figures now are what it will be compared with.
    void keepBeforeFit();
    void forgetBeforeFit(); // another instrument: no fit of this one yet
    const std::vector<Bar> &bars() const { return m_bars; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override; // the language: its words again

private:
    void retranslate();
    std::vector<Bar> m_bars;
    std::vector<Bar> m_beforeFit; // the bars as a fit started
    bool m_fitted = false; // bars before a fit are shown
};

} // namespace ovrin
