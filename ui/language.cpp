/*
 * Switches the program between its Russian source texts and English, and keeps the texts of
 * windows in step. setLanguage() swaps the translators, which makes Qt send LanguageChange;
 * LanguageMenu answers it by itself, and a window does so by calling
 * TranslatedTexts::retranslate(). That class keeps two lists: bindings, which are reapplied
 * unconditionally, and adopted texts, which are reapplied only while the widget still shows what
 * was last set. The translators and the current language live in one static, shared by
 * setLanguage() and currentLanguage().
 */
#include "ui/language.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

// The compiled translations live in the window's static library (lrelease's .qm files as the
// resource "ui_translations"): registered once, as the manual is (Q_INIT_RESOURCE works outside
// a namespace).
static void initTranslationResources()
{
    Q_INIT_RESOURCE(ui_translations);
}

namespace ovrin {

namespace {

const char *const languageKey = "language";

// installTranslator() keeps only a pointer, so both translators must outlive their installation,
// which locals of setLanguage() would not.
struct Translators
{
    QTranslator program; // translations/ovrin_<language>.ts
    QTranslator qt; // Qt's own dialog texts (Cancel, Open …)
    Language language = Language::Russian;
    bool installed = false;
};

Translators &translators()
{
    static Translators t;
    return t;
}

} // namespace

Language savedLanguage()
{
    // Only the exact string "en" gives English: a missing key, "ru" or "de" gives Russian.
    return QSettings().value(languageKey).toString() == "en" ? Language::English
                                                             : Language::Russian;
}

Language currentLanguage()
{
    return translators().language;
}

void setLanguage(Language language)
{
    initTranslationResources();
    Translators &t = translators();
    // The old pair goes first: an English translator left in place would still answer after a
    // switch to Russian, which installs none for the program's own texts.
    if (t.installed) {
        QCoreApplication::removeTranslator(&t.program);
        QCoreApplication::removeTranslator(&t.qt);
    }
    // Set before the new translator is installed, because LanguageMenu reads currentLanguage() for
    // its check marks when LanguageChange arrives.
    t.language = language;
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::English) {
        // The program's texts in English; Qt's own are English without a translator.
        if (t.program.load(":/i18n/ovrin_en.qm"))
            QCoreApplication::installTranslator(&t.program);
    } else if (t.qt.load(QLocale(QLocale::Russian), "qtbase", "_", qtPath)) {
        QCoreApplication::installTranslator(&t.qt);
    }
    t.installed = true;
    QSettings().setValue(languageKey, language == Language::English ? "en" : "ru");
}

LanguageMenu::LanguageMenu(QWidget *parent)
    : QMenu(parent)
    , m_russian(addAction(QString()))
    , m_english(addAction(QString()))
{
    setObjectName("languageMenu");
    auto *group = new QActionGroup(this);
    for (auto [action, language] : { std::pair { m_russian, Language::Russian },
             std::pair { m_english, Language::English } }) {
        action->setCheckable(true);
        group->addAction(action);
        // setChecked() does not emit triggered, so retranslateUi() can move the check without
        // calling setLanguage() again.
        connect(action, &QAction::triggered, this, [language] { setLanguage(language); });
    }
    retranslateUi();
}

void LanguageMenu::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMenu::changeEvent(event);
}

void LanguageMenu::retranslateUi()
{
    // Both names read in either language.
    setTitle(tr("Язык / Language"));
    m_russian->setText(tr("Русский"));
    m_english->setText(tr("English"));
    m_russian->setChecked(currentLanguage() == Language::Russian);
    m_english->setChecked(currentLanguage() == Language::English);
}

QString readoutText(const std::string &readout)
{
    static const QString hz = QStringLiteral(" Гц)");
    QString text = QString::fromStdString(readout);
    // For "A 4 +11   (443.00 Гц)" the last four characters are cut, leaving "A 4 +11   (443.00";
    // the translated unit and the bracket are then put back. A text with another ending is
    // returned unchanged.
    if (text.endsWith(hz))
        text = text.chopped(hz.size()) + " " + QCoreApplication::translate("ovrin::TForm1", "Гц")
            + ")";
    return text;
}

void TranslatedTexts::bind(const char *source, std::function<void(const QString &)> apply)
{
    // Called before the move below empties `apply`. Only the pointer `source` is stored, so it
    // must last as long as this object, as a string literal does.
    apply(tr(source));
    m_bindings.push_back({ source, std::move(apply) });
}

void TranslatedTexts::text(QAction *action, const char *source)
{
    bind(source, [action](const QString &s) { action->setText(s); });
}

void TranslatedTexts::toolTip(QAction *action, const char *source)
{
    bind(source, [action](const QString &s) { action->setToolTip(s); });
}

void TranslatedTexts::text(QWidget *widget, const char *source)
{
    // The first class that matches decides the setter; a widget of another class silently keeps
    // its text. The raw pointer is captured, so the widget must still exist at each retranslate().
    bind(source, [widget](const QString &s) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(s);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(s);
        else if (auto *menu = qobject_cast<QMenu *>(widget))
            menu->setTitle(s);
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            group->setTitle(s);
    });
}

void TranslatedTexts::toolTip(QWidget *widget, const char *source)
{
    bind(source, [widget](const QString &s) { widget->setToolTip(s); });
}

void TranslatedTexts::windowTitle(QWidget *widget, const char *source)
{
    bind(source, [widget](const QString &s) { widget->setWindowTitle(s); });
}

void TranslatedTexts::adoptText(QObject *object, const QString &text,
    std::function<QString(QObject *)> get, std::function<void(QObject *, const QString &)> set)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    // A text without Cyrillic letters, such as "440" or an empty string, is not recorded, so
    // retranslate() leaves it alone.
    if (!text.contains(cyrillic))
        return;
    Adopted a { object, text.toUtf8(), std::move(get), std::move(set), {} };
    a.shown = tr(a.source.constData());
    a.set(object, a.shown);
    m_adopted.push_back(std::move(a));
}

void TranslatedTexts::adopt(QWidget *root)
{
    // The root and its children, but not a panel that adopts its own texts.
    root->setProperty("adoptsTexts", true);
    // The list grows while it is walked, hence the loop by index. A marked child is left out with
    // its whole subtree, so a panel is passed over only if its own adopt() ran first.
    QList<QWidget *> widgets { root };
    for (qsizetype i = 0; i < widgets.size(); ++i)
        for (QWidget *child : widgets[i]->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->property("adoptsTexts").toBool())
                widgets.append(child);
    // Each property by its getter and setter, for any widget that has it.
    using Get = std::function<QString(QObject *)>;
    using Set = std::function<void(QObject *, const QString &)>;
    auto property = [](const char *name) {
        return std::pair<Get, Set> { [name](QObject *o) { return o->property(name).toString(); },
            [name](QObject *o, const QString &s) { o->setProperty(name, s); } };
    };
    for (QWidget *w : widgets) {
        const char *names[] = { "windowTitle", "toolTip", "text", "title", "placeholderText",
            "suffix", "prefix", "specialValueText" };
        for (const char *name : names) {
            if (std::string_view(name) == "windowTitle" && !w->isWindow())
                continue;
            if (w->metaObject()->indexOfProperty(name) < 0)
                continue;
            if (std::string_view(name) == "text" && !qobject_cast<QLabel *>(w)
                && !qobject_cast<QAbstractButton *>(w))
                continue; // a field's text is the user's
            auto [get, set] = property(name);
            adoptText(w, get(w), get, set);
        }
        // Items are recorded one by one under their index. If another text later stands at that
        // index, it no longer matches the one set here and retranslate() skips it.
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                adoptText(
                    w, combo->itemText(i),
                    [i](QObject *o) { return static_cast<QComboBox *>(o)->itemText(i); },
                    [i](QObject *o, const QString &s) {
                        static_cast<QComboBox *>(o)->setItemText(i, s);
                    });
        }
    }
}

void TranslatedTexts::retranslate()
{
    for (const Binding &b : m_bindings)
        b.apply(tr(b.source));
    for (Adopted &a : m_adopted) {
        // The pointer is tested first, since the getter would use a destroyed object. A label that
        // the window has since set to "440" differs from `shown` and so keeps "440".
        if (!a.object || a.get(a.object) != a.shown)
            continue; // gone, or set since by the window
        a.shown = tr(a.source.constData());
        a.set(a.object, a.shown);
    }
}

} // namespace ovrin
