#pragma once
// The language of the window's texts. Russian is the source language of every text and the
// default whatever the system's locale; English comes from translations/ovrin_en.ts, built into
// the program. Choosing a language installs its translators at once: Qt then sends every widget
// a LanguageChange event, and each window sets its texts again (retranslateUi).
#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include <QMenu>

class QAction;
class QWidget;

namespace ovrin {

enum class Language { Russian, English };

// The language kept in the settings; Russian when none is, or when the kept one is unknown.
Language savedLanguage();
// Installs the translators of `language` (the program's and Qt's own texts) and keeps the
// choice in the settings. Installing sends LanguageChange to every widget.
void setLanguage(Language language);
Language currentLanguage();

// «Язык / Language»: Русский and English, the one chosen checked; choosing one sets it at once.
// Its texts and its check follow the language, by whatever route it was chosen.
class LanguageMenu : public QMenu
{
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    QAction *m_russian, *m_english;
};

// A readout as the plot layer writes it ("A 4 +11   (443.00 Гц)"), its unit in the language
// now chosen.
QString readoutText(const std::string &readout);

// The texts of a window that follow the language. Each is set now, in the current language,
// and set again by retranslate(), which the window calls from its changeEvent on
// QEvent::LanguageChange. `source` is the Russian text, marked for lupdate at the call site
// with QT_TRANSLATE_NOOP(context, …) or QT_TR_NOOP inside the class named `context`.
class TranslatedTexts
{
public:
    explicit TranslatedTexts(const char *context)
        : m_context(context)
    {
    }

    QString tr(const char *source) const { return QCoreApplication::translate(m_context, source); }
    // Calls `apply` with the translated `source` now and on every retranslate().
    void bind(const char *source, std::function<void(const QString &)> apply);
    void text(QAction *action, const char *source);
    void toolTip(QAction *action, const char *source);
    void text(QWidget *widget, const char *source); // QLabel, QAbstractButton, QMenu, QGroupBox
    void toolTip(QWidget *widget, const char *source);
    void windowTitle(QWidget *widget, const char *source);

    // Takes the Russian texts that `root` and its children show now (window title, labels,
    // buttons, group titles, tooltips, placeholders, spin boxes' texts, combo boxes' items) as
    // sources, marked with QT_TR_NOOP where they were written, and shows them translated.
    // retranslate() translates them again, except a text that the window has set since.
    void adopt(QWidget *root);

    void retranslate();

private:
    struct Binding
    {
        const char *source;
        std::function<void(const QString &)> apply;
    };
    struct Adopted
    {
        QPointer<QObject> object;
        QByteArray source;
        std::function<QString(QObject *)> get;
        std::function<void(QObject *, const QString &)> set;
        QString shown; // the text as last set here
    };
    void adoptText(QObject *object, const QString &text, std::function<QString(QObject *)> get,
        std::function<void(QObject *, const QString &)> set);

    const char *m_context;
    std::vector<Binding> m_bindings;
    std::vector<Adopted> m_adopted;
};

} // namespace ovrin
