#pragma once
// The instrument and its life: the document owns the one value of the instrument, takes every
// edit as an undo step that makes the change itself, and tells the views what changed. It keeps
// the file the instrument came from and whether it has changed since, Open, Save, Save As and
// "Сохранить изменения?", and the recent files. Views show the value and hand edits here; none
// keeps a copy. It has no widgets, so that it can be tested without a window.
#include "project/instrumentfile.h"
#include "ui/history.h"
#include "ui/prompts.h"

#include <QObject>
#include <QStringList>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <functional>
#include <memory>
#include <optional>

class QUndoStack;

namespace ovrin {

// What the document needs of the window that shows the instrument.
class InstrumentView
{
public:
    virtual ~InstrumentView() = default;
    // Sets the controls to the value without recomputing (the bulk-write flag held throughout).
    // `restored`: the value came back by undo, redo or a file, not by the edit being made.
    // `change`: the edit just made, whose texts are the only ones that differ from what the
    // controls show; null (and whenever `restored`): any control may differ.
    virtual void showState(const InstrumentState &state, bool restored, const StateChange *change)
        = 0;
    // Runs f, showing any error it raises; what it changed before stays.
    virtual void guarded(const std::function<void()> &f) = 0;
};

// What is computed from the value: told after every change, once the views show the value.
// Raises the fault that ends the computation; the document shows it once the step is made.
class DerivedFigures
{
public:
    virtual ~DerivedFigures() = default;
    virtual void refresh() = 0;
};

class InstrumentDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxRecentFiles = 8;
    // The oldest steps go beyond this. A step keeps only what it changed (a table edit its
    // rows that differ), so that the whole history stays within a few megabytes.
    static constexpr int maxUndoSteps = 10000;

    InstrumentDocument(InstrumentView &view, Prompts &prompts, QObject *parent = nullptr);

    // Who computes the figures of the value after every change (none: nothing is computed).
    void setFigures(DerivedFigures *figures) { m_figures = figures; }

    QUndoStack *undoStack() const { return m_undo; }
    void undo(); // nothing while locked
    void redo();

    // The instrument.
    const InstrumentState &state() const { return m_state; }

    // While locked (a fit runs on a copy of the instrument), nothing may change it: no edit,
    // undo or redo, no file opened. Saving stays possible.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    // Bumped by every change of the instrument: work done on a copy applies only while the
    // revision it started from is still the current one.
    int revision() const { return m_revision; }

    // --- Edits: each one step of undo with one refresh of the figures ---
    // While locked, the views offer no control that edits; an edit made all the same (from
    // code) changes the revision, so that the fit's result is not applied over it.
    // Any change of the value, as one step named `what`. Steps of a merging kind merge with
    // the previous one of the same run and name. A change that changes nothing is no step.
    void edit(
        const StepName &what, StepKind kind, const std::function<void(InstrumentState &)> &change);
    // A field's text, as typed (a step named after the field, merging while typed).
    void setText(int offset, const std::string &text, StepKind kind = StepKind::Typing);
    // Several texts at once ("Установить все", a paired slider move, the air).
    void setTexts(const std::vector<std::pair<int, std::string>> &texts, const StepName &what,
        StepKind kind = StepKind::Other);
    void setHole(int k, HoleState state);
    void selectFingering(const Fingering &fingering); // a row of the table chosen
    void setOptions(const ModelOptions &options, const StepName &what);
    // The air from "Воздух…": the section and the speed and density texts it gives.
    void setAir(const AirSection &air);
    // An edit of the table; `customRows` false keeps the default rows.
    void setTuning(const TuningTable &table, bool customRows);
    // The fit's settings: merged while they are being typed into one box.
    void setFitSettings(const FitSettings &settings);
    // The reed and the player of the instrument's note; none: the player is not enabled.
    void setPlayer(const std::optional<Player> &player);
    // A fit's result for the instrument of `revision`: nothing when it has changed since.
    bool applyFit(const std::vector<std::pair<int, std::string>> &changes, int revision,
        const StepName &what = {}); // empty: "Подгонка"
    // Finishing steps for the instrument of `revision`, as one step: the fields, and the table
    // enters the next round of finishing, its measurements the record of the one before.
    bool applySteps(const std::vector<std::pair<int, std::string>> &changes, int revision,
        const StepName &what);

    // The next keystroke or slider move starts a new step (a field or the slider was left).
    void endRun() { ++m_run; }
    // The instrument as it stands becomes the start of the history.
    void resetHistory();

    // --- Files ---
    // Reads a file into the controls without recomputing; a file that cannot be read raises
    // before anything changes. Problems of its [Tuning] section are reported once the event
    // loop runs, so that the warning stands over the window it is about.
    void startUp(const std::string &path);
    // Opens an instrument: the caption's file, the recent list, one undo step, a clean state.
    // Raises the file's error; the instrument then stays as it was.
    void openFile(const QString &path);
    // An example: a copy of it, with no file of its own.
    void openExample(const QString &path);
    // "Открыть...": asks to save first, then for a file.
    void open();
    // A file from the command line or dropped on the window: asks to save first when dropped.
    void openFromCommandLine(const QString &path);
    void openDropped(const QString &path);
    void openRecent(const QString &path); // a file that is gone leaves the list with a warning
    bool save(); // to the current file, or as a new one when there is none; true when written
    bool saveAs(); // to a file the user chooses; false when cancelled or not written
    bool saveTo(const QString &path);
    // Asks "Сохранить изменения?" when there are unsaved changes; false when the user cancels
    // (or the save fails).
    bool maybeSave();
    // Whether Save would change the file: the hole states, which are not saved, do not count,
    // nor the speed and density while there is no [Air] to hold them.
    bool isModified() const { return m_modified; }
    QString currentFile() const { return m_currentFile; } // empty before the first Open or Save
    // The name of an example opened as a new instrument: its caption, and what Save proposes.
    QString proposedName() const { return m_proposedName; }
    // Every step's name made again in the language now chosen (steps made before a switch).
    void retranslateHistory();

    // The recent-files list, newest first, as kept in the settings.
    QStringList recentFiles() const;

    Prompts &prompts() { return m_prompts; }

signals:
    // The instrument changed, by an edit, undo, redo or a file; `revision()` is already new.
    void changed();
    void tuningChanged(); // the table, its reference or its default rows
    void fitSettingsChanged();
    void currentFileChanged(const QString &path);
    void modifiedChanged(bool modified);
    void recentFilesChanged();
    // A file is about to replace the instrument (the window ends the slider's tuning).
    void opening();
    void lockedChanged(bool locked);

private:
    void addRecent(const QString &path);
    void reportProblems(const FileExtras &extras, bool deferred);
    InstrumentState readFile(const QString &path, FileExtras &extras, bool instrumentOnly) const;
    // Pushes a step from the value as it stands to `after`; `restored`: a file, not an edit.
    void push(const InstrumentState &after, const StepName &what, StepKind kind, bool restored);
    // Makes a step's change (forwards with `after`, else back), shows and recomputes it.
    void apply(const StateChange &change, bool after);
    void reportFault(); // the fault of the last recomputation, shown once the step is made

    InstrumentView &m_view;
    Prompts &m_prompts;
    QUndoStack *m_undo;
    InstrumentState m_state;
    bool m_pushing = false; // the step being pushed is the edit just made
    bool m_restoring = false; // a file replaces the value
    std::function<void()> m_beforeRecompute; // Open's report of what its file lacks
    std::exception_ptr m_fault;
    int m_run = 0;
    int m_revision = 0;
    bool m_locked = false;
    DerivedFigures *m_figures = nullptr;
    QString m_currentFile;
    QString m_proposedName;
    void openPath(const QString &path, bool copy); // throws FileError
    bool refuseWhileLocked(); // true, with a message, when locked
    // The instrument as its file holds it now: the value at the last Open or Save.
    void markSaved();
    void updateModified(); // compares the instrument with the saved one; signals a change
    InstrumentState m_saved;
    bool m_modified = false;
};

} // namespace ovrin
