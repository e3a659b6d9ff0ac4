/*
 * Paints the cells of a data grid and runs their in-place editors, button clicks, links and button
 * hints. A row's kind picks the path: group rows are drawn as one text across their cells, detail
 * rows are just filled, and record cells combine the row style, the column's editor for that
 * record and the text. An editor carries its column and last known value as dynamic properties,
 * and commit writes through the model when the value differs. The event filter notes each mouse
 * press before the selection moves; editorEvent acts on the release using that note. After
 * release() the model and view are null, so editors no longer write.
 */
#include "griddelegate.h"

#include "datasetmodel.h"
#include "grideditproperties.h"
#include "gridlookupproperties.h"
#include "gridroles.h"
#include <platform/ui/guard.h>
#include <platform/ui/memo.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

#include <optional>

namespace ui {

namespace {

// Both buttonRect and the room paint takes from the text use this width, so the text ends where
// the button begins.
constexpr int kButtonWidth = 17;
constexpr int kBoxSize = 9;
// The box starts 3 pixels in and is 9 wide, which leaves 2 pixels before the text.
constexpr int kBoxWidth = 14; // box and its margin

// Dynamic properties set on the editor widget: the value it was loaded with or last wrote, and its
// column. commit needs no model index because of them.
const char *kOriginal = "gridOriginalText";
const char *kColumn = "gridColumn";

// A combo box gives an empty string here; commit handles it before asking for text.
QString editorText(QWidget *editor)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    return {};
}

// The text a text or memo editor starts from (a memo's limit does not cut it).
void setEditorText(QWidget *editor, const QString &text)
{
    // The value commit compares with. Its mere presence also tells setEditorData that the editor
    // is already loaded.
    editor->setProperty(kOriginal, text);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        holdText(memo, text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
}

// The cell's text colour in every colour group, the palette left shared where it holds it.
void setTextColor(QPalette &palette, const QColor &color)
{
    // setColor without a group writes all three groups, so one differing group is enough to write
    // the role, and none leaves the palette undetached.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        bool same = true;
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            same = same && palette.brush(group, role) == QBrush(color);
        if (!same)
            palette.setColor(role, color);
    }
}

// A model that does not answer RowKindRole has plain record rows.
GridRowKind kindOf(const QModelIndex &index)
{
    const QVariant v = index.data(RowKindRole);
    return v.isValid() ? GridRowKind(v.toInt()) : GridRowKind::Record;
}

// The dataset row behind a view row. The two differ once group or detail rows stand between
// records; without SourceRowRole the view row is the record.
int recordOf(const QModelIndex &index)
{
    const QVariant v = index.data(SourceRowRole);
    return v.isValid() ? v.toInt() : index.row();
}

// One line of text laid out over width, as the style lays out an item's text.
void layOut(QTextLayout &layout, const Qt::Alignment alignment, int width)
{
    QTextOption option;
    // Breaks come from explicit separators alone. paintTextCell turns such texts down beforehand,
    // so the loop below makes one line and placing it at 0,0 is enough.
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(QStyle::visualAlignment(Qt::LeftToRight, alignment));
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

} // namespace

// Returns true when background and text are drawn. Each false return comes before the painter is
// touched, so the caller can hand the same option to the style without drawing anything twice.
bool paintTextCell(QPainter *painter, const QStyleOptionViewItem &opt, const QStyle *style)
{
    // These states need the style's own drawing. paint clears Selected and HasFocus first, so
    // cells of the selected row can still be drawn here.
    constexpr auto kOwn = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    if (opt.state & kOwn || opt.direction != Qt::LeftToRight || !opt.showDecorationSelected ||
        opt.features & (QStyleOptionViewItem::HasCheckIndicator |
                        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText))
        return false;
    const QString &text = opt.text;
    // lines and length variants take the style's own way
    for (const QChar c : text)
        if (c == QChar::LineSeparator || c == QLatin1Char('\n') || c == QChar(0x9c))
            return false;
    // The text margin Qt's common style uses for items, so that a text stands at the same place
    // whichever way its cell is drawn.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect inner = opt.rect.adjusted(margin, 0, -margin, 0);
    std::optional<QTextLayout> layout;
    int top = 0;
    if (!text.isEmpty()) {
        layout.emplace(text, opt.font);
        layOut(*layout, opt.displayAlignment, inner.width());
        const QTextLine line = layout->lineAt(0);
        const int height = qCeil(line.height());
        // a row lower than half a line: the style skips the line
        if (height > opt.rect.height())
            return false;
        top = QStyle::alignedRect(Qt::LeftToRight, opt.displayAlignment, QSize(1, height), inner)
                  .top();
        if (line.naturalTextWidth() > inner.width()) {
            // The first layout served as the measure. Replacing it leaves the line taken from it
            // invalid, which is why height and top are worked out before this point.
            const QString shown =
                QFontMetrics(opt.font).elidedText(text, opt.textElideMode, inner.width());
            layout.emplace(shown, opt.font);
            layOut(*layout, opt.displayAlignment, inner.width());
        }
    }

    painter->save();
    painter->setClipRect(opt.rect);
    if (opt.backgroundBrush.style() != Qt::NoBrush) {
        // A patterned brush starts at the cell's corner instead of the painter's origin; the old
        // origin is put back before the text is drawn.
        const QPointF origin = painter->brushOrigin();
        painter->setBrushOrigin(opt.rect.topLeft());
        painter->fillRect(opt.rect, opt.backgroundBrush);
        painter->setBrushOrigin(origin);
    }
    if (layout) {
        // Disabled comes first; an enabled cell falls to Inactive when the option lacks
        // State_Active.
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, QPalette::Text));
        layout->draw(painter, QPointF(inner.x(), top));
    }
    painter->restore();
    return true;
}

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// The reference points into the kept list, and a later call may drop or move the entry, so the
// caller copies it at once as paint does. Palettes that share their brushes can still differ in
// resolve mask or current group, hence the two extra comparisons.
const QPalette &GridDelegate::textPalette(const QPalette &base, const QColor &color) const
{
    // Writing a colour detaches the palette (every brush of every group copied): the few
    // palettes a grid paints with are kept, keyed by the palette they came from.
    for (const TextPalette &p : m_textPalettes)
        if (p.color == color && p.base.isCopyOf(base) &&
            p.base.resolveMask() == base.resolveMask() &&
            p.base.currentColorGroup() == base.currentColorGroup())
            return p.palette;
    // At most eight entries are kept; the ninth pushes out the oldest. A handler that gives many
    // different colours therefore costs copies, not memory.
    if (m_textPalettes.size() >= 8)
        m_textPalettes.erase(m_textPalettes.begin());
    TextPalette &p = m_textPalettes.emplace_back(TextPalette{base, color, base});
    setTextColor(p.palette, color);
    return p.palette;
}

// Drawing and hit tests share this rectangle. QRect's right edge is inclusive: a cell from x 0 to
// 99 gives 99 - 17 + 1 = 83, so the button covers 83 to 99.
QRect GridDelegate::buttonRect(const QRect &cell)
{
    return QRect(cell.right() - kButtonWidth + 1, cell.top(), kButtonWidth, cell.height());
}

// In a cell at 0,0 with height 20 the box covers x 3 to 11 and y 5 to 13. The odd size gives it a
// true middle pixel for the lines of the sign.
QRect GridDelegate::expandBoxRect(const QRect &cell)
{
    return QRect(cell.left() + 3, cell.top() + (cell.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

// Null without a model, thus also after release(); the callers test for it.
GridColumn *GridDelegate::columnOf(const QModelIndex &index) const
{
    return m_model ? m_model->column(index.column()) : nullptr;
}

// A row is expandable when ExpandedRole answers at all, whether true or false. The box belongs to
// the first visible column in visual order, so it moves along when the user drags or hides
// columns; with no view set it stays in column 0.
bool GridDelegate::carriesExpandBox(const QModelIndex &index) const
{
    if (!index.data(ExpandedRole).isValid())
        return false;
    if (!m_view)
        return index.column() == 0;
    QHeaderView *h = m_view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (!h->isSectionHidden(logical))
            return logical == index.column();
    }
    return false;
}

// Decides for painting and for the hint whether the cell has a button or arrow now: on a record
// row, for a button, a lookup or a memo that opens apart, and then if the row is selected or the
// editor always shows it. Clicks do not ask it, since by the release the pressed row is already
// selected.
bool GridDelegate::buttonShown(const QModelIndex &index, bool selected) const
{
    GridColumn *c = columnOf(index);
    if (!c || kindOf(index) != GridRowKind::Record)
        return false;
    GridEditProperties *p = nullptr;
    guard(m_model, [&] { p = c->propertiesFor(recordOf(index)); });
    return p &&
           (p->kind() == GridEditProperties::Kind::Button ||
            p->kind() == GridEditProperties::Kind::Lookup || opensMemo(p, index)) &&
           (selected || p->showButtons() == GridEditProperties::ShowButtons::Always);
}

// A memo in an editable column is edited in the cell itself; the button is for columns that cannot
// be edited, provided a popup width is set.
bool GridDelegate::opensMemo(const GridEditProperties *p, const QModelIndex &index) const
{
    return p->kind() == GridEditProperties::Kind::Memo && p->popupWidth() > 0 && m_model &&
           !m_model->isEditable(index.column());
}

// Colours come from the style sheet, or from fixed ones when there is none. The custom-draw
// handler runs last, so it overrides both. The sheet is asked with the view row, the handler with
// the dataset row; grouping makes these two differ.
GridCellStyle GridDelegate::cellStyle(const QModelIndex &index, bool selected) const
{
    GridCellStyle s;
    s.selected = selected;
    if (m_sheet) {
        GridStyle row = m_sheet->rowStyle(index.row());
        // A sheet without a selection style leaves the selected row looking like any other.
        if (selected)
            row = m_sheet->style(StyleSheet::Element::Selection).value_or(row);
        s.background = row.color;
        s.textColor = row.textColor;
    } else {
        s.background = selected ? QColor(0x0A, 0x24, 0x6A) : QColor(Qt::white);
        s.textColor = selected ? QColor(Qt::white) : QColor(Qt::black);
    }
    if (customDraw)
        customDraw(recordOf(index), index.column(), s);
    return s;
}

void GridDelegate::paintExpandBox(QPainter *painter, const QRect &cell, bool expanded,
                                  const QColor &color) const
{
    const QRect box = expandBoxRect(cell);
    painter->save();
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than given, so it is shrunk to
    // stay within the 9 by 9 box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    const int cy = box.center().y();
    // The horizontal line alone is the minus of an open row; a collapsed row gets the vertical
    // line too, making a plus.
    painter->drawLine(box.left() + 2, cy, box.right() - 2, cy);
    if (!expanded)
        painter->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    painter->restore();
}

void GridDelegate::paintGroupRow(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Group style and selection style are looked up separately, each with its own fallback: the
    // palette's window colours for a group, white on navy for a selected one.
    const std::optional<GridStyle> g =
        m_sheet ? m_sheet->style(StyleSheet::Element::Group) : std::nullopt;
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = g ? g->color : option.palette.window().color();
    QColor text = g ? g->textColor : option.palette.windowText().color();
    if (selected) {
        const std::optional<GridStyle> s =
            m_sheet ? m_sheet->style(StyleSheet::Element::Selection) : std::nullopt;
        background = s ? s->color : QColor(0x0A, 0x24, 0x6A);
        text = s ? s->textColor : QColor(Qt::white);
    }
    painter->fillRect(option.rect, background);
    // The text runs across the row: each cell paints its own part of it.
    const int left = m_view ? -m_view->horizontalHeader()->offset() : option.rect.left();
    const int width = m_view ? m_view->horizontalHeader()->length() : option.rect.width();
    // The whole row in viewport coordinates, the same for each of its cells. With the header
    // scrolled by 40 and 300 long it runs from x -40 to 259, so the title scrolls along with the
    // columns.
    const QRect row(left, option.rect.top(), width, option.rect.height());
    painter->save();
    // Without this clip a cell would draw the whole title over its neighbours, including those
    // already painted.
    painter->setClipRect(option.rect);
    painter->setPen(text);
    QFont f = option.font;
    f.setBold(true);
    painter->setFont(f);
    paintExpandBox(painter, row, index.data(ExpandedRole).toBool(), text);
    // The title is read from column 0 whichever cell is being painted, so that the parts join into
    // one text.
    painter->drawText(row.adjusted(kBoxWidth + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.siblingAtColumn(0).data().toString());
    painter->restore();
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const GridRowKind kind = kindOf(index);
    if (kind == GridRowKind::Group) {
        paintGroupRow(painter, option, index);
        return;
    }
    if (kind == GridRowKind::Detail) {
        // the detail table lies over this row
        painter->fillRect(option.rect, option.palette.base());
        return;
    }
    // opt is narrowed step by step down to the room for the text. option keeps the full cell, and
    // the button, arrow and expand box are placed by it.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = option.state & QStyle::State_Selected;
    const GridCellStyle s = cellStyle(index, selected);
    // Our colours replace the style's selection look.
    opt.state &= ~QStyle::State_Selected;
    opt.state &= ~QStyle::State_HasFocus;
    // Filled before opt.rect shrinks, so the strips under the expand box, check box and button get
    // the row's colour as well.
    painter->fillRect(opt.rect, s.background);
    opt.backgroundBrush = QBrush(s.background);
    // A palette or font written with what it holds is still copied: most cells keep the view's.
    opt.palette = textPalette(opt.palette, s.textColor);
    if (opt.font.bold() != s.bold)
        opt.font.setBold(s.bold);
    if (opt.font.strikeOut() != s.strikeOut)
        opt.font.setStrikeOut(s.strikeOut);

    GridEditProperties *props = nullptr;
    if (GridColumn *c = columnOf(index))
        guard(m_model, [&] { props = c->propertiesFor(recordOf(index)); });
    const GridEditProperties::Kind editor = props ? props->kind() : GridEditProperties::Kind::Text;
    if (editor == GridEditProperties::Kind::HyperLink) {
        // Blue replaces even a colour from the custom-draw handler, but a link in the selected row
        // keeps that row's text colour. The write detaches opt's copy and leaves the kept palette
        // as it was.
        if (!selected)
            opt.palette.setColor(QPalette::Text, QColor(Qt::blue));
        opt.font.setUnderline(true);
    } else if (editor == GridEditProperties::Kind::Memo) {
        opt.features |= QStyleOptionViewItem::WrapText;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }
    // The kind is tested first because buttonShown asks for the editor again, which raises
    // onGetProperties a second time; text and link cells are spared that.
    const bool button =
        (editor == GridEditProperties::Kind::Button || editor == GridEditProperties::Kind::Memo) &&
        buttonShown(index, selected);
    const bool arrow = editor == GridEditProperties::Kind::Lookup && buttonShown(index, selected);
    // With the cell's right edge at 199 the text now ends at 182, and buttonRect starts at 183.
    if (button || arrow)
        opt.rect.setRight(opt.rect.right() - kButtonWidth);
    if (carriesExpandBox(index)) {
        paintExpandBox(painter, option.rect, index.data(ExpandedRole).toBool(), s.textColor);
        opt.rect.setLeft(opt.rect.left() + kBoxWidth);
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The check box keeps its own colours: in the row's white on navy its tick would vanish.
    const bool check = opt.features & QStyleOptionViewItem::HasCheckIndicator;
    // only a check box needs its own option: a copy per cell costs the default font's lock
    std::optional<QStyleOptionViewItem> checkBox;
    if (check) {
        // Copied after the expand box and button have taken their room, and before the check
        // indicator is removed from opt.
        QStyleOptionViewItem &box = checkBox.emplace(opt);
        // Must be asked while opt still has its check indicator and full remaining width; both
        // change just below, and the text then starts right after the box.
        box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        box.palette = widget ? widget->palette() : QApplication::palette();
        // The three check states exclude one another, so the old ones are cleared before the one
        // for checkState is set.
        box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange)) |
                    (opt.checkState == Qt::Checked     ? QStyle::State_On
                     : opt.checkState == Qt::Unchecked ? QStyle::State_Off
                                                       : QStyle::State_NoChange);
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.rect.setLeft(box.rect.right() + 1);
    }
    // a cell of text alone is drawn here: the style lays each item out three times over
    if (!paintTextCell(painter, opt, style))
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (check)
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &*checkBox, painter, widget);
    if (button) {
        QStyleOptionButton b;
        b.rect = buttonRect(option.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The button is painted with the view's palette, not the row's, so it looks the same in a
        // selected row.
        b.palette = option.palette;
        style->drawControl(QStyle::CE_PushButton, &b, painter, widget);
    }
    if (arrow) {
        QStyleOption a;
        // Four pixels less on each side leave the arrow 9 of the 17 pixels.
        a.rect = buttonRect(option.rect).adjusted(4, 0, -4, 0);
        a.state = QStyle::State_Enabled;
        a.palette = option.palette;
        // The arrow takes the row's text colour to stay visible on the selection background.
        a.palette.setColor(QPalette::ButtonText, s.textColor);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, painter, widget);
    }
}

// Adds the room paint takes for the expand box, so a column sized to its contents does not cut the
// text.
QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (carriesExpandBox(index))
        size.rwidth() += kBoxWidth;
    return size;
}

// Returns null, meaning no editing, without a model, on group and detail rows, in columns that are
// not editable, and when the model refuses to begin the edit.
QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    if (!m_model || kindOf(index) != GridRowKind::Record || !m_model->isEditable(index.column()))
        return nullptr;
    const int record = recordOf(index);
    // Asked before any widget exists, so a refusal leaves nothing to clean up.
    if (!m_model->beginEdit(record))
        return nullptr;
    GridEditProperties *props = nullptr;
    if (GridColumn *c = columnOf(index))
        guard(m_model, [&] { props = c->propertiesFor(record); });
    QWidget *editor;
    if (auto *list = qobject_cast<GridLookupProperties *>(props)) {
        auto *box = new QComboBox(parent);
        box->setFrame(false);
        // Items are added in list order with the key as their data: setEditorData relies on the
        // order, commit on the key.
        for (int r = 0; r < list->rowCount(); ++r)
            box->addItem(list->textAt(r), list->keyAt(r));
        // a choice, by the keyboard or in the list, is the field's at once
        QPointer<QComboBox> guarded(box);
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, guarded] {
            if (guarded)
                guard(m_model, [&] { commit(guarded); });
        });
        editor = box;
    } else if (props && props->kind() == GridEditProperties::Kind::Memo) {
        auto *memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        if (props->maxLength() > 0)
            limitLength(memo, props->maxLength());
        editor = memo;
    } else {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        // An input mask takes precedence; the string field's size limits the text when there is no
        // mask.
        const QString mask = index.data(InputMaskRole).toString();
        if (!mask.isEmpty())
            line->setInputMask(mask);
        else if (db::Field *f = m_model->fieldOf(index.column());
                 f && f->kind() == db::FieldKind::String && f->size() > 0)
            line->setMaxLength(f->size());
        if (index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor = line;
    }
    // commit is also called from the combo box and from the model, where no index is at hand.
    editor->setProperty(kColumn, index.column());
    QPointer<QWidget> guarded(editor);
    // Lets the model have a pending text written while the editor is still open. No guard
    // surrounds this commit, so a refused value reaches whoever called the model's function. The
    // QPointer covers an editor deleted in the meantime.
    m_model->setOpenEditor([this, guarded] {
        if (guarded)
            commit(guarded);
    });
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!m_model || editor->property(kOriginal).isValid())
        return; // typing already began: a repaint of the row must not drop it
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // the list's rows in their order: the item of a key is its list row
        const int record = recordOf(index);
        GridEditProperties *props = nullptr;
        if (GridColumn *c = columnOf(index))
            guard(m_model, [&] { props = c->propertiesFor(record); });
        db::Field *f = m_model->fieldOf(index.column());
        const auto *list = qobject_cast<GridLookupProperties *>(props);
        // -1 leaves the box with nothing chosen, when the list or the field is lacking.
        box->setCurrentIndex(list && f ? list->rowOfKey(m_model->value(record, f->fieldName()))
                                       : -1);
        // For a combo box the stored original is the item's position, not its key or text.
        editor->setProperty(kOriginal, box->currentIndex());
        return;
    }
    setEditorText(editor, m_model->editText(recordOf(index), index.column()));
}

namespace {

/// Runs write with the editor's value taken as written: a write whose field events post the row
/// asks the open editor for its data again, and must not write it a second time. A refused write
/// leaves the editor's value unwritten.
template <typename Write> void writeOnce(QWidget *editor, const QVariant &value, Write &&write)
{
    // Kept for a failed write: with the old value back, the next commit sees a difference and
    // tries again.
    const QVariant before = editor->property(kOriginal);
    const QPointer<QWidget> guarded(editor);
    editor->setProperty(kOriginal, value);
    try {
        write();
    } catch (...) {
        // The write can close the editor through events it sets off, so it may be gone by now.
        if (guarded)
            guarded->setProperty(kOriginal, before);
        throw;
    }
}

} // namespace

// Writes the editor's value if it differs from the stored original, so leaving a cell untouched
// changes nothing in the dataset. May throw when a value is refused; setModelData and the combo
// box's handler call it under guard.
void GridDelegate::commit(QWidget *editor) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const int chosen = box->currentIndex();
        // No choice, or the item it started with. Started on item 2, choosing 2 again writes
        // nothing, while choosing 4 writes the key of row 4.
        if (!m_model || chosen < 0 || chosen == editor->property(kOriginal).toInt())
            return;
        writeOnce(editor, chosen, [&] {
            m_model->writeValue(editor->property(kColumn).toInt(), box->itemData(chosen));
        });
        return;
    }
    const QString text = editorText(editor);
    if (!m_model || text == editor->property(kOriginal).toString())
        return;
    // Read before the handler runs, as the editor may not outlive it.
    const int column = editor->property(kColumn).toInt();
    writeOnce(editor, text, [&] {
        // Validation runs inside writeOnce, so a refusal restores the stored original too. The
        // handler may lead to release(), which is why m_model is tested again afterwards, and the
        // editor is not touched from here on.
        const QString value = validated(editor, column, text);
        // a handler that wrote the value itself leaves nothing to write
        if (m_model && !m_model->holdsEditText(column, value))
            m_model->writeEditText(column, value);
    });
}

// Returns the text to write: unchanged when there is no column, dataset or handler, otherwise what
// onValidate left in its display argument. A refusal is thrown as db::Error, with a general
// message if the handler gave none.
QString GridDelegate::validated(QWidget *editor, int column, const QString &text) const
{
    GridColumn *c = m_model->column(column);
    db::Query *q = m_model->dataSet();
    if (!c || !q)
        return text;
    // The handler gets the dataset's current row, since no index is passed down here.
    const int record = q->currentRow();
    GridEditProperties *props = c->propertiesFor(record);
    if (!props || !props->onValidate)
        return text;
    const QPointer<QWidget> guarded(editor);
    QVariant display = text;
    QString error;
    bool refused = false;
    props->onValidate(c, record, display, error, refused);
    if (refused)
        throw db::Error(error.isEmpty() ? QStringLiteral("Valor inválido.") : error);
    const QString value = display.toString();
    // Shows the handler's version and makes it the stored original. If "5" becomes "5.00", the
    // editor holds "5.00" and a later commit finds nothing new to write.
    if (value != text && guarded)
        setEditorText(guarded, value);
    return value;
}

// The view's model and index are not used: commit takes the column from the editor and writes
// through m_model.
void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    guard(m_model, [&] { commit(editor); });
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Cleared first, so the model stops asking an editor that is about to go.
    if (m_model)
        m_model->setOpenEditor({});
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        GridEditProperties *props = nullptr;
        if (GridColumn *c = columnOf(index))
            guard(m_model, [&] { props = c->propertiesFor(recordOf(index)); });
        // At least one line, or four when the column gives no editor. With a line spacing of 15,
        // four lines make 4 * 15 + 8 = 68 pixels, so in a row 20 high the memo reaches over the
        // rows below.
        const int lines = props ? qMax(1, props->memoLines()) : 4;
        QRect r = option.rect;
        r.setHeight(qMax(r.height(), memo->fontMetrics().lineSpacing() * lines + 8));
        memo->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

// The filter sits on the viewport because that is where the mouse events arrive. view must not be
// null.
void GridDelegate::setView(QTableView *view)
{
    m_view = view;
    view->viewport()->installEventFilter(this);
}

void GridDelegate::release()
{
    // Done while m_model is still set; once it is null, commit returns without writing and
    // columnOf gives null.
    if (m_model)
        m_model->setOpenEditor({});
    m_model = nullptr;
    if (m_view) {
        m_view->viewport()->removeEventFilter(this);
        // the editor's focus-out would commit into a view that is half gone
        disconnect(this, nullptr, m_view, nullptr);
    }
    m_view = nullptr;
}

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a view being destroyed still sends its viewport's last events here.
    if (event->type() == QEvent::MouseButtonPress && m_view && watched == m_view->viewport()) {
        // seen before the view moves the selection: a button shows on the focused row only
        const auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        const QModelIndex index = m_view->indexAt(pos);
        // Kept for editorEvent, which compares it with the cell of the release. The selection is
        // noted as it was before this press.
        m_pressed = index;
        m_pressedSelected =
            index.isValid() && m_view->selectionModel()->isRowSelected(index.row(), {});
        if (index.isValid() && me->button() == Qt::LeftButton &&
            (kindOf(index) == GridRowKind::Group || carriesExpandBox(index))) {
            const QRect cell = m_view->visualRect(index);
            const int left = kindOf(index) == GridRowKind::Group
                                 ? -m_view->horizontalHeader()->offset()
                                 : cell.left();
            // For a group row the box lies at the row's start, whichever cell was hit. Two extra
            // pixels on each side make the target 13 by 13.
            const QRect box = expandBoxRect(QRect(left, cell.top(), kBoxWidth, cell.height()))
                                  .adjusted(-2, -2, 2, 2);
            if (box.contains(pos) && toggleRow) {
                // Forgetting the press keeps the release from counting as a click on a cell, and
                // returning true keeps the view from moving the selection.
                m_pressed = QModelIndex();
                toggleRow(index.row());
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// Buttons, arrows and links act on the release, and only if the press was on the same cell with
// the left button. Anything else goes on to the base class.
bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && kindOf(index) == GridRowKind::Record) {
        const auto *me = static_cast<QMouseEvent *>(event);
        const bool samePress = m_pressed == index;
        GridColumn *c = columnOf(index);
        GridEditProperties *props = nullptr;
        const int record = recordOf(index);
        if (c)
            guard(m_model, [&] { props = c->propertiesFor(record); });
        if (samePress && props && me->button() == Qt::LeftButton) {
            // Uses the selection from before the press: the first click on another row just moves
            // there, and the button that then appears needs a second click. Editors that always
            // show their button react to the first.
            const bool shown = m_pressedSelected ||
                               props->showButtons() == GridEditProperties::ShowButtons::Always;
            if (props->kind() == GridEditProperties::Kind::Button && shown &&
                buttonRect(option.rect).contains(me->position().toPoint())) {
                guard(m_model, [&] { props->onButtonClick(c, record); });
                return true;
            }
            if (shown && openMemo && opensMemo(props, index) &&
                buttonRect(option.rect).contains(me->position().toPoint())) {
                openMemo(index);
                return true;
            }
            if (props->kind() == GridEditProperties::Kind::Lookup && shown && m_view &&
                m_model->isEditable(index.column()) &&
                buttonRect(option.rect).contains(me->position().toPoint())) {
                // the arrow opens the cell's editor with its list dropped down
                m_view->edit(index);
                // Null when no editor opened, for instance because the model refused the edit;
                // then there is no list to drop down.
                if (auto *box = qobject_cast<QComboBox *>(m_view->indexWidget(index)))
                    box->showPopup();
                return true;
            }
            // The whole cell is the link, whether or not its row was selected, and the handler
            // receives the text as displayed.
            if (props->kind() == GridEditProperties::Kind::HyperLink) {
                const QString text = index.data().toString();
                guard(m_model, [&] { props->onHyperLinkClick(c, record, text); });
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// A button's own hint appears while the pointer is over a visible button. Elsewhere in the cell,
// or with an empty hint, the base class shows the usual tooltip.
bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && kindOf(index) == GridRowKind::Record) {
        if (GridColumn *c = columnOf(index)) {
            GridEditProperties *props = nullptr;
            guard(m_model, [&] { props = c->propertiesFor(recordOf(index)); });
            if (props && props->kind() == GridEditProperties::Kind::Button &&
                !props->hint().isEmpty() &&
                buttonShown(index, option.state & QStyle::State_Selected) &&
                buttonRect(option.rect).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), props->hint(), view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace ui
