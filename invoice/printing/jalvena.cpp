// The Jalvena note form of 68 lines at 17 characters per inch and 8 lines per inch, with and
// without IPI columns: the customer of the calling browse's row (with the cooperative's rural
// property chosen for it), the items spread over pages with their running total carried, and the
// note's number given at its first print. The positions are the form's.

#include "U_ImpressaoNotaEntrada.h"
#include "jalvenasql.h"
#include "layoutengine.h"
#include "numbering.h"
#include "printowner.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/dotmatrix/printer.h>
#include <shell/error.h>

#include <memory>
#include <optional>

// A named namespace: the module's unity batches put this file beside the engine's.
namespace printing::jalvena {

namespace sql = jalvenasql;

// The item area: the line before the first item line, and the last line an item may take (a
// page that continues carries its total on the line after it).
constexpr int kBaseLine = 18;
constexpr int kLastItemLine = 37;
constexpr int kCarryColumn = 32;

constexpr Format kMoney = Format::Money;
constexpr Format kCarriedOut =
    Format{Kind::Number, "##,###,##0.00"}.after("A TRANSPORTAR....    ").placedAlways();
constexpr Format kCarriedIn = Format::Money.after("DE TRANSPORTE .....  ").placedAlways();

constexpr Format kCode = Format{Kind::Number, "######"}.right(7).placedAlways();
constexpr Format kQuantity = Format{Kind::Number, "##0.000#"}.right(10).placedAlways();
constexpr Format kRate = Format{Kind::Number, "0%"}.whenNull("###%").placedAlways();
constexpr Format kIpiAmount = Format{Kind::Number, "###,##0.00"}.right(9).placedAlways();

struct JalvenaForm
{
    bool ipi;
    std::vector<ItemColumn> items;
};

const JalvenaForm kJalvena = {
    .ipi = false,
    .items =
        {
            {24, "CODIGO_MATERIAL", kCode},
            {33, "NOME", Format::Text.cut(34)},
            {89, "CODIGO_SITUACAO_TRIBUTARIA"},
            {93, "UNIDADE_ENTRADA"},
            {95, "QUANTIDADE_UND", kQuantity},
            {107, "VALOR_UNITARIO", kMoney.right(10).placedAlways()},
            {122, "VALOR_TOTAL", kMoney.right(11).placedAlways()},
            {133, "ALIQUOTA_ICMS", kRate.right(5)},
        },
};

// Placed in this order: the quantity and the unit price share columns 96 to 98, the IPI rate and
// amount column 129.
const JalvenaForm kJalvenaNovo = {
    .ipi = true,
    .items =
        {
            {24, "CODIGO_MATERIAL", kCode},
            {33, "NOME", Format::Text.cut(34)},
            {80, "CODIGO_SITUACAO_TRIBUTARIA"},
            {88, "UNIDADE_ENTRADA"},
            {89, "QUANTIDADE_UND", kQuantity},
            {96, "VALOR_UNITARIO", kMoney.right(10).placedAlways()},
            {111, "VALOR_TOTAL", kMoney.right(11).placedAlways()},
            {123, "ALIQUOTA_ICMS", kRate.right(3)},
            {127, "ALIQUOTA_IPI", kRate.right(3)},
            {129, "VALOR_IPI", kIpiAmount},
        },
};

Field voidMark(int line, int column, const char *text)
{
    return {line, column, text, Format::Fixed};
}

// Table C without the number: the boxes of a page that continues.
const std::vector<Field> kVoidingMarks = {
    voidMark(41, 24, "******"),
    voidMark(41, 52, "******"),
    voidMark(41, 72, "******"),
    voidMark(41, 94, "******"),
    voidMark(41, 114, "******"),
    voidMark(43, 24, "******"),
    voidMark(43, 52, "******"),
    voidMark(43, 94, "******"),
    voidMark(43, 114, "******"),
    voidMark(46, 24, "****************"),
    voidMark(46, 109, "***"),
    voidMark(46, 114, "********"),
    voidMark(48, 24, "****************"),
    voidMark(48, 81, "*******"),
    voidMark(48, 114, "*********"),
    voidMark(50, 30, "***"),
    voidMark(50, 46, "*****"),
    voidMark(50, 64, "DIVERSAS"),
    voidMark(50, 102, "*******"),
    voidMark(50, 119, "*******"),
    voidMark(53, 78, "CODIGO DO POSTO FISCAL: 521-6"),
};

// Table D without the observation and the number: totals, carrier, volumes and the foot.
const std::vector<Field> kLastPage = {
    {41, 24, "BASE_ICMS", kMoney.right(15)},
    {41, 41, "IMPOSTO_ICMS", kMoney.right(15)},
    {41, 72, "0,00", Format::Fixed},
    {41, 94, "0,00", Format::Fixed},
    {41, 105, "TOTAL_PRODUTOS", kMoney.right(21)},
    {43, 24, "FRETE", kMoney.right(15)},
    {43, 52, "0,00", Format::Fixed},
    {43, 94, "0,00", Format::Fixed},
    {43, 105, "VALOR_TOTAL", kMoney.right(21)},
    {46, 24, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {46, 91, "TIPO_FRETE"},
    {46, 109, "UF_TRANSPORTADORA"},
    {46, 114, "CGC_TRANSPORTADORA"},
    {48, 24, "ENDERECO_TRANSPORTADORA"},
    {48, 81, "CIDADE_TRANSPORTADORA"},
    {50, 30, "QUANTIDADE_VOLUMES"},
    {50, 46, "ESPECIE_VOLUMES"},
    {50, 102, "PESO_BRUTO", Format{Kind::Number, "#,##0.000"}.right(9)},
    {50, 119, "PESO_LIQUIDO", Format{Kind::Number, "#,##0.000"}.right(9)},
    {53, 78, "CODIGO DO POSTO FISCAL: 521-6", Format::Fixed},
};

const NumberingPolicy kNumbering = {.nextNumberTag = sql::kTag, .sequenceUpdateTag = sql::kTag};

// The number as the form shows it: its plain text, only the last six characters of a longer one.
QString printedNumber(double number)
{
    const QString text = QString::number(number, 'f', 0);
    return text.size() >= 7 ? text.right(6) : text;
}

QString text(const db::Query &row, const char *column)
{
    return row.fieldByName(QString::fromLatin1(column)).asString();
}

// A property's missing district, city or state reads "null" and leaves its box empty.
void placeUnlessNull(dotmatrix::Printer &printer, int line, int column, const QString &value)
{
    if (value != QLatin1String("null"))
        printer.print(line, column, value);
}

class JalvenaPrint
{
public:
    JalvenaPrint(const JalvenaForm &form, QObject *owner, dotmatrix::Printer &printer)
        : m_form(form), m_owner(owner), m_printer(printer)
    {}

    void print(double key);

private:
    std::unique_ptr<db::Query> newQuery(const QString &sql) const
    {
        auto query = std::make_unique<db::Query>(m_owner);
        query->setSql(sql);
        return query;
    }
    void placeHeader(const db::Query &header, bool firstPage) const;
    void placeItems(const db::Query &header, db::Query &items, int count) const;
    void placeLastPage(const db::Query &header) const;
    void placeNumber(int line, int column) const
    {
        m_printer.print(line, column, printedNumber(m_number));
    }

    const JalvenaForm &m_form;
    QObject *m_owner;
    dotmatrix::Printer &m_printer;
    bool m_propertyFound = false;
    double m_number = 0;
};

void JalvenaPrint::print(double key)
{
    const PrintParty party = printPartyOf(m_owner, key, QLatin1String(sql::kTag));

    // The rural property the browse chose, if any.
    const auto property = newQuery(sql::property());
    property->paramByName(QStringLiteral("propriedade")).setAsFloat(party.property);
    property->open();
    m_propertyFound = !property->eof();

    // The header, with the property's address in place of the customer's when there is one.
    const auto header = newQuery(sql::header(m_propertyFound));
    header->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(key);
    header->paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(party.customer);
    if (m_propertyFound) {
        const auto bind = [&](const char *param, const char *column) {
            header->paramByName(QString::fromLatin1(param)).setAsString(text(*property, column));
        };
        bind("ENDERECO_CLIENTE", "endereco");
        bind("BAIRRO_CLIENTE", "bairro");
        bind("INSCRICAO_ESTADUAL_CLIENTE", "INSCRICAO_PRODUTOR");
        bind("CNPJ_PROPRIEDADE", "CNPJ");
        bind("CIDADE_CLIENTE", "cidade");
        bind("CEP_CLIENTE", "cep");
        bind("UF_CLIENTE", "uf");
    }
    header->open();

    // The spooler and the Tag stay as the caller has them; no set-up.
    m_printer.setPitch(dotmatrix::Pitch::S17cpp);
    m_printer.setColumns(80);
    m_printer.setLines(68);
    m_printer.setLineSpacing(dotmatrix::LineSpacing::Oito);
    m_printer.open();

    // The key is the primary key: at most one row.
    while (!header->eof()) {
        const NumberedDocument document = numberedDocument(kNumbering, *header, key);
        std::optional<double> propertyId;
        if (m_propertyFound)
            propertyId = property->fieldByName(QStringLiteral("id_propriedade_rural")).asFloat();
        db::Database &db = party.browse ? party.browse->printDatabase() : header->database();
        m_number = NumeraNotaEntradaImpressao(kNumbering, document, propertyId, party.browse, db);

        const auto items = newQuery(sql::items(m_form.ipi));
        items->paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(key);
        items->paramByName(QStringLiteral("UF")).setAsString(text(*header, "UF_CLIENTE"));
        items->open();
        int count = 0;
        for (; !items->eof(); items->next())
            ++count;

        placeHeader(*header, true);
        items->first();
        placeItems(*header, *items, count);
        placeLastPage(*header);

        header->next();
        if (!header->eof())
            m_printer.newPage();
    }

    // Without a header row this closes an empty document, which sends nothing.
    header->close();
    m_printer.close();
}

// Table A.
void JalvenaPrint::placeHeader(const db::Query &header, bool firstPage) const
{
    placeNumber(3, 130);
    m_printer.print(3, 112, QStringLiteral("X"));
    m_printer.print(8, 24, text(header, "DESCRICAO_NATUREZA_OPERACAO").left(25));
    m_printer.print(8, 50, text(header, "CODIGO_NATUREZA_OPERACAO"));
    m_printer.print(11, 24,
                    text(header, "CODIGO_CLIENTE") + QStringLiteral("- ") +
                        text(header, "RAZAO_SOCIAL_CLIENTE"));
    const QString propertyTaxId = m_propertyFound ? text(header, "CNPJ_PROPRIEDADE") : QString();
    m_printer.print(11, 101, propertyTaxId.isEmpty() ? text(header, "CGC_CLIENTE") : propertyTaxId);
    m_printer.print(11, 126, text(header, "DATA_EMISSAO"));
    m_printer.print(13, 24, text(header, "ENDERECO_CLIENTE"));
    placeUnlessNull(m_printer, 13, 81, text(header, "BAIRRO_CLIENTE"));
    const QString cep = text(header, "CEP_CLIENTE");
    m_printer.print(13, 109, firstPage ? cep : cep.mid(0, 5) + u'-' + cep.mid(5, 3));
    const QString entry = text(header, "DATA_ENTRADA");
    m_printer.print(13, 126, entry.left(10));
    placeUnlessNull(m_printer, 15, 24, text(header, "CIDADE_CLIENTE"));
    m_printer.print(15, 75, text(header, "FONE_CLIENTE"));
    placeUnlessNull(m_printer, 15, 92, text(header, "UF_CLIENTE"));
    m_printer.print(15, 102, text(header, "INSCRICAO_ESTADUAL_CLIENTE"));
    m_printer.print(15, 126, entry.mid(10, 20));
}

// Table B, the carried totals and table C. A page ends when its item area is full and more items
// follow, so no item passes its last line and no page is left without items.
void JalvenaPrint::placeItems(const db::Query &header, db::Query &items, int count) const
{
    const db::Field &itemTotal = items.fieldByName(QStringLiteral("VALOR_TOTAL"));
    int line = kBaseLine;
    int placed = 0;
    bool carry = false;
    double total = 0;
    for (; !items.eof(); items.next()) {
        ++line;
        // Nothing is carried onto a page while the total is 0.
        if (carry && total != 0) {
            m_printer.print(line, kCarryColumn, formatNumber(kCarriedIn, total));
            carry = false;
            ++line;
        }
        ++placed;
        placeItemColumns(m_printer, items, m_form.items, line);
        total += itemTotal.asFloat();

        if (line >= kLastItemLine && placed < count) {
            carry = true;
            m_printer.print(line + 1, kCarryColumn, formatNumber(kCarriedOut, total));
            placeRowFields(m_printer, header, kVoidingMarks);
            placeNumber(64, 124);
            m_printer.newPage();
            placeHeader(header, false);
            line = kBaseLine;
        }
    }
}

// Table D: the observation as stored on lines 36 to 38, the totals, the carrier and the foot.
void JalvenaPrint::placeLastPage(const db::Query &header) const
{
    const QString observation = text(header, "observacoes_corpo");
    m_printer.print(36, 33, observation.mid(0, 80));
    m_printer.print(37, 33, observation.mid(80, 80));
    m_printer.print(38, 33, observation.mid(160, 80).trimmed());
    placeRowFields(m_printer, header, kLastPage);
    placeNumber(64, 124);
}

void printJalvena(const JalvenaForm &form, QObject *owner, dotmatrix::Printer *printer, double key)
{
    if (!printer)
        throw shell::Error(QStringLiteral("Nenhuma impressora matricial foi informada para a "
                                          "impressão da nota."));
    JalvenaPrint(form, owner, *printer).print(key);
}

} // namespace printing::jalvena

void ImprimeNotaEntradaJalvena(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::jalvena::printJalvena(printing::jalvena::kJalvena, owner, printer, key);
}

void ImprimeNotaEntradaJalvenaNovo(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::jalvena::printJalvena(printing::jalvena::kJalvenaNovo, owner, printer, key);
}
