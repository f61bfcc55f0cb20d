/*
 * Gives the window its look: a style and font for the application, and a table that tells for a
 * parameter offset which hint, pop-up menu and background its control gets. The table is built on
 * the first call of fieldStyle() and is not changed afterwards. Hints are stored untranslated and
 * pass through hintText() when shown, so a change of language needs no new table. Backgrounds are
 * stored as enumerators; backgroundColour() turns one into a colour that setBackground() can
 * apply.
 */
#include "ui/look.h"

#include "model/parameters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <array>
#include <cassert>

namespace ovrin {

namespace {

// Answers one style hint itself and hands the others to the base style, which therefore decides
// the rest of the look.
class MnemonicStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returned) const override
    {
        // Alt is queried at each call and not remembered, so a widget already drawn shows the
        // change only when it is next repainted.
        if (hint == SH_UnderlineShortcut)
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

QStyle *programStyle()
{
    // QProxyStyle takes ownership of the base style given to it, so Fusion is deleted together
    // with the proxy.
    return new MnemonicStyle(QStyleFactory::create("Fusion"));
}

void applyProgramLook()
{
    QApplication::setStyle(programStyle());
    QFont font("Liberation Sans");
    // The hint matters when the family is not installed: Qt then looks for another sans-serif
    // font.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    QApplication::setFont(font);
}

namespace {

std::array<FieldStyle, offsets::count> makeStyleTable()
{
    // An offset that nothing below assigns keeps this entry, so a lookup within the range finds a
    // filled one.
    const FieldStyle plain { "", PopupMenu::None, Background::Window };
    std::array<FieldStyle, offsets::count> table;
    table.fill(plain);
    auto at = [&table](int offset) -> FieldStyle & { return table[offset - offsets::first]; };
    // QT_TRANSLATE_NOOP marks the text for the translation tools and yields the literal itself, so
    // the stored pointer stays valid for the life of the program.
    at(offsets::reedLength) = { QT_TRANSLATE_NOOP("ovrin::TForm1", "Эффективная длина трости"),
        PopupMenu::None, Background::Window };
    for (int j = 0; j < offsets::joints; ++j)
        at(offsets::diameter(j)) = { QT_TRANSLATE_NOOP("ovrin::TForm1", "Диаметр канала"),
            PopupMenu::Diameters, Background::Wall };
    for (int j = 0; j < offsets::segments; ++j)
        at(offsets::length(j)) = { QT_TRANSLATE_NOOP("ovrin::TForm1", "Длина канала"),
            PopupMenu::None, Background::Window };
    for (int k = 0; k < offsets::holes; ++k) {
        at(offsets::holeDiameter(k)) = { QT_TRANSLATE_NOOP("ovrin::TForm1", "Диаметр отверстия"),
            PopupMenu::HoleDiameters, Background::Window };
        at(offsets::holeDepth(k)) = { QT_TRANSLATE_NOOP("ovrin::TForm1", "Глубина отверстия"),
            PopupMenu::Depths, Background::Wall };
        at(offsets::holeState(k)) = { "", PopupMenu::None, Background::ButtonFace };
    }
    return table;
}

} // namespace

QString hintText(const QString &hint)
{
    return QCoreApplication::translate("ovrin::TForm1", hint.toUtf8().constData());
}

const FieldStyle &fieldStyle(int offset)
{
    static const auto table = makeStyleTable();
    // With NDEBUG defined this check is compiled out, so keeping the offset in range is the
    // caller's duty.
    assert(offset >= offsets::first && offset <= offsets::last);
    // The subtraction is done in int before the cast: offsets::first itself gives index 0.
    return table[std::size_t(offset - offsets::first)];
}

QColor toQColor(Colour colour)
{
    const Rgb c = toRgb(colour);
    return QColor(c.red, c.green, c.blue);
}

QColor backgroundColour(Background background)
{
    switch (background) {
    case Background::Wall:
        return toQColor(wallColour);
    case Background::ButtonFace:
        return clBtnFace;
    case Background::Window:
        break;
    }
    return clWindow;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    // Starts from the widget's own palette so that its other roles, such as the text colour,
    // survive.
    QPalette palette = widget->palette();
    // Widgets of different kinds paint their background from different roles: entry fields from
    // Base, panels from Window, buttons from Button.
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    // Without this a plain child widget would not paint its Window colour and its parent would
    // show through.
    widget->setAutoFillBackground(true);
}

} // namespace ovrin
