// The continuous forms of 88 lines at 20 characters per inch and 8 lines per inch that spread the
// items of a document over as many pages as they need: Istrovi's three and Kormiva Lorvalde's.
// The positions are the forms'.

#include "U_ImpressaoNotaEntrada.h"
#include "layoutengine.h"

namespace printing {
namespace {

using dotmatrix::comp12;
using dotmatrix::comp17;
using dotmatrix::comp20;
using dotmatrix::expandido;
using dotmatrix::negrito;

// Filler of eight asterisks for a voided box. A box too narrow for it passes its own shorter text
// to voidMark instead.
const char *const kVoid = "********";

// Builds one entry of a page's voidingMarks, with the position given as line then column, like the
// header and closing tables. The Bravonel form has its own helper of the same name in its own
// namespace and without the default text, so a change here does not reach that form.
Field voidMark(int line, int column, const char *text = kVoid)
{
    // Fixed makes the asterisks themselves the printed text. With a value format the string would
    // stand where the other tables name a column of the query.
    return {line, column, text, Format::Fixed};
}

// What every form of the family shares; each layout fills in its page and tables.
Layout continuousForm(const char *routine, int columns, std::vector<Branch> branches)
{
    // Designated initialisers must follow the declaration order of Layout, so a new shared setting
    // goes at its place in that order and not at the end. Members not named here keep their
    // defaults until a layout assigns them. entryTime belongs with the HORA_ENTRADA field that all
    // four headers print, and firstItemLine stays 0 because each layout sets the start of its
    // items through paging.baseLine.
    return {
        .routine = routine,
        .branches = std::move(branches),
        .guardedCompanyLookup = true,
        .pitch = dotmatrix::Pitch::S20cpp,
        .columns = columns,
        .lines = 88,
        .lineSpacing = dotmatrix::LineSpacing::Oito,
        .spooler = true,
        .setup = SetupDialog::OncePerComponent,
        .entitySource = EntitySource::Customer,
        .entryTime = true,
        .programTag = "/*PRG #7955*/",
        .firstItemLine = 0,
        .observation = {.width = 130, .column = 11, .gap = 1},
    };
}

// The three Istrovi layouts share this table, so a company added here is diverted from all three
// at once. Each call returns a fresh vector, which continuousForm moves into the layout it builds.
std::vector<Branch> istroviBranches()
{
    // Each entry pairs a company code with the routine that prints for it in place of the layout:
    // 4 goes to Restila and 5 to Quembro.
    return {{4, ImprimeNotaEntradaIstroviRestila}, {5, ImprimeNotaEntradaIstroviQuembro}};
}

// The lambda runs once, during static initialisation, so that the layout can start from the
// family's settings, be filled in step by step and still end up const. Until then the object is
// empty, so no static initialiser of another source file may print with it.
const Layout kContinuo = [] {
    Layout l = continuousForm("ImprimeNotaEntradaIstroviContinuo", 160, istroviBranches());
    l.header = {
        {3, 122, "XX", Format::Fixed},
        {4, 147, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {84, 147, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {10, 2, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
        {10, 55, "CODIGO_NATUREZA_OPERACAO"},
        {13, 2, "RAZAO_SOCIAL_FORNECEDOR"},
        {13, 104, "CGC_FORNECEDOR", Format::TaxId},
        {13, 150, "DATA_EMISSAO"},
        {15, 150, "DATA_ENTRADA"},
        {15, 2, "ENDERECO_FORNECEDOR"},
        {15, 119, "CEP_FORNECEDOR"},
        {17, 2, "CIDADE_FORNECEDOR"},
        {17, 64, "FONE_FORNECEDOR"},
        {17, 93, "UF_FORNECEDOR"},
        {17, 103, "IE_FORNECEDOR"},
        {17, 150, "HORA_ENTRADA"},
    };
    // Item entries give only a column and no line, since the line depends on how many items came
    // before on the page. The description fills at most columns 14 to 53.
    l.items = {
        {2, "CODIGO_MATERIAL"},
        {14, "DESCRICAO", Format::Text.cut(40)},
        {89, "UNIDADE_ENTRADA"},
        {100, "QUANTIDADE_UND", Format::Quantity},
        {120, "VALOR_UNITARIO", Format::MoneyRight},
        {140, "VALOR_TOTAL", Format::MoneyRight},
        {153, "ALIQUOTA_ICMS", Format::Rate},
    };
    // The totals and carrier boxes, which get real values only where the document ends. Each of
    // these positions has its counterpart in the voiding marks below, so moving a box means
    // changing both tables.
    l.closing = {
        {57, 17, "BASE_CALCULO_ICMS", Format::Money},
        {57, 50, "VALOR_ICMS", Format::Money},
        {57, 85, "0,00", Format::Fixed},
        {57, 115, "0,00", Format::Fixed},
        {57, 145, "TOTAL_PRODUTOS", Format::MoneyRight},
        {59, 17, "FRETE", Format::Money},
        {59, 50, "0,00", Format::Fixed},
        {59, 85, "0,00", Format::Fixed},
        {59, 115, "VALOR_IPI", Format::Money},
        {59, 145, "VALOR_TOTAL", Format::MoneyRight},
        {63, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {63, 99, "TIPO_FRETE"},
        {63, 107, "PLACA_CAMINHAO", Format::Text, comp12},
        {63, 133, "CGC_TRANSPORTADORA", Format::TaxId},
        {65, 2, "ENDERECO_TRANSPORTADORA"},
        {65, 96, "CIDADE_TRANSPORTADORA"},
        {65, 126, "UF_TRANSPORTADORA"},
        {65, 133, "IE_TRANSPORTADORA"},
        {67, 11, "QUANTIDADE_VOLUMES"},
        {67, 23, "ESPECIE_VOLUMES"},
        {67, 125, "PESO_BRUTO", Format::MoneyRight},
        {67, 149, "PESO_LIQUIDO", Format::MoneyRight},
    };
    // The base line plus the capacity, 27 + 25 = 52, stays above the first totals line, 57; keep
    // that margin when changing either. A document of 26 items cannot fit on one page. The marks
    // have their own columns, some a little off the value's, as 67,5 for the volumes printed at
    // 67,11. The state gets two asterisks because eight from column 126 would reach 133, where the
    // tax number starts.
    l.paging = {
        .baseLine = 27,
        .capacity = 25,
        .carryColumn = 10,
        .voidingMarks = {
            voidMark(57, 17),        voidMark(57, 50),  voidMark(57, 85), voidMark(57, 115),
            voidMark(57, 145),       voidMark(59, 17),  voidMark(59, 50), voidMark(59, 85),
            voidMark(59, 115),       voidMark(59, 145), voidMark(63, 2),  voidMark(63, 99, "*"),
            voidMark(63, 107),       voidMark(63, 133), voidMark(65, 2),  voidMark(65, 96),
            voidMark(65, 126, "**"), voidMark(65, 133), voidMark(67, 5),  voidMark(67, 23),
            voidMark(67, 126),       voidMark(67, 151),
        }};
    return l;
}();

// Same family and company table as the form above, but five columns wider and with its own
// positions throughout. Only the observation's column departs from the shared settings.
const Layout kSorvane = [] {
    Layout l = continuousForm("ImprimeNotaEntradaIstroviSorvane", 165, istroviBranches());
    // The two document numbers are again 80 lines apart, on 1 and 81. The description, cut to 40
    // characters, ends at column 41 and leaves six free columns before the code at 48, so a longer
    // cut soon runs into it.
    l.header = {
        {3, 122, "XX", Format::Fixed},
        {1, 147, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {81, 147, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {9, 2, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40), comp20},
        {9, 48, "CODIGO_NATUREZA_OPERACAO"},
        {13, 3, "RAZAO_SOCIAL_FORNECEDOR"},
        {13, 104, "CGC_FORNECEDOR", Format::TaxId},
        {13, 150, "DATA_EMISSAO"},
        {16, 150, "DATA_ENTRADA"},
        {16, 3, "ENDERECO_FORNECEDOR"},
        {16, 119, "CEP_FORNECEDOR"},
        {19, 3, "CIDADE_FORNECEDOR"},
        {19, 66, "FONE_FORNECEDOR"},
        {19, 95, "UF_FORNECEDOR"},
        {19, 103, "IE_FORNECEDOR"},
        {19, 150, "HORA_ENTRADA"},
    };
    // The columns are tighter here: the unit has four, 75 to 78, before the quantity begins at 79.
    l.items = {
        {1, "CODIGO_MATERIAL"},
        {10, "DESCRICAO", Format::Text.cut(40)},
        {75, "UNIDADE_ENTRADA"},
        {79, "QUANTIDADE_UND", Format::Quantity},
        {88, "VALOR_UNITARIO", Format::MoneyRight},
        {110, "VALOR_TOTAL", Format::MoneyRight},
        {132, "ALIQUOTA_ICMS", Format::Rate},
    };
    // Assigning the one member keeps the family's width of 130 and gap of 1; assigning a whole new
    // observation would reset both to their defaults.
    l.observation.column = 10;
    l.closing = {
        {53, 18, "BASE_CALCULO_ICMS", Format::Money},
        {53, 45, "VALOR_ICMS", Format::Money},
        {53, 80, "0,00", Format::Fixed},
        {53, 110, "0,00", Format::Fixed},
        {53, 145, "TOTAL_PRODUTOS", Format::MoneyRight},
        {56, 19, "FRETE", Format::Money},
        {56, 45, "0,00", Format::Fixed},
        {56, 80, "0,00", Format::Fixed},
        {56, 110, "VALOR_IPI", Format::Money},
        {56, 145, "VALOR_TOTAL", Format::MoneyRight},
        {60, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {60, 92, "TIPO_FRETE"},
        {60, 98, "PLACA_CAMINHAO", Format::Text, comp12},
        {60, 135, "CGC_TRANSPORTADORA", Format::TaxId},
        {62, 3, "ENDERECO_TRANSPORTADORA"},
        {62, 80, "CIDADE_TRANSPORTADORA"},
        {62, 119, "UF_TRANSPORTADORA"},
        {62, 133, "IE_TRANSPORTADORA"},
        {65, 11, "QUANTIDADE_VOLUMES"},
        {65, 23, "ESPECIE_VOLUMES"},
        {65, 117, "PESO_BRUTO", Format::MoneyRight},
        {65, 145, "PESO_LIQUIDO", Format::MoneyRight},
    };
    // 27 + 24 = 51 leaves a single free line before the totals on 53, so the capacity has next to
    // no room to grow. The freight type takes one asterisk because eight from column 92 would end
    // at 99, over the plate that starts at 98.
    l.paging = {
        .baseLine = 27,
        .capacity = 24,
        .carryColumn = 10,
        .voidingMarks = {
            voidMark(53, 18),        voidMark(53, 45),  voidMark(53, 80), voidMark(53, 110),
            voidMark(53, 145),       voidMark(56, 19),  voidMark(56, 45), voidMark(56, 80),
            voidMark(56, 110),       voidMark(56, 145), voidMark(60, 2),  voidMark(60, 92, "*"),
            voidMark(60, 98),        voidMark(60, 133), voidMark(62, 3),  voidMark(62, 80),
            voidMark(62, 119, "**"), voidMark(62, 133), voidMark(65, 5),  voidMark(65, 23),
            voidMark(65, 117),       voidMark(65, 145),
        }};
    return l;
}();

const Layout kPelvora = [] {
    Layout l = continuousForm("ImprimeNotaEntradaIstroviPelvora", 165, istroviBranches());
    // Overrides the family's true. The setting has three states, since Celmira's form leaves it at
    // nullopt, so false is a choice of its own and not the same as unset.
    l.spooler = false;
    l.header = {
        {2, 122, "XX", Format::Fixed},
        {3, 147, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {83, 147, "NOTA_ENTRADA", Format::DocumentNumber, expandido},
        {9, 3, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40)},
        {9, 55, "CODIGO_NATUREZA_OPERACAO"},
        {12, 3, "RAZAO_SOCIAL_FORNECEDOR"},
        {12, 108, "CGC_FORNECEDOR", Format::TaxId},
        {12, 150, "DATA_EMISSAO"},
        {14, 150, "DATA_ENTRADA"},
        {14, 3, "ENDERECO_FORNECEDOR"},
        {14, 119, "CEP_FORNECEDOR"},
        {16, 3, "CIDADE_FORNECEDOR"},
        {16, 64, "FONE_FORNECEDOR"},
        {16, 93, "UF_FORNECEDOR"},
        {16, 103, "IE_FORNECEDOR"},
        {16, 150, "HORA_ENTRADA"},
    };
    // The quantity stands left of the unit on this form.
    l.items = {
        {2, "CODIGO_MATERIAL"},
        {14, "DESCRICAO", Format::Text.cut(40)},
        {89, "UNIDADE_ENTRADA"},
        {61, "QUANTIDADE_UND", Format::Quantity},
        {120, "VALOR_UNITARIO", Format::MoneyRight},
        {140, "VALOR_TOTAL", Format::MoneyRight},
        {153, "ALIQUOTA_ICMS", Format::Rate},
    };
    l.closing = {
        {52, 19, "BASE_CALCULO_ICMS", Format::Money},
        {52, 50, "VALOR_ICMS", Format::Money},
        {52, 85, "0,00", Format::Fixed},
        {52, 115, "0,00", Format::Fixed},
        {52, 145, "TOTAL_PRODUTOS", Format::MoneyRight},
        {54, 19, "FRETE", Format::Money},
        {54, 50, "0,00", Format::Fixed},
        {54, 85, "0,00", Format::Fixed},
        {54, 115, "VALOR_IPI", Format::Money},
        {54, 145, "VALOR_TOTAL", Format::MoneyRight},
        {58, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {58, 99, "TIPO_FRETE"},
        {58, 107, "PLACA_CAMINHAO", Format::Text, comp12},
        {58, 133, "CGC_TRANSPORTADORA", Format::TaxId},
        {60, 2, "ENDERECO_TRANSPORTADORA"},
        {60, 100, "CIDADE_TRANSPORTADORA"},
        {60, 132, "UF_TRANSPORTADORA"},
        {60, 138, "IE_TRANSPORTADORA"},
        {62, 11, "QUANTIDADE_VOLUMES"},
        {62, 23, "ESPECIE_VOLUMES"},
        {62, 125, "PESO_BRUTO", Format::MoneyRight},
        {62, 149, "PESO_LIQUIDO", Format::MoneyRight},
        {69, 108, "NOTA_ENTRADA", Format::DocumentNumber},
    };
    l.paging = {
        .baseLine = 25,
        .capacity = 25,
        .carryColumn = 10,
        .voidingMarks = {
            voidMark(52, 19),        voidMark(52, 50),  voidMark(52, 85), voidMark(52, 115),
            voidMark(52, 145),       voidMark(54, 19),  voidMark(54, 50), voidMark(54, 85),
            voidMark(54, 115),       voidMark(54, 145), voidMark(58, 2),  voidMark(58, 99, "*"),
            voidMark(58, 107),       voidMark(58, 133), voidMark(60, 2),  voidMark(60, 96),
            voidMark(60, 126, "**"), voidMark(60, 133), voidMark(62, 5),  voidMark(62, 23),
            voidMark(62, 125),       voidMark(62, 149),
        }};
    return l;
}();

// The company is read and not used: every company prints on this form.
const Layout kKormivaLorvalde = [] {
    // The empty branch table is what makes every company print here: there is no entry that could
    // divert the call to another routine.
    Layout l = continuousForm("ImprimeNotaEntradaKormivaLorvalde", 165, {});
    l.district = true;
    // Styles combine with the | operator: the number at the head is bold at comp12, the one at the
    // foot comp12 alone.
    l.header = {
        {3, 126, "XX", Format::Fixed},
        {2, 147, "NOTA_ENTRADA", Format::DocumentNumber, negrito | comp12},
        {83, 147, "NOTA_ENTRADA", Format::DocumentNumber, comp12},
        {9, 1, "DESCRICAO_NATUREZA_OPERACAO", Format::Text.cut(40), comp17},
        {9, 61, "CODIGO_NATUREZA_OPERACAO"},
        {12, 1, "RAZAO_SOCIAL_FORNECEDOR"},
        {12, 108, "CGC_FORNECEDOR", Format::TaxId},
        {12, 142, "DATA_EMISSAO"},
        {14, 142, "DATA_ENTRADA"},
        {14, 1, "ENDERECO_FORNECEDOR"},
        {14, 120, "CEP_FORNECEDOR"},
        {14, 84, "BAIRRO_FORNECEDOR"},
        {16, 1, "CIDADE_FORNECEDOR"},
        {16, 72, "FONE_FORNECEDOR"},
        {16, 101, "UF_FORNECEDOR"},
        {16, 107, "IE_FORNECEDOR"},
        {16, 142, "HORA_ENTRADA"},
    };
    l.items = {
        {2, "CODIGO_MATERIAL"},
        {11, "DESCRICAO", Format::Text.cut(40)},
        {79, "UNIDADE_ENTRADA"},
        {86, "QUANTIDADE_UND", Format::Quantity},
        {105, "VALOR_UNITARIO", Format::MoneyRight},
        {137, "VALOR_TOTAL", Format::MoneyRight},
        {149, "ALIQUOTA_ICMS", Format::Rate},
    };
    l.closing = {
        {59, 17, "BASE_CALCULO_ICMS", Format::Money},
        {59, 45, "VALOR_ICMS", Format::Money},
        {59, 83, "0,00", Format::Fixed},
        {59, 115, "0,00", Format::Fixed},
        {59, 145, "TOTAL_PRODUTOS", Format::MoneyRight},
        {61, 17, "FRETE", Format::Money},
        {61, 45, "0,00", Format::Fixed},
        {61, 83, "0,00", Format::Fixed},
        {61, 115, "VALOR_IPI", Format::Money},
        {61, 145, "VALOR_TOTAL", Format::MoneyRight},
        {64, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {64, 101, "TIPO_FRETE"},
        {64, 107, "PLACA_CAMINHAO", Format::Text, comp12},
        {64, 135, "CGC_TRANSPORTADORA", Format::TaxId},
        {66, 3, "ENDERECO_TRANSPORTADORA"},
        {66, 76, "CIDADE_TRANSPORTADORA"},
        {66, 129, "UF_TRANSPORTADORA"},
        {66, 135, "IE_TRANSPORTADORA"},
        {68, 11, "QUANTIDADE_VOLUMES"},
        {68, 27, "ESPECIE_VOLUMES"},
        {68, 123, "PESO_BRUTO", Format::MoneyRight},
        {68, 149, "PESO_LIQUIDO", Format::MoneyRight},
        {83, 35, "RAZAO_SOCIAL_FORNECEDOR", Format::Text.after("Cliente: ").cut(60)},
        {83, 100, "VALOR_TOTAL", Format::Money.after("Valor Total: ")},
    };
    // Two boxes of line 68 that the last page leaves empty are voided too.
    l.paging = {.baseLine = 23,
                .capacity = 32,
                .carryColumn = 10,
                .voidingMarks = {
                    voidMark(59, 17),        voidMark(59, 50),          voidMark(59, 82),
                    voidMark(59, 115),       voidMark(59, 150),         voidMark(61, 17),
                    voidMark(61, 50),        voidMark(61, 115),         voidMark(61, 150),
                    voidMark(64, 3),         voidMark(64, 101, "*"),    voidMark(64, 107),
                    voidMark(64, 135),       voidMark(66, 3),           voidMark(66, 76),
                    voidMark(66, 129, "**"), voidMark(66, 135),         voidMark(68, 5),
                    voidMark(68, 27),        voidMark(68, 55, "*****"), voidMark(68, 76, "*****"),
                    voidMark(68, 125),       voidMark(68, 150),
                }};
    return l;
}();

} // namespace
} // namespace printing

// Being called does not mean that this layout prints: for companies 4 and 5 its branch table names
// the Restila and Quembro routines. All the routines share one signature, which lets a branch
// entry hold any of them.
void ImprimeNotaEntradaIstroviContinuo(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kContinuo, owner, printer, key);
}

void ImprimeNotaEntradaIstroviSorvane(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kSorvane, owner, printer, key);
}

void ImprimeNotaEntradaIstroviPelvora(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kPelvora, owner, printer, key);
}

// Unlike the three routines above, this one prints its own layout whatever the company.
void ImprimeNotaEntradaKormivaLorvalde(QObject *owner, dotmatrix::Printer *printer, double key)
{
    printing::printLayout(printing::kKormivaLorvalde, owner, printer, key);
}
