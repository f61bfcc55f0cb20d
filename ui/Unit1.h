#pragma once
// The main window: the response plot with its readouts, the bore editor, the right-hand column
// and the fine-tuning slider, with the handlers that bind them to the model and plot layers.
// The window is a view of the instrument that the document owns (ui/document.h): its handlers
// hand edits to the document, and its controls are written from the value whenever it changes
// by another route. The reference curve and the exports are classes of their own; the window
// connects them.
#include "model/fit.h"
#include "model/parameters.h"
#include "model/sweep.h"
#include "plot/response.h"
#include "ui/document.h"
#include "ui/instrumentanalysis.h"
#include "ui/language.h"
#include "ui/prompts.h"

#include <QMainWindow>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;

namespace ovrin {

class Caption;
class ReadoutCaption;
class Exports;
class Listening;
class PlotView;
class ReferenceCurve;
class TuningWindow;
class Workspace;

class TForm1 : public QMainWindow, public Prompts, private InstrumentView, private ResponseView
{
    Q_OBJECT
public:
    // Builds the window, loads "./Ovrin.ini" and runs the first recomputation. A fault during
    // start-up escapes as an exception: the caller shows it and ends the program.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The instrument's values as the document holds them (the controls show the same).
    std::string text(int offset) const { return m_document->state().text(offset); }
    HoleState holeState(int offset) const { return m_document->state().holeState(offset); }

    // The application title: the caption as the window was created; error and About boxes
    // carry it.
    QString title() const { return m_title; }
    int q = 0; // component index of Edit31, L[0]
    int recomputations() const { return m_analysis->refreshes(); }
    bool lastRecomputationCompleted() const { return m_analysis->responseCompleted(); }
    const ResponsePlot &plot() const { return m_plot; }
    // The options of the "Модель" menu, saved with the instrument.
    ModelOptions modelOptions() const { return m_document->state().options; }

    // Runs f, showing any error it raises in the error box; what it changed before stays.
    void guarded(const std::function<void()> &f) override;

    // The instrument's history, file and recent files.
    InstrumentDocument &document() { return *m_document; }
    InstrumentAnalysis &analysis() { return *m_analysis; }

    // The tuning table, its default rows filled in from the holes absent now.
    TuningTable tuning() const { return m_document->state().table(); }
    bool customTuningRows() const { return m_document->state().customRows; }
    // An edit of the table (one undo step); `customRows` false keeps the default rows.
    void setTuning(const TuningTable &table, bool customRows)
    {
        m_document->setTuning(table, customRows);
    }
    Fingering currentFingering() const { return m_document->state().fingering(); }
    // The instrument as a plain value, for work off the window's thread.
    InstrumentState instrumentCopy() const { return m_document->state(); }
    const std::optional<FitSettings> &fitSettings() const { return m_document->state().fit; }

public slots:
    void Button3Click(); // the recomputation: sweep, plot, readouts

private slots:
    void Edit31Change(); // text of a field changed: recompute unless mode is 1
    void CheckBox12Click(); // a hole or "log" toggled: recompute
    void TrackBar1Change(); // the user moved the slider
    void N1Click(); // "Установить все" for the diameters
    void N3Click(); // "Установить все" for the depths
    void setAllHoleDiameters(); // "Установить все" for the holes' diameters
    void N6Click(); // "О программе..."
    void N7Click(); // "Открыть..."
    void N8Click(); // "Сохранить как..."
    void N10Click(); // "Выход"
    void airClick(); // "Воздух…": c and ρ from temperature, humidity and CO2
    void saveClick(); // "Сохранить"
    void tuningClick(); // "Строй": the tuning table
    void manualClick(); // "Руководство": the manual

protected:
    void changeEvent(QEvent *event) override; // the language: retranslateUi()
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // InstrumentView: the controls from the document's value.
    void showState(const InstrumentState &state, bool restored, const StateChange *change) override;
    // ResponseView: the plot and the readouts of the analysis's response.
    ResponsePlot &startResponse() override;
    void showResponse(const Readouts *readouts) override;

    void retranslateUi(); // every text in the language now chosen
    void createPlotPanel(QWidget *central);
    void createBoreEditor(QWidget *central);
    void createRightColumn(QWidget *central);
    void createSlider(QWidget *central);
    void createMenus();
    void createFileMenu(QMenu *file);
    void createEditMenu(QMenu *edit);
    void createViewMenu(QMenu *view);
    void createModelMenu(QMenu *model);
    void createTuningPlaceMenu(QMenu *place);
    void createHelpMenu(QMenu *help);
    void setKeyboardOrder();

    // The window's logic addresses the parameter set by offsets; these convert to and from the
    // component list.
    QWidget *addComponent(QWidget *component); // appends to the component list
    int componentIndex(const QObject *object) const; // -1 when not a component
    QWidget *controlAt(int offset) const;
    QLineEdit *fieldAt(int offset) const;
    std::optional<int> boreOffsetOf(const QObject *object) const; // a bore-editor control's

    void Edit31Enter(int offset); // paired tuning of L[0]..L[9]
    void Edit33Enter(int offset); // plain tuning of every other bore field
    double startTuning(int offset); // marks the field, shows the slider; the field's value
    void openRange(int minimum); // "0" under the slider's left end, its minimum position
    void TrackBar1Exit();
    void endTuning(); // a file replaced the instrument: the slider goes
    void followTunedField(); // undo or redo changed the fields: the slider follows
    void CheckBox12MouseDown(int offset, Qt::MouseButton button);
    void setAll(std::optional<int> source, const std::vector<int> &offsets, const StepName &what);
    void placeSlider(double position);
    void setTextColour(int offset, const QColor &colour);
    // A field whose text the number rule reads as another number than it shows ("12,5" as 12)
    // is marked: its colour, and a line in a status bar shown only then.
    void noteReading(int offset, const std::string &text);
    void showReadings();
    QColor restingColour(int offset) const;
    void setCaptionFile(const QString &path);
    void applyOptions(const ModelOptions &options); // the menu shows them
    // The boxes, without a recomputation; `all`: repainted also where the state is the same.
    void setHoles(const Fingering &holes, bool all);
    void setFieldText(int offset, const std::string &text); // shows a value, without an edit
    void setEditingBlocked(bool blocked); // while a fit runs

    std::vector<QWidget *> m_components; // every control, in creation order
    int mode = 0; // bulk-write flag
    ResponsePlot m_plot;
    QString m_title;
    int m_handlerDepth = 0; // guarded() calls in progress

    PlotView *Image1 = nullptr;
    QCheckBox *CheckBox11 = nullptr; // "log"
    ReadoutCaption *Panel3 = nullptr;
    ReadoutCaption *Panel4 = nullptr;
    ReadoutCaption *Panel5 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label22 = nullptr;
    QLineEdit *Edit26 = nullptr; // "min"
    QLineEdit *Edit27 = nullptr; // "max"
    QSlider *TrackBar1 = nullptr;
    std::optional<int> m_tuned; // offset of the field the slider tunes
    std::map<int, QString> m_misread; // fields read as another number: their status line
    QString m_readingsShown; // the status line shown (empty: the status bar hidden)
    QMenu *PopupMenu1D = nullptr;
    QMenu *PopupMenu2t = nullptr;
    QMenu *m_holeDiameterMenu = nullptr; // "Установить все" for the holes' diameters
    std::optional<int> m_diameterSource; // offset of the last pressed diameter field
    std::optional<int> m_depthSource; // offset of the last pressed depth field
    std::optional<int> m_holeDiameterSource; // offset of the last pressed hole diameter field
    TranslatedTexts m_texts { "ovrin::TForm1" }; // the controls' and menus' texts
    QAction *m_recommendedAction = nullptr; // "Для изготовления (рекомендуется)"
    QAction *m_lossesAction = nullptr;
    std::vector<QAction *> m_toneHoleActions; // in the order of ToneHoles
    std::vector<QAction *> m_endActions; // in the order of OpenEnd
    // "Модель": "Потери в стенках", "Отверстия" and "Открытый конец"; `step` names the change.
    void modelClick(const ModelOptions &options, const StepName &step);
    std::optional<int> m_typedField; // the field the user is typing into, until it recomputes
    std::optional<int> m_lastEntered; // the field last entered, for focus that comes back

    InstrumentDocument *m_document = nullptr;
    InstrumentAnalysis *m_analysis = nullptr; // the figures of the document's value
    std::unique_ptr<ReferenceCurve> m_reference;
    std::unique_ptr<Exports> m_exports;
    Listening *m_listening = nullptr; // the instrument's note, heard
    TuningWindow *m_tuningWindow = nullptr;
    Workspace *m_workspace = nullptr; // the window's size around the described area
    QDialog *m_manual = nullptr;
};

} // namespace ovrin
