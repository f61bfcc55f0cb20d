#pragma once
// The texts that the window exports and ovrin-cli prints: the plot's columns and the tuning
// table as CSV, the tuning table's lines. One writer for both, so that they agree byte for byte.
#include "model/tuning.h"
#include "plot/response.h"

#include <string>
#include <vector>

namespace ovrin {

// 17 significant digits: a double that reads back as itself.
std::string number17(double value);

// "x,frequency_hz,reactance" and, with losses, ",resistance"; then one line per column.
std::string columnsCsv(const ResponsePlot &plot, bool losses);

// One line per row: the fingering, F1..F3 (two decimals), the target in Hz, the deviation and
// the register deviation (one decimal, empty when they do not apply), separated by
// `separator`; a row that does not compute gives its fingering and its message. With `notes`,
// then the note of F1 and of the target as the table names them (empty when there is none).
std::string tuningLines(const TuningTable &table, const std::vector<RowResult> &results,
    char separator, bool notes = false);

// The same with the notes as CSV, after the header "fingering,f1_hz,f2_hz,f3_hz,target_hz,
// deviation_cents,register_deviation_cents,f1_note,target_note".
std::string tuningCsv(const TuningTable &table, const std::vector<RowResult> &results);

} // namespace ovrin
