/*
 * Each edit is made on a copy of the instrument, compared with the current value and pushed on the
 * undo stack as a difference. The pushed command calls back into apply(), which is also the way
 * undo and redo change m_state, so showing, signalling and recomputing happen in one place and one
 * order. An exception raised during that is parked in m_fault, and the method that started the
 * step calls reportFault() once the stack has returned. Opening a file takes the same path as a
 * step of its own, while startUp() writes m_state directly.
 */
#include "ui/document.h"

#include "analysis/problems.h"
#include "model/number.h"
#include "project/profile.h"
#include "ui/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QUndoStack>

#include <cerrno>

namespace ovrin {

namespace {

const char *const recentKey = "recentFiles";

} // namespace

InstrumentDocument::InstrumentDocument(InstrumentView &view, Prompts &prompts, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_prompts(prompts)
    , m_undo(new QUndoStack(this))
{
    // Qt accepts an undo limit only while the stack is empty, so it is set before any step can
    // exist.
    m_undo->setUndoLimit(maxUndoSteps);
}

void InstrumentDocument::resetHistory()
{
    // clear() drops the steps without undoing them: m_state keeps its value, and markSaved() then
    // makes that value the clean one although no file is written.
    m_undo->clear();
    markSaved();
}

void InstrumentDocument::push(
    const InstrumentState &after, const StepName &what, StepKind kind, bool restored)
{
    StateChange change = StateChange::between(m_state, after);
    // No step means that apply() does not run either: no new revision, no signal, no refresh.
    // openPath() relies on this to notice a file equal to the current instrument.
    if (change.empty())
        return;
    // The two flags tell apply() who is calling: an edit has m_pushing set, a file has m_restoring
    // set, and undo or redo has neither.
    m_pushing = !restored;
    m_restoring = restored;
    // QUndoStack runs a command's redo() inside push(), so apply() has already been called when
    // this returns. That is why the flags are set before it and cleared after it.
    m_undo->push(
        new EditCommand([this](const StateChange &c, bool forwards) { apply(c, forwards); },
            [this]() -> const InstrumentState & { return m_state; }, std::move(change), what, kind,
            m_run));
    // What showing and recomputing raise is caught in apply(), so it cannot skip this line. With
    // m_pushing left set, the next undo would pass for an edit.
    m_pushing = m_restoring = false;
}

namespace {

// The holes that no hole state of a fingering names: what the default rows leave out.
std::array<bool, offsets::holes> absentHoles(const Fingering &holes)
{
    std::array<bool, offsets::holes> absent {};
    // A hole that moves between two states other than None leaves this array equal, so apply()
    // sees no move of the default rows in it.
    for (std::size_t k = 0; k < absent.size(); ++k)
        absent[k] = holes[k] == HoleState::None;
    return absent;
}

} // namespace

void InstrumentDocument::apply(const StateChange &change, bool after)
{
    change.apply(m_state, after);
    // Raised before any signal goes out, so that a slot asking for revision() gets the new number.
    ++m_revision;
    updateModified();
    const bool restored = !m_pushing || m_restoring;
    if (!m_pushing)
        endRun(); // undo and redo end a run of keystrokes
    // The exception must not travel through QUndoStack, which is still in the middle of a push,
    // undo or redo and would be left without its bookkeeping done. The value itself is already
    // changed and stays so.
    try {
        m_view.showState(m_state, restored, &change);
        // The exchange empties the member before the call, so the report runs once and openPath()
        // can tell afterwards whether it has run.
        if (m_beforeRecompute)
            std::exchange(m_beforeRecompute, nullptr)();
        emit changed();
        // Custom rows do not follow the holes. Default rows do, but only through which holes are
        // absent, so other changes of a hole send no tuningChanged().
        const bool defaultRowsMoved = !m_state.customRows
            && absentHoles(change.holesBefore) != absentHoles(change.holesAfter);
        if (change.tuning || defaultRowsMoved)
            emit tuningChanged();
        if (change.fitBefore != change.fitAfter)
            emit fitSettingsChanged();
        // Comes last, so that the views and the listeners already hold the new value when a long
        // or failing computation starts.
        if (m_figures)
            m_figures->refresh();
    } catch (...) {
        m_fault = std::current_exception();
    }
}

void InstrumentDocument::reportFault()
{
    // Taken out before it is rethrown, so a fault is shown once. Rethrowing inside guarded() hands
    // it to the view's own error display.
    if (std::exception_ptr fault = std::exchange(m_fault, nullptr))
        m_view.guarded([&] { std::rethrow_exception(fault); });
}

void InstrumentDocument::edit(
    const StepName &what, StepKind kind, const std::function<void(InstrumentState &)> &change)
{
    // The change works on a copy: if it throws, m_state and the history are untouched.
    InstrumentState after = m_state;
    change(after);
    // Needs the value from before the edit, and its result has to be part of the difference, so it
    // stands between the change and push().
    after.forgetUnreadChanged(m_state);
    push(after, what, kind, false);
    reportFault();
}

void InstrumentDocument::setText(int offset, const std::string &text, StepKind kind)
{
    // The texts are compared as characters, not as numbers: "1.0" typed over "1" passes this test
    // and goes on to edit().
    if (m_state.textAt(offset) != text)
        edit(stepNameAgain(m_state, offset), kind,
            [&](InstrumentState &s) { s.setText(offset, text); });
}

void InstrumentDocument::setTexts(
    const std::vector<std::pair<int, std::string>> &texts, const StepName &what, StepKind kind)
{
    // One call of edit() for the whole list makes it one undo step. Capturing by reference is
    // enough, because edit() runs the function before it returns and does not keep it.
    edit(what, kind, [&](InstrumentState &s) {
        for (const auto &[offset, text] : texts)
            s.setText(offset, text);
    });
}

void InstrumentDocument::setHole(int k, HoleState state)
{
    const int offset = offsets::holeState(k);
    edit(stepNameAgain(m_state, offset, state), StepKind::Other,
        [&](InstrumentState &s) { s.setHoleState(offset, state); });
}

void InstrumentDocument::selectFingering(const Fingering &fingering)
{
    const QString name = QString::fromStdString(fingeringText(fingering));
    // The name is captured by value, since the step keeps this function to build its text again
    // after a change of language.
    edit(std::function<QString()>([name] { return tr("Аппликатура ") + name; }), StepKind::Other,
        [&](InstrumentState &s) { s.holes = fingering; });
}

void InstrumentDocument::setOptions(const ModelOptions &options, const StepName &what)
{
    edit(what, StepKind::Other, [&](InstrumentState &s) { s.options = options; });
}

void InstrumentDocument::setAir(const AirSection &air)
{
    edit(std::function<QString()>([] { return tr("Воздух"); }), StepKind::Other,
        [&](InstrumentState &s) {
            s.air = air;
            s.setText(offsets::speedOfSound, air.c);
            s.setText(offsets::airDensity, air.p);
        });
}

void InstrumentDocument::setTuning(const TuningTable &table, bool customRows)
{
    edit(std::function<QString()>([] { return tr("Строй"); }), StepKind::Other,
        [&](InstrumentState &s) {
            s.tuning = table;
            s.customRows = customRows;
            // Default rows are not stored, whatever rows the caller passed. Two tables that differ
            // only in such rows therefore compare equal, and no step or modified mark comes of
            // them.
            if (!customRows)
                s.tuning.rows.clear();
        });
}

void InstrumentDocument::setFitSettings(const FitSettings &settings)
{
    // All the fit boxes share this step name, so only endRun(), called when a box is left, keeps
    // edits in two boxes from merging.
    edit(std::function<QString()>([] { return tr("границы подгонки"); }), StepKind::Typing,
        [&](InstrumentState &s) { s.fit = settings; });
}

void InstrumentDocument::setPlayer(const std::optional<Player> &player)
{
    // Two empty optionals are equal, so turning off a player that is already off makes no step.
    if (m_state.player != player)
        edit(std::function<QString()>([] { return tr("Игрок"); }), StepKind::Other,
            [&](InstrumentState &s) { s.player = player; });
}

bool InstrumentDocument::applyFit(
    const std::vector<std::pair<int, std::string>> &changes, int revision, const StepName &what)
{
    // A fit started at revision 7 is refused once an edit has made it 8. The lock is tested too,
    // so the caller has to release it before handing in the result.
    if (revision != m_revision || m_locked)
        return false;
    // Closes the run of keystrokes before the result, so that the result starts a run of its own.
    endRun();
    setTexts(changes,
        what.text.isEmpty() ? StepName(std::function<QString()>([] { return tr("Подгонка"); }))
                            : what);
    return true;
}

bool InstrumentDocument::applySteps(
    const std::vector<std::pair<int, std::string>> &changes, int revision, const StepName &what)
{
    if (revision != m_revision || m_locked)
        return false;
    endRun();
    edit(what, StepKind::Other, [&](InstrumentState &s) {
        for (const auto &[offset, text] : changes)
            s.setText(offset, text);
        // Counted within the same edit as the texts, so that one undo takes back both the fields
        // and the round.
        ++s.tuning.round;
    });
    return true;
}

void InstrumentDocument::retranslateHistory()
{
    // count() includes the undone steps that can still be redone, so their names change language
    // as well.
    for (int i = 0; i < m_undo->count(); ++i)
        if (auto *step = dynamic_cast<const EditCommand *>(m_undo->command(i)))
            const_cast<EditCommand *>(step)->retranslate();
}

void InstrumentDocument::undo()
{
    if (m_locked)
        return;
    m_undo->undo();
    // Only now has the stack finished moving its index, so a message box shown here finds the
    // history consistent.
    reportFault();
}

void InstrumentDocument::redo()
{
    if (m_locked)
        return;
    m_undo->redo();
    reportFault();
}

void InstrumentDocument::setLocked(bool locked)
{
    // Locks do not nest: one setLocked(false) releases the document however often it was locked.
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

bool InstrumentDocument::refuseWhileLocked()
{
    if (m_locked)
        m_prompts.showBox(QMessageBox::Warning,
            tr("Идёт подгонка: инструмент нельзя менять, пока она не закончится или не будет "
               "отменена."));
    return m_locked;
}

namespace {

// Whether a speed of sound or density text computes as the default does: Save writes it only
// when not, or when there is an [Air] section.
bool defaultAir(const InstrumentState &state, int offset)
{
    return sameAsDefault(state.textAt(offset), offset);
}

// What Save writes of a state; equal for two states Save would write alike.
bool sameInFile(const InstrumentState &a, const InstrumentState &b)
{
    // If either state has an air section, the speed and density texts are compared like any other
    // field.
    const bool air = a.air || b.air;
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        const std::size_t i = std::size_t(offset - offsets::first);
        // Without air, two spellings of the default count as equal: if it were 1.2, "1.2" and
        // "1.20" would not differ. The test covers every offset from speedOfSound to the last, so
        // a field added at the end would fall under it too.
        const bool unwritten = offset >= offsets::speedOfSound && !air && defaultAir(a, offset)
            && defaultAir(b, offset);
        if (!unwritten && a.texts[i] != b.texts[i])
            return false;
    }
    return a.options == b.options && a.air == b.air && a.fit == b.fit
        && a.customRows == b.customRows && a.tuning == b.tuning && a.unread == b.unread
        && a.vents == b.vents
        // The layout is saved, the fingering not; with the same table it can differ only when
        // the holes do, and only then are the rows read.
        && (a.holes == b.holes || a.existingHoles() == b.existingHoles());
}

} // namespace

void InstrumentDocument::markSaved()
{
    // A full copy compared by value, not a position in the history: returning to an equal value by
    // undo or by typing clears the modified mark.
    m_saved = m_state;
    updateModified();
}

void InstrumentDocument::updateModified()
{
    const bool modified = !sameInFile(m_state, m_saved);
    if (modified != m_modified) {
        m_modified = modified;
        emit modifiedChanged(modified);
    }
}

// --- Files ---

InstrumentState InstrumentDocument::readFile(
    const QString &path, FileExtras &extras, bool instrumentOnly) const
{
    // The reader fills in a copy of the current instrument. What it leaves alone keeps its present
    // value, as the holes do when their list cannot be read, and an exception leaves m_state as it
    // was.
    InstrumentState state = m_state;
    extras = load(state, QFile::encodeName(path).toStdString(), instrumentOnly);
    return state;
}

void InstrumentDocument::reportProblems(const FileExtras &extras, bool deferred)
{
    using Kind = analysis::ReadProblem::Kind;
    const std::vector<analysis::ReadProblem> problems = analysis::readProblems(extras);
    if (problems.empty())
        return;
    QString text;
    // One paragraph per kind and section, under its heading: the key and what is wrong with it.
    const auto listed = [&](const QString &heading, Kind kind, const char *section) {
        QString lines;
        for (const analysis::ReadProblem &p : problems) {
            if (p.kind != kind || p.section != section)
                continue;
            lines += "\n" + QString::fromStdString(p.key) + ": ";
            // Table problems are described in words, the others quote the value found. A key "a"
            // with value "x" and fallback "10" gives the line: a: «x» → 10.
            lines += kind == Kind::Unread || kind == Kind::Uncomputable
                ? tableProblemText(p.table)
                : "«" + QString::fromStdString(p.value) + "»";
            if (!p.fallback.empty()) // the default used instead
                lines += " → " + QString::fromStdString(p.fallback);
        }
        if (lines.isEmpty())
            return;
        if (!text.isEmpty())
            text += "\n\n";
        text += heading + lines;
    };
    // The paragraphs follow the order of these calls. A new pair of kind and section needs a call
    // of its own to be listed.
    listed(tr("Не всё в разделе [Tuning] прочитано; сохранится как есть:"), Kind::Unread, "Tuning");
    listed(tr("В таблице строя есть строки, которые не считаются:"), Kind::Uncomputable, "Tuning");
    listed(
        tr("В разделе [Fit] неверные значения; взято по умолчанию, в файле сохранится как есть:"),
        Kind::BadValue, "Fit");
    listed(tr("В разделе [Model] неизвестные значения; взято по умолчанию, в файле сохранится как "
              "есть:"),
        Kind::UnknownChoice, "Model");
    listed(tr("В разделе [Air] не прочитаны условия; сохранятся как есть:"), Kind::BadRoom, "Air");
    listed(tr("В разделе [Holes] не прочитан список отверстий; отверстия оставлены как были, "
              "в файле сохранится как есть:"),
        Kind::BadHoleList, "Holes");
    listed(tr("В разделе [Player] неверные значения; взято по умолчанию, в файле сохранится как "
              "есть:"),
        Kind::BadValue, "Player");
    // The deferred box owns a copy of the text, because extras is gone by the time the event loop
    // runs. With the document as context, the timer is dropped if the document is destroyed first.
    if (deferred)
        QTimer::singleShot(
            0, this, [this, text] { m_prompts.showBox(QMessageBox::Warning, text); });
    else
        m_prompts.showBox(QMessageBox::Warning, text);
}

void InstrumentDocument::startUp(const std::string &path)
{
    FileExtras extras;
    // Assigned without push(): start-up makes no undo step, leaves the revision alone, and neither
    // changed() nor a refresh follows.
    m_state = readFile(QFile::decodeName(path.c_str()), extras, false);
    m_view.showState(m_state, true, nullptr);
    markSaved();
    reportProblems(extras, true);
}

// Does not check the lock, ask to save or catch errors. The callers do all three as they need,
// with guarded() around the call.
void InstrumentDocument::openFile(const QString &path)
{
    openPath(path, false);
}

void InstrumentDocument::openExample(const QString &path)
{
    if (refuseWhileLocked() || !maybeSave())
        return;
    m_view.guarded([&] { openPath(path, true); });
}

void InstrumentDocument::openPath(const QString &path, bool copy)
{
    // Anything that exists goes to the reader, which refuses what is no instrument file.
    const QFileInfo info(path);
    // exists() is false for a link whose target is missing. Such a link still goes on to the
    // reader, which raises its own error.
    if (!info.exists() && !info.isSymLink())
        throw FileError(path.toStdString(), FileOperation::Open, ENOENT);
    FileExtras extras;
    // Read before opening() is sent and before any member changes, so a file that cannot be read
    // leaves the document as it was.
    const InstrumentState state = readFile(path, extras, true);
    emit opening();
    // A copy (an example) has no file of its own: Save asks for a name, never writes over it,
    // and proposes the example's.
    m_currentFile = copy ? QString() : path;
    m_proposedName = copy ? info.fileName() : QString();
    emit currentFileChanged(m_currentFile);
    if (!copy)
        addRecent(path);
    // The loaded file is a step of its own, and what the file holds is saved, also when the
    // recomputation faults; what the file lacks is reported before the recomputation.
    m_beforeRecompute = [this, &extras] { reportProblems(extras, false); };
    const QString name = info.fileName();
    push(state, std::function<QString()>([copy, name] {
        return (copy ? tr("Пример ") : tr("Открыть ")) + name;
    }),
        StepKind::Other, true);
    // Still set means that apply() did not get to it. It must be emptied before this method
    // returns, because it refers to the local extras.
    if (m_beforeRecompute) { // the file holds the instrument as it stands: no step
        m_beforeRecompute = nullptr;
        reportProblems(extras, false);
        // This refresh runs outside the try block of apply(), so it needs its own guard. After an
        // error markSaved() still has to run.
        m_view.guarded([this] {
            if (m_figures)
                m_figures->refresh();
        });
    }
    // During the push m_saved was still the previous instrument, so the document may have been
    // signalled as modified. This takes it back, before reportFault() shows any error.
    markSaved();
    reportFault();
}

void InstrumentDocument::open()
{
    if (refuseWhileLocked() || !maybeSave())
        return;
    m_view.guarded([this] {
        const QString path = m_prompts.chooseOpenFile();
        if (!path.isEmpty())
            openFile(path);
    });
}

// Asks no save question. The instrument it replaces can still be reached by undo, as the file is a
// step.
void InstrumentDocument::openFromCommandLine(const QString &path)
{
    if (refuseWhileLocked())
        return;
    m_view.guarded([&] { openFile(path); });
}

void InstrumentDocument::openDropped(const QString &path)
{
    if (!refuseWhileLocked() && maybeSave())
        m_view.guarded([&] { openFile(path); });
}

void InstrumentDocument::openRecent(const QString &path)
{
    if (refuseWhileLocked())
        return;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        QStringList files = recentFiles();
        // Matches the text exactly, so the caller passes the entry just as recentFiles() gave it.
        files.removeAll(path);
        QSettings().setValue(recentKey, files);
        emit recentFilesChanged();
        m_prompts.showBox(QMessageBox::Warning,
            tr("Файл %1 не найден; он убран из списка недавних файлов.").arg(path));
        return;
    }
    // Asked only after the file was found, so that nobody is made to save for an open that cannot
    // happen.
    if (maybeSave())
        m_view.guarded([&] { openFile(path); });
}

bool InstrumentDocument::saveTo(const QString &path)
{
    bool saved = false;
    m_view.guarded([&] {
        // Writing comes first: if it throws, the current file, the saved value and the recent list
        // stay as they were, and the method returns false.
        ovrin::save(m_state, QFile::encodeName(path).toStdString());
        m_currentFile = path;
        m_proposedName.clear();
        rememberSaveFolder(path);
        emit currentFileChanged(path);
        markSaved();
        addRecent(path);
        saved = true;
    });
    return saved;
}

bool InstrumentDocument::saveAs()
{
    const QString path = m_prompts.chooseSaveFile();
    return !path.isEmpty() && saveTo(path);
}

bool InstrumentDocument::save()
{
    return m_currentFile.isEmpty() ? saveAs() : saveTo(m_currentFile);
}

bool InstrumentDocument::maybeSave()
{
    if (!isModified())
        return true;
    switch (m_prompts.askToSave()) {
    case QMessageBox::Save:
        // A failed or cancelled save gives false, which stops the caller from replacing the
        // unsaved instrument.
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QStringList InstrumentDocument::recentFiles() const
{
    // Read from the settings on each call, with no copy kept in the document.
    return QSettings().value(recentKey).toStringList();
}

void InstrumentDocument::addRecent(const QString &path)
{
    QStringList files = recentFiles();
    // Made absolute so that a relative and a full path to one file share an entry. Links are not
    // resolved.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    // A ninth file pushes out the oldest of eight. A file already listed was removed above, so it
    // only moves to the front.
    while (files.size() > maxRecentFiles)
        files.removeLast();
    QSettings().setValue(recentKey, files);
    emit recentFilesChanged();
}

} // namespace ovrin
