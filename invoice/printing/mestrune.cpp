// The Mestrune continuous form of 88 lines at 12 characters per inch and 8 lines per inch, with
// two item areas: products from line 26, ten lines a page, and services from line 42, thirteen a
// page, each with its running total carried from page to page. Shown in the printer's preview;
// never the set-up. The positions are the form's.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"
#include "mestrunesql.h"

// A named namespace: the module's unity batches put this file beside the other layouts.
namespace printing::mestrune {

Field voidMark(int line, int column, const char *text)
{
    return {line, column, text, Format::Fixed};
}

constexpr Format kAmount = Format::Money.leftPadded(10);
constexpr Format kItemQuantity = Format{Kind::Number, "#,##0.00"}.leftPadded(7);

const char *const kSix = "******";
const char *const kSixteen = "****************";

const Layout kMestrune = [] {
    Layout l{
        .routine = "ImprimeNotaEntradaMestrune",
        .pitch = dotmatrix::Pitch::S12cpp,
        .columns = 166,
        .lines = 88,
        .lineSpacing = dotmatrix::LineSpacing::Oito,
        .spooler = true,
        .setup = SetupDialog::Never,
        .entitySource = EntitySource::Supplier,
        .district = true,
        .programTag = "/*PRG #8153*/",
        .observation = {.column = 2},
    };
    l.header = {
        {4, 74, "XX", Format::Fixed},
        {3, 86, "NOTA_ENTRADA", Format::DocumentNumber},
        {11, 1, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
        {11, 33, "CODIGO_NATUREZA_OPERACAO"},
        {14, 2, "RAZAO_SOCIAL_FORNECEDOR"},
        {14, 63, "CGC_FORNECEDOR", Format::TaxId},
        {14, 86, "DATA_EMISSAO"},
        {16, 2, "ENDERECO_FORNECEDOR"},
        {16, 49, "BAIRRO_FORNECEDOR"},
        {16, 73, "CEP_FORNECEDOR"},
        {16, 86, "DATA_ENTRADA"},
        {18, 2, "CIDADE_FORNECEDOR"},
        {18, 45, "FONE_FORNECEDOR"},
        {18, 59, "UF_FORNECEDOR"},
        {18, 63, "IE_FORNECEDOR"},
    };
    l.items = {
        {1, "CODIGO_MATERIAL", Format::Text.leftPadded(5)},
        {11, "DESCRICAO", Format::Text.cut(28)},
        {57, "CODIGO_SITUACAO_TRIBUTARIA"},
        {62, "UNIDADE_ENTRADA"},
        {65, "QUANTIDADE_UND", kItemQuantity},
        {74, "VALOR_UNITARIO", Format::Money.leftPadded(7)},
        {84, "VALOR_TOTAL", kAmount},
        {95, "ALIQUOTA_ICMS", Format{Kind::Number, "#0"}},
    };
    // The vehicle plate is not printed; the third box of line 60 stays empty.
    l.closing = {
        {58, 8, "BASE_CALCULO_ICMS", Format::Money},
        {58, 24, "VALOR_ICMS", Format::Money},
        {58, 50, "0,00", Format::Fixed},
        {58, 70, "0,00", Format::Fixed},
        {58, 82, "TOTAL_PRODUTOS", Format::MoneyRight},
        {60, 8, "FRETE", Format::Money},
        {60, 24, "0,00", Format::Fixed},
        {60, 70, "VALOR_IPI", Format::Money},
        {60, 82, "VALOR_TOTAL", Format::MoneyRight},
        {63, 4, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {63, 56, "TIPO_FRETE"},
        {63, 75, "CGC_TRANSPORTADORA", Format::TaxId},
        {65, 4, "ENDERECO_TRANSPORTADORA"},
        {65, 48, "CIDADE_TRANSPORTADORA"},
        {65, 70, "UF_TRANSPORTADORA"},
        {65, 75, "IE_TRANSPORTADORA"},
        {67, 10, "QUANTIDADE_VOLUMES"},
        {67, 20, "ESPECIE_VOLUMES"},
        {67, 72, "PESO_BRUTO", Format::MoneyRight},
        {67, 85, "PESO_LIQUIDO", Format::MoneyRight},
        {84, 87, "NOTA_ENTRADA", Format::DocumentNumber},
    };
    l.paging = {
        .baseLine = 25,
        .capacity = 10,
        .carryColumn = 28,
        .voidingMarks =
            {
                voidMark(58, 8, kSix),
                voidMark(58, 24, kSix),
                voidMark(58, 50, kSix),
                voidMark(58, 70, kSix),
                voidMark(58, 82, kSix),
                voidMark(60, 8, kSix),
                voidMark(60, 24, kSix),
                voidMark(60, 50, kSix),
                voidMark(60, 70, kSix),
                voidMark(60, 82, kSix),
                voidMark(63, 4, kSixteen),
                voidMark(63, 56, "*"),
                voidMark(63, 60, "********"),
                voidMark(63, 75, "********"),
                voidMark(65, 4, kSixteen),
                voidMark(65, 48, kSixteen),
                voidMark(65, 70, "**"),
                voidMark(65, 75, "*********"),
                voidMark(67, 10, "***"),
                voidMark(67, 20, "*****"),
                voidMark(67, 72, "*******"),
                voidMark(67, 85, "*******"),
                // The pages before the last show the number as its plain text, six characters
                // at most.
                {84, 87, "NOTA_ENTRADA", Format{Kind::Number, "0"}.last(6)},
            },
        .carriedOut =
            Format{Kind::Number, "##,###,##0.00"}.after("A TRANSPORTAR....    ").placedAlways(),
        .carriedIn = Format::Money.after("DE TRANSPORTE ..... ").placedAlways(),
        .carryInColumn = 2,
        .carried = CarriedTotal::AboveZero,
        // Its lines as stored, from the first free line of the products.
        .observationLines = ObservationLines::AsStored,
        .second =
            {
                .statement = mestrunesql::services,
                .columns =
                    {
                        {5, "DESCRICAO", Format::Text.cut(28)},
                        {50, "QUANTIDADE_UND", kItemQuantity},
                        {65, "VALOR_UNITARIO", Format::Money.leftPadded(7)},
                        {74, "VALOR_TOTAL", kAmount},
                    },
                .baseLine = 41,
                .section = 13,
                .voidingMarks = {voidMark(53, 86, kSix), voidMark(48, 86, kSix)},
                .lastPageQueries =
                    {
                        {mestrunesql::servicesTotal, {{53, 84, "TOTAL_SERVICO", kAmount}}},
                        {mestrunesql::issCredited, {{48, 84, "VALOR_ISS", kAmount}}},
                    },
            },
    };
    l.preview = true;
    l.itemsStatement = mestrunesql::products;
    return l;
}();

} // namespace printing::mestrune

void ImprimeNotaEntradaMestrune(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::mestrune::kMestrune, owner, printer, key);
}
