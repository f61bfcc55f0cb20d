// The instrument's document without a window: how undo steps are formed and merged, the
// modified state, Open, Save and the question before changes are lost, and the recent files.
// The document's value is shown in a plain in-memory view, which counts what it is asked to do.
#include "tests/support/support.h"
#include "ui/document.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <fstream>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// What the document shows, with the refreshes of its figures and the errors counted.
class PlainView : public InstrumentView, public DerivedFigures
{
public:
    InstrumentState state;
    int recomputations = 0;
    int restorations = 0; // shows of a value that came back by undo, redo or a file
    QStringList errors;

    std::string text(int offset) const { return state.text(offset); }

    void showState(const InstrumentState &s, bool restored, const StateChange *) override
    {
        state = s;
        restorations += restored ? 1 : 0;
    }
    void refresh() override { ++recomputations; }
    void guarded(const std::function<void()> &f) override
    {
        try {
            f();
        } catch (const std::exception &e) {
            errors << QString::fromUtf8(e.what());
        }
    }
};

struct Fixture
{
    PlainView view;
    Prompts prompts;
    InstrumentDocument document { view, prompts };
    QTemporaryDir folder;
    QStringList boxes;
    QString saveAs; // the file "Сохранить как..." chooses
    QMessageBox::StandardButton answer = QMessageBox::Discard;
    int questions = 0;

    Fixture()
    {
        document.setFigures(&view);
        prompts.showBox = [this](QMessageBox::Icon, const QString &text) { boxes << text; };
        prompts.chooseSaveFile = [this] { return saveAs; };
        prompts.askToSave = [this] {
            ++questions;
            return answer;
        };
        document.resetHistory();
    }
    QString path(const QString &name) const { return folder.filePath(name); }
    void edit(int offset, const std::string &text, StepKind kind = StepKind::Typing)
    {
        document.setText(offset, text, kind);
    }
    void change(const QString &what, const std::function<void(InstrumentState &)> &f)
    {
        document.edit(what, StepKind::Other, f);
    }
};

} // namespace

class DocumentTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        static QTemporaryDir settings;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QCoreApplication::setOrganizationName("OvrinDocumentTests");
    }
    void init() { QSettings().remove("recentFiles"); }

    // Keystrokes in one field merge until the field is left; another field, or the same one
    // entered again, starts a new step. Undo and redo apply whole states with one
    // recomputation each, and typing back to the start leaves no step.
    void stepsMergeWithinARunAndField()
    {
        Fixture f;
        const int L0 = offsets::length(0);
        const std::string start = f.view.text(L0);
        const std::string start1 = f.view.text(offsets::length(1));
        f.edit(L0, "2");
        f.edit(L0, "25");
        QCOMPARE(f.document.undoStack()->count(), 1);
        f.edit(offsets::length(1), "7");
        QCOMPARE(f.document.undoStack()->count(), 2);
        f.document.endRun();
        f.edit(offsets::length(1), "70");
        QCOMPARE(f.document.undoStack()->count(), 3);
        QCOMPARE(f.view.recomputations, 4); // one per edit

        f.document.undoStack()->undo();
        f.document.undoStack()->undo();
        QCOMPARE(f.view.text(offsets::length(1)), start1);
        QCOMPARE(f.view.recomputations, 6);
        QCOMPARE(f.view.text(L0), std::string("25"));
        f.document.undoStack()->undo();
        QCOMPARE(f.view.text(L0), start);
        f.document.undoStack()->redo();
        QCOMPARE(f.view.text(L0), std::string("25"));

        Fixture back;
        back.edit(L0, "9");
        back.edit(L0, start);
        QCOMPARE(back.document.undoStack()->count(), 0);
        QVERIFY(!back.document.isModified());
    }

    // Save writes what the instrument holds and makes it clean; Open reads it back as a step
    // of its own, clean, and names the step after the file. A file that is gone raises and
    // leaves the instrument and the history as they were.
    void saveAndOpenRoundTrip()
    {
        Fixture f;
        f.edit(offsets::diameter(3), "12.5", StepKind::Other);
        f.change("Потери в стенках", [](InstrumentState &s) { s.options.losses = true; });
        QVERIFY(f.document.isModified());
        f.saveAs = f.path("pipe.txt");
        QVERIFY(f.document.save());
        QVERIFY(!f.document.isModified());
        QCOMPARE(f.document.currentFile(), f.saveAs);

        Fixture g;
        g.document.openFile(f.saveAs);
        QCOMPARE(g.view.text(offsets::diameter(3)), std::string("12.5"));
        QVERIFY(g.view.state.options.losses);
        QCOMPARE(g.view.recomputations, 1);
        QCOMPARE(g.view.restorations, 1);
        QCOMPARE(g.document.undoStack()->undoText(), QString("Открыть pipe.txt"));
        QVERIFY(!g.document.isModified());
        QCOMPARE(g.document.recentFiles().value(0), f.saveAs);

        const InstrumentState before = g.view.state;
        const int steps = g.document.undoStack()->count();
        QVERIFY_THROWS_EXCEPTION(FileError, g.document.openFile(g.path("nothing.txt")));
        QVERIFY(g.view.state == before);
        QCOMPARE(g.document.undoStack()->count(), steps);
        QCOMPARE(g.document.currentFile(), f.saveAs);
    }

    // The question comes only with unsaved changes; Cancel stops what asked, Save without a
    // file asks for one, and a failed save is no reason to go on.
    void maybeSaveAsksOnlyWhenModified()
    {
        Fixture f;
        QVERIFY(f.document.maybeSave());
        QCOMPARE(f.questions, 0);
        f.edit(offsets::length(2), "3");
        f.answer = QMessageBox::Cancel;
        QVERIFY(!f.document.maybeSave());
        f.answer = QMessageBox::Save;
        f.saveAs = f.path("no-such-folder/pipe.txt");
        QVERIFY(!f.document.maybeSave());
        QCOMPARE(f.view.errors.size(), 1);
        QVERIFY(f.document.isModified());
        f.saveAs = f.path("pipe.txt");
        QVERIFY(f.document.maybeSave());
        QVERIFY(!f.document.isModified());
        f.answer = QMessageBox::Discard;
        f.edit(offsets::length(2), "4");
        QVERIFY(f.document.maybeSave());
        QVERIFY(f.document.isModified());
    }

    // A step keeps what it changed: nothing of a large table for a hole, one row before and
    // after for a cell, the row alone for an added one; undo and redo bring every table back.
    // The history keeps its newest steps up to its limit.
    void stepsKeepWhatChanged()
    {
        Fixture f;
        f.change("Строй", [](InstrumentState &s) {
            s.customRows = true;
            for (int i = 0; i < 5000; ++i)
                s.tuning.rows.push_back({ "cccccccccc", std::to_string(100 + i) + " Hz", 1 });
        });
        const TuningTable big = f.view.state.tuning;
        auto stored = [&](int i) {
            return static_cast<const EditCommand *>(f.document.undoStack()->command(i))
                ->change()
                .storedRows();
        };
        QCOMPARE(stored(0), std::size_t(5000)); // the table's first rows: nothing to share
        f.document.setHole(3, HoleState::Closed);
        QCOMPARE(stored(1), std::size_t(0));
        f.change("Строй", [](InstrumentState &s) { s.tuning.rows[2500].target = "A4"; });
        QCOMPARE(stored(2), std::size_t(2));
        f.change("Строй", [](InstrumentState &s) {
            s.tuning.rows.insert(s.tuning.rows.begin() + 10, { "oooooooooo", "", 1 });
            s.tuning.a4 = 442;
        });
        QCOMPARE(stored(3), std::size_t(1));
        const InstrumentState last = f.view.state;

        f.document.undo();
        f.document.undo();
        QCOMPARE(f.view.state.tuning.rows.size(), std::size_t(5000));
        QCOMPARE(f.view.state.tuning.a4, 440.0);
        QCOMPARE(f.view.state.tuning.rows[2500].target, std::string("2600 Hz"));
        QVERIFY(f.view.state.tuning == big);
        f.document.undo();
        f.document.undo();
        QVERIFY(f.view.state.tuning.rows.empty());
        QVERIFY(!f.view.state.customRows);
        for (int i = 0; i < 4; ++i)
            f.document.redo();
        QVERIFY(f.view.state == last);

        Fixture many;
        for (int i = 0; i < InstrumentDocument::maxUndoSteps + 5; ++i)
            many.edit(offsets::length(1), std::to_string(i), StepKind::Other);
        QCOMPARE(many.document.undoStack()->count(), InstrumentDocument::maxUndoSteps);
        while (many.document.undoStack()->canUndo())
            many.document.undo();
        QCOMPARE(many.view.text(offsets::length(1)), std::string("4")); // the oldest kept
    }

    // The mark of unsaved changes shows what Save would change: not the holes, which are not
    // saved, nor a speed of sound typed as another text of the default value (which is not
    // written); a speed of sound of another value is written, and so is a change; an edit undone
    // back to the saved instrument is no change.
    void modifiedMeansSaveWouldChangeTheFile()
    {
        Fixture f;
        std::vector<bool> signalled;
        connect(&f.document, &InstrumentDocument::modifiedChanged, this,
            [&](bool modified) { signalled.push_back(modified); });
        f.document.setHole(9, HoleState::Closed);
        QCOMPARE(f.document.undoStack()->count(), 1); // a step all the same
        QVERIFY(!f.document.isModified());
        f.edit(offsets::speedOfSound, "343");
        QVERIFY(!f.document.isModified());
        f.edit(offsets::speedOfSound, "345");
        QVERIFY(f.document.isModified());
        f.document.undo();
        QVERIFY(!f.document.isModified());
        f.change("Воздух", [](InstrumentState &s) {
            s.air = AirSection { "22", "50", "420", "345.24", "1.1905" };
        });
        QVERIFY(f.document.isModified());
        f.document.undo();
        QVERIFY(!f.document.isModified());
        f.edit(offsets::length(4), "61", StepKind::Other);
        QVERIFY(f.document.isModified());
        f.document.undo();
        QVERIFY(!f.document.isModified());
        QCOMPARE(signalled, (std::vector<bool> { true, false, true, false, true, false }));
    }

    // The list keeps the eight newest, newest first, without repeats; a file that is gone
    // leaves it with a warning and nothing is opened.
    void recentFilesKeepTheNewestEight()
    {
        Fixture f;
        QStringList written;
        for (int i = 0; i < 10; ++i) {
            written << f.path(QString("p%1.txt").arg(i));
            QVERIFY(f.document.saveTo(written.last()));
        }
        QVERIFY(f.document.saveTo(written[5]));
        const QStringList recent = f.document.recentFiles();
        QCOMPARE(recent.size(), InstrumentDocument::maxRecentFiles);
        QCOMPARE(recent.first(), written[5]);
        QCOMPARE(recent.count(written[5]), 1);
        QVERIFY(!recent.contains(written[0]) && !recent.contains(written[1]));

        QFile::remove(written[9]);
        const int recomputations = f.view.recomputations;
        f.document.openRecent(written[9]);
        QVERIFY(!f.document.recentFiles().contains(written[9]));
        QCOMPARE(f.boxes.size(), 1);
        QVERIFY(f.boxes[0].contains(written[9]));
        QCOMPARE(f.view.recomputations, recomputations);
    }

    // Open reports every value it could not read in one warning, a section's under its
    // heading: [Player] as [Fit] and the others, its default used.
    void openReportsWhatItCouldNotRead()
    {
        Fixture f;
        const QString file = f.path("bad.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[Segment 0]\nL=20\n[Fit]\nHoleMax=abc\n[Model]\nEnd=Horn\n[Holes]\nAbsent=q\n"
                  "[Air]\nTemperature=warm\n[Player]\nGamma=nan\nZeta=5\nReedHz=900\n");
        out.close();
        f.document.openFile(file);
        QCOMPARE(f.boxes.size(), 1);
        const QString &text = f.boxes[0];
        for (const char *expected : { "[Fit]", "HoleMax: «abc» → 0", "[Model]",
                 "End: «Horn» → Mass", "[Holes]", "Absent: «q»", "[Air]", "Temperature: «warm»",
                 "В разделе [Player] неверные значения; взято по умолчанию, в файле сохранится "
                 "как есть:\nGamma: «nan» → 0.45\nZeta: «5» → 0.3" })
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        QVERIFY(!text.contains("ReedHz"));
        Player expected;
        expected.reedHz = 900;
        QCOMPARE(f.document.state().player.value_or(Player {}), expected);
    }
};

QTEST_GUILESS_MAIN(DocumentTests)
#include "document_tests.moc"
