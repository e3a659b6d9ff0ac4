/*
 * Keeps one Qt translator and one dialogs locale for the whole process, both replaced on each
 * language change.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {

QLocale &current()
{
    static QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace

QLocale dialogsLocale()
{
    return current();
}

QString installQtTranslations(int language)
{
    const QString name = language == 2   ? QStringLiteral("es")
                         : language == 3 ? QStringLiteral("en")
                                         : QStringLiteral("pt_BR");
    // installTranslator does not take ownership, so this pointer keeps the translator alive while
    // Qt uses it.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // Held locally until both steps succeed; on failure it is freed here and no translator stays
    // installed.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + name,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
    // Changes even when the translation did not load.
    current() = QLocale(name);
    return name;
}

} // namespace ui
