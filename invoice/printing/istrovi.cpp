// Istrovi's single-sheet forms at 20 characters per inch and 8 lines per inch: the main form of
// 86 lines with the total in words, and the two branch forms of 96 lines. The positions are the
// forms'.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"

namespace printing {
namespace {

using dotmatrix::comp12;
using dotmatrix::expandido;

const Layout kIstrovi = {
    .routine = "ImprimeNotaEntradaIstrovi",
    .branches = {{4, ImprimeNotaEntradaIstroviRestila}, {5, ImprimeNotaEntradaIstroviQuembro}},
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 160,
    .lines = 86,
    .lineSpacing = dotmatrix::LineSpacing::Oito,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Customer,
    .entryTime = true,
    .programTag = "/*PRG#7783*/",
    .header =
        {
            {6, 116, "XX", Format::Fixed},
            {4, 117, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {12, 1, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {12, 51, "CODIGO_NATUREZA_OPERACAO"},
            {16, 1, "RAZAO_SOCIAL_FORNECEDOR"},
            {16, 96, "CGC_FORNECEDOR", Format::TaxId},
            {16, 140, "DATA_EMISSAO"},
            {19, 1, "ENDERECO_FORNECEDOR"},
            {19, 112, "CEP_FORNECEDOR"},
            {19, 140, "DATA_ENTRADA"},
            {21, 1, "CIDADE_FORNECEDOR"},
            {21, 61, "FONE_FORNECEDOR"},
            {21, 89, "UF_FORNECEDOR"},
            {21, 96, "IE_FORNECEDOR"},
            {21, 140, "HORA_ENTRADA"},
        },
    .amountInWords = {.lines = 3, .startLine = 27, .column = 14},
    // Stacked on the right, from the last line of the words down.
    .payables = {.arrangement = PayablesArrangement::Slots,
                 .slots = {{0, 101, 123, 145}, {1, 101, 123, 145}, {2, 101, 123, 145}},
                 .slotsFromAmountLine = true},
    .firstItemLine = 33,
    .items =
        {
            {1, "CODIGO_MATERIAL"},
            {11, "DESCRICAO", Format::Text.cut(40)},
            {84, "UNIDADE_ENTRADA"},
            {97, "QUANTIDADE_UND", Format::Quantity},
            {113, "VALOR_UNITARIO", Format::MoneyRight},
            {135, "VALOR_TOTAL", Format::MoneyRight},
            {149, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 80, .column = 11, .gap = 1},
    .lineLimit = 20,
    .closing =
        {
            {56, 19, "BASE_CALCULO_ICMS", Format::Money},
            {56, 50, "VALOR_ICMS", Format::Money},
            {56, 85, "0,00", Format::Fixed},
            {56, 115, "0,00", Format::Fixed},
            {56, 145, "TOTAL_PRODUTOS", Format::MoneyRight},
            {59, 19, "FRETE", Format::Money},
            {59, 50, "0,00", Format::Fixed},
            {59, 85, "0,00", Format::Fixed},
            {59, 115, "VALOR_IPI", Format::Money},
            {59, 145, "VALOR_TOTAL", Format::MoneyRight},
            {63, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {63, 95, "TIPO_FRETE"},
            {63, 100, "PLACA_CAMINHAO", Format::Text, comp12},
            {63, 126, "CGC_TRANSPORTADORA", Format::TaxId},
            {65, 2, "ENDERECO_TRANSPORTADORA"},
            {65, 90, "CIDADE_TRANSPORTADORA"},
            {65, 120, "UF_TRANSPORTADORA"},
            {65, 126, "IE_TRANSPORTADORA"},
            {68, 11, "QUANTIDADE_VOLUMES"},
            {68, 20, "ESPECIE_VOLUMES"},
            {68, 120, "PESO_BRUTO", Format::MoneyRight},
            {68, 146, "PESO_LIQUIDO", Format::MoneyRight},
        },
};

const Layout kRestila = {
    .routine = "ImprimeNotaEntradaIstroviRestila",
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 150,
    .lines = 96,
    .lineSpacing = dotmatrix::LineSpacing::Oito,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Customer,
    .entryTime = true,
    .programTag = "/*PRG#7783*/",
    .header =
        {
            {3, 100, "XX", Format::Fixed},
            {3, 120, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {8, 5, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {8, 48, "CODIGO_NATUREZA_OPERACAO"},
            {11, 5, "RAZAO_SOCIAL_FORNECEDOR"},
            {11, 92, "CGC_FORNECEDOR", Format::TaxId},
            {11, 123, "DATA_EMISSAO"},
            {13, 5, "ENDERECO_FORNECEDOR"},
            {13, 104, "CEP_FORNECEDOR"},
            {13, 123, "DATA_ENTRADA"},
            {15, 5, "CIDADE_FORNECEDOR"},
            {15, 61, "FONE_FORNECEDOR"},
            {15, 83, "UF_FORNECEDOR"},
            {15, 92, "IE_FORNECEDOR"},
            {15, 123, "HORA_ENTRADA"},
        },
    // The fifth title takes the right-hand slot of line 19.
    .payables = {.arrangement = PayablesArrangement::Slots,
                 .slots = {{17, 12, 38, 57},
                           {17, 79, 104, 123},
                           {18, 12, 38, 57},
                           {18, 79, 104, 123},
                           {19, 79, 104, 123}}},
    .firstItemLine = 22,
    .items =
        {
            {9, "CODIGO_MATERIAL"},
            {16, "DESCRICAO", Format::Text.cut(40)},
            {82, "UNIDADE_ENTRADA"},
            {91, "QUANTIDADE_UND", Format::Quantity},
            {104, "VALOR_UNITARIO", Format::MoneyRight},
            {122, "VALOR_TOTAL", Format::MoneyRight},
            {134, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 122, .column = 16, .gap = 1},
    .lineLimit = 20,
    .closing =
        {
            {43, 21, "BASE_CALCULO_ICMS", Format::Money},
            {43, 46, "VALOR_ICMS", Format::Money},
            {43, 75, "0,00", Format::Fixed},
            {43, 101, "0,00", Format::Fixed},
            {43, 126, "TOTAL_PRODUTOS", Format::MoneyRight},
            {45, 21, "FRETE", Format::Money},
            {45, 46, "0,00", Format::Fixed},
            {45, 75, "0,00", Format::Fixed},
            {45, 101, "VALOR_IPI", Format::Money},
            {45, 126, "VALOR_TOTAL", Format::MoneyRight},
            {48, 5, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {48, 89, "TIPO_FRETE"},
            {48, 92, "PLACA_CAMINHAO", Format::Text, comp12},
            {48, 120, "CGC_TRANSPORTADORA", Format::TaxId},
            {50, 5, "ENDERECO_TRANSPORTADORA"},
            {50, 74, "CIDADE_TRANSPORTADORA"},
            {50, 102, "UF_TRANSPORTADORA"},
            {50, 120, "IE_TRANSPORTADORA"},
            {52, 11, "QUANTIDADE_VOLUMES"},
            {52, 32, "ESPECIE_VOLUMES"},
            {52, 100, "PESO_BRUTO", Format::MoneyRight},
            {52, 120, "PESO_LIQUIDO", Format::MoneyRight},
            {66, 118, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        },
    // The stub of the form lists the items again, without unit or rate.
    .footItems = {.firstLine = 72,
                  .columns =
                      {
                          {9, "CODIGO_MATERIAL"},
                          {17, "DESCRICAO", Format::Text.cut(40)},
                          {101, "QUANTIDADE_UND", Format::Quantity},
                          {108, "VALOR_UNITARIO", Format::MoneyRight},
                          {122, "VALOR_TOTAL", Format::MoneyRight},
                      }},
};

const Layout kQuembro = {
    .routine = "ImprimeNotaEntradaIstroviQuembro",
    .pitch = dotmatrix::Pitch::S20cpp,
    .columns = 150,
    .lines = 96,
    .lineSpacing = dotmatrix::LineSpacing::Oito,
    .spooler = true,
    .setup = SetupDialog::OncePerComponent,
    .entitySource = EntitySource::Customer,
    .entryTime = true,
    .district = true,
    .programTag = "/*PRG#7921*/",
    .payablesTagged = true,
    .header =
        {
            {2, 85, "XX", Format::Fixed},
            {2, 120, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
            {7, 5, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
            {7, 47, "CODIGO_NATUREZA_OPERACAO"},
            {10, 5, "RAZAO_SOCIAL_FORNECEDOR"},
            {11, 88, "CGC_FORNECEDOR", Format::TaxId},
            {11, 123, "DATA_EMISSAO"},
            {12, 5, "ENDERECO_FORNECEDOR"},
            {13, 81, "BAIRRO_FORNECEDOR"},
            {13, 104, "CEP_FORNECEDOR"},
            {13, 123, "DATA_ENTRADA"},
            {14, 5, "CIDADE_FORNECEDOR"},
            {15, 61, "FONE_FORNECEDOR"},
            {15, 81, "UF_FORNECEDOR"},
            {15, 92, "IE_FORNECEDOR"},
            {15, 123, "HORA_ENTRADA"},
        },
    .payables =
        {.arrangement = PayablesArrangement::Slots,
         .slots = {{17, 12, 38, 57}, {17, 79, 104, 123}, {18, 12, 38, 57}, {18, 79, 104, 123}}},
    .firstItemLine = 21,
    .items =
        {
            {6, "CODIGO_MATERIAL"},
            {16, "DESCRICAO", Format::Text.cut(40)},
            {72, "QUANTIDADE_UND", Format::Quantity},
            {87, "UNIDADE_ENTRADA"},
            {100, "VALOR_UNITARIO", Format::MoneyRight},
            {118, "VALOR_TOTAL", Format::MoneyRight},
            {133, "ALIQUOTA_ICMS", Format::Rate},
        },
    .observation = {.width = 122, .column = 16, .gap = 1},
    // Lines 21 to 38: a nineteenth line would share line 39 with the totals.
    .lineLimit = 18,
    .closing =
        {
            {39, 21, "BASE_CALCULO_ICMS", Format::Money},
            {39, 46, "VALOR_ICMS", Format::Money},
            {39, 75, "0,00", Format::Fixed},
            {39, 101, "0,00", Format::Fixed},
            {39, 126, "TOTAL_PRODUTOS", Format::MoneyRight},
            {41, 21, "FRETE", Format::Money},
            {41, 46, "0,00", Format::Fixed},
            {41, 75, "0,00", Format::Fixed},
            {41, 101, "VALOR_IPI", Format::Money},
            {41, 126, "VALOR_TOTAL", Format::MoneyRight},
            {44, 5, "RAZAO_SOCIAL_TRANSPORTADORA"},
            {45, 89, "TIPO_FRETE"},
            {45, 92, "PLACA_CAMINHAO", Format::Text, comp12},
            {45, 118, "CGC_TRANSPORTADORA", Format::TaxId},
            {46, 5, "ENDERECO_TRANSPORTADORA"},
            {47, 74, "CIDADE_TRANSPORTADORA"},
            {47, 102, "UF_TRANSPORTADORA"},
            {47, 120, "IE_TRANSPORTADORA"},
            {48, 11, "QUANTIDADE_VOLUMES"},
            {48, 32, "ESPECIE_VOLUMES"},
            {49, 100, "PESO_BRUTO", Format::MoneyRight},
            {49, 120, "PESO_LIQUIDO", Format::MoneyRight},
            {64, 118, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        },
};

} // namespace
} // namespace printing

// Starts from the main form. kIstrovi's branches hold the addresses of the two functions below,
// which is why all three share one signature; an included header declares them, so the addresses
// can be taken before the definitions.
void ImprimeNotaEntradaIstrovi(QObject *owner, dotmatrix::Printer *printer, double key)
{
    // The layout can be named here although it sits in an unnamed namespace, because this is the
    // same translation unit; code in other units has to go through these functions. In a unity
    // batch one unit spans several files, so the layouts' names must not recur in the unnamed
    // namespace that another file of the batch opens inside printing.
    printing::printLayout(printing::kIstrovi, owner, printer, key);
}

// Stands under 4 in kIstrovi's branches and can also be called directly. kRestila lists no
// branches of its own, so the redirection is one step deep and cannot lead back to the main form.
void ImprimeNotaEntradaIstroviRestila(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kRestila, owner, printer, key);
}

// Stands under 5 in kIstrovi's branches. A further branch form needs the same parts: a layout
// without branches, a declared function like this one, and a pair in kIstrovi's list.
void ImprimeNotaEntradaIstroviQuembro(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kQuembro, owner, printer, key);
}
