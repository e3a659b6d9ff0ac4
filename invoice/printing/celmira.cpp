// Celmira's form of 72 lines at 6 lines per inch, 20 characters per inch: the entry mark only
// where the company's sales parameters ask for it, the payable titles chained on one line, every
// number of an item printed whatever its value, the observation as stored on three fixed lines,
// at most 13 items and the number at the head and at the foot. The set-up shows right after the
// print opens, every time, and once more on a printer's first print. The positions are the form's.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"

// A named namespace: the module's unity batches put this file beside the other layouts.
namespace printing::celmira {

using dotmatrix::comp12;

constexpr Format kRate = Format{Kind::Number, "##0.00"}.placedAlways();

const Layout kCelmira = {
    .routine = "ImprimeNotaEntradaCelmira",
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 170,
    .lines = 72,
    .lineSpacing = dotmatrix::LineSpacing::Seis,
    .spooler = std::nullopt,
    .setup = SetupDialog::AfterOpenAndOncePerComponent,
    .entitySource = EntitySource::Supplier,
    .programTag = "",
    .header =
        {
            {7, 150, "NOTA_ENTRADA", Format::DocumentNumber, comp12},
            {14, 8, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {14, 52, "CODIGO_NATUREZA_OPERACAO"},
            {17, 9, "RAZAO_SOCIAL_FORNECEDOR"},
            {17, 115, "CGC_FORNECEDOR", Format::TaxId},
            {17, 150, "DATA_EMISSAO"},
            {19, 9, "ENDERECO_FORNECEDOR"},
            {19, 128, "CEP_FORNECEDOR"},
            {19, 150, "DATA_ENTRADA"},
            {21, 9, "CIDADE_FORNECEDOR"},
            {21, 70, "FONE_FORNECEDOR"},
            {21, 98, "UF_FORNECEDOR"},
            {21, 120, "IE_FORNECEDOR"},
        },
    .payables = {.arrangement = PayablesArrangement::Chained, .startLine = 24, .column = 9},
    .firstItemLine = 28,
    .items =
        {
            {6, "CODIGO_MATERIAL"},
            {18, "DESCRICAO", Format::Text.cut(40)},
            {91, "CODIGO_SITUACAO_TRIBUTARIA"},
            {99, "UNIDADE_ENTRADA"},
            {110, "QUANTIDADE_UND", Format::Quantity.placedAlways()},
            {122, "VALOR_UNITARIO", Format::MoneyRight.placedAlways()},
            {148, "VALOR_TOTAL", Format::MoneyRight.placedAlways()},
            {159, "ALIQUOTA_ICMS", kRate},
        },
    .observation = {.width = 80, .column = 7, .fixedLine = 41, .asStored = true},
    .lineLimit = 13,
    .closing =
        {
            {45, 26, "BASE_CALCULO_ICMS", Format::Money},
            {45, 60, "VALOR_ICMS", Format::Money},
            {45, 90, "0,00", Format::Fixed},
            {45, 120, "0,00", Format::Fixed},
            {45, 148, "TOTAL_PRODUTOS", Format::MoneyRight},
            {47, 26, "FRETE", Format::Money},
            {47, 60, "0,00", Format::Fixed},
            {47, 90, "0,00", Format::Fixed},
            {47, 120, "VALOR_IPI", Format::Money},
            {47, 148, "VALOR_TOTAL", Format::MoneyRight},
            {50, 9, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {50, 92, "TIPO_FRETE"},
            {50, 103, "PLACA_CAMINHAO", Format::Text, comp12},
            {50, 138, "CGC_TRANSPORTADORA", Format::TaxId},
            {52, 9, "ENDERECO_TRANSPORTADORA"},
            {52, 79, "CIDADE_TRANSPORTADORA"},
            {52, 122, "UF_TRANSPORTADORA"},
            {52, 138, "IE_TRANSPORTADORA"},
            {54, 20, "QUANTIDADE_VOLUMES"},
            {54, 34, "ESPECIE_VOLUMES"},
            {54, 130, "PESO_BRUTO", Format::MoneyRight},
            {54, 152, "PESO_LIQUIDO", Format::MoneyRight},
            {68, 107, "NOTA_ENTRADA", Format::DocumentNumber, comp12},
        },
    .limitCountsItems = true,
    .itemUnitPrice = true,
    .parameterMark = {8, 119, "XX", Format::Fixed},
};

} // namespace printing::celmira

void ImprimeNotaEntradaCelmira(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::celmira::kCelmira, owner, printer, key);
}
