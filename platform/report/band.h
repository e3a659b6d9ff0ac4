#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <functional>

namespace report {

class Printable;
class Report;

/// Where a band prints (TQRBand's BandType).
enum class BandKind {
    Title,        ///< once, at the top of the first page
    PageHeader,   ///< top of every page
    ColumnHeader, ///< under the page header of every page
    GroupHeader,  ///< before the first row and whenever the group field's value changes
    Detail,       ///< once per dataset row
    GroupFooter,  ///< after the last row of a group (linked from its header)
    Summary,      ///< once, after the last row
    PageFooter,   ///< bottom of every page
};

/// A band of a report: its kind, height in report units, an optional background colour, the
/// printables on it (in creation order) and a before-print handler that may keep it from
/// printing. Group headers name the field that starts a new group and their footer band.
class Band : public QObject
{
    Q_OBJECT
public:
    /// BeforePrint: the band and whether it prints (true on entry).
    using BeforePrintEvent = std::function<void(Band &, bool &printBand)>;

    Band(Report *report, BandKind kind, const QString &name = {});

    Report *report() const;
    BandKind kind() const { return m_kind; }
    void setKind(BandKind kind) { m_kind = kind; }

    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    /// The report's content width (margins taken off the paper).
    double width() const;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    /// Background; invalid = transparent.
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    /// The font new printables of this band start with.
    QFont defaultFont() const;

    const QList<Printable *> &printables() const { return m_printables; }
    /// Right edge of the rightmost printable (0 when the band is empty).
    double rightmostEdge() const;
    /// Removes and deletes a printable.
    void removePrintable(Printable *printable);

    /// Group headers: the field whose change starts a group, and the footer closing it.
    const QString &groupField() const { return m_groupField; }
    void setGroupField(const QString &field) { m_groupField = field; }
    Band *footerBand() const { return m_footer; }
    void setFooterBand(Band *footer) { m_footer = footer; }

    BeforePrintEvent beforePrint;

private:
    friend class Printable;
    void addPrintable(Printable *printable) { m_printables.append(printable); }

    BandKind m_kind;
    double m_height = 20;
    bool m_enabled = true;
    QColor m_color;
    QList<Printable *> m_printables;
    QString m_groupField;
    Band *m_footer = nullptr;
};

} // namespace report
