/*
 * Keeps a form's texts in several languages and writes them into its components. addProperty()
 * applies an entry at once, and translate() repeats that for the stored entries when the
 * dispatcher signals a change; both use apply() to find the component and setComponentText() to
 * choose the setter. Table strings are not pushed: string() picks the language when called, so its
 * callers must ask again after a change.
 */
#include "lang.h"

#include "control.h"
#include "langdispatcher.h"
#include "vclclass.h"

#include <QAction>
#include <QWidget>

namespace ui {

Lang::Lang(QObject *form, const QString &name, LangDispatcher *dispatcher)
    : QObject(form), m_dispatcher(dispatcher ? dispatcher : LangDispatcher::defaultDispatcher())
{
    setObjectName(name);
    setVclClass(this, "TsiLang");
    connect(m_dispatcher, &LangDispatcher::languageChanged, this, [this] { translate(); });
}

int Lang::activeLanguage() const
{
    // The dispatcher is not owned and may be deleted first; Portuguese then applies.
    return m_dispatcher ? m_dispatcher->activeLanguage() : int(LangDispatcher::Portuguese);
}

void Lang::addString(const QString &id, const QStringList &texts)
{
    m_strings.insert(id, texts);
}

QString Lang::string(const QString &id) const
{
    return pick(m_strings.value(id));
}

void Lang::addProperty(const QString &component, const QString &property, const QStringList &texts)
{
    m_properties.push_back({component, property, texts});
    apply(m_properties.back());
}

void Lang::translate()
{
    for (const Translation &t : std::as_const(m_properties))
        apply(t);
}

QString Lang::pick(const QStringList &texts) const
{
    // Languages count from 1, lists from 0: language 3 with only two texts gives index 2, out of
    // range, so the first text is used.
    const int index = activeLanguage() - 1;
    if (index >= 0 && index < texts.size() && !texts.at(index).isEmpty())
        return texts.at(index);
    return texts.value(0);
}

void Lang::apply(const Translation &t)
{
    QObject *owner = parent();
    if (!owner)
        return;
    // findChild() searches descendants only, so the form's own name is compared first.
    QObject *target =
        owner->objectName() == t.component ? owner : owner->findChild<QObject *>(t.component);
    if (!target) {
        qWarning("ui::Lang %s: no component %s", qPrintable(objectName()), qPrintable(t.component));
        return;
    }
    setComponentText(target, t.property, pick(t.texts));
}

void setComponentText(QObject *component, const QString &property, const QString &text)
{
    const bool caption = property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0;
    const bool hint = property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0;
    if (Control *c = control(component)) {
        if (caption) {
            c->setCaption(text);
            return;
        }
        if (hint) {
            c->setHint(text);
            return;
        }
    }
    if (hint) {
        if (auto *w = qobject_cast<QWidget *>(component))
            w->setToolTip(text);
        else if (auto *a = qobject_cast<QAction *>(component))
            a->setToolTip(text);
        return;
    }
    if (caption) {
        // setProperty() returns false when the class declares no such property; a widget then
        // takes the text as its window title.
        if (!component->setProperty("caption", text)) {
            if (auto *w = qobject_cast<QWidget *>(component))
                w->setWindowTitle(text);
        }
        return;
    }
    // Qt property names start in lower case: "PlaceholderText" becomes "placeholderText".
    QString name = property;
    if (!name.isEmpty())
        name[0] = name.at(0).toLower();
    component->setProperty(name.toLatin1().constData(), text);
}

} // namespace ui
