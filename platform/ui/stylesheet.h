#pragma once

#include "gridstyle.h"

#include <QMap>
#include <QString>

#include <optional>

namespace ui {

/// A grid style sheet: the style of each element of a table or banded view.
class StyleSheet
{
public:
    enum class Element {
        Content,
        ContentEven,
        ContentOdd,
        Inactive,
        Selection,
        Footer,
        Group,
        GroupByBox,
        Header,
        Indicator,
        Preview,
        BandHeader,
    };

    StyleSheet() = default;
    StyleSheet(QString name, QString caption)
        : m_name(std::move(name)), m_caption(std::move(caption))
    {}

    const QString &name() const { return m_name; }
    const QString &caption() const { return m_caption; }

    void setStyle(Element element, const GridStyle &style) { m_styles.insert(element, style); }
    bool hasStyle(Element element) const { return m_styles.contains(element); }
    /// The element's style; nothing when the sheet does not style it.
    std::optional<GridStyle> style(Element element) const;

    /// The content style of a row: the even or odd row style (row 0 is even), else Content.
    GridStyle rowStyle(int row) const;

private:
    QString m_name;
    QString m_caption;
    QMap<Element, GridStyle> m_styles;
};

} // namespace ui
