#pragma once
// The maker's bench under the fit: how far each row moves per 0.1 mm of a hole and per 1 mm of
// its place or of the bottom (a table coloured by size, recomputed off the window's thread with
// the tuning table's figures while it is shown); "Калибровать", which fits the reed length (and
// the speed of sound when asked) to the notes measured on the built instrument; and "Доводка",
// the steps that bring the rows to their targets by enlarging holes and shortening the bottom,
// applied as one step. Each works on a copy of the document's value and comes back only to the
// instrument it was computed for.
#include "model/workshop.h"
#include "ui/instrumentanalysis.h"
#include "ui/language.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace ovrin {

class InstrumentDocument;

// Rows of the tuning table, a column per hole's diameter and place, and one for the bottom.
class SensitivityModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SensitivityModel(QObject *parent = nullptr);
    void setRows(const TuningTable &table, std::vector<RowSensitivity> rows);
    void setPending(bool pending); // greyed until fresh figures arrive
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::optional<double> value(int row, int column) const;
    TuningTable m_table;
    std::vector<RowSensitivity> m_rows;
    std::vector<int> m_holes; // the holes of the columns, two columns each
    bool m_pending = false;
};

// What a calibration or a finishing ended with.
struct WorkshopOutcome
{
    std::optional<Calibration> calibration;
    std::optional<Finishing> finishing;
    std::optional<FitError> refusal;
    std::string fault;
};

class WorkshopPanel : public QWidget
{
    Q_OBJECT
public:
    WorkshopPanel(InstrumentDocument &document, InstrumentAnalysis &analysis, QWidget *parent);
    ~WorkshopPanel() override;

    void stop(); // a running calibration or finishing ends; its result is not applied
    // The tuning table's figures were recomputed: the sensitivity too, when it is shown.
    void recompute();
    // While a fit runs, nothing here starts.
    void setWorkable(bool workable);

signals:
    void workingChanged(bool working);

protected:
    void changeEvent(QEvent *event) override; // the language: the texts again
    // The sensitivity is wanted while it is shown.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The panel built, then connected.
    void nameWidgets();
    void connectWork();
    void connectFigures();
    // «Калибровать» or «Доводка», off the window's thread on a copy of the document's value.
    void start(bool calibrating);
    void applySteps();
    void setWorking(bool working);
    void finished(const WorkshopOutcome &outcome, JobEnd end);
    QString calibrationText(const Calibration &c, const InstrumentState &before) const;
    QString finishingText(const Finishing &f, const InstrumentState &state) const;
    void reportCalibration(const Calibration &calibration);
    void reportFinishing(const Finishing &finishing);
    QString rowName(int row) const;

    InstrumentDocument &m_document;
    TranslatedTexts m_texts { "ovrin::WorkshopPanel" };
    QPushButton *m_showSensitivity;
    QPushButton *m_calibrate;
    QCheckBox *m_speed;
    QPushButton *m_finish;
    QPushButton *m_apply;
    QLabel *m_report;
    std::function<QString()> m_reportAgain; // the last report, made again in a new language
    QTableView *m_view;
    SensitivityModel *m_model;
    bool m_working = false;
    bool m_calibrating = false; // the work is a calibration, not a finishing
    InstrumentAnalysis &m_analysis;
    Job m_job; // the calibration or finishing
    int m_revision = 0; // the instrument the work is about
    TuningTable m_table; // its rows
    std::vector<std::pair<int, std::string>> m_steps; // the finishing's changes, to apply
    int m_stepsRevision = -1;
};

} // namespace ovrin
