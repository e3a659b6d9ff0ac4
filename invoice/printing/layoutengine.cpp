#include "layoutengine.h"

#include "layoutsql.h"

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/dotmatrix/printer.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/refusal.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/error.h>

#include <memory>

namespace printing {

namespace {

const QString kKeyParam = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");

// Flow arrangement of the payables: where a line starts, where it must end, the gap between titles.
constexpr int kFlowFirstColumn = 1;
constexpr int kFlowLastColumn = 146;
constexpr int kFlowGap = 10;
constexpr int kRightAlignWidth = 10;
constexpr int kObservationSlices = 3;

std::unique_ptr<db::Query> openQuery(QObject *owner, const QString &sql, const QString &param,
                                     double key)
{
    auto query = std::make_unique<db::Query>(owner);
    query->setSql(sql);
    query->paramByName(param).setAsFloat(key);
    query->open();
    return query;
}

int companyOf(QObject *owner, double key)
{
    const auto query =
        openQuery(owner, sql::companyOfDocument(), QStringLiteral("nota_entrada"), key);
    return query->eof() ? 0 : query->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
}

bool isNumeric(Format format)
{
    switch (format) {
    case Format::DocumentNumber:
    case Format::Money:
    case Format::MoneyRight:
    case Format::Quantity:
    case Format::Rate:
        return true;
    default:
        return false;
    }
}

QString money(double value)
{
    return formatNumber(Format::Money, value);
}

QString fieldText(const db::Query &row, const char *source, Format format, int width)
{
    if (format == Format::Fixed)
        return QString::fromUtf8(source);
    const db::Field &field = row.fieldByName(QString::fromLatin1(source));
    if (isNumeric(format))
        return formatNumber(format, field.asFloat());
    const QString text = field.asString();
    if (format == Format::TaxId)
        return taxIdMask(text);
    return width > 0 ? text.left(width) : text;
}

void placeFields(dotmatrix::Printer &printer, const db::Query &row,
                 const std::vector<Field> &fields)
{
    for (const Field &f : fields)
        printer.print(f.line, f.column, fieldText(row, f.source, f.format, f.width), f.attributes);
}

void placePayables(dotmatrix::Printer &printer, const Payables &payables, db::Query &titles)
{
    if (payables.arrangement == PayablesArrangement::None || titles.eof())
        return;
    const auto value = [&titles] {
        return money(titles.fieldByName(QStringLiteral("VALOR")).asFloat());
    };
    if (payables.arrangement == PayablesArrangement::Flow) {
        int line = payables.startLine;
        int column = kFlowFirstColumn;
        for (; !titles.eof(); titles.next()) {
            const QString title =
                db::column(titles, "NUMERO_TITULO").asString() + QStringLiteral("  ") +
                db::column(titles, "DATA_VENCIMENTO").asString() + QStringLiteral("  ") + value();
            if (title.size() + column > kFlowLastColumn) {
                ++line;
                column = kFlowFirstColumn;
            }
            printer.print(line, column, title);
            column += int(title.size()) + kFlowGap;
        }
        return;
    }
    for (const PayableSlot &slot : payables.slots) {
        if (titles.eof())
            break;
        printer.print(slot.line, slot.numberColumn, db::column(titles, "NUMERO_TITULO").asString());
        printer.print(slot.line, slot.dueDateColumn,
                      db::column(titles, "DATA_VENCIMENTO").asString());
        printer.print(slot.line, slot.valueColumn, AlinhaDireitaEspacos(value(), kRightAlignWidth));
        titles.next();
    }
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

QString formatNumber(Format format, double value)
{
    switch (format) {
    case Format::DocumentNumber:
        return ui::formatFloat(QStringLiteral("000000"), value);
    case Format::Money:
        return ui::formatFloat(QStringLiteral("###,###,##0.00"), value);
    case Format::MoneyRight:
        return AlinhaDireitaEspacos(formatNumber(Format::Money, value), kRightAlignWidth);
    case Format::Quantity:
        return ui::formatFloat(QStringLiteral("00#.###"), value);
    case Format::Rate:
        return ui::formatFloat(QStringLiteral("#0.0"), value);
    default:
        return ui::formatFloat(QString(), value);
    }
}

void printLayout(const Layout &layout, QObject *owner, dotmatrix::Printer *printer, double key)
{
    if (!printer)
        throw shell::Error(QStringLiteral("Nenhuma impressora matricial foi informada para a "
                                          "impressão da nota."));
    // 1. Family dispatch: the branch prints, and the family layout ends there in every case.
    if (!layout.branches.empty()) {
        const int company = companyOf(owner, key);
        for (const Branch &branch : layout.branches) {
            if (branch.company == company) {
                branch.routine(owner, printer, key);
                throw db::Abort();
            }
        }
    }

    // 2. and 3.
    const auto header = openQuery(owner, sql::header(layout), kKeyParam, key);
    const auto titles = openQuery(owner, sql::payables(), kKeyParam, key);
    printer->setPitch(layout.pitch);
    printer->setColumns(layout.columns);
    printer->setLines(layout.lines);
    printer->setLineSpacing(layout.lineSpacing);
    if (layout.spooler)
        printer->setUseSpooler(*layout.spooler);
    printer->open();

    // 4. The key is the primary key: at most one row.
    for (; !header->eof(); header->next()) {
        placeFields(*printer, *header, layout.header);
        if (layout.amountInWords.lines > 0)
            throw shell::Error(QStringLiteral("O valor por extenso do layout %1 ainda não está "
                                              "disponível nesta versão do módulo.")
                                   .arg(QLatin1String(layout.routine)));
        placePayables(*printer, layout.payables, *titles);
        titles->close();

        int line = layout.firstItemLine - 1;
        int count = 0;
        const auto items = openQuery(owner, sql::items(layout), kKeyParam, key);
        for (; !items->eof(); items->next()) {
            ++line;
            ++count;
            for (const ItemColumn &c : layout.items) {
                if (isNumeric(c.format)) {
                    const double value =
                        items->fieldByName(QString::fromLatin1(c.source)).asFloat();
                    if (value > 0)
                        printer->print(line, c.column, formatNumber(c.format, value));
                } else {
                    printer->print(line, c.column, fieldText(*items, c.source, c.format, c.width));
                }
            }
        }

        line += layout.observation.gap;
        const QString observation =
            JuntaLinhas(header->fieldByName(QStringLiteral("OBSERVACOES")).asString());
        for (int i = 0; i < kObservationSlices; ++i) {
            const QString slice =
                observation.mid(i * layout.observation.width, layout.observation.width);
            if (slice.isEmpty())
                continue;
            printer->print(line, layout.observation.column, slice);
            ++line;
            ++count;
        }

        if (layout.lineLimit > 0 && count > layout.lineLimit) {
            ui::refuse(ui::MessageKind::Information,
                       QStringLiteral("A nota possui mais itens que o permitido!"));
        }

        placeFields(*printer, *header, layout.closing);

        // 5. The set-up's answer is not consulted: a cancelled one prints as an accepted one.
        printer->newPage();
        if (layout.setup == SetupDialog::OncePerComponent && printer->tag() == 0) {
            printer->setup();
            printer->setTag(1);
        }
        printer->close();

        // 6. Its COMMIT also commits whatever the session has pending.
        header->database().runBlock(sql::printMark(layout), db::Binds{{kKeyParam, key}});
    }
}

} // namespace printing
