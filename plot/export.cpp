#include "plot/export.h"

#include "plot/notes.h"

#include <charconv>

namespace ovrin {

std::string number17(double value)
{
    // Ample for 17 digits with sign, point and exponent. to_chars writes no terminating zero, so
    // the string is built up to result.ptr.
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string columnsCsv(const ResponsePlot &plot, bool losses)
{
    std::string text
        = losses ? "x,frequency_hz,reactance,resistance\n" : "x,frequency_hz,reactance\n";
    const std::vector<double> &reactance = plot.reactance();
    for (std::size_t x = 0; x < reactance.size(); ++x) {
        text += std::to_string(x) + ',' + number17(columnFrequency(int(x))) + ','
            + number17(reactance[x]);
        // The size check keeps a plot with fewer resistances than reactances from being read past
        // its end; such lines end after the reactance.
        if (losses && x < plot.resistance().size())
            text += ',' + number17(plot.resistance()[x]);
        text += '\n';
    }
    return text;
}

namespace {

// A field of a CSV line by RFC 4180: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break. Other separators take the text as it is.
std::string field(const std::string &text, char separator)
{
    if (separator != ',' || text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // For example, 1,"2" becomes "1,""2""".
    std::string quoted = "\"";
    for (char ch : text)
        quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

} // namespace

std::string tuningLines(
    const TuningTable &table, const std::vector<RowResult> &results, char separator, bool notes)
{
    std::string text;
    for (std::size_t i = 0; i < results.size() && i < table.rows.size(); ++i) {
        const RowResult &r = results[i];
        // A row played on a higher resonance says so: "oooooooocc/2".
        text += field(
            fingeringWithResonance(table.rows[i].fingering, table.rows[i].resonance), separator);
        if (!r.computed()) {
            (text += separator)
                += field(r.invalid ? describe(r.invalid) : r.fault + ".", separator);
            text += '\n';
            continue;
        }
        for (double f : r.F)
            (text += separator) += formatFixed2(f);
        (text += separator) += r.targetHz ? formatFixed2(*r.targetHz) : "";
        (text += separator) += r.deviation ? formatFixed1(*r.deviation) : "";
        (text += separator) += r.registerDeviation ? formatFixed1(*r.registerDeviation) : "";
        if (notes) {
            // The notes as the table's Note column names them, in its temperament and A4.
            (text += separator)
                += r.F[0] > 0 ? field(temperedNoteName(r.F[0], table), separator) : "";
            (text += separator)
                += r.targetHz ? field(temperedNoteName(*r.targetHz, table), separator) : "";
        }
        text += '\n';
    }
    return text;
}

std::string tuningCsv(const TuningTable &table, const std::vector<RowResult> &results)
{
    // The nine names follow the order in which tuningLines() appends its fields.
    return "fingering,f1_hz,f2_hz,f3_hz,target_hz,deviation_cents,register_deviation_cents,"
           "f1_note,target_note\n"
        + tuningLines(table, results, ',', true);
}

} // namespace ovrin
