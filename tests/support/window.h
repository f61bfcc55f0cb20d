#pragma once
// A main window started in a folder of its own, with its message boxes recorded instead of
// shown, and the lookups the window tests share.
#include "tests/support/support.h"
#include "ui/TuningWindow.h"
#include "ui/Unit1.h"
#include "ui/look.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ovrin::testing {

// The default instrument, as the repository's Ovrin.ini holds it.
inline const char *defaultIni()
{
    static const std::string text = slurp(sourceFile("Ovrin.ini"));
    return text.c_str();
}

// The action of the main menu `menu` ("Файл", "Справка", ...) whose text is `text`; null when
// there is none.
inline QAction *menuAction(QMainWindow &form, const QString &menu, const QString &text)
{
    for (QAction *top : form.menuBar()->actions())
        if (top->text().remove('&') == menu && top->menu())
            for (QAction *action : top->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

// The tooltip a control shows when the pointer rests on it: composed at that moment.
inline QString tipOf(QWidget *control)
{
    QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &rest);
    return control->toolTip();
}

// A file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void setUpApplication()
{
    // Settings (recent files) in a folder of the test run's own, never the user's.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName("OvrinTests");
    QApplication::setStyle(programStyle());
    QFont font("Liberation Sans");
    font.setPointSize(8);
    QApplication::setFont(font);
}

struct Box
{
    QMessageBox::Icon icon;
    QString text;
};

class Window
{
public:
    // Starts the window in a new folder holding `ini` as Ovrin.ini (none when null).
    explicit Window(const char *ini = defaultIni())
    {
        QDir::setCurrent(folder.path());
        if (ini) {
            QFile file("Ovrin.ini");
            file.open(QIODevice::WriteOnly);
            file.write(ini);
        }
        form = std::make_unique<TForm1>();
        form->showBox = [this](QMessageBox::Icon icon, const QString &text) {
            boxes.push_back({ icon, text });
        };
        form->askToSave = [this] {
            ++questions;
            return answer;
        };
        form->confirm = [this](const QString &question, const QString &) {
            confirmations.push_back(question);
            return confirmAnswer;
        };
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    QLineEdit *field(int offset) const { return component<QLineEdit>(offset); }
    QCheckBox *hole(int k) const { return component<QCheckBox>(offsets::holeState(k)); }
    template<class T> T *component(int offset) const
    {
        return qobject_cast<T *>(childByIndex(form->q + offset));
    }
    QString readout(int i) const
    {
        return form->findChild<Caption *>(QString("Panel%1").arg(3 + i))->text();
    }
    template<class T> T *named(const char *name) const { return form->findChild<T *>(name); }
    QString path(const QString &name) const { return folder.filePath(name); }

    // Replaces a field's text as a user does: click, select all, type.
    void type(QWidget *target, const QString &text)
    {
        QTest::mouseClick(target, Qt::LeftButton);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClicks(target, text);
    }

    // The caption as the title bar shows it: "[*]" is the mark of unsaved changes.
    QString caption() const
    {
        return form->windowTitle().replace("[*]", form->isWindowModified() ? "*" : "");
    }

    QTemporaryDir folder;
    std::unique_ptr<TForm1> form;
    std::vector<Box> boxes;
    int questions = 0; // "Сохранить изменения?" asked
    QMessageBox::StandardButton answer = QMessageBox::Discard; // and answered
    std::vector<QString> confirmations; // two-answer questions asked
    bool confirmAnswer = false; // and answered

private:
    QWidget *childByIndex(int index) const
    {
        // The bore editor's controls are addressed by component index; the window's own
        // numbering is reproduced from the control names.
        const int offset = index - form->q;
        const FieldInfo &info = fieldInfo(offset);
        if (info.kind == FieldKind::HoleState)
            return form->findChild<QWidget *>(QString("CheckBox%1").arg(12 + (offset - 4) / 5));
        if (offset == offsets::speedOfSound)
            return form->findChild<QWidget *>("Edit25");
        if (offset == offsets::airDensity)
            return form->findChild<QWidget *>("Edit28");
        // Edit29 at offset −2, numbered in component order over the edit fields only.
        int number = 29;
        for (int o = offsets::first; o < offset; ++o)
            if (fieldInfo(o).kind != FieldKind::HoleState)
                ++number;
        return form->findChild<QWidget *>(QString("Edit%1").arg(number));
    }
};

// The centre of a slider's handle, where a user grabs it.
inline QPoint sliderHandle(QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

inline QColor background(QWidget *widget)
{
    return widget->palette().color(QPalette::Base);
}

inline QColor textColour(QWidget *widget)
{
    return widget->palette().color(QPalette::Text);
}

const QColor wall(128, 64, 0);
const QColor white(255, 255, 255);
const QColor buttonFace(240, 240, 240);
const QColor fuchsia(255, 0, 255);
const QColor black(0, 0, 0);

// «Модель → Строй», made the active window, once its first figures are in; null when it does
// not open or they do not come.
inline TuningWindow *openScale(Window &w)
{
    menuAction(*w.form, "Модель", "Строй")->trigger();
    auto *scale = w.form->findChild<TuningWindow *>("TuningWindow");
    if (!scale)
        return nullptr;
    QApplication::setActiveWindow(scale);
    return QTest::qWaitFor([&] { return !scale->pending(); }) ? scale : nullptr;
}

} // namespace ovrin::testing
