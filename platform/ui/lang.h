#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "langdispatcher.h"

namespace ui {

/// A form's translations (TsiLang): a string table (IDS_0, IDS_1, ... with one text per
/// language) and translated properties of its components (component name + property, such as
/// "B_Novo" + "Caption", with one text per language). It follows its dispatcher: when the active
/// language changes, the properties are set again and string() answers in the new language.
/// Create it with the form as parent; components are found by name among the form's children
/// (the form's own name means the form).
class Lang : public QObject
{
    Q_OBJECT

public:
    explicit Lang(QObject *form, const QString &name = {}, LangDispatcher *dispatcher = nullptr);

    LangDispatcher *dispatcher() const { return m_dispatcher; }
    int activeLanguage() const;

    /// Adds a string; texts in language order (Portuguese, Spanish, English).
    void addString(const QString &id, const QStringList &texts);
    /// The string in the active language; the Portuguese text when that one is empty; empty
    /// for an unknown id.
    QString string(const QString &id) const;

    /// Adds a translated property ("Caption", "Hint", or any Qt property name) and sets it in
    /// the active language at once.
    void addProperty(const QString &component, const QString &property, const QStringList &texts);

    /// Sets every translated property in the active language.
    void translate();

private:
    struct Translation
    {
        QString component;
        QString property;
        QStringList texts;
    };
    QString pick(const QStringList &texts) const;
    void apply(const Translation &t);

    QPointer<LangDispatcher> m_dispatcher;
    QHash<QString, QStringList> m_strings;
    QVector<Translation> m_properties;
};

/// Sets a text property of a component: "Caption" and "Hint" of controls, forms and menu items,
/// else the Qt property of that name (first letter in lower case).
void setComponentText(QObject *component, const QString &property, const QString &text);

} // namespace ui
