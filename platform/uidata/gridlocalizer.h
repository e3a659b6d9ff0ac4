#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

namespace ui {

/// The grid components' own texts (TcxLocalizer): built-in texts that a localization file can
/// replace. The file is an INI with one section per language; the selected section's keys
/// replace the built-in texts of the same id while the localizer is active.
class GridLocalizer : public QObject
{
    Q_OBJECT
public:
    explicit GridLocalizer(QObject *parent = nullptr, const QString &name = {});
    ~GridLocalizer() override;

    /// Reads the file's sections in file order. @throw std::runtime_error (Portuguese) when the
    /// file cannot be read or a line is neither a section, a key=value pair, a comment nor blank.
    void loadFromFile(const QString &path);
    QStringList languages() const { return m_sectionNames; }
    /// Selects the section by 0-based index; past the end selects the last one.
    void setLanguageIndex(int index);
    int languageIndex() const { return m_index; }
    bool isActive() const { return m_active; }
    void setActive(bool active);

    /// The text for id: the active localizer's replacement, else builtIn.
    static QString text(const QString &id, const QString &builtIn);

private:
    QStringList m_sectionNames;
    QList<QHash<QString, QString>> m_sections;
    int m_index = 0;
    bool m_active = false;
};

} // namespace ui
