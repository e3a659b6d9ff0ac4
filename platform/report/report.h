#pragma once

#include "document.h"
#include "pageframe.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

namespace db {
class Query;
}

namespace report {

class Band;
enum class BandKind;

/// A banded report (TQuickRep, TppReport): a page frame, bands of printables and a dataset.
///
/// render() lays the bands out once into a Document: the title band on the first page, the page
/// header (on the first page only with firstPageHeader) and the column header at the top of each
/// page, the page footer at the bottom (on the last page only with lastPageFooter), the detail
/// band once per dataset row (rows read by position, the dataset's current row is left alone),
/// group headers and footers when the group field changes, the summary after the last row.
/// A band that no longer fits above the footer starts a new page; a band taller than a page is
/// printed clipped at the footer. Without a dataset the detail band prints once; an empty
/// dataset prints nothing unless printIfEmpty. The Document then goes to a PDF file, the preview
/// or the printer.
class Report : public QObject
{
    Q_OBJECT
public:
    /// BeforePrint: the report and whether it prints (true on entry).
    using BeforePrintEvent = std::function<void(Report &, bool &print)>;

    explicit Report(QObject *owner = nullptr, const QString &name = {});
    ~Report() override;

    PageFrame &frame() { return m_frame; }
    const PageFrame &frame() const { return m_frame; }
    Orientation orientation() const { return m_frame.orientation; }
    void setOrientation(Orientation orientation) { m_frame.orientation = orientation; }

    db::Query *dataSet() const { return m_dataSet; }
    void setDataSet(db::Query *dataSet) { m_dataSet = dataSet; }

    /// The title (REPORTTITLE, the PDF's title).
    const QString &reportTitle() const { return m_title; }
    void setReportTitle(const QString &title) { m_title = title; }

    /// The font new bands' printables start with (Arial 10).
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool firstPageHeader() const { return m_firstPageHeader; }
    void setFirstPageHeader(bool on) { m_firstPageHeader = on; }
    bool lastPageFooter() const { return m_lastPageFooter; }
    void setLastPageFooter(bool on) { m_lastPageFooter = on; }

    /// The time printed by date and time system data; the current time when not set.
    void setPrintDateTime(const QDateTime &when) { m_printDateTime = when; }

    const QList<Band *> &bands() const { return m_bands; }
    /// The first band of that kind; nullptr when none.
    Band *band(BandKind kind) const;

    /// Runs beforePrint, then lays the report out. A report that beforePrint cancels, or an
    /// empty dataset without printIfEmpty, gives a document without pages.
    /// @throw db::Error or db::UsageError from the dataset and the handlers.
    Document render();

    /// Renders and writes a PDF file.
    /// @throw std::runtime_error (Portuguese message) when the file cannot be written.
    void exportPdf(const QString &path);
    /// Renders and sends the pages to the printer service.
    void print(int copies = 1);

    BeforePrintEvent beforePrint;

private:
    friend class Band;
    void addBand(Band *band) { m_bands.append(band); }
    bool needsPageCount() const;

    PageFrame m_frame;
    db::Query *m_dataSet = nullptr;
    QString m_title;
    QFont m_font;
    bool m_printIfEmpty = true;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    std::optional<QDateTime> m_printDateTime;
    QList<Band *> m_bands;
};

} // namespace report
