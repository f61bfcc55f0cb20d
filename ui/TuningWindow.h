#pragma once
// "Строй": the tuning table beside the main window, with A4, the register, the row buttons and
// the fit. It floats as a window of its own, or docks into the main window on the right or
// below the described area. While it is shown, the analysis recomputes the table's figures off the
// window's thread after every change; until the fresh figures arrive the old ones are shown greyed
// as pending, never as current.
#include "model/tuning.h"
#include "ui/document.h"
#include "ui/instrumentanalysis.h"
#include "ui/language.h"
#include "ui/tuningmodel.h"

#include <QDockWidget>
#include <QMargins>
#include <QRect>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QLineEdit;
class QDoubleSpinBox;
class QLabel;
class QTableView;

namespace ovrin {

class FitPanel;
class Listening;
class RegisterChart;
class WorkshopPanel;
class InstrumentDocument;

class TuningWindow : public QDockWidget
{
    Q_OBJECT
public:
    // A tool window of the main window `beside`, showing the document's table with the
    // analysis's figures, where it stood at the last run: floating, or docked.
    TuningWindow(InstrumentDocument &document, InstrumentAnalysis &analysis, QMainWindow *beside);
    ~TuningWindow() override;

    // Where it stands: a window of its own, or docked on the main window's right or below.
    enum class Place { Floating, Right, Below };
    Place place() const;
    void setPlace(Place place);
    static Place savedPlace(); // where it will open: where it stood at the last run

    // Columns of the table.
    using Column = TuningModel::Column;
    static constexpr Column Fingering = TuningModel::Fingering, Target = TuningModel::Target,
                            Weight = TuningModel::Weight, Resonance = TuningModel::Resonance,
                            F1 = TuningModel::F1, Note = TuningModel::Note,
                            Deviation = TuningModel::Deviation, F2 = TuningModel::F2,
                            Register = TuningModel::Register;

    bool pending() const { return m_model->pending(); } // figures being recomputed
    bool fitting() const;
    // How many times the rows' figures have been asked for: bumped by every change while the
    // window is shown.
    int generation() const { return m_generation; }

protected:
    void changeEvent(QEvent *event) override; // the language: the texts and headers again
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // Escape closes it

private:
    // The window built, then connected.
    void createReferenceControls();
    void createTable();
    QHBoxLayout *createReferenceRow();
    QHBoxLayout *createRowButtons();
    void connectWork(); // while a fit or the bench works, the table stays as it is
    void connectEdits();
    void connectFigures();
    QWidget *createBody(); // the table above, the fit and the bench below it, scrolled
    void restorePlace();
    void savePlace() const;
    // Floating: wholly on a screen and clear of the main window's title and menu bar, or
    // placed anew beside the main window (or over its plot where there is no room beside it).
    QRect menuBarArea() const;
    QMargins frameMargins() const;
    bool wellPlaced() const;
    void placeAnew();
    void reload(); // the table from the main window, then a recomputation
    void recompute();
    // The analysis's figures: being recomputed, ready, or not computed.
    void figurePending(InstrumentAnalysis::Figure figure);
    void figureReady(InstrumentAnalysis::Figure figure);
    void figureFailed(InstrumentAnalysis::Figure figure, const QString &fault);
    void rowSelected();
    void editRows(const std::function<void(std::vector<TuningRow> &, int &current)> &edit);
    // A4, the register, the temperament, its tonic or its cents changed in `control`: only
    // that figure of the table changes.
    void referenceChanged(QWidget *control);

    InstrumentDocument &m_document;
    InstrumentAnalysis &m_analysis;
    TranslatedTexts m_texts { "ovrin::TuningWindow" };
    QDoubleSpinBox *m_a4;
    QComboBox *m_register;
    QComboBox *m_temperament; // in the order of Temperament
    QComboBox *m_tonic; // the twelve pitch classes from C
    QLineEdit *m_cents; // "свой": twelve cents from the tonic
    TuningModel *m_model;
    QTableView *m_table;
    QLabel *m_notice; // why a cell's text was refused; hidden until one is
    RegisterChart *m_chart; // each fingering's register, now and before the last fit
    FitPanel *m_fit;
    WorkshopPanel *m_workshop;
    std::vector<QPushButton *> m_rowButtons; // disabled while a fit or the bench works
    bool m_updating = false; // the table is being set, not edited or chosen
    int m_generation = 0;
    // The notes the rows play, with the player enabled.
    void showPlayerColumns();
    Listening *m_listening; // the main window's
};

} // namespace ovrin
