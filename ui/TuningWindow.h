#pragma once
// "Строй": the tuning table beside the main window. Every completed recomputation of the main
// window recomputes the table off the window's thread; until the fresh figures arrive the old
// ones are shown greyed as pending, never as current.
#include "model/fit.h"
#include "model/tuning.h"

#include <QFutureWatcher>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ovrin {

class TForm1;

class TuningWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TuningWindow(TForm1 &form);
    ~TuningWindow() override;

    // Columns of the table.
    enum Column { Fingering, Target, Weight, F1, Note, Deviation, F2, Register, Columns };

    bool pending() const { return m_pending; } // figures being recomputed
    bool fitting() const { return m_fitting; }
    // The computation's generation: bumped by every change, so that a late answer for an
    // instrument that has changed since is dropped.
    int generation() const { return m_generation; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void reload(); // the table's texts from the main window, then a recomputation
    void recompute();
    void showResults(const std::vector<RowResult> &results);
    void markPending();
    void markCurrentFingering();
    void cellEdited(int row, int column);
    void rowSelected();
    void editRows(const std::function<void(std::vector<TuningRow> &, int &current)> &edit);
    void referenceChanged();
    void cancel();
    void startFit(); // "Подогнать"
    void fitFinished();

    TForm1 &m_form;
    QDoubleSpinBox *m_a4;
    QComboBox *m_register;
    QTableWidget *m_table;
    TuningTable m_shown; // the table as the cells show it
    bool m_updating = false; // the cells are being filled, not edited
    bool m_pending = false;
    int m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFutureWatcher<std::vector<RowResult>> m_watcher;
    int m_watchedGeneration = -1;

    // The fit: what to vary, its progress, its report.
    QCheckBox *m_groups[4];
    QDoubleSpinBox *m_bounds[4]; // minimum segment, minimum hole, maximum reed, L[10] factor
    QPushButton *m_fit;
    QPushButton *m_cancelFit;
    QProgressBar *m_progress;
    QLabel *m_report;
    bool m_fitting = false;
    std::shared_ptr<std::atomic<bool>> m_stopFit;
    struct FitOutcome
    {
        FitResult result;
        std::string error; // a fault of the instrument as it stands
        std::optional<FitError> refusal; // nothing to fit
    };
    QFutureWatcher<FitOutcome> m_fitWatcher;
    TuningTable m_fitTable; // the rows the running fit reports on
};

} // namespace ovrin
