/*
 * Reads a translation file with one section per language and serves its texts by id, falling back
 * to the text the caller passes. Loading fills the sections, the language index picks one, and
 * activation publishes the object through a file-wide pointer that the static lookup reads, so at
 * most one localizer answers at a time.
 */
#include "gridlocalizer.h"

#include <platform/ui/vclclass.h>

#include <QFile>
#include <QPointer>
#include <QTextStream>

#include <stdexcept>

namespace ui {

namespace {
QPointer<GridLocalizer> activeLocalizer;
}

GridLocalizer::GridLocalizer(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    setVclClass(this, "TcxLocalizer");
}

GridLocalizer::~GridLocalizer()
{
    // Clears the pointer only when it names this object, so destroying another localizer leaves
    // the current one in place.
    if (activeLocalizer == this)
        activeLocalizer = nullptr;
}

void GridLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo de tradução \"%1\".")
                .arg(path)
                .toStdString());
    QTextStream in(&file);
    QStringList names;
    QList<QHash<QString, QString>> sections;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) &&
            line.size() > 2) {
            names << line.mid(1, line.size() - 2).trimmed();
            sections.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Rejects a line without '=', with an empty key ("=x" gives eq 0) or before the first
        // section. Only the first '=' splits: "a=b=c" gives key a and value b=c.
        if (eq <= 0 || sections.isEmpty())
            throw std::runtime_error(
                QStringLiteral("Arquivo de tradução \"%1\" inválido na linha %2.")
                    .arg(path)
                    .arg(lineNo)
                    .toStdString());
        sections.last().insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    // Stored only after the whole file has parsed, so a throw above leaves the earlier texts in
    // use.
    m_sectionNames = names;
    m_sections = sections;
}

void GridLocalizer::setLanguageIndex(int index)
{
    m_index = qMax(0, index);
}

void GridLocalizer::setActive(bool active)
{
    m_active = active;
    if (active)
        activeLocalizer = this;
    else if (activeLocalizer == this)
        activeLocalizer = nullptr;
}

QString GridLocalizer::text(const QString &id, const QString &builtIn)
{
    GridLocalizer *l = activeLocalizer.data();
    if (!l || l->m_sections.isEmpty())
        return builtIn;
    // Clamped on reading, because the index may be set before a file is loaded: index 5 with three
    // sections reads section 2.
    const auto &section = l->m_sections.at(qMin(l->m_index, int(l->m_sections.size()) - 1));
    return section.value(id, builtIn);
}

} // namespace ui
