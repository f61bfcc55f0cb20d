// The program's entry: the application, its language, the main window, the event loop.
#include "ui/Unit1.h"
#include "ui/language.h"
#include "ui/look.h"
#include "ui/messages.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Ovrin");
    QApplication::setApplicationName("Ovrin");
    ovrin::applyProgramLook();

    // Russian unless English was chosen («Вид → Язык / Language»), whatever the system's locale.
    ovrin::setLanguage(ovrin::savedLanguage());

    try {
        ovrin::TForm1 form;
        form.show();
        // "Ovrin FILE": the file is opened over the start-up instrument, as Open does.
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1)
            form.document().openFromCommandLine(arguments.at(1));
        app.exec();
    } catch (const std::exception &e) {
        // A fault while the window was being built: shown as any error, then the program ends.
        QMessageBox box(QMessageBox::Critical, "Ovrin", ovrin::errorText(e), QMessageBox::Ok);
        box.exec();
    }
    return 0;
}
