/*
 * Flattens the reader's separate collections of problems into one list, in the order the sections
 * are reported. Table entries carry a TableProblem and no value; the other sections go through one
 * helper that copies the key and the rejected value.
 */
#include "analysis/problems.h"

namespace ovrin::analysis {

std::vector<ReadProblem> readProblems(const FileExtras &extras)
{
    using Kind = ReadProblem::Kind;
    std::vector<ReadProblem> list;
    for (const auto &[key, problem] : extras.problems)
        list.push_back({ Kind::Unread, "Tuning", key, {}, problem });
    for (const auto &[key, problem] : extras.uncomputable)
        list.push_back({ Kind::Uncomputable, "Tuning", key, {}, problem });
    const auto add = [&list](Kind kind, const char *section, const auto &keys) {
        for (const auto &[key, value] : keys) {
            ReadProblem problem {};
            problem.kind = kind;
            problem.section = section;
            problem.key = key;
            problem.value = value;
            // Just these kinds fall back to a default, so the others leave the fallback empty.
            if (kind == Kind::BadValue || kind == Kind::UnknownChoice)
                problem.fallback = defaultValueText(section, key);
            list.push_back(std::move(problem));
        }
    };
    add(Kind::BadValue, "Fit", extras.badFitKeys);
    add(Kind::UnknownChoice, "Model", extras.unknownOptions);
    add(Kind::BadHoleList, "Holes", extras.badHoleKeys);
    add(Kind::BadRoom, "Air", extras.badAirKeys);
    add(Kind::BadValue, "Player", extras.badPlayerKeys);
    return list;
}

} // namespace ovrin::analysis
