#pragma once
// One file's run of ovrin-cli: load the instrument's value, apply the command line's settings
// to it, fit or finish it, compute it, and write what was asked for. Standard output carries
// the figures, standard error the problems, each line as the command line's help describes.
#include "model/fit.h"
#include "model/reed.h"
#include "model/sweep.h"
#include "project/instrumentstate.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace ovrin::analysis {

// The room of --air: °C, %, ppm.
struct Room
{
    double temperature = 20, humidity = 50, co2 = 420;
};

struct BatchSettings
{
    std::string holes = "oooooooooo"; // o, c, x for holes 0..9, before the file's [Holes]
    bool losses = false; // or the file's
    std::optional<ToneHoles> toneHoles; // over the file's
    std::optional<OpenEnd> end;
    std::optional<Room> air;
    FitGroups fit; // none: no fit
    std::optional<FitBounds> fitBounds; // the four bounds of --fit-bounds, over [Fit]'s
    bool finish = false;
    bool calibrateSpeed = false;
    std::optional<Player> player; // over the file's
    bool tuning = false;
    bool sensitivity = false;
    bool csv = false;
    bool log = false;
    std::string save, png, wav, tuningCsv, drawing; // empty: not written
    bool sheets = false; // the drawing on A4 sheets
};

// Writes the workshop drawing of `state` (loaded from `file`) to settings.drawing; false, with
// the reason on `err`, when it cannot. Given by a program built with Qt.
using DrawingWriter = std::function<bool(
    const InstrumentState &state, const std::string &file, const BatchSettings &settings)>;

// The exit status of the file's run: 0 done; 1 a computation faulted; 2 the file, an output or
// the fit's or finishing's start failed.
int batch(const std::string &file, const BatchSettings &settings, std::ostream &out,
    std::ostream &err, const DrawingWriter &drawing = {});

} // namespace ovrin::analysis
