#include "ui/manual.h"
#include "ui/language.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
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

// The manual's dialog: its title and its page in the language chosen, again when it changes.
class Manual : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(ovrin::Manual)

public:
    explicit Manual(QWidget *parent)
        : QDialog(parent)
        , m_browser(new QTextBrowser(this))
    {
        setObjectName("manual");
        m_browser->setObjectName("manualText");
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_browser);
        resize(640, 560);
        retranslateUi();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslateUi();
        QDialog::changeEvent(event);
    }

private:
    void retranslateUi()
    {
        setWindowTitle(tr("Руководство"));
        m_browser->setSource(QUrl(
            currentLanguage() == Language::English ? "qrc:/manual_en.html" : "qrc:/manual.html"));
    }

    QTextBrowser *m_browser;
};

} // namespace

QDialog *manualDialog(QWidget *parent)
{
    initWindowResources();
    return new Manual(parent);
}

} // namespace ovrin
