// Hurtelo's form of 66 lines at 6 lines per inch, 20 characters per inch: its number, the
// highest of the company's documents plus one, drawn and stored at the first print and printed at
// the head and at the foot; at most 13 items; the observation on three fixed lines. The
// positions are the form's (many past the 96 columns the page is set to, kept as placed).

#include "U_ImpressaoNotaEntrada.h"
#include "hurtelosql.h"
#include "layoutengine.h"
#include "numbering.h"

// A named namespace: the module's unity batches put this file beside the other layouts.
namespace printing::hurtelo {

using dotmatrix::comp12;

const DocumentNumbering kOwnNumbers = {.lock = hurtelosql::LockNotas,
                                       .nextNumber = hurtelosql::ProximaNota,
                                       .store = hurtelosql::GravaNumero};
// Printed before means the print mark: a document marked otherwise draws its number.
const NumberingPolicy kNumbering = {.fromDocuments = &kOwnNumbers,
                                    .printed = PrintedMark::Internal};

const Layout kHurteloCP = {
    .routine = "ImprimeNotaEntradaHurteloCP",
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 96,
    .lines = 66,
    .lineSpacing = dotmatrix::LineSpacing::Seis,
    .spooler = false,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Supplier,
    .programTag = hurtelosql::kTag,
    .header =
        {
            {4, 124, "XX", Format::Fixed},
            {4, 144, "NOTA_ENTRADA", Format::DocumentNumber, comp12},
            {9, 2, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {9, 49, "CODIGO_NATUREZA_OPERACAO"},
            {12, 2, "RAZAO_SOCIAL_FORNECEDOR"},
            {12, 104, "CGC_FORNECEDOR", Format::TaxId},
            {12, 148, "DATA_EMISSAO"},
            {14, 4, "ENDERECO_FORNECEDOR"},
            {14, 124, "CEP_FORNECEDOR"},
            {14, 148, "DATA_ENTRADA"},
            {16, 4, "CIDADE_FORNECEDOR"},
            {16, 66, "FONE_FORNECEDOR"},
            {16, 95, "UF_FORNECEDOR"},
            {16, 106, "IE_FORNECEDOR"},
        },
    .firstItemLine = 19,
    .items =
        {
            {2, "CODIGO_MATERIAL"},
            {12, "DESCRICAO", Format::Text.cut(40)},
            {81, "UNIDADE_ENTRADA"},
            {87, "QUANTIDADE_UND", Format::Quantity},
            {100, "VALOR_UNITARIO", Format::MoneyRight},
            {120, "VALOR_TOTAL", Format::MoneyRight},
            {136, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 80, .column = 7, .fixedLine = 33},
    .lineLimit = 13,
    .closing =
        {
            {39, 12, "BASE_CALCULO_ICMS", Format::Money},
            {39, 44, "VALOR_ICMS", Format::Money},
            {39, 80, "0,00", Format::Fixed},
            {39, 110, "0,00", Format::Fixed},
            {39, 138, "TOTAL_PRODUTOS", Format::MoneyRight},
            {41, 12, "FRETE", Format::Money},
            {41, 44, "0,00", Format::Fixed},
            {41, 80, "0,00", Format::Fixed},
            {41, 110, "VALOR_IPI", Format::Money},
            {41, 138, "VALOR_TOTAL", Format::MoneyRight},
            {44, 2, "RAZAO_SOCIAL_TRANSPORTADORA", Format::Text.withoutAccents()},
            {44, 99, "TIPO_FRETE"},
            {44, 102, "PLACA_CAMINHAO", Format::Text, comp12},
            {44, 128, "CGC_TRANSPORTADORA", Format::TaxId},
            {46, 2, "ENDERECO_TRANSPORTADORA"},
            {46, 82, "CIDADE_TRANSPORTADORA"},
            {46, 120, "UF_TRANSPORTADORA"},
            {46, 128, "IE_TRANSPORTADORA"},
            {48, 12, "QUANTIDADE_VOLUMES"},
            {48, 20, "ESPECIE_VOLUMES"},
            {48, 116, "PESO_BRUTO", Format::MoneyRight},
            {48, 142, "PESO_LIQUIDO", Format::MoneyRight},
            {62, 144, "NOTA_ENTRADA", Format::DocumentNumber, comp12},
        },
    .limitCountsItems = true,
    .numbering = &kNumbering,
};

} // namespace printing::hurtelo

void ImprimeNotaEntradaHurteloCP(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::hurtelo::kHurteloCP, owner, printer, key);
}
