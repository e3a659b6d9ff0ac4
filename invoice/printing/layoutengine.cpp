#include "layoutengine.h"

#include "layoutsql.h"
#include "numbering.h"
#include "printowner.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/dotmatrix/printer.h>
#include <platform/text/amountinwords.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/refusal.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/error.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace printing {

namespace {

const QString kKeyParam = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");

// Flow arrangement of the payables: where a line starts, where it must end, the gap between titles.
constexpr int kFlowFirstColumn = 1;
constexpr int kFlowLastColumn = 146;
constexpr int kFlowGap = 10;
constexpr int kObservationSlices = 3;
constexpr int kAmountInWordsWidth = 80;

// The carried total of a paged layout, at the end of a full page and at the top of the next.
constexpr Format kCarriedTotal = Format{Kind::Number, "##,###,##0.00"}.placedAlways();
constexpr Format kCarriedOut = kCarriedTotal.after("A TRANSPORTAR....           ");
constexpr Format kCarriedIn = kCarriedTotal.after("DE TRANSPORTE....           ");

std::unique_ptr<db::Query> openQuery(QObject *owner, const QString &sql, const QString &param,
                                     double key)
{
    auto query = std::make_unique<db::Query>(owner);
    query->setSql(sql);
    query->paramByName(param).setAsFloat(key);
    query->open();
    return query;
}

int companyOf(const Layout &layout, QObject *owner, double key)
{
    const auto read = [&] {
        const auto query =
            openQuery(owner, sql::companyOfDocument(layout), QStringLiteral("nota_entrada"), key);
        return query->eof() ? 0 : query->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    };
    if (!layout.guardedCompanyLookup)
        return read();
    try {
        return read();
    } catch (const std::exception &) {
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Nota Fiscal não encontrada para impressão."),
                              ui::Buttons::Ok, QStringLiteral(".:: Advertência ::."));
        return 0;
    }
}

QString fitted(const Format &format, QString value)
{
    QString text = *format.prefix ? QString::fromUtf8(format.prefix) + value : std::move(value);
    switch (format.align) {
    case Align::Right:
        // AlinhaDireitaEspacos, in one text where it has no blank to trim (every number).
        if (!text.startsWith(u' ') && !text.endsWith(u' '))
            return text.rightJustified(format.width, u' ');
        return AlinhaDireitaEspacos(text, format.width);
    case Align::LeftPadded:
        return text.rightJustified(format.width, u' ');
    case Align::Cut:
        text.truncate(format.width);
        return text;
    case Align::KeepLast:
        return text.right(format.width);
    case Align::None:
        break;
    }
    return text;
}

// The column a value reads; none for a fixed text.
const db::Field *fieldOf(const db::Query &row, const char *source, const Format &format)
{
    return format.kind == Kind::Fixed ? nullptr : &row.fieldByName(QString::fromLatin1(source));
}

// The text of a value at its position, or nothing where an item's number stays blank.
std::optional<QString> valueText(const db::Field *field, const char *source, const Format &format,
                                 bool itemRule)
{
    switch (format.kind) {
    case Kind::Fixed:
        return fitted(format, QString::fromUtf8(source));
    case Kind::Number: {
        if (*format.nullPattern && field->isNull())
            return fitted(format, ui::formatFloat(QString::fromLatin1(format.nullPattern), 0));
        const double value = field->asFloat();
        if (itemRule && !format.always && !(value > 0))
            return std::nullopt;
        return formatNumber(format, value);
    }
    case Kind::TaxId:
        return fitted(format, taxIdMask(field->asString()));
    case Kind::Text:
        break;
    }
    if (format.plain)
        return fitted(format, RemoveAcentos(field->asString()));
    return fitted(format, field->asString());
}

// A table of positions with the fields they read, found once per query: a paged layout places
// the header block on every page and the item columns on every line.
template <class Position> class BoundPositions
{
public:
    BoundPositions(const db::Query &row, const std::vector<Position> &positions)
        : m_positions(positions)
    {
        m_fields.reserve(positions.size());
        for (const Position &p : positions)
            m_fields.push_back(fieldOf(row, p.source, p.format));
    }

protected:
    // place(position, text) for every position with a text to place.
    template <class Place> void forEach(bool itemRule, Place place) const
    {
        for (size_t i = 0; i < m_positions.size(); ++i) {
            const Position &p = m_positions[i];
            if (auto text = valueText(m_fields[i], p.source, p.format, itemRule))
                place(p, std::move(*text));
        }
    }

private:
    const std::vector<Position> &m_positions;
    std::vector<const db::Field *> m_fields;
};

// Fields of the header row at their lines and columns.
class FieldBlock : BoundPositions<Field>
{
public:
    using BoundPositions::BoundPositions;
    // The row stays where it is while a document prints: a block placed on every page makes its
    // texts once.
    void place(dotmatrix::Printer &printer) const
    {
        if (!m_texts) {
            m_texts.emplace();
            forEach(false, [this](const Field &f, QString text) {
                m_texts->emplace_back(&f, std::move(text));
            });
        }
        for (const auto &[f, text] : *m_texts)
            printer.print(f->line, f->column, text, f->attributes);
    }

private:
    mutable std::optional<std::vector<std::pair<const Field *, QString>>> m_texts;
};

void placeFields(dotmatrix::Printer &printer, const db::Query &row,
                 const std::vector<Field> &fields)
{
    FieldBlock(row, fields).place(printer);
}

// An item line's columns; numbers above 0 only, unless their format says always.
class ItemLine : BoundPositions<ItemColumn>
{
public:
    using BoundPositions::BoundPositions;
    void place(dotmatrix::Printer &printer, int line) const
    {
        forEach(true, [&printer, line](const ItemColumn &c, const QString &text) {
            printer.print(line, c.column, text, c.attributes);
        });
    }
};

// The document total in words; the line of the last slice placed (the start line when none).
int placeAmountInWords(dotmatrix::Printer &printer, const AmountInWords &words,
                       const db::Query &header)
{
    int line = words.startLine;
    const QString text =
        text::amountInWords(header.fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat()).toUpper();
    for (int i = 0; i < words.lines; ++i) {
        const QString slice = text.mid(i * kAmountInWordsWidth, kAmountInWordsWidth);
        if (slice.isEmpty())
            continue;
        if (i > 0)
            ++line;
        printer.print(line, words.column, RemoveAcentos(slice));
    }
    return line;
}

void placePayables(dotmatrix::Printer &printer, const Payables &payables, db::Query &titles,
                   int amountLine)
{
    if (payables.arrangement == PayablesArrangement::None)
        return;
    const auto text = [&titles](const char *name) {
        return titles.fieldByName(QString::fromLatin1(name)).asString();
    };
    const auto value = [&titles] {
        return formatNumber(Format::Money, titles.fieldByName(QStringLiteral("VALOR")).asFloat());
    };
    if (payables.arrangement == PayablesArrangement::Chained) {
        QString chain;
        for (; !titles.eof(); titles.next())
            chain += text("NUMERO_TITULO") + QStringLiteral(" - ") + text("DATA_VENCIMENTO") +
                     QStringLiteral(" - ") + value();
        printer.print(payables.startLine, payables.column, chain);
        return;
    }
    if (titles.eof())
        return;
    if (payables.arrangement == PayablesArrangement::Flow) {
        int line = payables.startLine;
        int column = kFlowFirstColumn;
        for (; !titles.eof(); titles.next()) {
            const QString title = text("NUMERO_TITULO") + QStringLiteral("  ") +
                                  text("DATA_VENCIMENTO") + QStringLiteral("  ") + value();
            if (title.size() + column > kFlowLastColumn) {
                ++line;
                column = kFlowFirstColumn;
            }
            printer.print(line, column, title);
            column += int(title.size()) + kFlowGap;
        }
        return;
    }
    const int base = payables.slotsFromAmountLine ? amountLine : 0;
    for (const PayableSlot &slot : payables.slots) {
        if (titles.eof())
            break;
        const int line = base + slot.line;
        printer.print(line, slot.numberColumn, text("NUMERO_TITULO"));
        printer.print(line, slot.dueDateColumn, text("DATA_VENCIMENTO"));
        printer.print(line, slot.valueColumn, fitted(Format::MoneyRight, value()));
        titles.next();
    }
}

void setPage(const Layout &layout, dotmatrix::Printer &printer)
{
    printer.setPitch(layout.pitch);
    printer.setColumns(layout.columns);
    printer.setLines(layout.lines);
    printer.setLineSpacing(layout.lineSpacing);
    if (layout.spooler)
        printer.setUseSpooler(*layout.spooler);
    if (layout.preview)
        printer.setPreview(true);
}

// The page, open(), and the set-up of a layout that asks it on every print: refused, nothing
// more is done (the document stays open and unsent).
void openDocument(const Layout &layout, dotmatrix::Printer &printer)
{
    setPage(layout, printer);
    printer.open();
    if (layout.setup == SetupDialog::AfterOpenEveryPrint && !printer.setup())
        throw db::Abort();
    if (layout.setup == SetupDialog::AfterOpenAndOncePerComponent)
        printer.setup();
}

// The set-up's answer is not consulted: a cancelled one prints as an accepted one.
void setupOnce(const Layout &layout, dotmatrix::Printer &printer)
{
    const bool once = layout.setup == SetupDialog::OncePerComponent ||
                      layout.setup == SetupDialog::AfterOpenAndOncePerComponent;
    if (once && printer.tag() == 0) {
        printer.setup();
        printer.setTag(1);
    }
}

// Its COMMIT also commits whatever the session has pending.
void markPrinted(const Layout &layout, const db::Query &header, double key)
{
    header.database().runBlock(sql::printMark(layout), db::Binds{{kKeyParam, key}});
}

QString observationOf(const db::Query &header)
{
    return JuntaLinhas(header.fieldByName(QStringLiteral("OBSERVACOES")).asString());
}

// The lines of a stored text, each whole (a CR before its LF dropped); none for an empty text.
QStringList storedLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    for (QString &row : lines)
        if (row.endsWith(u'\r'))
            row.chop(1);
    return lines;
}

// The entry mark the company's sales parameters ask for (note types 2 and 3); none without a
// parameters row.
void placeParameterMark(const Field &mark, dotmatrix::Printer &printer, const db::Query &parameters)
{
    if (parameters.eof())
        return;
    const int type = parameters.fieldByName(QStringLiteral("IMPRIME_TIPO_NOTA")).asInteger();
    if (type == 2 || type == 3)
        placeFields(printer, parameters, {mark});
}

void refuseTooManyLines(const Layout &layout, int count)
{
    if (layout.lineLimit > 0 && count > layout.lineLimit)
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("A nota possui mais itens que o permitido!"));
}

// The document's number at its first print, before anything is placed; on the owner's
// connection when the owner is the browse on the document. True when drawn now.
bool numberDocument(const Layout &layout, const db::Query &header, const PrintParty &party,
                    double key)
{
    if (!layout.numbering)
        return false;
    const NumberedDocument document = numberedDocument(*layout.numbering, header, key);
    if (document.printed)
        return false;
    db::Database &db = party.browse ? party.browse->printDatabase() : header.database();
    NumeraNotaEntradaImpressao(*layout.numbering, document, std::nullopt, party.browse, db);
    return true;
}

// The party of the owner's row, for a layout that prints it.
PrintParty partyOf(const Layout &layout, QObject *owner, double key)
{
    return layout.ownerParty ? printPartyOf(owner, key, QString()) : PrintParty{};
}

QString itemsStatement(const Layout &layout)
{
    return layout.itemsStatement ? layout.itemsStatement() : sql::items(layout);
}

// The observation of a single sheet after the item lines (or on its fixed lines); the line
// counter and the item counter grow with each slice that counts.
void placeObservation(const Layout &layout, dotmatrix::Printer &printer, const db::Query &header,
                      int &line, int &count)
{
    const Observation &slices = layout.observation;
    const QString stored = header.fieldByName(QString::fromLatin1(slices.source)).asString();
    if (slices.everyLine) {
        line += slices.gap;
        for (const QString &row : storedLines(stored))
            printer.print(line++, slices.column, row);
        return;
    }
    const QString observation = slices.asStored ? stored : JuntaLinhas(stored);
    if (slices.fixedLine > 0) {
        for (int i = 0; i < kObservationSlices; ++i) {
            const QString slice = observation.mid(i * slices.width, slices.width);
            printer.print(slices.fixedLine + i, slices.column,
                          i == kObservationSlices - 1 ? slice.trimmed() : slice);
        }
        return;
    }
    line += slices.gap;
    for (int i = 0; i < kObservationSlices; ++i) {
        const QString slice = observation.mid(i * slices.width, slices.width);
        if (slice.isEmpty())
            continue;
        printer.print(line, slices.column, slice);
        ++line;
        ++count;
    }
}

// The header of a layout with statements of its own: the key, and the customer and carrier of
// the owner's row.
std::unique_ptr<db::Query> openHeader(const Layout &layout, QObject *owner, double key,
                                      const PrintParty &party)
{
    auto query = std::make_unique<db::Query>(owner);
    query->setSql(layout.headerStatement ? layout.headerStatement() : sql::header(layout));
    query->paramByName(kKeyParam).setAsFloat(key);
    if (layout.ownerParty) {
        query->paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(party.customer);
        query->paramByName(QStringLiteral("TRANSPORTADORA")).setAsFloat(party.carrier);
    }
    query->open();
    return query;
}

void printSingleSheet(const Layout &layout, QObject *owner, dotmatrix::Printer &printer, double key)
{
    // The header, the payables and the company's sales parameters, and the printer's page.
    const PrintParty party = partyOf(layout, owner, key);
    const auto header = openHeader(layout, owner, key, party);
    std::unique_ptr<db::Query> titles;
    if (layout.payables.arrangement != PayablesArrangement::None)
        titles = openQuery(owner, sql::payables(layout), kKeyParam, key);
    std::unique_ptr<db::Query> parameters;
    if (layout.parameterMark.line > 0 && !header->eof())
        parameters = openQuery(owner, sql::salesParameters(), QStringLiteral("CODIGO_EMPRESA"),
                               header->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    openDocument(layout, printer);

    // The key is the primary key: at most one row.
    for (; !header->eof(); header->next()) {
        std::unique_ptr<db::Query> items;
        if (layout.limitCountsItems || layout.numbering) {
            items = openQuery(owner, itemsStatement(layout), kKeyParam, key);
            if (layout.limitCountsItems)
                refuseTooManyLines(layout, items->recordCount());
        }
        // A refused print draws no number. The number drawn now is read again with the row, so
        // the page prints the stored number.
        if (numberDocument(layout, *header, party, key)) {
            header->close();
            header->open();
            if (header->eof())
                break;
        }

        if (parameters)
            placeParameterMark(layout.parameterMark, printer, *parameters);
        placeFields(printer, *header, layout.header);
        const int amountLine = layout.amountInWords.lines > 0
                                   ? placeAmountInWords(printer, layout.amountInWords, *header)
                                   : 0;
        if (titles) {
            placePayables(printer, layout.payables, *titles, amountLine);
            titles->close();
        }

        int line = layout.firstItemLine - 1;
        int count = 0;
        if (!items)
            items = openQuery(owner, itemsStatement(layout), kKeyParam, key);
        const ItemLine itemLine(*items, layout.items);
        for (; !items->eof(); items->next()) {
            ++line;
            ++count;
            itemLine.place(printer, line);
        }

        placeObservation(layout, printer, *header, line, count);

        if (!layout.limitCountsItems)
            refuseTooManyLines(layout, count);

        placeFields(printer, *header, layout.closing);
        if (layout.footItems.firstLine > 0) {
            const ItemLine footLine(*items, layout.footItems.columns);
            int footLineNumber = layout.footItems.firstLine;
            for (items->first(); !items->eof(); items->next())
                footLine.place(printer, footLineNumber++);
        }

        // The page ends, the set-up shows once, and the document goes to the printer.
        printer.newPage();
        setupOnce(layout, printer);
        printer.close();

        // The printed mark.
        markPrinted(layout, *header, key);
    }
}

// One item area of a paged document: its rows, the line of the last thing placed in it, the
// lines it used on the current page, its running total.
struct Area
{
    Area(QObject *owner, const QString &statement, const std::vector<ItemColumn> &columns,
         double key, const QString *state)
        : rows(std::make_unique<db::Query>(owner))
    {
        rows->setSql(statement);
        rows->paramByName(kKeyParam).setAsFloat(key);
        if (state)
            rows->paramByName(QStringLiteral("UF")).setAsString(*state);
        rows->open();
        itemLine.emplace(*rows, columns);
        // The same on every row (COUNT(1) OVER()): read once.
        left = rows->eof() ? 0 : rows->fieldByName(QStringLiteral("QTD_ITENS")).asInteger();
        count = left;
        itemTotal = &rows->fieldByName(QStringLiteral("VALOR_TOTAL"));
    }

    std::unique_ptr<db::Query> rows;
    std::optional<ItemLine> itemLine;
    const db::Field *itemTotal = nullptr;
    int count = 0;
    int left = 0;
    int line = 0;
    int pageLines = 0;
    double total = 0;
    // A carried line the page still owes (the total was 0 when it opened).
    bool owesCarry = false;
};

// The pages of one document: its areas filled by the layout's rule, a break carrying each
// area's total to the next page, the observation and the last page's fields.
class PagedDocument
{
public:
    PagedDocument(const Layout &layout, QObject *owner, dotmatrix::Printer &printer,
                  const db::Query &header, const FieldBlock &pageHeader,
                  const FieldBlock &voidingMarks, double key)
        : m_layout(layout), m_paging(layout.paging), m_owner(owner), m_printer(printer),
          m_header(header), m_pageHeader(pageHeader), m_voidingMarks(voidingMarks), m_key(key)
    {}

    void print()
    {
        const QString state = m_layout.ownerParty
                                  ? m_header.fieldByName(QStringLiteral("UF_CLIENTE")).asString()
                                  : QString();
        const QString *stateParam = m_layout.ownerParty ? &state : nullptr;
        m_first.emplace(m_owner, itemsStatement(m_layout), m_layout.items, m_key, stateParam);
        m_first->line = m_paging.baseLine;
        if (m_paging.second.statement) {
            m_second.emplace(m_owner, m_paging.second.statement(), m_paging.second.columns, m_key,
                             nullptr);
            m_second->line = m_paging.second.baseLine;
        }
        m_pageHeader.place(m_printer);
        if (m_second)
            fillTwoAreas();
        else
            fillByCapacity();
        placeObservation();
        placeLastPage();
    }

private:
    bool carriesOut(const Area &a) const
    {
        return m_paging.carried != CarriedTotal::AboveZero || a.total > 0;
    }
    bool carriesIn(const Area &a) const
    {
        switch (m_paging.carried) {
        case CarriedTotal::Always:
            return true;
        case CarriedTotal::InOnceNotZero:
            return a.total != 0;
        case CarriedTotal::AboveZero:
            return a.total > 0;
        }
        return true;
    }
    Format carriedOut() const
    {
        return *m_paging.carriedOut.pattern ? m_paging.carriedOut : kCarriedOut;
    }
    Format carriedIn() const
    {
        return *m_paging.carriedIn.pattern ? m_paging.carriedIn : kCarriedIn;
    }
    int carryInColumn() const
    {
        return m_paging.carryInColumn > 0 ? m_paging.carryInColumn : m_paging.carryColumn;
    }

    void placeCarriedIn(Area &a)
    {
        m_printer.print(++a.line, carryInColumn(), formatNumber(carriedIn(), a.total));
        ++a.pageLines;
        a.owesCarry = false;
    }

    void placeItem(Area &a)
    {
        ++a.pageLines;
        a.itemLine->place(m_printer, ++a.line);
        // Whatever its sign: the carried total is the sum of the items placed before.
        a.total += a.itemTotal->asFloat();
        --a.left;
        a.rows->next();
    }

    // The page ends with each area's carried total and the voiding marks; the next one opens
    // with the header and the totals carried onto it.
    void breakPage()
    {
        for (Area *a : areas())
            if (carriesOut(*a))
                m_printer.print(a->line + 1, m_paging.carryColumn,
                                formatNumber(carriedOut(), a->total));
        m_voidingMarks.place(m_printer);
        if (m_second && m_second->count > 0)
            placeFields(m_printer, m_header, m_paging.second.voidingMarks);
        m_printer.newPage();
        m_pageHeader.place(m_printer);
        m_first->line =
            m_paging.continuationBaseLine > 0 ? m_paging.continuationBaseLine : m_paging.baseLine;
        if (m_second)
            m_second->line = m_paging.second.baseLine;
        for (Area *a : areas()) {
            a->pageLines = 0;
            if (carriesIn(*a))
                placeCarriedIn(*a);
            else
                a->owesCarry = m_paging.carried == CarriedTotal::InOnceNotZero;
        }
    }

    std::vector<Area *> areas()
    {
        std::vector<Area *> list{&*m_first};
        if (m_second)
            list.push_back(&*m_second);
        return list;
    }

    int observationLines() const
    {
        if (m_paging.observationLines != ObservationLines::Sliced)
            return 0;
        const int width = m_layout.observation.width;
        return int((observation().size() + width - 1) / width);
    }

    // A page holds `capacity` lines of items and carried lines; a full page breaks when more
    // items follow.
    void fillByCapacity()
    {
        Area &a = *m_first;
        const int observationLength = observationLines();
        while (a.left > 0) {
            const bool carryNow = a.owesCarry && carriesIn(a);
            const int needed = a.pageLines + 1 + (carryNow ? 1 : 0);
            // The last item goes to a new page with its observation lines when they do not fit.
            if (needed > m_paging.capacity ||
                (a.left == 1 && needed + observationLength > m_paging.capacity))
                breakPage();
            else if (carryNow)
                placeCarriedIn(a);
            placeItem(a);
        }
    }

    // The first area takes `capacity` lines a page; the second a section once the first area's
    // page is full or done. The last item of the first area waits for a page on which the second
    // area's last rows fit; while it waits the sections go on, a page each.
    void fillTwoAreas()
    {
        Area &first = *m_first;
        Area &second = *m_second;
        const int section = m_paging.second.section;
        while (first.left > 0 || second.left > 0) {
            bool waits = false;
            if (first.left > 0) {
                if (first.left > 1 || second.left <= section - 1)
                    placeItem(first);
                else
                    waits = true;
            }
            if (first.left > 0 && first.pageLines < m_paging.capacity && !waits)
                continue;
            for (int placed = 0; second.left > 0 && placed < section; ++placed) {
                // The last row waits for the page of the first area's last item.
                if (first.left > 0 && second.left == 1)
                    break;
                placeItem(second);
            }
            if (first.left > 0 || second.left > 0)
                breakPage();
        }
    }

    QString observation() const
    {
        if (m_paging.observationLines == ObservationLines::AsStored)
            return m_header.fieldByName(QStringLiteral("OBSERVACOES")).asString();
        return observationOf(m_header);
    }

    // The observation after the last item of the first area.
    void placeObservation()
    {
        const QString text = observation();
        int line = m_first->line;
        if (m_paging.observationLines == ObservationLines::AsStored) {
            if (text.isEmpty())
                return;
            line = std::max(line + 1, m_paging.observationFirstLine);
            for (const QString &row : storedLines(text))
                m_printer.print(line++, m_layout.observation.column, row);
            return;
        }
        // Only after an item.
        if (m_first->count == 0)
            return;
        const int width = m_layout.observation.width;
        for (QString rest = text; !rest.trimmed().isEmpty(); rest = rest.mid(width))
            m_printer.print(++line, m_layout.observation.column, rest.left(width));
    }

    void placeLastPage()
    {
        placeFields(m_printer, m_header, m_layout.closing);
        if (!m_second || m_second->count == 0)
            return;
        placeFields(m_printer, m_header, m_paging.second.closing);
        for (const LastPageQuery &q : m_paging.second.lastPageQueries) {
            // No owner: released at once.
            const auto totals = openQuery(nullptr, q.statement(), kKeyParam, m_key);
            placeFields(m_printer, *totals, q.fields);
        }
    }

    const Layout &m_layout;
    const Paging &m_paging;
    QObject *m_owner;
    dotmatrix::Printer &m_printer;
    const db::Query &m_header;
    const FieldBlock &m_pageHeader;
    const FieldBlock &m_voidingMarks;
    double m_key;
    std::optional<Area> m_first;
    std::optional<Area> m_second;
};

void printPaged(const Layout &layout, QObject *owner, dotmatrix::Printer &printer, double key)
{
    const PrintParty party = partyOf(layout, owner, key);
    // An error of the header query comes before the page settings are touched.
    const auto header = openHeader(layout, owner, key, party);
    openDocument(layout, printer);

    const FieldBlock pageHeader(*header, layout.header);
    const FieldBlock voidingMarks(*header, layout.paging.voidingMarks);
    for (; !header->eof();) {
        numberDocument(layout, *header, party, key);
        PagedDocument(layout, owner, printer, *header, pageHeader, voidingMarks, key).print();
        // Before the close: a job the printer refuses stays marked.
        if (layout.printMark)
            markPrinted(layout, *header, key);
        header->next();
        if (!header->eof())
            printer.newPage();
    }

    // After every page is composed. A print stopped by an error above is neither shown the
    // set-up nor closed: nothing of it is sent.
    setupOnce(layout, printer);
    printer.close();
}

} // namespace

QString taxIdMask(const QString &text)
{
    const auto piece = [&text](int from, int count) { return text.mid(from - 1, count); };
    if (text.size() > 11)
        return piece(1, 2) + u'.' + piece(3, 3) + u'.' + piece(6, 3) + u'/' + piece(9, 4) + u'-' +
               piece(13, 2);
    return piece(1, 3) + u'.' + piece(4, 3) + u'.' + piece(7, 3) + u'-' + piece(10, 2);
}

namespace {

// A pattern as a text, made once: a print formats a few patterns thousands of times. Kept by
// their characters, so a pattern of a module loaded again is never confused with another.
const QString &patternText(const char *pattern)
{
    // Never destroyed, as a library unloaded before its threads end may not run the destructor.
    thread_local auto *known = new std::vector<std::pair<QByteArray, QString>>;
    for (const auto &[bytes, text] : *known)
        if (bytes == pattern)
            return text;
    if (known->size() > 64)
        known->clear();
    return known->emplace_back(QByteArray(pattern), QString::fromLatin1(pattern)).second;
}

} // namespace

QString formatNumber(const Format &format, double value)
{
    return fitted(format, ui::formatFloat(patternText(format.pattern), value));
}

void placeRowFields(dotmatrix::Printer &printer, const db::Query &row,
                    const std::vector<Field> &fields)
{
    placeFields(printer, row, fields);
}

void placeItemColumns(dotmatrix::Printer &printer, const db::Query &items,
                      const std::vector<ItemColumn> &columns, int line)
{
    ItemLine(items, columns).place(printer, line);
}

void printLayout(const Layout &layout, QObject *owner, dotmatrix::Printer *printer, double key)
{
    if (!printer)
        throw shell::Error(QStringLiteral("Nenhuma impressora matricial foi informada para a "
                                          "impressão da nota."));
    // Family dispatch: the branch prints, and the family layout ends there in every case.
    if (!layout.branches.empty() || layout.guardedCompanyLookup) {
        const int company = companyOf(layout, owner, key);
        for (const Branch &branch : layout.branches) {
            if (branch.company == company) {
                branch.routine(owner, printer, key);
                throw db::Abort();
            }
        }
    }
    if (layout.paging.capacity > 0)
        printPaged(layout, owner, *printer, key);
    else
        printSingleSheet(layout, owner, *printer, key);
}

} // namespace printing
