#pragma once
// How far each note moves when a hole is drilled larger or placed lower and when the bottom is
// shortened: what the fit reports of the holes that hold a row, and the maker's bench shows.
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"

#include <atomic>
#include <optional>
#include <vector>

namespace ovrin {

// How one row's F1 moves, in cents: per +0.1 mm of a hole's diameter and per +1 mm of its place
// towards the bottom (the segment above it 1 mm longer, the one below 1 mm shorter, the overall
// length kept); per 1 mm taken off the bottom (L[10]).
struct HoleEffect
{
    int hole; // k, 0..9
    double perDiameter; // cents per +0.1 mm
    double perPosition; // cents per +1 mm towards the bottom
};
struct RowSensitivity
{
    bool computed = false; // the row has an F1 and each change computes
    std::vector<HoleEffect> holes; // every hole that exists in the instrument, in order
    // Cents per −1 mm of L[10]; none where the bottom is shorter than that millimetre.
    std::optional<double> perShortening;
};
constexpr double sensitivityDiameterStep = 0.1; // mm
constexpr double sensitivityPositionStep = 1; // mm

// Every row of the table, with the same model and options as the table. Each change is a
// design a tenth of a millimetre or a millimetre away, whose rows are tracked from the
// instrument's own resonances. On up to `threads` threads; a set `cancel` ends it early (the
// rows then not computed).
std::vector<RowSensitivity> sensitivity(const ParameterSet &params, const TuningTable &table,
    ModelOptions options, int threads = 2, const std::atomic<bool> *cancel = nullptr);

} // namespace ovrin
