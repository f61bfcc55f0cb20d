#include "ui/document.h"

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

Instrument instrumentOf(const InstrumentState &state)
{
    Instrument instrument;
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        if (fieldInfo(offset).kind != FieldKind::HoleState)
            instrument.setText(offset, state.texts[std::size_t(offset - offsets::first)]);
    for (int k = 0; k < offsets::holes; ++k)
        instrument.setHoleState(offsets::holeState(k), state.holes[std::size_t(k)]);
    return instrument;
}

TuningTable tuningOf(const InstrumentState &state)
{
    TuningTable table = state.tuning;
    if (!state.customRows)
        table.rows = defaultRows(instrumentOf(state));
    return table;
}

InstrumentDocument::InstrumentDocument(InstrumentView &view, Prompts &prompts, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_prompts(prompts)
    , m_undo(new QUndoStack(this))
{
    m_undo->setUndoLimit(maxUndoSteps);
}

void InstrumentDocument::resetHistory()
{
    m_committed = m_view.captureState();
    markSaved();
}

void InstrumentDocument::record(const QString &what, StepKind kind)
{
    InstrumentState now = m_view.captureState();
    if (now == m_committed)
        return;
    StateChange change = StateChange::between(m_committed, now);
    m_undo->push(new EditCommand([this](const InstrumentState &state) { applyState(state); },
        [this]() -> const InstrumentState & { return m_committed; }, std::move(change), what, kind,
        m_run));
    m_committed = std::move(now);
    ++m_revision;
    updateModified();
}

void InstrumentDocument::undo()
{
    if (!m_locked)
        m_undo->undo();
}

void InstrumentDocument::redo()
{
    if (!m_locked)
        m_undo->redo();
}

void InstrumentDocument::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

bool InstrumentDocument::refuseWhileLocked()
{
    if (m_locked)
        m_prompts.showBox(QMessageBox::Warning,
            "Идёт подгонка: инструмент нельзя менять, пока она не закончится или не будет "
            "отменена.");
    return m_locked;
}

void InstrumentDocument::applyState(const InstrumentState &state)
{
    endRun();
    m_view.guarded([&] {
        m_view.restoreState(state);
        m_view.recompute();
    });
    m_committed = state;
    ++m_revision;
    updateModified();
}

namespace {

// What Save writes of a state; equal for two states Save would write alike.
bool sameInFile(const InstrumentState &a, const InstrumentState &b)
{
    const bool air = a.air || b.air; // c and p are saved only in [Air]
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        const std::size_t i = std::size_t(offset - offsets::first);
        if ((air || offset < offsets::speedOfSound) && a.texts[i] != b.texts[i])
            return false;
    }
    return a.options == b.options && a.air == b.air && a.fit == b.fit
        && a.customRows == b.customRows && a.tuning == b.tuning;
}

} // namespace

void InstrumentDocument::markSaved()
{
    m_saved = m_committed;
    updateModified();
}

void InstrumentDocument::updateModified()
{
    const bool modified = !sameInFile(m_committed, m_saved);
    if (modified != m_modified) {
        m_modified = modified;
        emit modifiedChanged(modified);
    }
}

// --- Files ---

InstrumentState InstrumentDocument::readFile(
    const QString &path, FileExtras &extras, bool instrumentOnly) const
{
    InstrumentState state = m_view.captureState();
    Instrument instrument = instrumentOf(state);
    extras = LoadFromIni(instrument, QFile::encodeName(path).toStdString(), instrumentOnly);
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        if (fieldInfo(offset).kind != FieldKind::HoleState)
            state.texts[std::size_t(offset - offsets::first)] = instrument.text(offset);
    state.options = extras.options;
    state.air = extras.air;
    state.fit = extras.fit;
    state.customRows = extras.tuning.has_value();
    state.tuning = extras.tuning.value_or(TuningTable {});
    return state;
}

void InstrumentDocument::reportProblems(const FileExtras &extras, bool deferred)
{
    if (extras.problems.empty() && extras.unknownOptions.empty() && extras.badFitKeys.empty())
        return;
    QString text;
    if (!extras.problems.empty()) {
        text = "Не всё в разделе [Tuning] прочитано; пропущено:";
        for (const auto &[key, problem] : extras.problems)
            text += "\n" + QString::fromStdString(key) + ": " + tableProblemText(problem);
    }
    // Keys whose values are none of their choices: the default is used.
    const auto defaulted = [&text](const QString &heading, const auto &keys) {
        if (keys.empty())
            return;
        if (!text.isEmpty())
            text += "\n\n";
        text += heading;
        for (const auto &[key, value] : keys)
            text
                += "\n" + QString::fromStdString(key) + ": «" + QString::fromStdString(value) + "»";
    };
    defaulted("В разделе [Fit] неверные значения; взято по умолчанию:", extras.badFitKeys);
    defaulted("В разделе [Model] неизвестные значения; взято по умолчанию:", extras.unknownOptions);
    if (deferred)
        QTimer::singleShot(
            0, this, [this, text] { m_prompts.showBox(QMessageBox::Warning, text); });
    else
        m_prompts.showBox(QMessageBox::Warning, text);
}

void InstrumentDocument::startUp(const std::string &path)
{
    FileExtras extras;
    const InstrumentState state = readFile(QFile::decodeName(path.c_str()), extras, false);
    m_view.restoreState(state);
    m_committed = state;
    markSaved();
    reportProblems(extras, true);
}

void InstrumentDocument::openFile(const QString &path)
{
    // Anything that exists goes to the reader, which refuses what is no instrument file.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw FileError(path.toStdString(), FileOperation::Open, ENOENT);
    FileExtras extras;
    const InstrumentState state = readFile(path, extras, true);
    emit opening();
    m_currentFile = path;
    emit currentFileChanged(path);
    addRecent(path);
    struct Step // the loaded file is a step of its own, and what the file holds is saved, also
                // when the recomputation faults
    {
        InstrumentDocument *document;
        QString name;
        ~Step()
        {
            document->record("Открыть " + name);
            document->markSaved();
        }
    } step { this, info.fileName() };
    m_view.restoreState(state);
    reportProblems(extras, false);
    m_view.recompute();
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
        files.removeAll(path);
        QSettings().setValue(recentKey, files);
        emit recentFilesChanged();
        m_prompts.showBox(QMessageBox::Warning,
            QString("Файл %1 не найден; он убран из списка недавних файлов.").arg(path));
        return;
    }
    if (maybeSave())
        m_view.guarded([&] { openFile(path); });
}

bool InstrumentDocument::saveTo(const QString &path)
{
    bool saved = false;
    m_view.guarded([&] {
        const InstrumentState state = m_view.captureState();
        const TuningTable table = tuningOf(state);
        const bool custom = state.customRows || table.a4 != 440 || table.octave
            || table.temperament != Temperament::Equal;
        saveInstrument(instrumentOf(state), QFile::encodeName(path).toStdString(), state.options,
            &table, custom, state.air ? &*state.air : nullptr, state.fit ? &*state.fit : nullptr);
        m_currentFile = path;
        emit currentFileChanged(path);
        m_saved = state;
        updateModified();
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
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QStringList InstrumentDocument::recentFiles() const
{
    return QSettings().value(recentKey).toStringList();
}

void InstrumentDocument::addRecent(const QString &path)
{
    QStringList files = recentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > maxRecentFiles)
        files.removeLast();
    QSettings().setValue(recentKey, files);
    emit recentFilesChanged();
}

} // namespace ovrin
