#pragma once

#include "document.h"

#include <QAbstractScrollArea>

namespace report {

/// How the preview scales the page.
enum class ZoomMode { PageWidth, WholePage, Percent };

/// The page viewer of the preview window: one page of a rendered document on a dark
/// background with a margin around it, zoomed to the page width, the whole page or a
/// percentage; page navigation and scrolling by steps; a status text "Página n de m".
class PreviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PreviewView(QWidget *parent = nullptr, const QString &name = {});

    void setDocument(Document document);
    const Document &document() const { return m_document; }

    /// 1-based; 0 when the document has no pages.
    int currentPage() const { return m_page; }
    int pageCount() const { return m_document.pageCount(); }
    /// Goes to page (clamped to the document); the vertical position goes to the top.
    void gotoPage(int page);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    /// Sets ZoomMode::Percent with that percentage.
    void setZoomPercent(int percent);
    /// The percentage in effect (computed for the fitting modes).
    int zoomPercent() const;

    /// Scrolls by steps of the scroll bars (negative = up or left).
    void scrollSteps(int horizontal, int vertical);
    bool isAtTop() const;
    bool isAtBottom() const;
    void scrollToTop();
    void scrollToBottom();

    QString statusText() const;

    /// Space around the page, in pixels.
    static constexpr int pageMargin = 30;

Q_SIGNALS:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double pixelsPerUnit() const;
    QSizeF pageSize() const;
    void updateScrollBars();

    Document m_document;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::PageWidth;
    int m_percent = 100;
};

} // namespace report
