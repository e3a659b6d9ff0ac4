/*
 * Shows a dataset in a Qt table with sorting, grouping, detail tables, a footer and style sheets.
 * Data passes through two models: the dataset model holds records and columns, and the rows model
 * over it turns them into display rows. A row number here is therefore either a record or a
 * display row, and has to be converted between the two. A column's position in the column list is
 * also its model column and its header section. The delegate and Qt's signals call back into the
 * view, which runs the event handlers under guard.
 */
#include "gridtableview.h"

#include "datasetmodel.h"
#include "gridbinding.h"
#include "griddelegate.h"
#include "griddetaillevel.h"
#include "grideditproperties.h"
#include "gridroles.h"
#include "gridrowsmodel.h"
#include "scrollbarpicture.h"
#include <platform/ui/guard.h>
#include <platform/ui/keptmeasures.h>
#include <platform/ui/stylerepository.h>
#include <platform/ui/stylesheet.h>

#include <platform/db/error.h>
#include <platform/db/field.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

/// The memo of a read-only cell whose properties ask for a pop-up, shown below the cell; false
/// when the cell has none.
bool openMemoPopup(DataSetModel *model, QTableView *table, const QModelIndex &index)
{
    GridColumn *c = model->column(index.column());
    db::Field *f = model->fieldOf(index.column());
    if (!c || !f || !index.isValid() || model->isEditable(index.column()))
        return false;
    // A display row differs from its record once rows are sorted or grouped, so the record comes
    // from the index's role; an index that does not answer the role is taken to count in records
    // already.
    const QVariant row = index.data(SourceRowRole);
    const int record = row.isValid() ? row.toInt() : index.row();
    GridEditProperties *p = nullptr;
    // If the guarded call does not get as far as the assignment, p stays null and the cell counts
    // as having no pop-up.
    guard(model, [&] { p = c->propertiesFor(record); });
    if (!p || p->kind() != GridEditProperties::Kind::Memo || p->popupWidth() <= 0)
        return false;
    // A Qt::Popup window closes on a click outside it, and WA_DeleteOnClose then frees it with its
    // layout and editor, so no pointer to it is kept.
    auto *frame = new QFrame(table, Qt::Popup);
    frame->setObjectName(QStringLiteral("MemoPopup"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    auto *memo = new QPlainTextEdit(frame);
    memo->setReadOnly(true);
    const Qt::Orientations bars = p->popupScrollBars();
    memo->setHorizontalScrollBarPolicy(bars & Qt::Horizontal ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(bars & Qt::Vertical ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAsNeeded);
    // Wrapped lines never run past the width, so a horizontal bar has something to scroll only
    // with wrapping off.
    if (bars & Qt::Horizontal)
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text;
    // Reads the field's value from the dataset by record, not the cell's displayed text.
    guard(model, [&] { text = model->dataSet()->valueAt(record, f->index()).toString(); });
    memo->setPlainText(text);
    layout->addWidget(memo);
    const QRect cell = table->visualRect(index);
    // A pop-up is a top-level window, so the cell's corner is mapped from the viewport to the
    // screen. The height is eight text lines plus 40 pixels: a line spacing of 15 gives 160.
    frame->setGeometry(QRect(table->viewport()->mapToGlobal(cell.bottomLeft()),
                             QSize(p->popupWidth(), memo->fontMetrics().lineSpacing() * 8 + 40)));
    frame->show();
    memo->setFocus();
    return true;
}

/// The footer: each visible column's summary under its section.
class FooterBar : public QWidget
{
public:
    FooterBar(GridTableView *view, QTableView *table) : QWidget(view), m_view(view), m_table(table)
    {
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const StyleSheet *sheet = m_view->gridStyleSheet();
        // Without a sheet, or with one that has no Footer element, the colours come from the
        // widget's palette.
        const std::optional<GridStyle> s =
            sheet ? sheet->style(StyleSheet::Element::Footer) : std::nullopt;
        p.fillRect(rect(), s ? s->color : palette().window().color());
        p.setPen(s ? s->textColor : palette().windowText().color());
        QHeaderView *h = m_table->horizontalHeader();
        // Section positions start at the header's viewport, but the footer spans the whole view,
        // so a visible row header shifts them to the right.
        const int offset =
            m_table->verticalHeader()->isVisible() ? m_table->verticalHeader()->width() : 0;
        for (int i = 0; i < m_view->columnCount(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = m_view->footerText(i);
            if (text.isEmpty())
                continue;
            // The viewport position already includes horizontal scrolling, so the text moves with
            // its column. With a frame of 1 and no row header, a section at 64 is drawn from x =
            // 65, and from x = 35 after scrolling by 30.
            QRect r(offset + h->sectionViewportPosition(i) + m_table->frameWidth(), 0,
                    h->sectionSize(i), height());
            // The margins take 5 pixels of the section: a 64-pixel section leaves 59 for the text.
            p.drawText(r.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    GridTableView *m_view;
    QTableView *m_table;
};

/// The column header. Qt measures every caption's text again each time the header's size hint
/// is dropped (the columns handed to the model, each resize of the view before it is shown, a
/// caption changed); a caption's measure is kept for the process, by what it was taken with
/// (the font, the resolution, the sort indicator, the alignment), while the application's style
/// stays the same. A section with a size, icon or font of its own, or a header under a style
/// sheet, is measured as Qt does.
class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // as the table's own header is made
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QAbstractItemModel *m = model();
        if (!m)
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const Qt::Orientation o = orientation();
        const QVariant alignment = m->headerData(logicalIndex, o, Qt::TextAlignmentRole);
        // Sizes, icons and fonts given by the model are not part of the key, and a wrapped
        // caption's height depends on the width it wraps to, so these cases must not reach the
        // kept measures.
        if (m->headerData(logicalIndex, o, Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, o, Qt::DecorationRole).isValid() ||
            m->headerData(logicalIndex, o, Qt::FontRole).isValid() ||
            (alignment.toInt() & Qt::TextWordWrap))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // Polishing can change the font and the style in effect, so it has to come before the
        // style test and before font() goes into the key.
        ensurePolished();
        if (!measuredByTheApplicationStyle(this))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const bool sorted = isSortIndicatorShown();
        // An alignment of -1 keeps "none given" apart from a given value of 0. The sort bits are 1
        // for an indicator shown, 2 for this section carrying it and 4 for ascending order: the
        // section sorted ascending gets 7, its neighbours 5.
        const Medida key{
            m->headerData(logicalIndex, o, Qt::DisplayRole).toString(), m_fontKey.of(font()),
            logicalDpiY(), alignment.isValid() ? alignment.toInt() : -1,
            (sorted ? 1 : 0) | (sorted && sortIndicatorSection() == logicalIndex ? 2 : 0) |
                (sortIndicatorOrder() == Qt::AscendingOrder ? 4 : 0)};
        return KeptMeasures<Medida>::of(
            style(), key, [&] { return QHeaderView::sectionSizeFromContents(logicalIndex); });
    }

private:
    // The key of a kept measure. Anything new that affects a caption's size has to be added to the
    // fields, to operator== and to qHash together, or captions of different sizes would share one
    // measure.
    struct Medida
    {
        QString text;
        QString font;
        int dpi;
        int alignment;
        int sort;
        bool operator==(const Medida &o) const
        {
            return text == o.text && font == o.font && dpi == o.dpi && alignment == o.alignment &&
                   sort == o.sort;
        }
        friend size_t qHash(const Medida &m, size_t seed = 0)
        {
            return qHashMulti(seed, m.text, m.font, m.dpi, m.alignment, m.sort);
        }
    };
    // Mutable because the const size method calls it while building the key.
    mutable FontKey m_fontKey;
};

} // namespace

// The public constructor fixes the class name and the "Default" sheet; a derived view passes its
// own through the protected one.
GridTableView::GridTableView(QWidget *parent, const QString &name)
    : GridTableView(parent, name, "TcxGridDBTableView", QStringLiteral("Default"))
{}

// Members are initialised in the order the class declares them, so m_model must stay declared
// before m_rows, which is built over it.
GridTableView::GridTableView(QWidget *parent, const QString &name, const QByteArray &vclClass,
                             const QString &sheet)
    : QWidget(parent), Control(this, vclClass), m_model(new DataSetModel(this)),
      m_rows(new GridRowsModel(m_model, this)), m_table(new QTableView(this)),
      m_delegate(new GridDelegate(this))
{
    setObjectName(name);
    m_table->setObjectName(name + QStringLiteral("_Table"));
    // setHorizontalHeader replaces the table's own header, so it comes before every connection to
    // horizontalHeader() below; connections made earlier would be lost with the old header.
    m_table->setHorizontalHeader(new GridHeader(m_table));
    m_table->setModel(m_rows);
    m_delegate->setDataModel(m_model);
    m_delegate->setView(m_table);
    m_delegate->toggleRow = [this](int row) { toggleRow(row); };
    m_delegate->openMemo = [this](const QModelIndex &index) {
        openMemoPopup(m_model, m_table, index);
    };
    m_table->setItemDelegate(m_delegate);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is left out of the edit triggers because it toggles groups, opens memos or
    // fires onDblClick. setReadOnly restores this same set, so the two must be changed together.
    m_table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->hide();
    // Fixed rows all take the default section size, without measuring their contents.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->setWordWrap(false);
    new ScrollBarPicture(m_table->horizontalScrollBar());
    new ScrollBarPicture(m_table->verticalScrollBar());
    new FramePicture(m_table);
    // Hidden widgets take no room in the layout, so the table fills the view until a bar is shown.
    // Derived views reach this one through topBar().
    m_topBar = new QWidget(this);
    m_topBar->hide();
    m_footer = new FooterBar(this, m_table);
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    m_binding = new GridBinding(m_table, m_model, m_rows);
    // Off screen, rows shown one to one are read again when shown; grouped rows move with
    // their values, and the detail tables of a master follow this view's rows at once.
    m_model->mayDefer = [this] { return m_detailOf == 0 && m_rows->isIdentity(); };
    // The handler is looked up at each signal, so it can be assigned or replaced at any time after
    // construction.
    connect(m_rows, &GridRowsModel::groupExpanded, this, [this](int g) {
        if (onGroupRowExpanded)
            guard(this, [&] { onGroupRowExpanded(this, g); });
    });
    connect(m_rows, &GridRowsModel::groupCollapsed, this, [this](int g) {
        if (onGroupRowCollapsed)
            guard(this, [&] { onGroupRowCollapsed(this, g); });
    });
    // The handler receives the style by reference and changes it in place.
    m_delegate->customDraw = [this](int row, int col, GridCellStyle &style) {
        if (onCustomDrawCell)
            guard(this, [&] { onCustomDrawCell(this, row, column(col), style); });
    };
    // column() gives null for a section outside the column list, and such a click is ignored.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (GridColumn *c = column(section))
            guard(this, [&] { titleClicked(c); });
    });
    // One action per double click: a group row toggles, a read-only memo cell opens its pop-up,
    // and only when neither applies does onDblClick fire.
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_rows->rowKind(index.row()) == GridRowKind::Group)
            toggleRow(index.row());
        else if (!openMemoPopup(m_model, m_table, index))
            fire(onDblClick);
    });
    // WidgetShortcut limits Alt+Down to the table itself having the focus, so an open cell editor,
    // which is a child widget, keeps the key for itself.
    auto *popup = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), m_table, nullptr, nullptr,
                                Qt::WidgetShortcut);
    connect(popup, &QShortcut::activated, this, [this] {
        if (m_rows->rowKind(m_table->currentIndex().row()) == GridRowKind::Record)
            openMemoPopup(m_model, m_table, m_table->currentIndex());
    });
    // The footer is a separate widget, so it has to be repainted whenever a summary, a section
    // width or the horizontal scroll position changes.
    connect(m_model, &DataSetModel::footerChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    // Comes last because it writes to the delegate, the table, the footer and the top bar, which
    // must all exist by then.
    setStyleSheetName(sheet);
}

GridTableView::~GridTableView()
{
    // Runs while the table and the detail level still exist.
    m_delegate->release();
    // the Qt view (and the detail tables on it) before the models it shows
    delete m_level;
    m_level = nullptr;
    delete m_table;
    // The two models are children of this widget, so QObject's destructor deletes them afterwards.
    m_table = nullptr;
}

db::DataSource *GridTableView::dataSource() const
{
    return m_model->dataSource();
}

void GridTableView::setDataSource(db::DataSource *source)
{
    // The model gets the source first: connectSource takes no argument, and the binding knows the
    // source only through the model it was built with.
    m_model->setDataSource(source);
    m_binding->connectSource();
    m_binding->syncToDataSet();
}

GridColumn *GridTableView::createColumn(const QString &name, const QString &fieldName,
                                        const QString &caption, int width)
{
    auto *c = new GridColumn(this, name);
    c->setFieldName(fieldName);
    c->setCaption(caption);
    c->setWidth(width);
    // Columns are only appended, so the index of an existing column does not move.
    m_columns << c;
    // Connected after the initial setters, so the starting field, caption and width do not each
    // trigger applyColumns.
    connect(c, &GridColumn::columnChanged, this, &GridTableView::columnChanged);
    connect(c, &GridColumn::groupingChanged, this, &GridTableView::groupingChanged);
    connect(c, &GridColumn::readOnlyChanged, m_table->viewport(), qOverload<>(&QWidget::update));
    // Each column handed over resets the model and lays out the header again: inside an update
    // the columns made are handed over once, at its end.
    if (isUpdating()) {
        // Until the update ends, column() and the lookups by name and field already find the new
        // column, but the model does not have it.
        m_columnsPending = true;
        return c;
    }
    // The model goes first, since applyColumns hides and sizes header sections that exist only
    // once the model has the columns.
    m_model->setColumns(m_columns);
    applyColumns();
    return c;
}

void GridTableView::titleClicked(GridColumn *c)
{
    // A handler replaces the built-in sorting entirely; it does not run in addition to it.
    if (onColumnHeaderClick)
        return onColumnHeaderClick(c);
    // Clicks on one title go ascending, descending, ascending; a click on another title starts at
    // ascending again.
    const bool again = sortedColumn() == c && sortOrder() == Qt::AscendingOrder;
    setSortedColumn(c, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void GridTableView::setSortedColumn(GridColumn *c, Qt::SortOrder order)
{
    // A null column, or one that is not in this view, gives -1, which means no sorting and hides
    // the indicator.
    const int index = int(m_columns.indexOf(c));
    QHeaderView *header = m_table->horizontalHeader();
    // the binding selects the dataset's current record again wherever the sort puts it
    m_rows->setSortColumn(index, order);
    header->setSortIndicatorShown(index >= 0);
    // This only places the arrow: the table's own sorting is not switched on, and the rows model
    // does the ordering.
    if (index >= 0)
        header->setSortIndicator(index, order);
}

GridColumn *GridTableView::sortedColumn() const
{
    return column(m_rows->sortColumn());
}

Qt::SortOrder GridTableView::sortOrder() const
{
    return m_rows->sortOrder();
}

GridColumn *GridTableView::columnByName(const QString &name) const
{
    // Qt::CaseInsensitive makes "colName" and "COLNAME" the same; if several match, the first
    // created is returned.
    for (GridColumn *c : m_columns)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

GridColumn *GridTableView::columnByField(const QString &fieldName) const
{
    // Several columns may show one field; the first created is returned.
    for (GridColumn *c : m_columns)
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void GridTableView::columnChanged()
{
    // Inside an update nothing is applied here, because endUpdate applies the columns anyway.
    if (!isUpdating())
        applyColumns();
}

void GridTableView::applyColumns()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        GridColumn *c = m_columns.at(i);
        // a grouped column shows its values in the group rows
        m_table->setColumnHidden(i, !c->isVisible() || c->groupIndex() >= 0);
        // Skips columns already at their width. A hidden section reports size 0, so its width is
        // set again, and Qt keeps it for when the section is shown.
        if (m_table->horizontalHeader()->sectionSize(i) != c->width())
            m_table->setColumnWidth(i, c->width());
    }
    m_footer->update();
    m_topBar->update();
}

void GridTableView::beginUpdate()
{
    // Only the outermost call stops painting; nested calls just raise the count.
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void GridTableView::endUpdate()
{
    // A call without a matching beginUpdate is ignored, and the count never goes below zero. With
    // two nested updates the first end lowers 2 to 1 and returns; the second reaches 0 and does
    // the work.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    // Pending columns reach the model before applyColumns touches their sections, and painting is
    // switched on only after both, so no half-laid-out state is drawn.
    if (m_columnsPending) {
        m_columnsPending = false;
        m_model->setColumns(m_columns);
    }
    applyColumns();
    setUpdatesEnabled(true);
    // the detail tables the update's expansions left to lay out
    if (m_level)
        m_level->layout();
}

void GridTableView::applyBestFit()
{
    // Every setWidth below may report a column change; the update holds these back so that the
    // columns are applied once.
    beginUpdate();
    const QFontMetrics header(m_table->horizontalHeader()->font());
    const QFontMetrics content(m_table->font());
    const int rows = m_model->rowCount();
    // Shaping a text is what a fit costs; columns repeat their texts (zeros, units, codes), and
    // so do the fits of every reopen and of every grid in the same font.
    static QHash<QString, QHash<QString, int>> advancesByFont;
    // The reference stays valid for the whole fit because no other font is inserted into the outer
    // hash meanwhile.
    QHash<QString, int> &advances = advancesByFont[m_table->font().key()];
    // Bounds the memory kept per font. The check is made only before a fit, so a single fit can
    // still go past 20000 texts.
    if (advances.size() > 20000)
        advances.clear();
    auto advance = [&](const QString &text) {
        auto it = advances.constFind(text);
        if (it == advances.cend())
            it = advances.insert(text, content.horizontalAdvance(text));
        return it.value();
    };
    for (int i = 0; i < m_columns.size(); ++i) {
        GridColumn *c = m_columns.at(i);
        if (!c->isVisible())
            continue;
        // A title needing 40 pixels asks for 56; a widest text of 60 asks for 70, and the column
        // becomes 70 wide.
        int w = header.horizontalAdvance(m_model->headerData(i, Qt::Horizontal).toString()) + 16;
        // Check columns need room for the box only, at least 24 pixels, so their records are not
        // read.
        if (c->isCheckBox())
            w = qMax(w, 24);
        else
            for (int r = 0; r < rows; ++r)
                w = qMax(w, advance(m_model->displayText(r, i)) + 10);
        c->setWidth(w);
    }
    endUpdate();
}

void GridTableView::setStyleSheetName(const QString &name)
{
    const StyleRepository *repository = m_repository ? m_repository : builtInStyles();
    const StyleSheet *s = repository->styleSheet(name);
    // Thrown before anything is changed, so after an unknown name the view keeps the sheet it had.
    if (!s)
        throw db::UsageError(QStringLiteral("Folha de estilos '%1' não encontrada").arg(name));
    // Only a pointer is kept, so the repository must keep the sheet alive for as long as the view
    // uses it.
    m_sheet = s;
    m_delegate->setStyleSheet(s);
    const GridStyle content = s->style(StyleSheet::Element::Content).value_or(GridStyle{});
    const QFont font = content.font.value_or(StyleRepository::defaultFont());
    m_table->setFont(font);
    // Row height follows the sheet's font: a font 16 pixels high gives rows of 20.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    m_footer->setFont(font);
    if (const auto header = s->style(StyleSheet::Element::Header)) {
        // Starts from the header's current palette, so only the button colours change.
        QPalette hp = m_table->horizontalHeader()->palette();
        hp.setColor(QPalette::Button, header->color);
        hp.setColor(QPalette::ButtonText, header->textColor);
        m_table->horizontalHeader()->setPalette(hp);
    }
    m_table->viewport()->update();
    m_footer->update();
    m_topBar->update();
}

const StyleRepository *GridTableView::builtInStyles()
{
    // Created at first use, shared by all views and never deleted, so pointers to its sheets stay
    // valid until the process ends.
    static const StyleRepository *repository = StyleRepository::createMain(nullptr);
    return repository;
}

QString GridTableView::styleSheetName() const
{
    return m_sheet ? m_sheet->name() : QString();
}

void GridTableView::setFooterVisible(bool visible)
{
    // Kept apart from the widget's own visibility, which is also false while the window has not
    // been shown.
    m_footerVisible = visible;
    m_footer->setVisible(visible);
}

QString GridTableView::footerText(int column) const
{
    return m_model->footerText(column);
}

int GridTableView::displayedRecordCount() const
{
    return m_rows->orderedRecordCount();
}

int GridTableView::displayedRecordIndex(int position) const
{
    return m_rows->orderedRecord(position);
}

QString GridTableView::displayedText(int record, int column) const
{
    // Takes a record, not a display row, so it also answers for records inside collapsed groups.
    return m_model->displayText(record, column);
}

QVariant GridTableView::displayedValue(int record, const QString &fieldName) const
{
    return m_model->value(record, fieldName);
}

int GridTableView::focusedRecordIndex() const
{
    const QModelIndex i = m_table->currentIndex();
    // The table's current row is a display row: only a record row is turned into a record, while
    // group and detail rows give -1.
    return i.isValid() && m_rows->rowKind(i.row()) == GridRowKind::Record
               ? m_rows->recordAt(i.row())
               : -1;
}

void GridTableView::setFocusedRecordIndex(int record)
{
    if (record < 0 || record >= m_model->rowCount())
        return;
    // A record in a collapsed group has no display row. Its group is expanded first, so that the
    // second rowOfRecord call finds one.
    if (m_rows->rowOfRecord(record) < 0)
        m_rows->setGroupExpanded(m_rows->groupOfRecord(record), true);
    // Keeps the current column; with no current cell column() is -1, and qMax turns that into
    // column 0.
    m_table->setCurrentIndex(
        m_rows->index(m_rows->rowOfRecord(record), qMax(0, m_table->currentIndex().column())));
}

void GridTableView::setReadOnly(bool readOnly)
{
    Control::setReadOnly(readOnly);
    // The model and the table's edit triggers are set separately: the triggers stop typing from
    // opening an editor, while the model holds the flag for changes made through it.
    m_model->setReadOnly(readOnly);
    m_table->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AnyKeyPressed |
                                            QAbstractItemView::EditKeyPressed);
}

void GridTableView::groupingChanged()
{
    // Only groupIndex 0 groups. If several columns have it, the last in column order is taken; if
    // none has, -1 removes the grouping. applyColumns then hides the grouped column and shows the
    // former one again.
    int grouped = -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i)->groupIndex() == 0)
            grouped = i;
    m_rows->setGroupColumn(grouped);
    applyColumns();
}

GridColumn *GridTableView::groupingColumn() const
{
    return column(m_rows->groupColumn());
}

int GridTableView::groupCount() const
{
    return m_rows->groupCount();
}

QString GridTableView::groupCaption(int group) const
{
    const int row = m_rows->rowOfGroup(group);
    // The caption is the text the rows model gives in the first cell of the group's row; a group
    // without a row gives an empty string.
    return row < 0 ? QString() : m_rows->index(row, 0).data().toString();
}

bool GridTableView::isGroupExpanded(int group) const
{
    return m_rows->isGroupExpanded(group);
}

void GridTableView::setGroupExpanded(int group, bool expanded)
{
    m_rows->setGroupExpanded(group, expanded);
}

void GridTableView::fullExpand()
{
    m_rows->setAllExpanded(true);
}

void GridTableView::fullCollapse()
{
    m_rows->setAllExpanded(false);
}

void GridTableView::toggleRow(int row)
{
    // Reached from the delegate and from a double click on a group row. The argument is a display
    // row, converted here to a group or a record.
    switch (m_rows->rowKind(row)) {
    case GridRowKind::Group: {
        const int g = m_rows->groupAt(row);
        m_rows->setGroupExpanded(g, !m_rows->isGroupExpanded(g));
        break;
    }
    case GridRowKind::Record: {
        const int record = m_rows->recordAt(row);
        setDetailExpanded(record, !isDetailExpanded(record));
        break;
    }
    case GridRowKind::Detail:
        break;
    }
}

void GridTableView::setDetailView(GridTableView *detail, const QString &masterKeyFields,
                                  const QString &detailKeyFields)
{
    // Details are switched off before the old level is deleted, so the rows model stops showing
    // rows that depend on it. A null detail leaves the view without a level.
    m_rows->setDetailsEnabled(false);
    delete m_level;
    m_level = detail ? new GridDetailLevel(this, m_rows, detail, masterKeyFields, detailKeyFields)
                     : nullptr;
    // Honours a setDetailVisible call made before the level existed.
    m_rows->setDetailsEnabled(m_level && m_detailVisible);
}

GridTableView *GridTableView::detailView() const
{
    return m_level ? m_level->detailView() : nullptr;
}

void GridTableView::setDetailVisible(bool visible)
{
    // Remembered even without a level, for setDetailView to apply later.
    m_detailVisible = visible;
    m_rows->setDetailsEnabled(m_level && visible);
}

int GridTableView::detailRecordCount(int record) const
{
    return m_level ? m_level->detailRecordCount(record) : 0;
}

bool GridTableView::isDetailExpanded(int record) const
{
    return m_rows->isDetailExpanded(record);
}

void GridTableView::setDetailExpanded(int record, bool expanded)
{
    m_rows->setDetailExpanded(record, expanded);
}

QTableView *GridTableView::detailTable(int record) const
{
    return m_level ? m_level->table(record) : nullptr;
}

GridCellStyle GridTableView::cellStyle(int record, int column) const
{
    // Uses an index of the dataset model, so a record has a style even when it has no display row;
    // focus is passed separately because such an index does not carry it.
    return m_delegate->cellStyle(m_model->index(record, column), record == focusedRecordIndex());
}

} // namespace ui
