#include "ui/manual.h"
#include "ui/language.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The manual lives in the window's static library, where nothing would register its resources:
// this does, once (Q_INIT_RESOURCE works outside a namespace).
static void initWindowResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace ovrin {

namespace {

// The context of these texts' translations.
class Manual
{
    Q_DECLARE_TR_FUNCTIONS(ovrin::Manual)
};

} // namespace

QDialog *manualDialog(QWidget *parent)
{
    initWindowResources();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName("manual");
    dialog->setWindowTitle(Manual::tr("Руководство"));
    auto *browser = new QTextBrowser(dialog);
    browser->setObjectName("manualText");
    browser->setSource(
        QUrl(currentLanguage() == Language::English ? "qrc:/manual_en.html" : "qrc:/manual.html"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(browser);
    dialog->resize(640, 560);
    return dialog;
}

} // namespace ovrin
