#pragma once
// The tuning table as a Qt item model: each row's fingering, target and weight as the user
// edits them, the figures computed for it (F1, its note, the deviation, F2, the register)
// with their colours and tooltips, and the frequency measured on the built instrument. Figures
// being recomputed are shown greyed, never as current; the row of the main window's fingering is
// marked "▶" and its figures bold.
#include "analysis/note.h"
#include "model/tuning.h"

#include <QAbstractTableModel>
#include <QColor>

#include <string>
#include <vector>

namespace ovrin {

// Deviations in cents: in tune (within 5), near (within 15), off. Light colours keep the text
// over them readable.
QColor deviationColour(double cents);

class TuningModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The figures are F1..Register; the frequency measured on the built instrument is the
    // user's, editable, after them.
    // With the player enabled, the note each row plays and the mouth pressure it needs; and a
    // «▶» that plays the row.
    enum Column {
        Fingering,
        Target,
        Weight,
        Resonance, // «Рег.»: the resonance the row plays, 1..3
        F1,
        Note,
        Deviation,
        F2,
        Register,
        Measured,
        Played,
        Threshold,
        Play,
        Columns
    };

    explicit TuningModel(QObject *parent = nullptr);

    // The rows as the table holds them now; their figures stay until fresh ones arrive.
    void setTable(const TuningTable &table);
    // The language changed: the headers' and cells' words again.
    void retranslate();
    const TuningTable &table() const { return m_table; }
    // The figures are being recomputed: shown greyed, with the tooltip "пересчитывается".
    void markPending();
    bool pending() const { return m_pending; }
    // The instrument as it stands does not compute: no figure is current until the next
    // results; each row says so, with the fault as its tooltip.
    void markNotComputed(const QString &fault);
    bool notComputed() const { return !m_fault.isEmpty(); }
    // Fresh figures, one per row in order.
    void setResults(std::vector<RowResult> results);
    // The main window's fingering, whose row is marked; of several rows with it, the preferred
    // one (the row chosen in the view) or else the first.
    void setCurrentFingering(const std::string &fingering);
    void setPreferredRow(int row);
    // Each row's played frequency and threshold (0 Hz: it does not speak; none: not computed),
    // and whether they are being recomputed.
    using PlayedRow = analysis::PlayedRow;
    void setPlayed(std::vector<PlayedRow> rows);
    void markPlayedPending();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit of the fingering, the target, the weight or the measured frequency; a weight
    // that is no number of 0 or more is refused and the cell keeps its text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The user edited a cell: the table as it is to become (the window makes it an edit of
    // the instrument, which comes back through setTable).
    void edited(const TuningTable &table);
    // A cell's text was refused (a measurement that is no frequency): why, in a sentence.
    void refused(int row, const QString &why);

private:
    // data() by column.
    QVariant verbatimData(const TuningRow &text, int column, int role) const;
    QVariant playData(int role) const;
    QVariant playedData(int row, int column, int role) const;
    QVariant measuredData(const TuningRow &text, int row, int role) const;
    QVariant rowTextData(const TuningRow &text, int row, int column, int role) const;
    QVariant figureData(int row, int column, int role) const;
    void figuresChanged(); // the computed columns of every row, and the row marks
    void editableChanged(const TuningTable &old, const std::vector<RowResult> &oldResults);
    bool isCurrent(int row) const;

    TuningTable m_table;
    std::vector<RowResult> m_results; // may be fewer than the rows until they are computed
    std::vector<PlayedRow> m_played;
    bool m_playedPending = false;
    bool m_pending = false;
    QString m_fault; // why nothing is computed; empty when the figures are
    std::string m_current;
    int m_preferred = -1;
};

} // namespace ovrin
