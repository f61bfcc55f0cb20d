#pragma once
// What a file held that the reader could not take, as one list: the window and the command
// line only put it into words.
#include "model/tuning.h"
#include "project/instrumentfile.h"

#include <string>
#include <vector>

namespace ovrin::analysis {

struct ReadProblem
{
    enum class Kind {
        Unread, // a [Tuning] entry that is no row (or a bad A4, register, temperament): kept
        Uncomputable, // a row read as the table takes it, whose fingering or target computes as
                      // none
        BadValue, // a [Fit] or [Player] value that is not valid: the default used, kept
        UnknownChoice, // a [Model] value that is none of its choices: the default used, kept
        BadRoom, // an [Air] room figure that does not read: kept
        BadHoleList, // [Holes] names no holes: the holes stay as they were, kept
    };
    Kind kind;
    std::string section, key, value;
    TableProblem table {}; // for Unread and Uncomputable: what is wrong with it
    std::string fallback {}; // for BadValue and UnknownChoice: the default used instead
    bool operator==(const ReadProblem &) const = default;
};

// In the order the sections are reported: [Tuning] (unread, then uncomputable), [Fit],
// [Model], [Holes], [Air], [Player].
std::vector<ReadProblem> readProblems(const FileExtras &extras);

} // namespace ovrin::analysis
