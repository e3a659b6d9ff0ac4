/*
 * Draws rendered items through a QPainter and builds PDF files with the same drawing code.
 * paintPage maps report units to device pixels by one factor. writePdf puts a PDF writer on the
 * device of a replacing file, paints the pages in order and commits last, so a failure on the way
 * throws before the target is replaced.
 */
#include "pagepainter.h"

#include "units.h"

#include <platform/os/replacingfile.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace report {

namespace {

QRectF scaled(const QRectF &r, double s)
{
    return {r.x() * s, r.y() * s, r.width() * s, r.height() * s};
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double pixelsPerUnit)
{
    const double s = pixelsPerUnit;
    // Qt sizes point fonts by the device's logical DPI, so this corrects them to the page's scale.
    // When s is that DPI divided by unitsPerInch, as in writePdf, the factor is 1; half that s
    // halves the fonts.
    const double fontScale = s * unitsPerInch / painter.device()->logicalDpiY();
    // Items usually share a few fonts: set one only when it changes.
    QFont current;
    bool hasFont = false;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (!hasFont || !(item.font == current)) {
                QFont f = item.font;
                f.setPointSizeF(item.font.pointSizeF() * fontScale);
                painter.setFont(f);
                // The unscaled font is remembered, because the next item's font is compared
                // unscaled.
                current = item.font;
                hasFont = true;
            }
            painter.setPen(item.color);
            painter.drawText(scaled(item.rect, s), item.flags, item.text);
            break;
        }
        case PageItem::Kind::Image:
            painter.drawImage(scaled(item.rect, s), item.image);
            break;
        case PageItem::Kind::Line:
            // Lines stay at least one device pixel wide: width 1 at scale 0.5 is drawn as 1, not
            // 0.5.
            painter.setPen(QPen(item.color, std::max(1.0, item.penWidth * s)));
            painter.drawLine(QPointF(item.rect.left() * s, item.rect.top() * s),
                             QPointF(item.rect.right() * s, item.rect.bottom() * s));
            break;
        case PageItem::Kind::Rectangle:
            painter.setPen(QPen(item.color, std::max(1.0, item.penWidth * s)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(scaled(item.rect, s));
            break;
        case PageItem::Kind::Fill:
            painter.fillRect(scaled(item.rect, s), item.color);
            break;
        }
    }
}

void writePdf(const Document &document, const QString &path)
{
    const auto cannotWrite = [&path] {
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
    };
    os::ReplacingFile file(path);
    if (!file.open())
        cannotWrite();
    {
        // The inner block ends the painter and the writer before the commit, so nothing writes to
        // the device afterwards.
        QPdfWriter writer(&file.device());
        writer.setResolution(1200);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("NORVA - Sistemas Corporativos"));
        const auto layoutOf = [](const Page &page) {
            // Orientation follows from the page's own size. The margins are zero because item
            // positions already count from the paper's corner.
            return QPageLayout(QPageSize(QPageSize::A4),
                               page.size.width() > page.size.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait,
                               QMarginsF());
        };
        // The first page starts when the painter begins, so its layout must be set earlier; later
        // pages get theirs just before newPage.
        if (!document.isEmpty())
            writer.setPageLayout(layoutOf(document.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite();
        const double s = writer.resolution() / unitsPerInch;
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutOf(document.pages[i]));
                writer.newPage();
            }
            paintPage(painter, document.pages[i], s);
        }
        painter.end();
    }
    if (!file.commit())
        cannotWrite();
}

} // namespace report
