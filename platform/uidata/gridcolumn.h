#pragma once

#include "grideditproperties.h"
#include <platform/ui/event.h>

#include <QObject>
#include <QPointer>
#include <QString>

namespace ui {

/// What a column's footer shows (summary of all rows of the dataset).
enum class FooterKind { None, Count, Sum };

/// A column of a data grid or table view (TColumn, TcxGridDBColumn): the field it shows, its
/// title, width, visibility, alignment, read-only flag, its band (banded views), a check-box
/// editor with its checked/unchecked values, and its footer summary with a display format
/// ("Total:,0"), its title alignment (listings read it), its editor (button, hyperlink or memo,
/// chosen per row when it wishes), its hints, and its grouping. The grid that owns it is told of
/// every change.
class GridColumn : public QObject
{
    Q_OBJECT
    // readable through the meta-object, also from outside the library that made the column
    Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName)
public:
    explicit GridColumn(QObject *parent = nullptr, const QString &name = {});

    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name)
    {
        m_fieldName = name;
        changed();
    }
    /// The title; empty = the field's display label.
    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption)
    {
        m_caption = caption;
        changed();
    }
    int width() const { return m_width; }
    void setWidth(int width)
    {
        m_width = width;
        changed();
    }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible)
    {
        m_visible = visible;
        changed();
    }
    /// 0 = by the field (numbers right, others left).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a)
    {
        m_alignment = a;
        changed();
    }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly)
    {
        // an unchanged flag lays the view out for nothing
        if (m_readOnly == readOnly)
            return;
        m_readOnly = readOnly;
        // the flag changes what a cell takes, not its value nor the layout
        Q_EMIT readOnlyChanged(this);
    }
    int band() const { return m_band; }
    /// Moves the column to another band (banded views show it there).
    void setBand(int band)
    {
        m_band = band;
        changed();
    }
    /// Alignment of the title (listings print the title with it).
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment a)
    {
        m_titleAlignment = a;
        changed();
    }

    /// The hint of the column's title and cells (a cell's own hint comes from onGetCellHint).
    const QString &hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }

    /// The column's editor; nullptr = plain text (check columns have their own).
    GridEditProperties *properties() const { return m_properties; }
    void setProperties(GridEditProperties *properties)
    {
        m_properties = properties;
        changed();
    }
    /// The editor of one record: properties(), unless onGetProperties chooses another.
    GridEditProperties *propertiesFor(int record);

    /// Grouping position (0 = the view groups its records by this column); -1 = not grouped.
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index)
    {
        m_groupIndex = index;
        Q_EMIT groupingChanged(this);
    }

    /// GetProperties: the column, the record (dataset row), the editor to use (may be replaced).
    Event<GridColumn *, int, GridEditProperties *&> onGetProperties;
    /// GetCellHint: the column, the record, the hint to show (may be replaced).
    Event<GridColumn *, int, QString &> onGetCellHint;
    /// EditValueChanged: the user changed the cell (a check column's click, once its row has
    /// posted); the column and the record. Values written by code do not raise it.
    Event<GridColumn *, int> onEditValueChanged;

    /// A check-box column: checked when the field's text is valueChecked.
    bool isCheckBox() const { return m_checkBox; }
    void setCheckBox(bool on, const QString &valueChecked = QStringLiteral("S"),
                     const QString &valueUnchecked = QStringLiteral("N"))
    {
        m_checkBox = on;
        m_checked = valueChecked;
        m_unchecked = valueUnchecked;
        changed();
    }
    const QString &valueChecked() const { return m_checked; }
    const QString &valueUnchecked() const { return m_unchecked; }

    FooterKind footerKind() const { return m_footerKind; }
    const QString &footerFormat() const { return m_footerFormat; }
    void setFooter(FooterKind kind, const QString &format = {})
    {
        m_footerKind = kind;
        m_footerFormat = format;
        changed();
    }

    /// Position in its grid (-1 when not in one).
    int index() const { return m_index; }

Q_SIGNALS:
    void columnChanged(ui::GridColumn *column);
    void groupingChanged(ui::GridColumn *column);
    /// The read-only flag changed: the cells are painted again, nothing is laid out.
    void readOnlyChanged(ui::GridColumn *column);

private:
    friend class DataSetModel;
    void changed() { Q_EMIT columnChanged(this); }

    QString m_fieldName;
    QString m_caption;
    int m_width = 64;
    bool m_visible = true;
    Qt::Alignment m_alignment;
    bool m_readOnly = false;
    int m_band = 0;
    Qt::Alignment m_titleAlignment = Qt::AlignLeft;
    QString m_hint;
    QPointer<GridEditProperties> m_properties;
    int m_groupIndex = -1;
    bool m_checkBox = false;
    QString m_checked;
    QString m_unchecked;
    FooterKind m_footerKind = FooterKind::None;
    QString m_footerFormat;
    int m_index = -1;
};

} // namespace ui
