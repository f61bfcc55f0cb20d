#pragma once
// The instrument's life beside the window: its undo history and how steps are formed, the file
// it came from and whether it has changed since, Open, Save, Save As and "Сохранить
// изменения?", and the recent files. The instrument itself stands in the window's controls; the
// document reaches it only as an InstrumentState, captured and applied, and reaches files only
// through the project layer. It has no widgets, so that it can be tested without a window.
#include "project/instrumentfile.h"
#include "ui/history.h"
#include "ui/prompts.h"

#include <QObject>
#include <QStringList>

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
    // The instrument as the controls hold it.
    virtual InstrumentState captureState() const = 0;
    // Sets the controls to a state without recomputing (the bulk-write flag held throughout).
    virtual void restoreState(const InstrumentState &state) = 0;
    // The recomputation; raises the fault that ends it.
    virtual void recompute() = 0;
    // Runs f, showing any error it raises; what it changed before stays.
    virtual void guarded(const std::function<void()> &f) = 0;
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

    QUndoStack *undoStack() const { return m_undo; }
    void undo(); // nothing while locked
    void redo();

    // While locked (a fit runs on a copy of the instrument), nothing may change it: no undo or
    // redo, no file opened. Saving stays possible.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    // Bumped by every change of the instrument that the history sees: work done on a copy
    // applies only while the revision it started from is still the current one.
    int revision() const { return m_revision; }

    // --- Undo steps ---
    // The instrument as it stands becomes the start of the history (after start-up's file).
    void resetHistory();
    // Records what changed since the last step as one step named `what`. Steps of a merging
    // kind merge with the previous one of the same run and field.
    void record(const QString &what, StepKind kind = StepKind::Other);
    // The next keystroke or slider move starts a new step (a field or the slider was left).
    void endRun() { ++m_run; }
    // Sets a state as one edit with one recomputation, as undo and redo do.
    void applyState(const InstrumentState &state);

    // --- Files ---
    // Reads a file into the controls without recomputing; a file that cannot be read raises
    // before anything changes. Problems of its [Tuning] section are reported once the event
    // loop runs, so that the warning stands over the window it is about.
    void startUp(const std::string &path);
    // Opens an instrument: the caption's file, the recent list, one undo step, a clean state.
    // Raises the file's error; the instrument then stays as it was.
    void openFile(const QString &path);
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

    // The recent-files list, newest first, as kept in the settings.
    QStringList recentFiles() const;

signals:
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

    InstrumentView &m_view;
    Prompts &m_prompts;
    QUndoStack *m_undo;
    InstrumentState m_committed; // the instrument after the last step
    int m_run = 0;
    int m_revision = 0;
    bool m_locked = false;
    QString m_currentFile;
    bool refuseWhileLocked(); // true, with a message, when locked
    // The instrument as its file holds it now: the state at the last Open or Save.
    void markSaved();
    void updateModified(); // compares the instrument with the saved one; signals a change
    InstrumentState m_saved;
    bool m_modified = false;
};

// The plain instrument of a state's texts and hole states.
Instrument instrumentOf(const InstrumentState &state);
// The table as it is saved and computed: the default rows filled in while there are no rows
// of the user's own.
TuningTable tuningOf(const InstrumentState &state);

} // namespace ovrin
