// The Bravonel form of 66 lines at 12 characters per inch and 6 lines per inch: the customer of
// the calling browse's row, the items over as many pages as they need with their total carried,
// and the document's number given at its first print but not printed. The set-up is asked right
// after the print opens, on every print. The positions are the form's.

#include "U_ImpressaoNotaEntrada.h"
#include "bravonelsql.h"
#include "layoutengine.h"
#include "numbering.h"

// A named namespace: the module's unity batches put this file beside the other layouts.
namespace printing::bravonel {

Field voidMark(int line, int column, const char *text)
{
    return {line, column, text, Format::Fixed};
}

constexpr Format kWeight = Format{Kind::Number, "#,##0.000"}.right(11);
constexpr Format kRate = Format{Kind::Number, "0%"}.whenNull("#0%").right(6).placedAlways();

// No tags; no property; the number goes to the document, not to the form.
const NumberingPolicy kNumbering = {};

const char *const kSix = "******";
const char *const kSixteen = "****************";

const Layout kBravonel = [] {
    Layout l{
        .routine = "ImprimeNotaEntradaBravonel",
        .pitch = dotmatrix::Pitch::S12cpp,
        .columns = 166,
        .lines = 66,
        .lineSpacing = dotmatrix::LineSpacing::Seis,
        .spooler = true,
        .setup = SetupDialog::AfterOpenEveryPrint,
        .entitySource = EntitySource::Customer,
        .programTag = "",
        .observation = {.column = 20},
    };
    l.header = {
        {2, 75, "XX", Format::Fixed},
        {7, 1, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(25)},
        {7, 33, "CODIGO_NATUREZA_OPERACAO"},
        {10, 2, "RAZAO_SOCIAL_CLIENTE"},
        {10, 63, "CGC_CLIENTE"},
        {10, 86, "DATA_EMISSAO"},
        {12, 2, "ENDERECO_CLIENTE"},
        {12, 48, "BAIRRO_CLIENTE"},
        {12, 73, "CEP_CLIENTE"},
        {12, 86, "DATA_ENTRADA", Format::Text.cut(10)},
        {14, 2, "CIDADE_CLIENTE"},
        {14, 45, "FONE_CLIENTE"},
        {14, 59, "UF_CLIENTE"},
        {14, 63, "INSCRICAO_ESTADUAL_CLIENTE"},
    };
    // Every column placed whatever its value.
    l.items = {
        {1, "CODIGO_MATERIAL", Format::Text.right(5)},
        {7, "NOME", Format::Text.cut(35)},
        {48, "CODIGO_SITUACAO_TRIBUTARIA"},
        {52, "UNIDADE_ENTRADA"},
        {55, "QUANTIDADE_UND", Format::Quantity.right(6).placedAlways()},
        {65, "VALOR_UNITARIO", Format{Kind::Number, ",##0.0000"}.right(10).placedAlways()},
        {79, "VALOR_TOTAL", Format{Kind::Number, ",##0.00"}.right(11).placedAlways()},
        {91, "ALIQUOTA_ICMS", kRate},
    };
    l.closing = {
        {42, 8, "BASE_ICMS", Format::Money.right(12)},
        {42, 24, "IMPOSTO_ICMS", Format::Money.right(11)},
        {42, 50, "0,00", Format::Fixed},
        {42, 70, "0,00", Format::Fixed},
        {42, 80, "TOTAL_PRODUTOS", Format::Money.right(16)},
        {44, 8, "FRETE", Format::Money.right(12)},
        {44, 24, "0,00", Format::Fixed},
        {44, 50, "0,00", Format::Fixed},
        {44, 70, "0,00", Format::Fixed},
        {44, 80, "VALOR_TOTAL", Format::Money.right(16)},
        {47, 4, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {47, 58, "TIPO_FRETE"},
        {47, 75, "CGC_TRANSPORTADORA"},
        {49, 4, "ENDERECO_TRANSPORTADORA"},
        {49, 48, "CIDADE_TRANSPORTADORA"},
        {49, 71, "UF_TRANSPORTADORA"},
        {49, 75, "INSCRICAO_ESTADUAL_TRANSP"},
        {51, 10, "QUANTIDADE_VOLUMES"},
        {51, 20, "ESPECIE_VOLUMES"},
        {51, 72, "PESO_BRUTO", kWeight},
        {51, 85, "PESO_LIQUIDO", kWeight},
    };
    // Items from line 22 on the first page, from 24 below the carried line on 23 after it; a
    // page ends after its fourteenth line whenever more items follow.
    l.paging = {
        .baseLine = 21,
        .capacity = 14,
        .carryColumn = 28,
        .voidingMarks =
            {
                voidMark(42, 8, kSix),        voidMark(42, 24, kSix),
                voidMark(42, 50, kSix),       voidMark(42, 70, kSix),
                voidMark(42, 82, kSix),       voidMark(44, 8, kSix),
                voidMark(44, 24, kSix),       voidMark(44, 50, kSix),
                voidMark(44, 70, kSix),       voidMark(44, 82, kSix),
                voidMark(47, 4, kSixteen),    voidMark(47, 58, "***"),
                voidMark(47, 60, "********"), voidMark(47, 75, "***"),
                voidMark(49, 4, kSixteen),    voidMark(49, 48, kSixteen),
                voidMark(49, 71, "***"),      voidMark(49, 75, "*********"),
                voidMark(51, 10, "***"),      voidMark(51, 20, "*****"),
                voidMark(51, 72, "*******"),  voidMark(51, 85, "*******"),
            },
        .continuationBaseLine = 22,
        .carriedOut =
            Format{Kind::Number, "##,###,##0.00"}.after("A TRANSPORTAR....    ").placedAlways(),
        .carriedIn = Format::Money.after("DE TRANSPORTE .....  ").placedAlways(),
        .carryInColumn = 1,
        .carried = CarriedTotal::InOnceNotZero,
        // Its lines as stored, from line 28 or below the last page's items.
        .observationLines = ObservationLines::AsStored,
        .observationFirstLine = 28,
    };
    l.headerStatement = bravonelsql::header;
    l.itemsStatement = bravonelsql::items;
    l.ownerParty = true;
    l.numbering = &kNumbering;
    l.printMark = false;
    return l;
}();

} // namespace printing::bravonel

void ImprimeNotaEntradaBravonel(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::bravonel::kBravonel, owner, printer, key);
}
