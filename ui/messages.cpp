/*
 * Turns the errors, refusals and edits that other parts report as kinds, numbers and pieces of
 * text into sentences in the language now chosen. Most functions switch on a kind and translate at
 * the moment of the call, so a string already returned keeps its language; stepNameAgain() returns
 * a function instead, for a name that must follow a later change. The texts about holes share
 * holeNumber(), which counts the existing holes from the top. Nothing is stored between calls.
 */
#include "ui/messages.h"

#include "analysis/holes.h"
#include "model/number.h"

#include "project/profile.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ovrin {

namespace {

// The context of the messages' translations.
class Messages
{
    // Gives a plain class a static tr() without QObject. The context named here must match the one
    // in the QT_TRANSLATE_NOOP marks below, or those texts stay untranslated.
    Q_DECLARE_TR_FUNCTIONS(ovrin::Messages)
};

// Joins what was attempted, the path and the reason, without a full stop, which errorText() adds.
// The path is appended rather than passed to arg(), so a % in a file name is left alone.
QString fileErrorText(const FileError &e)
{
    QString text;
    switch (e.operation()) {
    case FileOperation::Open:
        text = Messages::tr("Не удалось открыть файл ");
        break;
    case FileOperation::Read:
        text = Messages::tr("Не удалось прочитать файл ");
        break;
    case FileOperation::Write:
        text = Messages::tr("Не удалось записать файл ");
        break;
    }
    text += QString::fromStdString(e.path()) + ": ";
    switch (e.problem()) {
    case FileProblem::System:
        return text + QString::fromStdString(e.systemText());
    case FileProblem::NotRegularFile:
        return text + Messages::tr("это не обычный файл");
    case FileProblem::TooLarge:
        return text + Messages::tr("файл больше %1 МБ").arg(maxFileSize / (1024 * 1024));
    case FileProblem::NotInstrument:
        return text + Messages::tr("это не файл инструмента (в нём нет ни одного из его разделов)");
    // Leaves the switch for the sentence at the end, which names the field from detail().
    case FileProblem::ValueTooLong:
        break;
    }
    return text
        + Messages::tr("текст поля %1 слишком длинный, файл не вернул бы его целиком")
              .arg(QString::fromStdString(e.detail()));
}

} // namespace

// The cast finds a FileError only if the exception was caught by reference; a copy made as
// std::exception would have lost its kind. Other exceptions show their own what(), untranslated.
// The stop is added here, so neither text should bring one.
QString errorText(const std::exception &error)
{
    if (const auto *file = dynamic_cast<const FileError *>(&error))
        return fileErrorText(*file) + ".";
    return QString::fromStdString(error.what()) + ".";
}

QString tableProblemText(const TableProblem &problem)
{
    // One pass of arg(): a % in the user's text is never taken for a marker.
    const QString text = "«" + QString::fromStdString(problem.text) + "»";
    using Kind = TableProblem::Kind;
    // There is no default label, so a compiler that checks switches over enums can warn when a new
    // kind has no text.
    switch (problem.kind) {
    case Kind::None:
        break;
    case Kind::FingeringLength:
        return Messages::tr("Аппликатура — десять знаков, по одному на отверстие: o, c или x");
    case Kind::HoleLetter:
        return Messages::tr(
            "Отверстие %1: %2 — не o (открыто), не c (закрыто) и не x (нет отверстия)")
            .arg(QString::number(problem.hole), text);
    case Kind::Target:
        return Messages::tr("%1 — не нота с октавой (A4, F#4, Bb3) и не частота в Гц").arg(text);
    case Kind::RowShape:
        return Messages::tr("Строка — это аппликатура, цель (или -) и вес");
    case Kind::Weight:
        return Messages::tr("Вес %1 — не число от 0 и больше").arg(text);
    case Kind::Pitch:
        return Messages::tr("%1 — не высота от 300 до 600 Гц").arg(text);
    case Kind::Register:
        return Messages::tr("%1 — ни twelfth, ни octave").arg(text);
    case Kind::TargetRange:
        return Messages::tr("%1 — не частота от 1 до 100000 Гц").arg(text);
    case Kind::WeightRange:
        return Messages::tr("Вес %1 — больше 1000000").arg(text);
    // This text and the one for CustomCents also say what was done with the input, so they must
    // change together with the code that reads the table.
    case Kind::DuplicateRow:
        return Messages::tr("ключ уже встречался; строка прочитана как ещё одна");
    case Kind::TemperamentName:
        return Messages::tr("%1 — не строй (Equal, Just, Meantone, WerckmeisterIII, KirnbergerIII, "
                            "Vallotti, Custom)")
            .arg(text);
    case Kind::TonicName:
        return Messages::tr("%1 — не название ступени (C, C#, Db … B)").arg(text);
    case Kind::CentsList:
        return Messages::tr("%1 — не двенадцать чисел центов").arg(text);
    case Kind::CustomCents:
        return Messages::tr("%1 — не двенадцать чисел центов; взят равномерный строй").arg(text);
    case Kind::TooLong:
        return Messages::tr("длиннее 255 знаков");
    case Kind::Measured:
        return Messages::tr("Замер %1 — не частота от 1 до 100000 Гц").arg(text);
    }
    // An empty string stands for no problem.
    return {};
}

// Like tableProblemText(), returns an empty string for None. Only the wording is chosen here; the
// counts and the offending text come with the problem.
QString csvProblemText(const CsvProblem &problem)
{
    using Kind = CsvProblem::Kind;
    switch (problem.kind) {
    case Kind::None:
        break;
    case Kind::NoHeader:
        return Messages::tr("нет заголовка с frequency_hz и reactance (или real и imaginary)");
    case Kind::HeaderColumns:
        return Messages::tr(
            "в заголовке должны быть frequency_hz и reactance (или real и imaginary)");
    case Kind::ValueCount:
        return Messages::tr("значений в строке: %1, столбцов в заголовке: %2")
            .arg(QString::number(problem.values), QString::number(problem.columns));
    case Kind::NotNumber:
        return Messages::tr("«%1» — не число").arg(QString::fromStdString(problem.text));
    case Kind::Frequency:
        return Messages::tr("частота должна быть больше 0 Гц");
    case Kind::TooFewPoints:
        return Messages::tr("для кривой нужны хотя бы две точки");
    }
    return {};
}

// NothingToVary leaves the switch for the general sentence at the end, which also serves a kind
// without a case.
QString fitRefusalText(const FitError &refusal)
{
    switch (refusal.kind()) {
    case FitError::Kind::NoTargets:
        return Messages::tr("Нечего подгонять: ни у одной строки нет цели.");
    case FitError::Kind::NoGroups:
        return Messages::tr("Выберите, что подгонять.");
    case FitError::Kind::NothingToVary:
        break;
    case FitError::Kind::TooShort:
        return Messages::tr("Нечего подгонять: сегменты L[%1]..L[%2] короче, чем нужно отверстиям "
                            "между ними.")
            .arg(QString::number(refusal.first()), QString::number(refusal.last()));
    case FitError::Kind::TooLong:
        return Messages::tr(
            "Нечего подгонять: сегменты L[%1]..L[%2] длиннее, чем позволяет наибольшее "
            "расстояние между отверстиями.")
            .arg(QString::number(refusal.first()), QString::number(refusal.last()));
    // One line for each field out of bounds, with no line break after the last. The braces are
    // needed because the later case label may not jump over the initialisation of `fields`.
    case FitError::Kind::OutOfBounds: {
        QStringList fields;
        for (const BoundViolation &v : refusal.violations())
            fields << boundViolationText(v);
        return fields.join("\n");
    }
    case FitError::Kind::NoDrill:
        // Here last() carries a hole's number, while in the two length cases first() and last()
        // are indices of segments. They are printed as given.
        return Messages::tr("Для отверстия %1 нет сверла в его границах.")
            .arg(QString::number(refusal.last()));
    }
    return Messages::tr("Нечего подгонять: у выбранного нет свободных параметров.");
}

QString aboutText()
{
    // The whole text is one key for the translation: changing any character of it, even a line
    // break, loses the English text until the translation file has the new source.
    return Messages::tr(
        "© 2026 Разработчики Ovrin. Свободная программа: GNU GPL версии 3 или новее.\n"
        "https://www.gnu.org/licenses/gpl-3.0.html\n"
        "\n"
        "Ovrin - программа моделирования духовых\n"
        "музыкальных инструментов c тростью\n"
        "\n"
        "v %1\n"
        "\n"
        "Физика: воздух — A. Ernoult, Inria 2023; потери в стенках — Zwikker & Kosten 1949,\n"
        "D. H. Keefe, JASA 75, 1984; отверстия — A. Lefebvre & G. P. Scavone, JASA 131(4),\n"
        "2012, и C. J. Nederveen и др., Acustica 84, 1998; излучение — F. Silva и др.,\n"
        "JASA 125(5), 2009.")
        .arg(OVRIN_VERSION);
}

namespace {

// The number hole k has, or would have if it existed, 1..n from the top: an edit of an absent
// hole's diameter, or its removal, names it in its place among the others.
int holeNumber(const ParameterSet &params, int k)
{
    // Counts the existing holes above k, and k itself is not tested. With holes 0, 1 and 3 present
    // and 2 absent, hole 3 is number 3, and so is the absent hole 2: one plus the two above it.
    int number = 1;
    for (int i = 0; i < k; ++i)
        number += params.holeState(offsets::holeState(i)) != HoleState::None;
    return number;
}

} // namespace

QString holeName(const ParameterSet &params, int k)
{
    return Messages::tr("Отверстие %1").arg(holeNumber(params, k));
}

// Gives the number from the top, the ordinal from the bottom and the distance, as in "Отверстие 3
// (второе снизу, 251.5 мм от верха)". The array is static but holds only marked Russian texts;
// they are translated on each call, so the ordinal follows the language.
QString holeWhere(const ParameterSet &params, int k)
{
    // Neuter ordinals, as «отверстие» takes them.
    static const char *const fromBottom[] = { QT_TRANSLATE_NOOP("ovrin::Messages", "первое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "второе"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "третье"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "четвёртое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "пятое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "шестое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "седьмое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "восьмое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "девятое"),
        QT_TRANSLATE_NOOP("ovrin::Messages", "десятое") };
    const analysis::HolePlace at = analysis::holePlace(params, k);
    // Keeps the index inside the table, whose ten words must cover offsets::holes. A place of 0
    // would read as the first.
    const int below = std::clamp(at.fromBottom, 1, offsets::holes);
    return Messages::tr("Отверстие %1 (%2 снизу, %3 мм от верха)")
        .arg(holeNumber(params, k))
        .arg(Messages::tr(fromBottom[below - 1]), QString::fromStdString(formatFixed1(at.fromTop)));
}

namespace {

// Declared ahead because both functions below use it and its definition comes after them.
QString stepNamed(int offset, HoleState state, int holeNumber);

} // namespace

QString stepName(const ParameterSet &params, int offset, HoleState state)
{
    const FieldKind kind = fieldInfo(offset).kind;
    const bool hole = kind == FieldKind::HoleDiameter || kind == FieldKind::HoleDepth
        || kind == FieldKind::HoleState;
    // Dividing by 5 drops the place within a group of five offsets: 15 to 19 all give hole index
    // 3. Other kinds do not use the number, so they pass 0 and skip the count.
    return stepNamed(offset, state, hole ? holeNumber(params, offset / 5) : 0);
}

std::function<QString()> stepNameAgain(const ParameterSet &params, int offset, HoleState state)
{
    const FieldKind kind = fieldInfo(offset).kind;
    const bool hole = kind == FieldKind::HoleDiameter || kind == FieldKind::HoleDepth
        || kind == FieldKind::HoleState;
    // Counted now and captured by value: the parameters may be gone or have other holes when the
    // function is called, and the step must keep the number it had when it was made. Only the
    // wording is chosen anew on each call.
    const int number = hole ? holeNumber(params, offset / 5) : 0;
    return [offset, state, number] { return stepNamed(offset, state, number); };
}

namespace {

// Works from the offset, the state and a ready hole number, without the parameters, so that it can
// be called long after the edit.
QString stepNamed(int offset, HoleState state, int holeNumber)
{
    auto number = [](int n) { return QString::number(n); };
    auto hole = [&](int) { return number(holeNumber); };
    switch (fieldInfo(offset).kind) {
    case FieldKind::ReedLength:
        return Messages::tr("длина трости");
    case FieldKind::Length:
        return Messages::tr("длина сегмента ") + number(offset / 5);
    case FieldKind::Diameter:
        // Offsets 1 and 6 give diameters 1 and 2. Diameter 0 has a negative offset and needs its
        // own test: division truncates towards zero, so -1 would come out as 1.
        return Messages::tr("диаметр канала ") + number(offset < 0 ? 0 : (offset - 1) / 5 + 1);
    case FieldKind::HoleDiameter:
        return Messages::tr("диаметр отверстия ") + hole(2);
    case FieldKind::HoleDepth:
        return Messages::tr("высота отверстия ") + hole(3);
    case FieldKind::HoleState:
        // The state matters in this case alone; whatever is neither closed nor absent is called
        // open.
        return Messages::tr("отверстие ") + hole(4) + ": "
            + (state == HoleState::Closed      ? Messages::tr("закрыто")
                    : state == HoleState::None ? Messages::tr("убрано")
                                               : Messages::tr("открыто"));
    case FieldKind::SpeedOfSound:
        return Messages::tr("скорость звука");
    case FieldKind::AirDensity:
        break;
    }
    return Messages::tr("плотность воздуха");
}

} // namespace

// Compares the distances to both ends: 10 between 4 and 10 is 0 from the top and 6 from the
// bottom, so it is the largest. A tie, or an infinite upper bound, counts as the lower end.
QString boundReachedText(const BoundViolation &v)
{
    // "d[3] = 10.00 (наибольшее)": which end is the nearer one.
    const bool upper = std::fabs(v.value - v.high) < std::fabs(v.value - v.low);
    return QString("%1 = %2 (%3)")
        .arg(QString::fromStdString(fieldName(v.offset)),
            QString::fromStdString(formatFixed2(v.value)),
            upper ? Messages::tr("наибольшее") : Messages::tr("наименьшее"));
}

QString boundViolationText(const BoundViolation &v)
{
    // Twelve significant digits keep a small excess visible: 10.0004 against a limit of 10 would
    // read 10.00 with two decimals. Trailing zeros are dropped, so the limit itself prints as 10.
    const auto number = [](double x) { return QString::number(x, 'g', 12); };
    // An infinite upper bound means that there is only a lower one, and the text then names just
    // that instead of printing "inf".
    const QString range = std::isfinite(v.high)
        ? Messages::tr("от %1 до %2").arg(number(v.low), number(v.high))
        : Messages::tr("не меньше %1").arg(number(v.low));
    return Messages::tr("%1 выходит за границы: %2, а должно быть %3.")
        .arg(QString::fromStdString(fieldName(v.offset)), number(v.value), range);
}

} // namespace ovrin
