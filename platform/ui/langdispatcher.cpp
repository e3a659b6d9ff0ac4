/*
 * Holds the active language and signals its changes, and supplies the dispatcher used when none is
 * given: the installed one, else a fallback created on first demand.
 */
#include "langdispatcher.h"

#include "vclclass.h"

#include <QPointer>

namespace ui {

namespace {
// A QPointer, so a deleted default reads as null and the fallback takes over.
QPointer<LangDispatcher> &installedDefault()
{
    static QPointer<LangDispatcher> dispatcher;
    return dispatcher;
}
} // namespace

LangDispatcher::LangDispatcher(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    setVclClass(this, "TsiLangDispatcher");
}

LangDispatcher::~LangDispatcher() = default;

QStringList LangDispatcher::languageNames()
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void LangDispatcher::setActiveLanguage(int language)
{
    // Corrected before the comparison: 7 while Portuguese is active emits nothing.
    if (language < Portuguese || language > English)
        language = Portuguese;
    if (language == m_active)
        return;
    // Stored before the signal, because listeners read activeLanguage() while handling it.
    m_active = language;
    Q_EMIT languageChanged(language);
}

LangDispatcher *LangDispatcher::defaultDispatcher()
{
    if (LangDispatcher *d = installedDefault())
        return d;
    // Lives as long as the process: forms may outlive any owner we could give it.
    static LangDispatcher *fallback =
        new LangDispatcher(nullptr, QStringLiteral("siLangDispatcher"));
    return fallback;
}

void LangDispatcher::setDefaultDispatcher(LangDispatcher *dispatcher)
{
    installedDefault() = dispatcher;
}

} // namespace ui
