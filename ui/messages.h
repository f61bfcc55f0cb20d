#pragma once
// The texts of the window's error boxes.
#include "model/fit.h"
#include "model/tuning.h"
#include "plot/reference.h"

#include <QString>

#include <exception>
#include <functional>

namespace ovrin {

// The message of an error as the error box shows it, with its full stop: a file's failure in
// Russian ("Не удалось прочитать файл …: …"), a fault with its run-time text.
QString errorText(const std::exception &error);

// What is wrong with a text of the tuning table, in Russian, without a full stop.
QString tableProblemText(const TableProblem &problem);

// Why there is nothing to fit, in Russian, with its full stop.
QString fitRefusalText(const FitError &refusal);

// "О программе...": the maker's notice and address, the program, its version; then the
// sources of its physics.
QString aboutText();

// The name of an edit of a field, as "Правка" shows it: "длина сегмента 2", "диаметр
// отверстия 3", "отверстие 9: закрыто" (a hole by its new state), "скорость звука".
// Holes are named as a maker counts them, 1..n from the top among the holes of `params`.
QString stepName(const ParameterSet &params, int offset, HoleState state = HoleState::Open);
// The same, made again in the language now chosen: the hole's number as it was when made.
std::function<QString()> stepNameAgain(
    const ParameterSet &params, int offset, HoleState state = HoleState::Open);

// "Отверстие 5": a hole as a maker counts it, 1..n from the top among the holes that exist.
QString holeName(const ParameterSet &params, int k);
// "Отверстие 5 (второе снизу, 200.9 мм от верха)": where a maker finds it on the body.
QString holeWhere(const ParameterSet &params, int k);

// A field outside the bounds of its fit, in Russian, with its full stop:
// "L[10] выходит за границы: 16, а должно быть от 20 до 800."
QString boundViolationText(const BoundViolation &violation);
// A field of a fit's result that stands at a bound: "d[3] = 10.00 (наибольшее)".
QString boundReachedText(const BoundViolation &reached);

// Why a reference CSV is no curve, in Russian, without its line and full stop.
QString csvProblemText(const CsvProblem &problem);

} // namespace ovrin
