#pragma once
// The fit under the tuning table: what to vary, the bounds, "Подогнать" and "Отмена", the
// progress and the report. The fit runs off the window's thread on a copy of the instrument
// and its table, all taken from the document's value; its result comes back as one edit of the
// document. The boxes show the settings the instrument holds, exactly as stored.
#include "model/fit.h"
#include "model/tuning.h"

#include "ui/instrumentanalysis.h"
#include "ui/language.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace ovrin {

class InstrumentDocument;

// What a fit ended with: its result, a fault of the instrument, or a refusal to start.
struct FitOutcome
{
    FitResult result;
    std::string error; // a fault of the instrument as it stands
    std::optional<FitError> refusal; // nothing to fit
};

class FitPanel : public QWidget
{
    Q_OBJECT
public:
    FitPanel(InstrumentDocument &document, InstrumentAnalysis &analysis, QWidget *parent);
    ~FitPanel() override;

    bool fitting() const { return m_fitting; }
    void stop(); // asks a running fit to end; its result is then not applied

signals:
    void fittingChanged(bool fitting);

protected:
    void changeEvent(QEvent *event) override; // the language: the texts again
    void showRanges(); // each bound's range in its tooltip

private:
    // The panel built, then connected.
    QHBoxLayout *createFitRow();
    QHBoxLayout *createProgressRow();
    QGridLayout *createBounds();
    QHBoxLayout *createLockedRow();
    void connectSettings();
    void connectWork();
    // "Подогнать"; `bringInside`: the user chose to bring a start outside the bounds inside.
    void start(bool bringInside = false);
    void finished(const FitOutcome &outcome, JobEnd end);
    QString rowsOffText(const FitResult &result) const;
    void setFitting(bool fitting);
    FitSettings stored() const; // as the instrument holds them, or the panel's defaults
    void load(const FitSettings &settings);
    void chosen(QObject *control); // the user changed the setting of one control
    void greyStaleReport(); // the instrument is no longer the one the report is about
    void showExistingHoles(); // a lock box for each hole the instrument has
    static FitSettings panelDefaults(); // positions, and the default bounds

    InstrumentDocument &m_document;
    TranslatedTexts m_texts { "ovrin::FitPanel" };
    static constexpr int groupCount = 5; // positions, diameters, length, reed, bore
    QCheckBox *m_groups[groupCount];
    // Minimum segment, minimum hole, maximum reed, L[10] factor, the bore's tolerance and its
    // greatest taper.
    static constexpr int boundCount = 6;
    QDoubleSpinBox *m_bounds[boundCount];
    QSpinBox *m_evaluations; // the search's limit
    QDoubleSpinBox *m_maker[3]; // the largest hole, the least and greatest spacing of holes
    QCheckBox *m_locked[10]; // holes already drilled
    QLineEdit *m_drills; // the maker's drills: a step or a list, mm
    bool m_loading = false; // the widgets are being set from the instrument, not by the user
    QPushButton *m_fit;
    QPushButton *m_continue; // after the evaluation limit: on from there
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    QLabel *m_report;
    bool m_fitting = false;
    std::vector<QWidget *> m_settings; // every control of the settings, disabled while fitting
    InstrumentAnalysis &m_analysis;
    Job m_job;
    TuningTable m_table; // the rows the running fit reports on
    int m_revision = 0; // the instrument's revision the fit started from
    int m_reportRevision = -1; // the revision the report is about; −1: none to grey
};

} // namespace ovrin
