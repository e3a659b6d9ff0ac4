// Nolvaria's pre-printed form: 66 lines of 160 columns at 20 characters per inch, 6 lines per
// inch. The positions are the form's.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"

namespace printing {
namespace {

using dotmatrix::comp12;
using dotmatrix::expandido;

const Layout kNolvaria = {
    .routine = "ImprimeNotaEntradaNolvaria",
    .branches = {},
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 160,
    .lines = 66,
    .lineSpacing = dotmatrix::LineSpacing::Seis,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Supplier,
    .entryTime = false,
    .district = true,
    .classification = false,
    .programTag = "/*PRG#7783*/",
    .header =
        {
            {4, 111, "XX", Format::Fixed},
            {4, 128, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {9, 1, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {9, 52, "CODIGO_NATUREZA_OPERACAO"},
            {12, 1, "RAZAO_SOCIAL_FORNECEDOR"},
            {12, 96, "CGC_FORNECEDOR", Format::TaxId},
            {12, 138, "DATA_EMISSAO"},
            {14, 1, "ENDERECO_FORNECEDOR"},
            {14, 83, "BAIRRO_FORNECEDOR"},
            {14, 111, "CEP_FORNECEDOR"},
            {14, 138, "DATA_ENTRADA"},
            {16, 1, "CIDADE_FORNECEDOR"},
            {16, 68, "FONE_FORNECEDOR"},
            {16, 89, "UF_FORNECEDOR"},
            // The form has the state registration on line 21, not on the city's line.
            {21, 96, "IE_FORNECEDOR"},
        },
    .amountInWords = {},
    .payables = {.arrangement = PayablesArrangement::Flow, .startLine = 18, .slots = {}},
    .firstItemLine = 22,
    .items =
        {
            {1, "CODIGO_MATERIAL"},
            {9, "DESCRICAO", Format::Text.cut(40)},
            {93, "UNIDADE_ENTRADA"},
            {97, "QUANTIDADE_UND", Format::Quantity},
            {108, "VALOR_UNITARIO", Format::MoneyRight},
            {127, "VALOR_TOTAL", Format::MoneyRight},
            {145, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 80, .column = 9, .gap = 1},
    .lineLimit = 13,
    .closing =
        {
            {41, 19, "BASE_CALCULO_ICMS", Format::Money},
            {41, 50, "VALOR_ICMS", Format::Money},
            {41, 85, "0,00", Format::Fixed},
            {41, 115, "0,00", Format::Fixed},
            {41, 140, "TOTAL_PRODUTOS", Format::MoneyRight},
            {43, 19, "FRETE", Format::Money},
            {43, 50, "0,00", Format::Fixed},
            {43, 85, "0,00", Format::Fixed},
            {43, 115, "VALOR_IPI", Format::Money},
            {43, 140, "VALOR_TOTAL", Format::MoneyRight},
            {46, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {46, 73, "TIPO_FRETE"},
            {46, 79, "PLACA_CAMINHAO", Format::Text, comp12},
            {46, 105, "CGC_TRANSPORTADORA", Format::TaxId},
            {48, 2, "ENDERECO_TRANSPORTADORA"},
            {48, 70, "CIDADE_TRANSPORTADORA"},
            {48, 97, "UF_TRANSPORTADORA"},
            {48, 105, "IE_TRANSPORTADORA"},
            {50, 11, "QUANTIDADE_VOLUMES"},
            {50, 20, "ESPECIE_VOLUMES"},
            {50, 105, "PESO_BRUTO", Format::MoneyRight},
            {50, 138, "PESO_LIQUIDO", Format::MoneyRight},
        },
};

} // namespace
} // namespace printing

// The layout has internal linkage, so other files reach it only through this function. It is
// constant and shared by all calls; nothing is kept here between one print and the next.
// Exceptions from printLayout pass to the caller untouched. The key is a double, exact for whole
// numbers up to 2^53.
void ImprimeNotaEntradaNolvaria(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kNolvaria, owner, printer, key);
}
