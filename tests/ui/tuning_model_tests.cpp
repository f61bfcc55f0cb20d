// The tuning table's item model on its own: what each cell shows for computed, pending,
// faulted and invalid rows, the mark of the current fingering, edits, and an open editor that
// figures arriving must not reset.
#include "ui/tuningmodel.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace ovrin;

namespace {

TuningTable threeRows()
{
    TuningTable table;
    table.rows = { { "cccccccccc", "D3", 1 }, { "ccccccccca", "", 1 }, { "ccccccccoo", "", 2 } };
    return table;
}

std::vector<RowResult> results()
{
    std::vector<RowResult> r(3);
    r[0].F = { 146.0, 440.0, 700.0 };
    r[0].deviation = 20.0;
    r[0].registerDeviation = 3.0;
    r[1].invalid = { TableProblem::Kind::HoleLetter, 9, "a" };
    r[2].fault = "Floating point overflow";
    return r;
}

QVariant at(const TuningModel &model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role);
}

} // namespace

class TuningModelTests : public QObject
{
    Q_OBJECT
private slots:
    void cellsOfComputedPendingFaultedAndInvalidRows()
    {
        TuningModel model;
        model.setTable(threeRows());
        model.setResults(results());
        model.setCurrentFingering("cccccccccc");
        QCOMPARE(at(model, 0, TuningModel::F1).toString(), QString("146.00"));
        QCOMPARE(at(model, 0, TuningModel::Deviation).toString(), QString("+20.0"));
        QCOMPARE(at(model, 0, TuningModel::Deviation, Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 200, 200));
        QCOMPARE(at(model, 0, TuningModel::Register, Qt::BackgroundRole).value<QBrush>().color(),
            QColor(200, 240, 200));
        QVERIFY(at(model, 0, TuningModel::F1, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QString("▶"));
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QString("2"));

        // Invalid: the fingering cell in red with its reason, no figures.
        QCOMPARE(at(model, 1, TuningModel::Fingering, Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 170, 170));
        QVERIFY(!at(model, 1, TuningModel::Fingering, Qt::ToolTipRole).toString().isEmpty());
        QVERIFY(at(model, 1, TuningModel::Target, Qt::ToolTipRole).toString().isEmpty());
        QVERIFY(at(model, 1, TuningModel::F1).toString().isEmpty());
        // Faulted: the fault in F1, nothing else.
        QCOMPARE(at(model, 2, TuningModel::F1).toString(), QString("Floating point overflow."));
        QVERIFY(at(model, 2, TuningModel::F2).toString().isEmpty());

        // Pending: the old figures greyed with their reason, until fresh ones come.
        model.markPending();
        QVERIFY(model.pending());
        QCOMPARE(at(model, 0, TuningModel::F1).toString(), QString("146.00"));
        QCOMPARE(
            at(model, 0, TuningModel::F1, Qt::ToolTipRole).toString(), QString("пересчитывается"));
        QVERIFY(at(model, 0, TuningModel::F1, Qt::ForegroundRole).isValid());
        model.setResults(results());
        QVERIFY(!model.pending());
        QVERIFY(!at(model, 0, TuningModel::F1, Qt::ForegroundRole).isValid());
    }

    // Edits come out as the table they would make; a weight that is no number of 0 or more,
    // or an edit that changes nothing, does not.
    void editsAreOfferedNotApplied()
    {
        TuningModel model;
        model.setTable(threeRows());
        std::vector<TuningTable> offered;
        connect(&model, &TuningModel::edited, this,
            [&](const TuningTable &table) { offered.push_back(table); });
        QVERIFY(model.setData(model.index(0, TuningModel::Target), " E3 "));
        QVERIFY(!model.setData(model.index(0, TuningModel::Weight), "-1"));
        QVERIFY(!model.setData(model.index(0, TuningModel::Weight), "inf"));
        QVERIFY(model.setData(model.index(2, TuningModel::Weight), "2"));
        QVERIFY(model.setData(model.index(2, TuningModel::Weight), "0,5"));
        QVERIFY(!model.setData(model.index(0, TuningModel::F1), "1"));
        QCOMPARE(offered.size(), std::size_t(2));
        QCOMPARE(offered[0].rows[0].target, std::string("E3"));
        QCOMPARE(offered[1].rows[2].weight, 0.5);
        QCOMPARE(model.table(), threeRows()); // the instrument's edit comes back by setTable
    }

    // A user typing in a cell keeps what they typed while figures and the table arrive.
    void anOpenEditorSurvivesFreshFigures()
    {
        TuningModel model;
        model.setTable(threeRows());
        QTableView view;
        view.setModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.edit(model.index(0, TuningModel::Target));
        auto *editor = view.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText("F#3");
        model.markPending();
        model.setResults(results());
        TuningTable other = threeRows();
        other.rows[2].weight = 3;
        model.setTable(other);
        QCOMPARE(editor->text(), QString("F#3"));
    }

    // The rows' played notes: a figure where the row speaks, «не звучит» where it does not, and
    // «нет» for both where the bore has no resonance (no note, no threshold), never 0.0000.
    void playedNotesAndTheirThresholds()
    {
        TuningModel model;
        model.setTable(threeRows());
        model.setResults(results());
        model.setPlayed({ { 145.5, 0.4, 146.0, 145.8, true }, { 0, 0.7, 160.0, 159.0, true },
            { 0, 0, 0, 0, true } });
        const struct
        {
            int row;
            const char *played, *threshold;
        } cases[]
            = { { 0, "145.50", "0.4000" }, { 1, "не звучит", "0.7000" }, { 2, "нет", "нет" } };
        for (const auto &c : cases) {
            QCOMPARE(at(model, c.row, TuningModel::Played).toString(), QString(c.played));
            QCOMPARE(at(model, c.row, TuningModel::Threshold).toString(), QString(c.threshold));
        }
    }
};

QTEST_MAIN(TuningModelTests)
#include "tuning_model_tests.moc"
