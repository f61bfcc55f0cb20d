#pragma once
// Hearing the instrument: the note of a fingering played by the instrument's reed and player
// (or the default ones), computed off the window's thread, played through the sound device,
// and shown with its waveform, its harmonics, the frequency it settles on and the mouth
// pressure it needs to speak. «Модель → Игрок…» sets the player; «Экспорт → Звук (WAV)…»
// writes the note. A machine without a sound device says so, and the WAV still works.
#include "analysis/note.h"
#include "model/reed.h"
#include "model/tuning.h"
#include "project/instrumentstate.h"
#include "ui/instrumentanalysis.h"

#include <QByteArray>
#include <QObject>
#include <QWidget>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAudioSink;
class QBuffer;
class QLabel;

namespace ovrin {

class InstrumentDocument;

using analysis::HeardNote;

// The note's picture: the waveform of a few periods and the harmonics as bars.
class NoteView : public QWidget
{
    Q_OBJECT
public:
    explicit NoteView(QWidget *parent = nullptr);
    void show(const HeardNote &note, const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HeardNote m_note;
    QLabel *m_caption;
};

class Listening : public QObject
{
    Q_OBJECT
public:
    Listening(InstrumentDocument &document, InstrumentAnalysis &analysis, QWidget *window);
    ~Listening() override;

    // Plays fingerings one after the other («Вид → Послушать»: the window's own holes).
    void play(const std::vector<Fingering> &fingerings);
    void playCurrent();
    void exportWav();
    void editPlayer();
    // The note last computed (for the tests and the picture).
    const std::optional<HeardNote> &lastNote() const { return m_last; }
    bool busy() const;

signals:
    void noteReady(); // a note was computed and shown (and played where there is a device)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void next();
    void ready(const HeardNote &note);
    QString caption(const HeardNote &note) const;
    void sound(const HeardNote &note);

    InstrumentDocument &m_document;
    InstrumentAnalysis &m_analysis;
    QWidget *m_parent;
    QWidget *m_window = nullptr; // the note's tool window, made when first needed
    NoteView *m_view = nullptr;
    std::deque<Fingering> m_queue;
    Job m_job; // the note being computed
    std::optional<HeardNote> m_last;
    QAudioSink *m_sink = nullptr;
    QBuffer *m_buffer = nullptr;
    QByteArray m_pcm;
};

} // namespace ovrin
