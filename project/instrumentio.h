#pragma once
// The project layer's own reading and writing of a file's sections over any parameter set:
// `load` and `save` of an InstrumentState are built on them, and the rest of the program uses
// those. The layer's tests and benchmarks reach them to test the file format from inside.
#include "project/instrumentfile.h"

#include <string>
#include <vector>

namespace ovrin {

// Reads the file into the fields: missing keys take their defaults, list items that read as 0
// become "0.0" (or "1.0" for a diameter). A file that does not exist reads as empty; one that
// exists but cannot be read raises FileError before any field changes. Returns what the file
// holds beyond the bore's fields.
// With `instrumentOnly`, a file with none of the sections above (a picture, a spreadsheet) is
// refused with FileProblem::NotInstrument before any field changes; the start-up file is read
// without it, as it always was.
FileExtras LoadFromIni(
    ParameterSet &params, const std::string &inifile, bool instrumentOnly = false);

// Save As: the file's other sections and lines stay; the file is replaced atomically.
// Raises FileError with the reason when the file cannot be read or written, and, before
// anything is written, when a key would not read back whole (a value beyond the 255
// characters a profile reader returns): FileProblem::ValueTooLong, naming the field.
// The speed and density are written (in [Air]) whenever their values are not the defaults,
// so that a saved file computes as the instrument did. `unread` is written back last. A file
// larger than a reader takes (maxFileSize) is refused with FileProblem::TooLarge.
void saveInstrument(const ParameterSet &params, const std::string &path,
    const ModelOptions &options = {}, const TuningTable *tuning = nullptr,
    bool customTuning = false, const AirSection *air = nullptr, const FitSettings *fit = nullptr,
    const std::vector<UnreadEntry> *unread = nullptr, const Player *player = nullptr,
    const std::array<bool, offsets::holes> *vents = nullptr);

} // namespace ovrin
