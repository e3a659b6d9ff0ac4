#pragma once

#include "gridstyle.h"
#include "stylesheet.h"

#include <QMap>
#include <QObject>
#include <QStringList>

namespace ui {

/// The shared grid styles (TcxStyleRepository, the data module's Main_StyleRepository): style
/// sheets that grids apply by name ("Default" for table views, "Default2" for banded views,
/// "SubGrid" for detail views) and single named styles.
class StyleRepository : public QObject
{
    Q_OBJECT

public:
    explicit StyleRepository(QObject *parent = nullptr, const QString &name = {});

    /// A repository holding the built-in sheets "Default", "Default2" and "SubGrid".
    static StyleRepository *
    createMain(QObject *parent, const QString &name = QStringLiteral("Main_StyleRepository"));
    /// The font of every built-in style: Verdana, 8 points.
    static QFont defaultFont();

    void addStyleSheet(const StyleSheet &sheet) { m_sheets.insert(sheet.name(), sheet); }
    /// The sheet of that name; nullptr when none.
    const StyleSheet *styleSheet(const QString &name) const;
    QStringList styleSheetNames() const { return m_sheets.keys(); }

    void addStyle(const QString &name, const GridStyle &style) { m_styles.insert(name, style); }
    const GridStyle *style(const QString &name) const;

private:
    QMap<QString, StyleSheet> m_sheets;
    QMap<QString, GridStyle> m_styles;
};

} // namespace ui
