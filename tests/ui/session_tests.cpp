// A long random session on the real window: typing garbage and huge numbers, holes, the
// slider, entering and leaving fields, bulk edits, Open, Save As, Save, recent files, undo and
// redo. After every undo or redo the instrument is the one of that point of the history. After
// every action the window must still stand, every fault must have come as the error box, the
// readouts must be fresh or as before, and a completed recomputation must have drawn the whole
// plot.
#include "tests/support/window.h"

#include "model/fault.h"
#include "model/number.h"
#include "project/instrumentfile.h"
#include "project/instrumentio.h"

#include <QMenuBar>
#include <QProcess>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// The window's instrument, copied into a plain one.
Instrument snapshotOf(const TForm1 &form)
{
    Instrument instrument;
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (fieldInfo(offset).kind == FieldKind::HoleState)
            instrument.setHoleState(offset, form.holeState(offset));
        else
            instrument.setText(offset, form.text(offset));
    }
    return instrument;
}

bool sameInstrument(const Instrument &a, const Instrument &b)
{
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        const bool same = fieldInfo(offset).kind == FieldKind::HoleState
            ? a.holeState(offset) == b.holeState(offset)
            : a.text(offset) == b.text(offset);
        if (!same)
            return false;
    }
    return true;
}

// The readouts, or the fault's text, of a recomputation without the window.
struct Headless
{
    bool faulted = false;
    QString fault;
    QStringList readouts;
    ResponsePlot plot;
};

void computeHeadless(const Instrument &instrument, bool log, Headless &result)
{
    result.plot.logarithmic = log;
    try {
        const Readouts r = recompute(instrument, result.plot);
        result.readouts = { QString::fromStdString(r[0]), QString::fromStdString(r[1]),
            QString::fromStdString(r[2]) };
    } catch (const FloatFault &e) {
        result.faulted = true;
        result.fault = QString::fromStdString(e.what()) + ".";
    }
}

const QStringList faultTexts = { "Floating point division by zero.",
    "Invalid floating point operation.", "Floating point overflow." };

} // namespace

class SessionTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    void randomSession()
    {
        const unsigned seed = qEnvironmentVariableIsSet("OVRIN_SESSION_SEED")
            ? qEnvironmentVariableIntValue("OVRIN_SESSION_SEED")
            : 20261216u;
        const int actions = qEnvironmentVariableIsSet("OVRIN_SESSION_ACTIONS")
            ? qEnvironmentVariableIntValue("OVRIN_SESSION_ACTIONS")
            : 10000;
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };

        Window w;
        QStringList written;
        QString chosen;
        w.form->chooseOpenFile = [&] { return chosen; };
        w.form->chooseSaveFile = [&] { return chosen; };
        auto *slider = w.named<QSlider>("TrackBar1");
        auto *log = w.named<QCheckBox>("CheckBox11");
        const char *texts[] = { "16.0", "8", "2.5", "60", "0", "", "abc", "1e999", "1e300", "-5",
            "16,5", "1e-300", "  7 x", ".", "-0", "3e38", "1e39", "20.0", "0.001", "99999" };
        int cliChecks = 0;
        int undos = 0;
        // The instrument at each index of the undo stack, as the session made it.
        std::map<int, Instrument> history { { 0, snapshotOf(*w.form) } };
        auto remember
            = [&] { history[w.form->document().undoStack()->index()] = snapshotOf(*w.form); };

        for (int step = 0; step < actions; ++step) {
            const QString context = QString("seed %1, action %2").arg(seed).arg(step);
            const QStringList before = { w.readout(0), w.readout(1), w.readout(2) };
            const int recomputationsBefore = w.form->recomputations();
            const std::size_t boxesBefore = w.boxes.size();
            QString action;

            // Now and then the user mends what no longer computes: every diameter, the speed
            // of sound and the air density that read as 0 get a value again.
            if (step % 50 == 49) {
                for (int j = 0; j < offsets::joints; ++j)
                    if (parseNumber(w.form->text(offsets::diameter(j))) == 0)
                        w.type(w.field(offsets::diameter(j)), "12.5");
                for (int offset : { offsets::speedOfSound, offsets::airDensity })
                    if (parseNumber(w.form->text(offset)) == 0
                        || std::isinf(parseNumber(w.form->text(offset))))
                        w.type(w.field(offset), offset == offsets::speedOfSound ? "343" : "1.2");
                remember();
                continue;
            }

            bool travelled = false; // an undo or a redo
            switch (pick(11)) {
            case 0:
            case 1: { // type a text into a field
                int offset;
                do
                    offset = offsets::first + pick(offsets::count);
                while (fieldInfo(offset).kind == FieldKind::HoleState);
                // Mostly numbers a user would type, now and then garbage or extremes.
                const QString text = pick(100) < 80
                    ? QString::number(1 + pick(1000) / 10.0, 'f', pick(3))
                    : QString::fromUtf8(texts[pick(int(std::size(texts)))]);
                action = QString("type \"%1\" at %2").arg(text).arg(offset);
                w.type(w.field(offset), text);
                break;
            }
            case 2: { // a mouse press on a hole
                const Qt::MouseButton buttons[]
                    = { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
                const Qt::MouseButton button = buttons[pick(3)];
                const int k = pick(offsets::holes);
                action = QString("button %1 on hole %2").arg(int(button)).arg(k);
                QTest::mouseClick(w.hole(k), button);
                break;
            }
            case 3: // the space bar on a hole
                action = "space on a hole";
                w.hole(pick(offsets::holes))->setFocus(Qt::TabFocusReason);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                break;
            case 4: { // the slider
                if (!slider->isVisible())
                    break;
                const Qt::Key keys[] = { Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End,
                    Qt::Key_PageUp, Qt::Key_PageDown };
                action = "slider";
                slider->setFocus(Qt::TabFocusReason);
                QTest::keyClick(slider, keys[pick(6)]);
                break;
            }
            case 5: // leave by Tab, or enter a field by a click
                action = "tab or enter";
                if (pick(2) && QApplication::focusWidget())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                else if (QWidget *field = w.field(offsets::diameter(pick(12))))
                    QTest::mouseClick(field, Qt::LeftButton);
                break;
            case 6: { // a bulk edit, or its "Отмена"
                const bool diameters = pick(2);
                QWidget *field = diameters ? w.field(offsets::diameter(pick(12)))
                                           : w.field(offsets::holeDepth(pick(10)));
                action = "bulk edit";
                QTest::mousePress(field, Qt::RightButton);
                QTest::mouseRelease(field, Qt::RightButton);
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY2(menu, qPrintable(context));
                QAction *item = menu->actions().value(pick(4) ? 0 : 1);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                break;
            }
            case 7: // Save As, or Open of a file written before
                if (written.isEmpty() || pick(2)) {
                    chosen = w.path(QString("instrument%1.txt").arg(pick(4)));
                    action = "save as " + chosen;
                    menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
                    if (!written.contains(chosen))
                        written.push_back(chosen);
                } else {
                    chosen = written.value(pick(int(written.size())));
                    action = "open " + chosen;
                    menuAction(*w.form, "Файл", "Открыть...")->trigger();
                }
                break;
            case 8: // the scale
                action = "log";
                QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(30, 6));
                break;
            case 9: { // undo or redo by their keys, wherever the focus is
                const bool undo = pick(3) != 0;
                action = undo ? "undo" : "redo";
                QWidget *target
                    = QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get();
                QTest::keyClick(target, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
                travelled = true;
                undos += undo;
                break;
            }
            default: { // Save, or a recent file
                if (pick(2)) {
                    action = "save";
                    chosen = w.path(QString("instrument%1.txt").arg(pick(4)));
                    QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
                    if (!written.contains(w.form->document().currentFile()))
                        written.push_back(w.form->document().currentFile());
                } else if (!w.form->document().recentFiles().isEmpty()) {
                    const QStringList recent = w.form->document().recentFiles();
                    action = "recent " + recent.value(pick(int(recent.size())));
                    w.form->document().openFromCommandLine(recent.value(pick(int(recent.size()))));
                }
                break;
            }
            }
            const QString where = context + ", " + action;
            if (travelled) {
                const auto known = history.find(w.form->document().undoStack()->index());
                QVERIFY2(known != history.end(), qPrintable(where));
                QVERIFY2(sameInstrument(known->second, snapshotOf(*w.form)), qPrintable(where));
            }
            remember();

            // Every box is the error box with a fault's text.
            for (std::size_t i = boxesBefore; i < w.boxes.size(); ++i) {
                QVERIFY2(w.boxes[i].icon == QMessageBox::Critical, qPrintable(where));
                QVERIFY2(faultTexts.contains(w.boxes[i].text),
                    qPrintable(where + ": " + w.boxes[i].text));
            }
            const QStringList after = { w.readout(0), w.readout(1), w.readout(2) };
            const int recomputed = w.form->recomputations() - recomputationsBefore;
            if (recomputed == 0) {
                QVERIFY2(after == before, qPrintable(where));
                continue;
            }

            Headless headless;
            const Instrument instrument = snapshotOf(*w.form);
            computeHeadless(instrument, log->isChecked(), headless);
            if (!w.form->lastRecomputationCompleted()) {
                // The fault came as a box, and the same instrument faults the same way.
                QVERIFY2(w.boxes.size() > boxesBefore, qPrintable(where));
                QVERIFY2(headless.faulted, qPrintable(where));
                QCOMPARE(w.boxes.back().text, headless.fault);
                if (recomputed == 1)
                    QVERIFY2(after == before, qPrintable(where));
                continue;
            }
            QVERIFY2(!headless.faulted, qPrintable(where + ": " + headless.fault));
            QVERIFY2(after == headless.readouts,
                qPrintable(where + ": " + after.join(" | ") + " against "
                    + headless.readouts.join(" | ")));

            // The whole plot, but for the border that takes the previous drawing's pen.
            if (step % 25 == 0) {
                const Canvas &shown = w.form->plot().canvas();
                const Canvas &expected = headless.plot.canvas();
                for (int y = 0; y < plotHeight - 1; ++y)
                    for (int x = 0; x < plotWidth - 1; ++x)
                        if (shown.pixel(x, y) != expected.pixel(x, y))
                            QFAIL(qPrintable(where + QString(": pixel %1,%2").arg(x).arg(y)));
            }

            // ovrin-cli agrees on the same instrument saved to a file, when the file keeps it.
            if (step % 100 == 0)
                cliChecks += compareWithCli(w, instrument, after, where);
        }
        qInfo("%d actions, %d recomputations, %zu error boxes, %d comparisons with ovrin-cli, "
              "%d undos",
            actions, w.form->recomputations(), w.boxes.size(), cliChecks, undos);
    }

private:
    int compareWithCli(
        Window &w, const Instrument &instrument, const QStringList &readouts, const QString &where)
    {
        const std::string path = w.path("cli.txt").toStdString();
        QFile::remove(w.path("cli.txt"));
        Profile profile;
        profile.write("Startup", "c", instrument.text(offsets::speedOfSound));
        profile.write("Startup", "p", instrument.text(offsets::airDensity));
        storeInstrument(instrument, profile);
        writeFileAtomically(path, profile.text());
        Instrument reloaded;
        LoadFromIni(reloaded, path);
        for (int offset = offsets::first; offset <= offsets::last; ++offset)
            if (fieldInfo(offset).kind != FieldKind::HoleState
                && reloaded.text(offset) != instrument.text(offset))
                return 0; // the file cannot hold this instrument as it stands
        QString holes;
        for (int k = 0; k < offsets::holes; ++k) {
            const HoleState state = instrument.holeState(offsets::holeState(k));
            holes += state == HoleState::Open ? 'o' : state == HoleState::Closed ? 'c' : 'x';
        }
        QProcess cli;
        cli.start(OVRIN_CLI, { "--holes", holes, QString::fromStdString(path) });
        cli.waitForFinished(60000);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
        if (!out.isEmpty() || cli.exitCode() != 1) {
            [&] { QCOMPARE(out, readouts.join('\t')); }();
            if (QTest::currentTestFailed())
                qWarning("%s", qPrintable(where));
        }
        return 1;
    }
};

QTEST_MAIN(SessionTests)
#include "session_tests.moc"
