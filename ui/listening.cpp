/*
 * Computes a fingering's note in a background job, shows it in a tool window and plays it on the
 * default audio output. play() fills a queue, next() takes one fingering and starts the job, and
 * ready() shows the result and hands it to sound(), whose sink calls next() when the samples run
 * out. Without a device or samples ready() calls next() itself, so the chain runs until the queue
 * is empty. The last note is kept so that its caption can be made again in another language.
 * editPlayer() stands apart: a modal dialog that writes the player to the document.
 */
#include "ui/listening.h"
#include "ui/widgets.h"

#include "model/fault.h"
#include "model/number.h"
#include "plot/notes.h"
#include "ui/document.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ovrin {

namespace {

QString hz(double value)
{
    return QString::fromStdString(formatFixed2(value));
}

QString cents(double value)
{
    return QString::fromStdString(signedCents(value));
}

} // namespace

NoteView::NoteView(QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
{
    m_caption->setObjectName("noteCaption");
    m_caption->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    // The stretch keeps the caption at the top; paintEvent() draws in the room left below it.
    layout->addStretch();
    setMinimumSize(420, 260);
}

// Hides QWidget::show() and does not make the widget visible: it keeps a copy of the note and asks
// for a repaint. ready() shows the window itself.
void NoteView::show(const HeardNote &note, const QString &caption)
{
    m_note = note;
    m_caption->setText(caption);
    update();
}

void NoteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The caption wraps, so its height changes with its text and the window's width; the frames
    // start 8 pixels below wherever it ends.
    const int top = m_caption->geometry().bottom() + 8;
    // The wave takes the left 60 % and the bars the rest, with margins of 8. At a width of 420 the
    // wave runs from 8 to 248 and the bars from 256 to 412.
    const QRectF wave(8, top, width() * 0.6 - 12, height() - top - 8);
    const QRectF bars(width() * 0.6 + 4, top, width() * 0.4 - 12, height() - top - 8);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(wave);
    painter.drawRect(bars);
    // Before the first note, or for one without samples, the two empty frames are the whole
    // picture.
    if (m_note.pressure.empty())
        return;
    // Four periods of the steady part (or 20 ms where it does not speak).
    const std::size_t from = m_note.pressure.size() * 3 / 4;
    // Never longer than what follows `from`, so the loops below stay inside the samples. At 400 Hz
    // four periods last 10 ms, a hundredth of sampleRate.
    const std::size_t span = std::min(m_note.pressure.size() - from,
        std::size_t(m_note.playedHz > 0 ? 4 * sampleRate / m_note.playedHz : 0.02 * sampleRate));
    // About its mean, as a scope shows a sound: a note that does not speak (a steady
    // pressure) is the centre line, never a constant scaled up to an edge.
    double mean = 0;
    for (std::size_t n = from; n < from + span; ++n)
        mean += m_note.pressure[n];
    mean /= double(std::max<std::size_t>(span, 1));
    double peak = 0;
    for (std::size_t n = from; n < from + span; ++n)
        peak = std::max(peak, std::fabs(m_note.pressure[n] - mean));
    // The largest swing takes 45 % of the height to either side of the centre, 90 % in all. A zero
    // scale draws the flat line and avoids dividing by a vanishing peak.
    const double scale = m_note.playedHz > 0 && peak > 1e-9 ? 0.45 * wave.height() / peak : 0;
    QPainterPath path;
    for (std::size_t n = 0; n < span; ++n) {
        // Dividing by span - 1 puts the last sample on the right edge. The pressure is subtracted
        // because y grows downwards on the screen.
        const QPointF at(
            wave.left() + wave.width() * double(n) / double(std::max<std::size_t>(span - 1, 1)),
            wave.center().y() - scale * (m_note.pressure[from + n] - mean));
        n == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 1.2));
    painter.drawPath(path);
    // The harmonics, each bar its amplitude against the strongest.
    const double strongest
        = std::max(1e-12, *std::max_element(m_note.harmonics.begin(), m_note.harmonics.end()));
    const double step = bars.width() / double(std::max<std::size_t>(m_note.harmonics.size(), 1));
    for (std::size_t h = 0; h < m_note.harmonics.size(); ++h) {
        // Heights are linear: half the strongest amplitude gives half the height. Of the 16 pixels
        // held back, 14 are for the number under the bar and 2 keep the strongest bar off the
        // frame.
        const double height = (bars.height() - 16) * m_note.harmonics[h] / strongest;
        // h counts from 0 and the labels from 1, so the odd harmonics 1, 3, 5 are blue and the
        // even ones orange.
        painter.fillRect(QRectF(bars.left() + step * double(h) + 2, bars.bottom() - 14 - height,
                             step - 4, height),
            h % 2 == 0 ? QColor(70, 110, 200) : QColor(200, 110, 70));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(bars.left() + step * double(h), bars.bottom() - 14, step, 14),
            Qt::AlignCenter, QString::number(h + 1));
    }
}

// The document and the analysis are held by reference and must outlive this object, which the
// window owns as its QObject parent.
Listening::Listening(InstrumentDocument &document, InstrumentAnalysis &analysis, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_analysis(analysis)
    , m_parent(window)
{
}

bool Listening::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the note's window, made in ready(). The event is not consumed, so the
    // window still handles it.
    if (watched == m_window && event->type() == QEvent::LanguageChange && m_last && m_view) {
        m_window->setWindowTitle(tr("Звук"));
        m_view->show(*m_last, caption(*m_last));
    }
    return QObject::eventFilter(watched, event);
}

Listening::~Listening()
{
    // Playback must stop here: the sink reads m_pcm through m_buffer, and m_pcm is destroyed
    // before QObject deletes the sink and the buffer as children.
    m_job.cancel();
    if (m_sink)
        m_sink->stop();
}

bool Listening::busy() const
{
    // Says nothing of sound: while the last note of a queue is still playing this is already
    // false.
    return m_job.running() || !m_queue.empty();
}

void Listening::playCurrent()
{
    play({ m_document.state().fingering() });
}

void Listening::play(const std::vector<Fingering> &fingerings)
{
    // A new choice replaces what was still to come and what is sounding.
    m_queue.assign(fingerings.begin(), fingerings.end());
    // stop() leads to StoppedState, not IdleState, so the sink's handler does not call next() as
    // well.
    if (m_sink)
        m_sink->stop();
    // A job already running is left to finish; its note goes through ready(), and the new queue
    // follows it. Starting here too would replace m_job under way.
    if (!m_job.running())
        next();
}

void Listening::next()
{
    if (m_queue.empty())
        return;
    // Copied before the pop, and captured by value below, since the job runs after this function
    // has returned.
    const Fingering fingering = m_queue.front();
    m_queue.pop_front();
    m_job = m_analysis.run<HeardNote>(
        this,
        [fingering](const InstrumentState &instrument, const analysis::CancelToken &token) {
            return analysis::hearNote(
                instrument, fingering, instrument.player.value_or(defaultPlayer), token.flag());
        },
        [this](HeardNote note, JobEnd) { ready(note); });
}

// The note's caption in the language now chosen: made again when it changes.
QString Listening::caption(const HeardNote &note) const
{
    // The cases go from worst to best: a fault, no resonance, then a computed note, which may
    // still not speak. Cents are positive above F1: 445 Hz against an F1 of 440 Hz is about +19.6.
    QString caption = QString::fromStdString(fingeringText(note.fingering)) + ": ";
    if (!note.fault.empty())
        caption += tr("не считается: ") + QString::fromStdString(note.fault) + ".";
    else if (!analysis::hasResonance(note))
        caption += tr("не звучит: у канала нет резонанса ниже 7040 Гц. Порога нет.");
    else {
        // The tuning is read from the document now, so a caption made again after a change of
        // tuning names the note by the new one.
        const TuningTable table = m_document.state().table();
        caption += note.playedHz > 0
            ? tr("звучит %1 Гц (%2), %3 ц от F1 = %4 Гц")
                  .arg(hz(note.playedHz),
                      QString::fromStdString(temperedNoteName(note.playedHz, table)),
                      cents(1200 * std::log2(note.playedHz / note.f1)), hz(note.f1))
            : tr("не звучит: давления мало");
        if (note.playedHz > 0 && !note.periodic)
            caption += note.doubled ? tr(" — не периодический звук: удвоение периода")
                                    : tr(" — не периодический звук: две частоты");
        // The threshold is added whether or not the note speaks, so the reader can compare it with
        // the player's pressure.
        caption += tr(". Порог γ = %1 (при %2 Гц).")
                       .arg(QString::fromStdString(formatFixed4(note.thresholdGamma)),
                           hz(note.thresholdHz));
    }
    const bool device = !QMediaDevices::defaultAudioOutput().isNull();
    if (!device)
        caption += tr("\nНет звукового устройства: звук можно сохранить — «Файл → Экспорт → Звук "
                      "(WAV)…».");
    return caption;
}

void Listening::ready(const HeardNote &note)
{
    // Kept first: the event filter and the slots of noteReady() read it.
    m_last = note;
    if (!m_window) {
        m_window = new QWidget(m_parent, Qt::Tool);
        m_window->setObjectName("NoteWindow");
        m_window->installEventFilter(this); // its language
        m_view = new NoteView(m_window);
        auto *layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(m_view);
    }
    m_window->setWindowTitle(tr("Звук"));
    const bool device = !QMediaDevices::defaultAudioOutput().isNull();
    const QString caption = this->caption(note);
    m_view->show(note, caption);
    m_window->show();
    emit noteReady();
    // Only a started sink reports back through IdleState. With nothing to play the queue must be
    // moved on here, or it would stop at this note.
    if (device && !note.pressure.empty())
        sound(note);
    else
        next();
}

void Listening::sound(const HeardNote &note)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const std::string wav = wavBytes(note.pressure);
    // The sink wants bare samples, so the 44 bytes of the WAV header are dropped. The format above
    // must agree with what wavBytes() writes: one channel, 16 bits, sampleRate.
    m_pcm = QByteArray(wav.data() + 44, qsizetype(wav.size() - 44));
    if (m_sink) {
        // Disconnected before it is stopped, so the old sink can no longer move the queue on.
        // deleteLater() lets a signal still being delivered finish.
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
    }
    delete m_buffer;
    // QBuffer works on m_pcm itself, not on a copy, so the array must stay unchanged while the
    // sink plays.
    m_buffer = new QBuffer(&m_pcm, this);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    // The next note of a scale once this one has sounded.
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle means that the buffer has run out. A stop from play() gives another state and does
        // not advance the queue.
        if (state == QAudio::IdleState)
            next();
    });
    m_sink->start(m_buffer);
}

void Listening::editPlayer()
{
    const Player current = m_document.state().player.value_or(defaultPlayer);
    QDialog dialog(m_parent);
    dialog.setWindowTitle(tr("Игрок"));
    dialog.setObjectName("PlayerDialog");
    auto *form = new QFormLayout(&dialog);
    auto *enabled
        = new QCheckBox(tr("Играть с тростью: столбцы «Звучит» и «Порог γ» в строе"), &dialog);
    enabled->setObjectName("playerEnabled");
    enabled->setChecked(m_document.state().player.has_value());
    form->addRow(enabled);
    // One row of the form. The pointer to member lets the same row read the figure into its spin
    // box and write it back.
    struct Box
    {
        const char *label, *name;
        double Player::*field;
        double low, high;
        int decimals;
    };
    const Box boxes[] = {
        { QT_TR_NOOP("давление γ (порог около 1/3, 1 — трость закрыта):"), "gamma", &Player::gamma,
            0, maxGamma, 3 },
        { QT_TR_NOOP("амбушюр ζ:"), "zeta", &Player::zeta, minZeta, maxZeta, 3 },
        { QT_TR_NOOP("резонанс трости, Гц (0 — без массы):"), "reedHz", &Player::reedHz, 0,
            maxReedHz, 0 },
        { QT_TR_NOOP("затухание трости q:"), "reedDamping", &Player::reedDamping, 0, maxDamping,
            2 },
        { QT_TR_NOOP("атака, с:"), "attack", &Player::attack, 0, maxAttack, 3 },
        { QT_TR_NOOP("длительность, с:"), "length", &Player::length, minLength, maxLength, 2 },
    };
    // Each figure shows its range and refuses one outside it with a word, under the figures.
    auto *notice = new QLabel(&dialog);
    notice->setObjectName("playerNotice");
    notice->setStyleSheet("color: #b00000");
    notice->setWordWrap(true);
    std::vector<QDoubleSpinBox *> spins;
    for (const Box &b : boxes) {
        auto *spin = new FigureBox(&dialog);
        spin->setObjectName(b.name);
        spin->setRange(b.low, b.high);
        spin->setDecimals(b.decimals);
        spin->setSingleStep(b.decimals >= 3 ? 0.01 : b.decimals == 2 ? 0.1 : 100);
        // Set after the range and the decimals: a spin box starts with 0 to 99.99 and two
        // decimals, and would cut a resonance of 1500 Hz to 99.99.
        spin->setValue(current.*b.field);
        spin->setToolTip(tr("Пределы: %1").arg(spin->rangeText()));
        connect(spin, &FigureBox::refused, notice, &QLabel::setText);
        connect(spin, &QDoubleSpinBox::valueChanged, notice, &QLabel::clear);
        QString label = tr(b.label);
        // The range goes before the colon: "амбушюр ζ:" becomes "амбушюр ζ (…):". A translation
        // without a colon is left whole.
        if (label.endsWith(':'))
            label.chop(1);
        form->addRow(label + QString(" (%1):").arg(spin->rangeText()), spin);
        spins.push_back(spin);
    }
    form->addRow(notice);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Without the tick the player is removed and any figures edited in the dialog are dropped.
    if (!enabled->isChecked()) {
        m_document.setPlayer(std::nullopt);
        return;
    }
    // Only the figures the user changed: the others stay as they were, unrounded.
    Player player = current;
    // spins was filled in the order of boxes, so one index serves both. Comparing the shown text
    // tells an edit from rounding: a stored 0.41234 shows as 0.412 and is kept whole, while 0.413
    // replaces it.
    for (std::size_t i = 0; i < spins.size(); ++i) {
        const Box &b = boxes[i];
        const QString shown = QString::number(current.*b.field, 'f', b.decimals);
        if (QString::number(spins[i]->value(), 'f', b.decimals) != shown)
            player.*b.field = spins[i]->value();
    }
    m_document.setPlayer(player);
}

} // namespace ovrin
