// The Fostena (10 characters per inch, 72 lines) and Dantova (20 characters per inch, 96 lines at
// 8 lines per inch) forms: one header and one items statement, the customer and carrier of the
// calling browse's row, the items, the observation's stored lines below them, the totals, the
// carrier and the number again at the foot; shown in the preview first. The positions are the
// forms'.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"

// A named namespace: the module's unity batches put this file beside the other layouts.
namespace printing::fostena {

using dotmatrix::comp12;
using dotmatrix::comp17;
using dotmatrix::comp20;
using dotmatrix::expandido;

// The same text is written out inside both statements below, so a new tag has to be entered in all
// three places.
const char *const kTag = "/*PRG #7653*/";

// The customer of the owner's row; the carrier is the document's, else the owner row's (an
// inner join both ways).
QString header()
{
    // The carrier is chosen by NVL: with 7 on the document and 12 on the owner's row it joins 7,
    // with NULL on the document it joins 12, and with NULL in both nothing matches and no header
    // row comes back. A carrier whose name is empty or NULL prints as O Mesmo. A customer whose UF
    // is EX gets blank CEP, UF and IE. TIPO_FRETE is the constant 2, and the volumes are the sum
    // of the item quantities. The layouts find values by these aliases, so both sides have to be
    // renamed together.
    return QStringLiteral(
        R"sql(SELECT /*PRG #7653*/ N.NOTA_ENTRADA, N.CODIGO_EMPRESA, N.CODIGO_FORNECEDOR, N.ESPECIE, N.SERIE,
       N.DATA_EMISSAO, N.DATA_ENTRADA, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.FRETE,
       N.DESCONTOS DESCONTO, N.DESPESAS_ACESSORIAS, N.USO_INTERNO, N.SITUACAO,
       N.OBSERVACOES observacoes_corpo,
       CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA, CLIENTE.CGC CGC_CLIENTE,
       CONCAT(CLIENTE.ENDERECO, ' ', CLIENTE.NUMERO) ENDERECO_CLIENTE,
       CLIENTE.BAIRRO BAIRRO_CLIENTE, CLIENTE.CIDADE CIDADE_CLIENTE, CLIENTE.FONE FONE_CLIENTE,
       CLIENTE.FAX, CLIENTE.TIPO_PESSOA,
       DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE,
       DECODE(CLIENTE.UF,'EX','',CLIENTE.UF) UF_CLIENTE,
       DECODE(CLIENTE.UF,'EX','',CLIENTE.INSCRICAO_ESTADUAL) IE_CLIENTE,
       NVL(NULLIF(T.RAZAO_SOCIAL, ''), 'O Mesmo') RAZAO_SOCIAL_TRANSPORTADORA,
       T.CGC CGC_TRANSPORTADORA, T.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,
       CONCAT(T.ENDERECO, ' ', T.NUMERO) ENDERECO_TRANSPORTADORA,
       T.CIDADE CIDADE_TRANSPORTADORA, T.UF UF_TRANSPORTADORA,
       '2' TIPO_FRETE,
       (SELECT SUM(I.QUANTIDADE_UND) FROM NORVA_MAT.ITEM_ENTRADA I
         WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) QUANTIDADE_VOLUMES,
       N.ESPECIE_VOLUMES, N.PESO_BRUTO, N.PESO_LIQUIDO,
       NORVA_MAT.F_NATUREZA_OPERACAO(N.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,
       NAT.NOME DESCRICAO_NATUREZA_OPERACAO,
       NORVA_MAT.F_BASE_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,
       NORVA_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,
       NORVA_MAT.F_VALOR_IPI(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI,
       NORVA_MAT.F_ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS
  FROM NORVA_MAT.NOTA_ENTRADA N
  JOIN NORVA_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)
  JOIN NORVA_VEN.TRANSPORTADORA T
    ON T.SEQUENCIAL_TRANSPORTADORA = NVL(N.SEQUENCIAL_TRANSPORTADORA, CAST(:TRANSPORTADORA AS NUMERIC))
  LEFT JOIN NORVA_MAT.NATUREZA_OPERACAO NAT
    ON NAT.CODIGO_NATUREZA_OPERACAO = NORVA_MAT.NATUREZA_DEVOLUCAO(N.SEQUENCIAL_NOTA_ENTRADA)
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC))sql");
}

// The fiscal classification through the material's product.
QString items()
{
    // The LEFT JOINs keep an item whose material has no product or no classification; its
    // CODIGO_CLASSIFICACAO is then NULL. DETALHES replaces the material's name when filled, yet
    // sorting goes by M.NOME in either case, with the item sequence settling ties. The code is
    // cast to VARCHAR because kCode pads text.
    return QStringLiteral(
        R"sql(SELECT /*PRG #7653*/ I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,
       I.VALOR_TOTAL, CAST(I.CODIGO_MATERIAL AS VARCHAR) CODIGO_MATERIAL,
       NVL(NULLIF(I.DETALHES, ''), M.NOME) DESCRICAO, CF.CODIGO_CLASSIFICACAO, CF.CODIGO_NCM,
       I.CODIGO_SITUACAO_TRIBUTARIA, I.ICMS ALIQUOTA_ICMS
  FROM NORVA_MAT.ITEM_ENTRADA I
  JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  LEFT JOIN NORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
  LEFT JOIN NORVA_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL
 WHERE I.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC)
 ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA)sql");
}

// PreencheEsquerda: blanks before the text as it is, to the width.
constexpr Format kCode = Format::Text.leftPadded(5);
// Aligns quantities to the right: 1234.5 takes eight characters with its separators and two
// decimals, so two blanks go in front.
constexpr Format kQuantity = Format{Kind::Number, "#,##0.00"}.leftPadded(10);
constexpr Format kRate = {Kind::Number, "#0"};

// What the two forms share; each sets its page, positions, fonts and limit.
Layout common(const char *routine)
{
    // Columns and lines are zero only until a form sets them, so a new form built on this must
    // fill both, besides its positions and lineLimit. The two statements are stored as functions
    // and not called here. The initialisers have to keep the order in which Layout declares its
    // members.
    return Layout{
        .routine = routine,
        .pitch = dotmatrix::Pitch::S10cpp,
        .columns = 0,
        .lines = 0,
        .lineSpacing = dotmatrix::LineSpacing::Seis,
        .spooler = true,
        .setup = SetupDialog::OncePerComponent,
        .entitySource = EntitySource::Customer,
        .programTag = kTag,
        .limitCountsItems = true,
        .preview = true,
        .headerStatement = header,
        .itemsStatement = items,
        .ownerParty = true,
    };
}

// The lambda, called on the spot, lets the layout start from common(), be altered field by field
// and still end up const. Its 72 lines at six per inch make a sheet of 12 inches.
const Layout kFostena = [] {
    Layout l = common("ImprimeNotaEntradaFostena");
    l.pitch = dotmatrix::Pitch::S10cpp;
    l.columns = 83;
    l.lines = 72;
    l.lineSpacing = dotmatrix::LineSpacing::Seis;
    // With Format::Fixed the string itself is printed; otherwise it names a column of the header
    // statement. The fonts matter to the fit: 40 characters from column 2 would run to 41 at the
    // page's pitch, over the code at 28, and clear it only in the narrower comp17.
    l.header = {
        {6, 61, "XX", Format::Fixed},
        {6, 70, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {11, 2, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40), comp17},
        {11, 28, "CODIGO_NATUREZA_OPERACAO", Format::Text, comp20},
        {14, 2, "RAZAO_SOCIAL_CLIENTE", Format::Text.cut(94), comp17},
        {14, 53, "CGC_CLIENTE", Format::TaxId},
        {14, 73, "DATA_EMISSAO"},
        {16, 2, "ENDERECO_CLIENTE", Format::Text.cut(77), comp17},
        {16, 62, "CEP_CLIENTE"},
        {16, 73, "DATA_ENTRADA"},
        {18, 2, "CIDADE_CLIENTE"},
        {18, 38, "FONE_CLIENTE", Format::Text, comp17},
        {18, 49, "UF_CLIENTE"},
        {18, 53, "IE_CLIENTE"},
    };
    // The cut or padded widths of the items below end before the next column even at the page's
    // own pitch: description 8 to 35, classification 36 to 39, quantity 46 to 55, unit price 57 to
    // 63, total 65 to 74. Keep that chain when moving a column.
    l.firstItemLine = 25;
    l.items = {
        {2, "CODIGO_MATERIAL", kCode, comp12},
        {8, "DESCRICAO", Format::Text.cut(28), comp12},
        {36, "CODIGO_CLASSIFICACAO", Format::Text.cut(4), comp12},
        {40, "CODIGO_SITUACAO_TRIBUTARIA", Format::Text, comp12},
        {44, "UNIDADE_ENTRADA", Format::Text, comp12},
        {46, "QUANTIDADE_UND", kQuantity, comp12},
        {57, "VALOR_UNITARIO", Format::Money.leftPadded(7), comp12},
        {65, "VALOR_TOTAL", Format::Money.leftPadded(10), comp12},
        {76, "ALIQUOTA_ICMS", kRate, comp12},
    };
    // Column 8 sets the observation under the descriptions. The source is the alias header() gives
    // to OBSERVACOES; its stored lines are kept as they are, so no wrapping width is set.
    l.observation = {.column = 8, .gap = 1, .everyLine = true, .source = "observacoes_corpo"};
    // Eleven items at one line each fill 25 to 35, which leaves 36 to 46 for the observation
    // before the totals on 47.
    l.lineLimit = 11;
    l.closing = {
        {47, 3, "BASE_ICMS", Format::Money},
        {47, 20, "VALOR_ICMS", Format::Money},
        {47, 70, "TOTAL_PRODUTOS", Format::MoneyRight},
        {49, 3, "FRETE", Format::Money},
        {49, 36, "0,00", Format::Fixed},
        {49, 50, "VALOR_IPI", Format::Money},
        {49, 70, "VALOR_TOTAL", Format::MoneyRight},
        {52, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {52, 50, "TIPO_FRETE"},
        {52, 65, "CGC_TRANSPORTADORA", Format::TaxId},
        {54, 2, "ENDERECO_TRANSPORTADORA"},
        {54, 44, "CIDADE_TRANSPORTADORA"},
        {54, 62, "UF_TRANSPORTADORA"},
        {54, 66, "IE_TRANSPORTADORA"},
        {56, 6, "QUANTIDADE_VOLUMES"},
        {56, 19, "ESPECIE_VOLUMES"},
        {56, 56, "PESO_BRUTO", Format::MoneyRight},
        {56, 70, "PESO_LIQUIDO", Format::MoneyRight},
        {69, 71, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
    };
    return l;
}();

// The unit at 97, clear of the quantity at 100 (the form had both at 100).
const Layout kDantova = [] {
    // The 96 lines at eight per inch give the same 12 inches as Fostena's 72 at six, so line
    // numbers cannot be carried from one form to the other: the first item is on 32 here and on 25
    // there.
    Layout l = common("ImprimeNotaEntradaDantova");
    l.pitch = dotmatrix::Pitch::S20cpp;
    l.columns = 175;
    l.lines = 96;
    l.lineSpacing = dotmatrix::LineSpacing::Oito;
    // No entry changes the font, so one character takes one column: the 40 characters from column
    // 2 end at 41, well before the code at 62.
    l.header = {
        {4, 125, "XX", Format::Fixed},
        {4, 155, "NOTA_ENTRADA", Format::DocumentNumber},
        {11, 2, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
        {11, 62, "CODIGO_NATUREZA_OPERACAO"},
        {15, 2, "RAZAO_SOCIAL_CLIENTE"},
        {15, 110, "CGC_CLIENTE", Format::TaxId},
        {15, 151, "DATA_EMISSAO"},
        {17, 2, "ENDERECO_CLIENTE"},
        {17, 90, "BAIRRO_CLIENTE"},
        {17, 130, "CEP_CLIENTE"},
        {17, 151, "DATA_ENTRADA"},
        {20, 2, "CIDADE_CLIENTE"},
        {20, 75, "FONE_CLIENTE"},
        {20, 103, "UF_CLIENTE"},
        {20, 115, "IE_CLIENTE"},
    };
    l.firstItemLine = 32;
    l.items = {
        {1, "CODIGO_MATERIAL", kCode},
        {11, "DESCRICAO", Format::Text.cut(28)},
        {87, "CODIGO_CLASSIFICACAO", Format::Text.cut(4)},
        {93, "CODIGO_SITUACAO_TRIBUTARIA"},
        {97, "UNIDADE_ENTRADA"},
        {100, "QUANTIDADE_UND", kQuantity},
        {122, "VALOR_UNITARIO", Format::Money.leftPadded(7)},
        {145, "VALOR_TOTAL", Format::Money.leftPadded(10)},
        {160, "ALIQUOTA_ICMS", kRate},
    };
    l.observation = {.column = 2, .gap = 1, .everyLine = true, .source = "observacoes_corpo"};
    l.lineLimit = 20;
    l.closing = {
        {60, 3, "BASE_ICMS", Format::Money},
        {60, 40, "VALOR_ICMS", Format::Money},
        {60, 145, "TOTAL_PRODUTOS", Format::MoneyRight},
        {63, 3, "FRETE", Format::Money},
        {63, 110, "VALOR_IPI", Format::Money},
        {63, 145, "VALOR_TOTAL", Format::MoneyRight},
        {67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {67, 89, "TIPO_FRETE"},
        {67, 135, "CGC_TRANSPORTADORA", Format::TaxId},
        {69, 2, "ENDERECO_TRANSPORTADORA"},
        {69, 75, "CIDADE_TRANSPORTADORA"},
        {69, 124, "UF_TRANSPORTADORA"},
        {69, 135, "IE_TRANSPORTADORA"},
        {72, 6, "QUANTIDADE_VOLUMES"},
        {72, 30, "ESPECIE_VOLUMES"},
        {72, 128, "PESO_BRUTO", Format::MoneyRight},
        {72, 150, "PESO_LIQUIDO", Format::MoneyRight},
        {90, 151, "NOTA_ENTRADA", Format::DocumentNumber},
    };
    return l;
}();

} // namespace printing::fostena

// Adds nothing to the layout: a change to this form belongs in kFostena, one for both forms in
// common(), header() or items().
void ImprimeNotaEntradaFostena(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::fostena::kFostena, owner, printer, key);
}

void ImprimeNotaEntradaDantova(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::fostena::kDantova, owner, printer, key);
}
