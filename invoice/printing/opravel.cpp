// The forms of 160 columns at 20 characters per inch and 8 lines per inch of Galdrino (86 lines)
// and Ervila (100 lines), which hand company 3's documents to the Opravel form (86 lines, the
// entry mark, the total in words and two payable titles). The positions are the forms'.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"

// A named namespace: the module's unity batches put this file beside the other layouts.
namespace printing::opravel {

using dotmatrix::comp12;
using dotmatrix::expandido;

const Layout kOpravel = {
    .routine = "ImprimeNotaEntradaOpravel",
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 160,
    .lines = 86,
    .lineSpacing = dotmatrix::LineSpacing::Oito,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Supplier,
    .classification = true,
    .programTag = "/*PRG#7783*/",
    .header =
        {
            {7, 116, "XX", Format::Fixed},
            {5, 116, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {12, 6, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {12, 1, "CODIGO_NATUREZA_OPERACAO"},
            {15, 1, "RAZAO_SOCIAL_FORNECEDOR"},
            {15, 96, "CGC_FORNECEDOR", Format::TaxId},
            {15, 136, "DATA_EMISSAO"},
            {17, 1, "ENDERECO_FORNECEDOR"},
            {17, 112, "CEP_FORNECEDOR"},
            {17, 136, "DATA_ENTRADA"},
            {19, 1, "CIDADE_FORNECEDOR"},
            {19, 63, "FONE_FORNECEDOR"},
            {19, 89, "UF_FORNECEDOR"},
            {19, 96, "IE_FORNECEDOR"},
        },
    .amountInWords = {.lines = 1, .startLine = 22, .column = 58},
    // Number, due date and value; the first title shares line 22 with the words.
    .payables = {.arrangement = PayablesArrangement::Slots,
                 .slots = {{22, 1, 40, 22}, {23, 1, 40, 22}}},
    .firstItemLine = 30,
    .items =
        {
            {1, "CODIGO_MATERIAL"},
            {11, "DESCRICAO", Format::Text.cut(40)},
            {65, "CODIGO_CLASSIFICACAO"},
            {70, "CODIGO_SITUACAO_TRIBUTARIA"},
            {77, "UNIDADE_ENTRADA"},
            {87, "QUANTIDADE_UND", Format::Quantity},
            {97, "VALOR_UNITARIO", Format::MoneyRight},
            {119, "VALOR_TOTAL", Format::MoneyRight},
            {131, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 80, .column = 11, .gap = 1},
    .lineLimit = 20,
    .closing =
        {
            {66, 19, "BASE_CALCULO_ICMS", Format::Money},
            {66, 48, "VALOR_ICMS", Format::Money},
            {66, 77, "0,00", Format::Fixed},
            {66, 104, "0,00", Format::Fixed},
            {66, 133, "TOTAL_PRODUTOS", Format::MoneyRight},
            {68, 19, "FRETE", Format::Money},
            {68, 48, "0,00", Format::Fixed},
            {68, 77, "0,00", Format::Fixed},
            {68, 104, "VALOR_IPI", Format::Money},
            {68, 133, "VALOR_TOTAL", Format::MoneyRight},
            {71, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {71, 85, "TIPO_FRETE"},
            {71, 90, "PLACA_CAMINHAO", Format::Text, comp12},
            {71, 126, "CGC_TRANSPORTADORA", Format::TaxId},
            {73, 2, "ENDERECO_TRANSPORTADORA"},
            {73, 90, "CIDADE_TRANSPORTADORA"},
            {73, 105, "UF_TRANSPORTADORA"},
            {73, 126, "IE_TRANSPORTADORA"},
            {75, 11, "QUANTIDADE_VOLUMES"},
            {75, 20, "ESPECIE_VOLUMES"},
            {75, 106, "PESO_BRUTO", Format::MoneyRight},
            {75, 133, "PESO_LIQUIDO", Format::MoneyRight},
        },
};

// The form is 160 columns at 20 per inch, 8 inches wide, and 86 lines at 8 per inch, 10.75 inches
// long. The routine in branches must lead to a layout without a branch back, or the two would hand
// company 3 to each other. Designated initializers have to keep the order in which Layout declares
// its members; those left out here, such as payables, keep their defaults. Check widths when
// moving a column: 40 characters of DESCRICAO from column 22 end at 61, before the unit at 91, and
// an observation line of 133 from column 22 ends at 154, inside 160.
const Layout kGaldrino = {
    .routine = "ImprimeNotaEntradaGaldrino",
    .branches = {{3, ImprimeNotaEntradaOpravel}},
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 160,
    .lines = 86,
    .lineSpacing = dotmatrix::LineSpacing::Oito,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Supplier,
    .programTag = "/*PRG#7873*/",
    .header =
        {
            {6, 113, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {14, 12, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {14, 56, "CODIGO_NATUREZA_OPERACAO"},
            {18, 12, "RAZAO_SOCIAL_FORNECEDOR"},
            {18, 101, "CGC_FORNECEDOR", Format::TaxId},
            {18, 140, "DATA_EMISSAO"},
            {20, 12, "ENDERECO_FORNECEDOR"},
            {20, 112, "CEP_FORNECEDOR"},
            {20, 140, "DATA_ENTRADA"},
            {23, 12, "CIDADE_FORNECEDOR"},
            {23, 65, "FONE_FORNECEDOR"},
            {23, 91, "UF_FORNECEDOR"},
            {23, 98, "IE_FORNECEDOR"},
        },
    .firstItemLine = 29,
    .items =
        {
            {12, "CODIGO_MATERIAL"},
            {22, "DESCRICAO", Format::Text.cut(40)},
            {91, "UNIDADE_ENTRADA"},
            {96, "QUANTIDADE_UND", Format::Quantity},
            {109, "VALOR_UNITARIO", Format::MoneyRight},
            {133, "VALOR_TOTAL", Format::MoneyRight},
            {147, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 133, .column = 22, .gap = 2},
    .lineLimit = 20,
    .closing =
        {
            {57, 23, "BASE_CALCULO_ICMS", Format::Money},
            {57, 52, "VALOR_ICMS", Format::Money},
            {57, 83, "0,00", Format::Fixed},
            {57, 111, "0,00", Format::Fixed},
            {57, 141, "TOTAL_PRODUTOS", Format::MoneyRight},
            {59, 23, "FRETE", Format::Money},
            {59, 52, "0,00", Format::Fixed},
            {59, 83, "0,00", Format::Fixed},
            {59, 111, "VALOR_IPI", Format::Money},
            {59, 141, "VALOR_TOTAL", Format::MoneyRight},
            {63, 12, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {63, 93, "TIPO_FRETE"},
            {63, 100, "PLACA_CAMINHAO", Format::Text, comp12},
            {63, 126, "CGC_TRANSPORTADORA", Format::TaxId},
            {65, 12, "ENDERECO_TRANSPORTADORA"},
            {65, 85, "CIDADE_TRANSPORTADORA"},
            {65, 118, "UF_TRANSPORTADORA"},
            {65, 124, "IE_TRANSPORTADORA"},
            {68, 15, "QUANTIDADE_VOLUMES"},
            {68, 38, "ESPECIE_VOLUMES"},
            {68, 120, "PESO_BRUTO", Format::MoneyRight},
            {68, 141, "PESO_LIQUIDO", Format::MoneyRight},
        },
    .itemsTag = "/*PRG#7783*/",
};

const Layout kErvila = {
    .routine = "ImprimeNotaEntradaErvila",
    .branches = {{3, ImprimeNotaEntradaOpravel}},
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 160,
    .lines = 100,
    .lineSpacing = dotmatrix::LineSpacing::Oito,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Supplier,
    .district = true,
    .programTag = "/*PRG#7873*/",
    .header =
        {
            {1, 127, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {11, 12, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {11, 59, "CODIGO_NATUREZA_OPERACAO"},
            {15, 12, "RAZAO_SOCIAL_FORNECEDOR"},
            {15, 114, "CGC_FORNECEDOR", Format::TaxId},
            {15, 149, "DATA_EMISSAO"},
            {17, 12, "ENDERECO_FORNECEDOR"},
            {17, 89, "BAIRRO_FORNECEDOR"},
            {17, 121, "CEP_FORNECEDOR"},
            {17, 149, "DATA_ENTRADA"},
            {20, 12, "CIDADE_FORNECEDOR"},
            {20, 66, "FONE_FORNECEDOR"},
            {20, 98, "UF_FORNECEDOR"},
            {20, 106, "IE_FORNECEDOR"},
        },
    .firstItemLine = 26,
    .items =
        {
            {11, "CODIGO_MATERIAL"},
            {21, "DESCRICAO", Format::Text.cut(40)},
            {99, "UNIDADE_ENTRADA"},
            {109, "QUANTIDADE_UND", Format::Quantity},
            {124, "VALOR_UNITARIO", Format::MoneyRight},
            {145, "VALOR_TOTAL", Format::MoneyRight},
            {157, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 133, .column = 22, .gap = 2},
    .lineLimit = 20,
    .closing =
        {
            {58, 23, "BASE_CALCULO_ICMS", Format::Money},
            {58, 52, "VALOR_ICMS", Format::Money},
            {58, 83, "0,00", Format::Fixed},
            {58, 111, "0,00", Format::Fixed},
            {58, 141, "TOTAL_PRODUTOS", Format::MoneyRight},
            {61, 23, "FRETE", Format::Money},
            {61, 52, "0,00", Format::Fixed},
            {61, 83, "0,00", Format::Fixed},
            {61, 111, "VALOR_IPI", Format::Money},
            {61, 141, "VALOR_TOTAL", Format::MoneyRight},
            {65, 12, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {65, 102, "TIPO_FRETE"},
            {65, 107, "PLACA_CAMINHAO", Format::Text, comp12},
            {65, 133, "CGC_TRANSPORTADORA", Format::TaxId},
            {67, 12, "ENDERECO_TRANSPORTADORA"},
            {67, 87, "CIDADE_TRANSPORTADORA"},
            {67, 128, "UF_TRANSPORTADORA"},
            {67, 133, "IE_TRANSPORTADORA"},
            {70, 15, "QUANTIDADE_VOLUMES"},
            {70, 28, "ESPECIE_VOLUMES"},
            {70, 120, "PESO_BRUTO", Format::MoneyRight},
            {70, 145, "PESO_LIQUIDO", Format::MoneyRight},
        },
    .itemsTag = "/*PRG#7783*/",
};

} // namespace printing::opravel

// Has no entry in kExports, so findPrintRoutine never returns it and a configured name cannot
// select it; kGaldrino and kErvila reach it through their branches. It must keep the owner,
// printer and key parameters of the other two routines, because branches holds it as a pointer to
// a function of that shape.
void ImprimeNotaEntradaOpravel(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::opravel::kOpravel, owner, printer, key);
}

// The export ex_imprime_nota_entrada_galdrino forwards here. The owner, printer and key go on
// unchanged, and everything particular to the form, the hand-over of company 3 included, is data
// in kGaldrino, so a moved field needs no change in this routine.
void ImprimeNotaEntradaGaldrino(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::opravel::kGaldrino, owner, printer, key);
}

// Exported as ex_ImprimeNotaEntradaErvila, in mixed case where Galdrino's export is in lower case
// with underscores. The lookup compares letter case, so a configured name has to use exactly this
// spelling.
void ImprimeNotaEntradaErvila(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::opravel::kErvila, owner, printer, key);
}
