// The concrete printables: labels, data texts, system data, pictures and shapes.
#include "dbtext.h"
#include "image.h"
#include "label.h"
#include "shape.h"
#include "sysdata.h"

#include "report.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/formats.h>

namespace report {

Label::Label(Band *band, const QString &name, const QString &caption)
    : TextPrintable(band, name), m_caption(caption)
{}

DBText::DBText(Band *band, const QString &name) : TextPrintable(band, name) {}

// Resolves the field name to a column index and kind once, so textFor can read rows by position
// without searching again. textFor relies on these cached members, so this has to run before it
// and again after the field or dataset changes.
void DBText::prepare(const RenderContext &context)
{
    // The text's own dataset wins over the report's; m_source may still end up null.
    m_source = m_dataSet ? m_dataSet : context.dataSet;
    // Resetting first means that an inactive dataset or a field that is not found leaves -1, which
    // textFor turns into an empty text.
    m_column = -1;
    if (!m_source || !m_source->isActive())
        return;
    if (db::Field *f = m_source->findField(m_field)) {
        m_column = f->index();
        m_kind = int(f->kind());
    }
}

QString DBText::textFor(const RenderContext &context) const
{
    // m_column is tested before m_source is used: prepare sets an index only when it has found a
    // source, so a null one is not dereferenced. The row is tested too, as it is -1 when no
    // dataset row is being printed.
    if (m_column < 0 || context.row < 0 || context.row >= m_source->rowCount())
        return {};
    if (m_mask.isEmpty())
        return m_source->displayTextAt(context.row, m_column);
    const QVariant v = m_source->valueAt(context.row, m_column);
    // A null would convert to 0 and print as a formatted zero, so it gives an empty text instead.
    if (v.isNull())
        return {};
    switch (db::FieldKind(m_kind)) {
    case db::FieldKind::Float:
    case db::FieldKind::Integer:
        return ui::formatFloat(m_mask, v.toDouble());
    case db::FieldKind::DateTime:
        return ui::formatDateTime(m_mask, v.toDateTime());
    default:
        return m_source->displayTextAt(context.row, m_column);
    }
}

SysData::SysData(Band *band, const QString &name, SysDataKind kind)
    : TextPrintable(band, name), m_kind(kind)
{}

QString SysData::textFor(const RenderContext &context) const
{
    const ui::FormatSettings &fs = ui::formatSettings();
    QString value;
    switch (m_kind) {
    case SysDataKind::PageNumber:
        value = QString::number(context.pageNumber);
        break;
    // In the first pass of Report::render this is still 0; the second pass has the real count.
    case SysDataKind::PageCount:
        value = QString::number(context.pageCount);
        break;
    case SysDataKind::Date:
        value = ui::formatDateTime(fs.shortDateFormat, context.printDateTime);
        break;
    case SysDataKind::Time:
        value = ui::formatDateTime(fs.longTimeFormat, context.printDateTime);
        break;
    case SysDataKind::DateTime:
        value = ui::formatDateTime(fs.shortDateFormat + u' ' + fs.longTimeFormat,
                                   context.printDateTime);
        break;
    case SysDataKind::ReportTitle:
        value = context.reportTitle;
        break;
    case SysDataKind::DetailNumber:
        value = QString::number(context.detailNumber);
        break;
    }
    return m_text + value;
}

Image::Image(Band *band, const QString &name) : Printable(band, name) {}

void Image::produce(const RenderContext &, const QPointF &origin, Page &page) const
{
    const QRectF box = boxAt(origin, width(), height());
    produceBackground(box, page);
    // Without a picture the background has still been added to the page.
    if (m_picture.isNull())
        return;
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.name = objectName();
    QRectF target = box;
    // A 200 by 50 picture in a 120 by 80 box gives a 120 by 50 target, and the copy below is
    // cropped to the same size, so it is not scaled.
    if (!m_stretch) {
        // Natural size at the picture's own resolution (screen pixels when it has none), clipped.
        target.setWidth(std::min(box.width(), double(m_picture.width())));
        target.setHeight(std::min(box.height(), double(m_picture.height())));
    }
    item.rect = target;
    item.image =
        m_stretch ? m_picture : m_picture.copy(0, 0, int(target.width()), int(target.height()));
    page.items.push_back(std::move(item));
}

Shape::Shape(Band *band, const QString &name, ShapeKind kind) : Printable(band, name), m_kind(kind)
{
    setAutoSize(false);
}

void Shape::produce(const RenderContext &, const QPointF &origin, Page &page) const
{
    const QRectF box = boxAt(origin, width(), height());
    PageItem item;
    item.name = objectName();
    item.color = fontColor();
    item.penWidth = m_penWidth;
    switch (m_kind) {
    case ShapeKind::HorizontalLine:
        item.kind = PageItem::Kind::Line;
        // A line is a rectangle without height at mid-box: a box with top 10 and height 20 puts it
        // at y 20.
        item.rect = QRectF(box.left(), box.center().y(), box.width(), 0);
        break;
    case ShapeKind::VerticalLine:
        item.kind = PageItem::Kind::Line;
        item.rect = QRectF(box.center().x(), box.top(), 0, box.height());
        break;
    case ShapeKind::Rectangle:
        // Only the rectangle gets a background, added before the outline so that the outline comes
        // later in the page's items.
        produceBackground(box, page);
        item.kind = PageItem::Kind::Rectangle;
        item.rect = box;
        break;
    }
    page.items.push_back(std::move(item));
}

} // namespace report
