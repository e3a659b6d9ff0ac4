/*
 * Runs the dialog that prints a transit guide or a sanitary certificate for one outgoing invoice
 * on a dot-matrix printer. Showing the form loads the company's defaults into the fields. A click
 * on either button queries the invoice's product summary, sets the page geometry for the
 * configured layout name, opens the printer, runs the firm routine found under that same name and
 * closes the printer. The totals blocks are tables of positions that one method, imprimeTotais,
 * interprets. It takes its texts from the summary row, the edit fields and members such as
 * Total_Peso, Total_Quantidade and Consignatario_Ini, which must hold their values before a totals
 * method is called.
 */
#include "U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include "firmroutines.h"

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/dotmatrix/printer.h>
#include <platform/text/formats.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/deploymentsettings.h>

#include <QDate>

#include <optional>
#include <span>
#include <vector>

// Set by abreCertificadoInspecao before the dialog is shown and reset by the destructor, so check
// it for null before using it outside the dialog's lifetime.
TF_Rel_Nota_Avulsa_Certificado_Inspecao *F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;

namespace printing {

namespace {

using dotmatrix::LineSpacing;
using dotmatrix::Pitch;

// Shared by the geometry table and the print click, which have to agree on it: the name picks the
// 44-line page and also switches the summary to the SQL with the inspection code.
const char *const kGuiaTulvio = "ex_impressao_guia_transito_tulvio";

// The summary of the invoice's products; the guide form of one firm reads the inspection code of
// each product and no issue date.
QString resumo(bool codigoSif)
{
    // The inner query groups the items by description and product and adds up quantity and weight.
    // The window functions outside repeat the invoice-wide values on each row, so a form can read
    // them from whichever row is current. Where minimum and maximum differ the column reads
    // DIVERSOS, while NOTAS reads as a range such as "10 a 12", or as one number when both agree.
    // Only a note with SITUACAO 'I' gives rows. The %1 marker takes one column together with its
    // comma and space, so both replacements must end in them.
    return QStringLiteral(R"sql(SELECT S.DESCRICAO, S.VOLUME1, S.VOLUME2,
       CASE WHEN S.PRODUTO IS NULL THEN S.VOLUME1 ELSE S.VOLUME2 END NATUREZA_VOLUME,
       S.PONTO_EMBARQUE, S.CIDADE, S.ENDERECO_ORIGEM, S.REMETENTE, S.EMBARCADOR,
       S.ESTABELECIMENTO_ORIGEM, S.SIF, COALESCE(MAX(S.MARCA) OVER (), ' ') MARCA,
       MIN(S.CLIENTE) OVER () CONSIGNATARIO_INI, MAX(S.CLIENTE) OVER () CONSIGNATARIO_FIM,
       CASE WHEN MIN(S.CLIENTE) OVER () = MAX(S.CLIENTE) OVER () THEN MIN(S.CLIENTE) OVER ()
            ELSE 'DIVERSOS' END CONSIGNATARIO,
       MIN(S.DESTINO) OVER () DESTINO_INI, MAX(S.DESTINO) OVER () DESTINO_FIM,
       CASE WHEN MIN(S.DESTINO) OVER () = MAX(S.DESTINO) OVER () THEN MIN(S.DESTINO) OVER ()
            ELSE 'DIVERSOS' END DESTINO,
       MIN(S.ENDERECO_DESTINO) OVER () ENDERECO_DESTINO_INI,
       MAX(S.ENDERECO_DESTINO) OVER () ENDERECO_DESTINO_FIM,
       CASE WHEN MIN(S.ENDERECO_DESTINO) OVER () = MAX(S.ENDERECO_DESTINO) OVER ()
            THEN MIN(S.ENDERECO_DESTINO) OVER () ELSE 'DIVERSOS' END ENDERECO_DESTINO,
       MIN(S.NOTA_SAIDA) OVER () NOTA_INI, MAX(S.NOTA_SAIDA) OVER () NOTA_FIM,
       CASE WHEN MIN(S.NOTA_SAIDA) OVER () = MAX(S.NOTA_SAIDA) OVER ()
            THEN CAST(MIN(S.NOTA_SAIDA) OVER () AS VARCHAR)
            ELSE CAST(MIN(S.NOTA_SAIDA) OVER () AS VARCHAR) || ' a ' ||
                 CAST(MAX(S.NOTA_SAIDA) OVER () AS VARCHAR) END NOTAS,
       S.QUANTIDADE, S.PESO, COUNT(*) OVER () QUANTIDADE_TOTAL, SUM(S.PESO) OVER () PESO_TOTAL,
       %1S.PRODUTO, S.NOTA_SAIDA
  FROM (SELECT COALESCE(P.DESCRICAO_CERTIFICADO, I.DESCRICAO) DESCRICAO, MAX(I.UNIDADE) VOLUME1,
               P.ESPECIE_VOLUME VOLUME2, CONCAT(E.CIDADE, ' - ', E.UF) PONTO_EMBARQUE, E.CIDADE,
               E.ENDERECO ENDERECO_ORIGEM, E.RAZAO_SOCIAL REMETENTE, E.RAZAO_SOCIAL EMBARCADOR,
               E.RAZAO_SOCIAL ESTABELECIMENTO_ORIGEM, E.SIF, MAX(N.MARCA) MARCA,
               C.RAZAO_SOCIAL CLIENTE, CONCAT(C.CIDADE, ' - ', C.UF) DESTINO,
               CONCAT(C.ENDERECO, ' ', C.NUMERO) ENDERECO_DESTINO, N.NOTA_SAIDA,
               SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, N.DATA_EMISSAO,
               I.SEQUENCIAL_PRODUTO PRODUTO, P.CODIGO_PRODUTO_SIF
          FROM NORVA_MAT.NOTA_SAIDA N
          JOIN NORVA_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
          JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
          JOIN NORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
          LEFT JOIN NORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE N.SEQUENCIAL_NOTA_SAIDA = CAST(:NOTA_SAIDA AS NUMERIC) AND N.SITUACAO = 'I'
         GROUP BY COALESCE(P.DESCRICAO_CERTIFICADO, I.DESCRICAO), I.SEQUENCIAL_PRODUTO,
                  P.ESPECIE_VOLUME, P.CODIGO_PRODUTO_SIF, E.CIDADE, E.UF, E.ENDERECO,
                  E.RAZAO_SOCIAL, E.SIF, C.RAZAO_SOCIAL, C.CIDADE, C.UF, C.ENDERECO, C.NUMERO,
                  N.NOTA_SAIDA, N.DATA_EMISSAO) S
 ORDER BY S.DESCRICAO)sql")
        .arg(codigoSif ? QStringLiteral("S.CODIGO_PRODUTO_SIF, ")
                       : QStringLiteral("S.DATA_EMISSAO, "));
}

// Distinct edibility values in order: a partly edible invoice reads 0 first.
const char *const kComestivel =
    R"sql(SELECT /*PRG#8939*/ DISTINCT COALESCE(P.COMESTIVEL, 0) COMESTIVEL
  FROM NORVA_MAT.NOTA_SAIDA N
  JOIN NORVA_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
  JOIN NORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
 WHERE N.NOTA_SAIDA = CAST(:NOTA_SAIDA AS NUMERIC)
 ORDER BY 1)sql";

// ---- page geometry by the configured firm variant ------------------------------------------

enum class Comestivel { Qualquer, Sim, Nao };

// One page set-up and the layout names that use it. Guide and certificate names are kept in
// separate lists because the document type decides which of the two is searched, and the two
// documents may also differ in width.
struct Geometria
{
    std::vector<const char *> guias;
    std::vector<const char *> certificados;
    int linhas;
    int colunasGuia;        ///< 0 keeps the current value
    int colunasCertificado; ///< 0 keeps the current value
    // Empty leaves the printer as it is: at the constructor's spacing, or at that of an earlier
    // print from the same dialog. The same goes for cpp.
    std::optional<LineSpacing> lpp;
    std::optional<Pitch> cpp;
    // Sim limits the row to guides of edible products, Nao shuts those guides out, and Qualquer
    // ignores edibility.
    Comestivel comestivel = Comestivel::Qualquer;
};

// The last row is the one of any other value.
const std::vector<Geometria> &geometrias()
{
    // Built on first use and kept for the life of the program, which lets geometriaDe return
    // references into it. A name may stand in two rows only if comestivel tells them apart, as in
    // the two zumbera_beef rows; otherwise the first row hides the second. The last row has no
    // names, so the search cannot match it and it stays free to be the fallback; new rows go above
    // it.
    static const std::vector<Geometria> tabela = {
        {{"ex_impressao_guia_transito_hurtelo_para"},
         {"ex_impressao_certificado_sanitario_hurtelo_para",
          "ex_impressao_certificado_sanitario_ekvanto"},
         51,
         136,
         0,
         {},
         {}},
        {{"ex_impressao_guia_transito_istrovi", "ex_ImpressaoGuiaTransitoIstroviTulvio",
          "ex_impressao_guia_transito_istrovi_sorvane"},
         {"ex_impressao_certificado_sanitario_istrovi",
          "ex_impressao_certificado_sanitario_dorlenta",
          "ex_impressao_certificado_sanitario_istrovi_sorvane",
          "ex_ImpressaoCertificadoSanitarioIstroviTulvio",
          "ex_impressao_certificado_sanitario_istrovi_pelvora"},
         57,
         155,
         155,
         LineSpacing::Oito,
         Pitch::S20cpp},
        {{kGuiaTulvio}, {}, 44, 136, 136, LineSpacing::Seis, Pitch::S20cpp},
        {{"ex_impressao_guia_transito_wendrola"},
         {"ex_impressao_certificado_sanitario_wendrola"},
         64,
         160,
         160,
         LineSpacing::Oito,
         Pitch::S17cpp},
        {{"ex_impressao_guia_transito_yastrene"},
         {},
         51,
         136,
         136,
         LineSpacing::Seis,
         Pitch::S17cpp},
        {{"ex_ImpressaoGuiaTransitoTrevisca"},
         {"ex_ImpressaoCertificadoSanitarioTrevisca"},
         48,
         133,
         133,
         LineSpacing::Seis,
         Pitch::S17cpp},
        {{"ex_impressao_guia_transito_ostrenda"},
         {"ex_impressao_certificado_sanitario_ostrenda"},
         64,
         133,
         133,
         LineSpacing::Oito,
         Pitch::S17cpp},
        {{"ex_impressao_guia_transito_celmira_varnesto"}, {}, 48, 136, 136, {}, {}},
        {{"ex_impressao_guia_transito_zumbera_beef"},
         {},
         63,
         140,
         140,
         LineSpacing::Oito,
         Pitch::S17cpp,
         Comestivel::Sim},
        {{"ex_impressao_guia_transito_zumbera_beef"},
         {"ex_impressao_certificado_sanitario_zumbera_beef"},
         44,
         136,
         136,
         LineSpacing::Seis,
         Pitch::S17cpp,
         Comestivel::Nao},
        {{"ex_impressao_guia_transito_calpiro_alimentos"},
         {},
         44,
         136,
         136,
         LineSpacing::Seis,
         Pitch::S17cpp},
        {{},
         {"ex_impressao_certificado_sanitario_calpiro_alimentos"},
         48,
         136,
         136,
         LineSpacing::Seis,
         Pitch::S17cpp},
        {{}, {}, 44, 136, 0, {}, {}},
    };
    return tabela;
}

// Returns the first row that lists the name for the document type and accepts the edibility. For
// the zumbera_beef guide, true matches the Sim row with 63 lines and 140 columns, while false
// skips that row and reaches the Nao row with 44 lines and 136 columns. An empty or unlisted name
// ends at the last row, so the caller gets a usable geometry in every case.
const Geometria &geometriaDe(bool guia, const QString &valor, bool comestivel)
{
    const auto &tabela = geometrias();
    for (const Geometria &g : tabela) {
        if (g.comestivel == Comestivel::Sim && !(guia && comestivel))
            continue;
        // Certificates pass this test whatever the flag says, because guia is false for them. That
        // is how the zumbera_beef certificate reaches its row, which is marked Nao.
        if (g.comestivel == Comestivel::Nao && guia && comestivel)
            continue;
        for (const char *nome : guia ? g.guias : g.certificados)
            if (valor == QLatin1String(nome))
                return g;
    }
    return tabela.back();
}

// Tells for which guides the edibility query runs before printing. The calpiro_alimentos guide has
// a single geometry row, so for it the answer changes layout_comestivel but not the page.
bool separaComestivel(const QString &guia)
{
    return guia == QLatin1String("ex_impressao_guia_transito_zumbera_beef") ||
           guia == QLatin1String("ex_impressao_guia_transito_calpiro_alimentos");
}

// Trimmed because the results are compared as whole strings with layout names and METODO_C, and
// surrounding blanks in a stored value would make those comparisons fail.
QString configuracao(const char *coluna)
{
    return LeConfiguracao(QLatin1String(coluna)).toString().trimmed();
}

} // namespace

// ---- the totals block of each form ---------------------------------------------------------

enum class Valor {
    Notas,
    Serie,
    Peso,
    Quantidade,
    Graus,
    PontoEmbarque,
    Remetente,
    Embarcador,
    /// the summary's origin, "- S.I.F " and the typed inspection number
    OrigemSif,
    /// the typed origin when filled, else OrigemSif
    OrigemInformada,
    // Comes from the document the dialog was opened with, not from the summary; EmpresaSelecionada
    // does too.
    CidadeSelecionada,
    EmpresaSelecionada,
    // Prints Posicao::texto as it stands, so an entry with this value must supply one.
    Texto,
    Consignatario,
    /// the text, then the plant's fixed inspection number
    Sif,
    Transporte,
    TransporteRodoviario,
    Destino,
    HoraLacre,
    NumeroLacre,
    Vias,
    // the date line
    CidadeData,
    // The order of the entries counts: linhaDaData takes CidadeData and everything after it as the
    // date line, which prints in the normal font instead of comp17. A new value that is not part
    // of that line has to go above CidadeData.
    Dia,
    Mes,
    Ano,
    // Two digits, such as 25 for 2025, where Ano gives four.
    Ano2,
};
// ComDados and SemDados follow whether the company's IMPRIME_DADOS_CERTIFICADO is 1; Diversos and
// NaoDiversos follow ImprimeDiversos. Within each pair exactly one holds, so two entries can share
// a place on the form and only one of them prints.
enum class Quando { Sempre, ComDados, SemDados, Diversos, NaoDiversos };
// Compared with the setting calculo_faturamento: MetodoC needs the value METODO_C, Outro needs a
// different one, an empty one included, and Ambos prints under either.
enum class Modo { Ambos, MetodoC, Outro };

// One text on a form, with its place and the two conditions that must both hold for it to print.
// Entries are printed in table order, so moving one can change which text ends up on top where two
// overlap.
struct Posicao
{
    Valor valor;
    int linha;
    int coluna;
    Modo modo = Modo::Ambos;
    Quando quando = Quando::Sempre;
    // Read for Texto, where it is the whole text, and for Sif, where it is the prefix of the
    // number. Other values ignore it and leave it null.
    const char *texto = nullptr;
};

// Pairs a position table with its choice of date. The span does not own the entries, so the table
// must outlive the call; the tables below are constants with static lifetime.
struct TotaisCertificado
{
    std::span<const Posicao> posicoes;
    /// The date line prints the invoice's issue date instead of today's.
    bool dataEmissao = false;
};

namespace {

using M = Modo;
using Q = Quando;
using V = Valor;

// Printed in place of the consignee and the destination. The summary SQL spells the same word in
// its own text, so a change of wording has to be made in both.
constexpr const char *kDiversos = "DIVERSOS";
// Ends in a space because the number is appended directly.
constexpr const char *kSif = "S.I.F. ";

constexpr Posicao kCertificado[] = {
    {V::Notas, 23, 32, M::Outro},
    {V::Notas, 23, 24, M::MetodoC},
    {V::Serie, 23, 60, M::Outro},
    {V::Serie, 23, 44, M::MetodoC},
    {V::Peso, 23, 76, M::Outro},
    {V::Peso, 23, 66, M::MetodoC},
    {V::Quantidade, 23, 97, M::Outro},
    {V::Quantidade, 23, 87, M::MetodoC},
    {V::Graus, 23, 113, M::Outro},
    {V::Graus, 23, 103, M::MetodoC},
    {V::PontoEmbarque, 26, 31, M::MetodoC},
    {V::Remetente, 26, 95, M::MetodoC},
    {V::Embarcador, 28, 97, M::MetodoC},
    {V::CidadeSelecionada, 26, 37, M::Ambos, Q::ComDados},
    {V::EmpresaSelecionada, 26, 103, M::Ambos, Q::ComDados},
    {V::Texto, 27, 33, M::Outro, Q::Sempre, "CELMIRA"},
    {V::Texto, 27, 25, M::MetodoC, Q::Sempre, "CELMIRA"},
    {V::Texto, 27, 103, M::Outro, Q::Diversos, kDiversos},
    {V::Texto, 27, 89, M::MetodoC, Q::Diversos, kDiversos},
    {V::Consignatario, 26, 95, M::Outro, Q::NaoDiversos},
    {V::Consignatario, 27, 99, M::MetodoC, Q::NaoDiversos},
    {V::Sif, 28, 47, M::Ambos, Q::ComDados, kSif},
    {V::EmpresaSelecionada, 28, 103, M::Ambos, Q::ComDados},
    {V::Transporte, 29, 35, M::Outro, Q::SemDados},
    {V::Transporte, 29, 28, M::MetodoC, Q::SemDados},
    {V::TransporteRodoviario, 29, 39, M::Ambos, Q::ComDados},
    {V::Texto, 29, 96, M::Ambos, Q::Diversos, kDiversos},
    {V::Destino, 29, 96, M::Outro, Q::NaoDiversos},
    {V::Destino, 29, 92, M::MetodoC, Q::NaoDiversos},
    {V::HoraLacre, 30, 47, M::Outro},
    {V::NumeroLacre, 30, 100, M::Outro},
    {V::HoraLacre, 30, 38, M::MetodoC},
    {V::NumeroLacre, 30, 89, M::MetodoC},
    {V::Vias, 31, 87, M::Outro},
    {V::Vias, 31, 79, M::MetodoC},
    {V::Dia, 34, 94, M::Outro},
    {V::Mes, 34, 106, M::Outro},
    {V::Ano, 34, 135, M::Outro},
    {V::Dia, 34, 87, M::MetodoC},
    {V::Mes, 34, 97, M::MetodoC},
    {V::Ano, 34, 122, M::MetodoC},
};

constexpr Posicao kGuiaCelmira[] = {
    {V::Notas, 23, 25, M::MetodoC},
    {V::Notas, 23, 32, M::Outro},
    {V::Serie, 23, 55, M::MetodoC},
    {V::Serie, 23, 60, M::Outro},
    {V::Peso, 23, 71, M::MetodoC},
    {V::Peso, 23, 76, M::Outro},
    {V::Quantidade, 23, 92, M::MetodoC},
    {V::Quantidade, 23, 97, M::Outro},
    {V::Graus, 23, 107, M::MetodoC},
    {V::Graus, 23, 113, M::Outro},
    {V::PontoEmbarque, 24, 31, M::MetodoC},
    {V::Remetente, 24, 95, M::MetodoC},
    {V::Embarcador, 26, 97, M::MetodoC},
    {V::OrigemSif, 26, 41, M::MetodoC},
    {V::CidadeSelecionada, 26, 37, M::Ambos, Q::ComDados},
    {V::EmpresaSelecionada, 26, 103, M::Ambos, Q::ComDados},
    {V::Sif, 28, 47, M::Ambos, Q::ComDados, kSif},
    {V::EmpresaSelecionada, 28, 103, M::Ambos, Q::ComDados},
    {V::Texto, 25, 28, M::MetodoC, Q::Sempre, "CELMIRA"},
    {V::Texto, 27, 33, M::Outro, Q::Sempre, "CELMIRA"},
    {V::Texto, 25, 98, M::MetodoC, Q::Diversos, kDiversos},
    {V::Texto, 27, 103, M::Outro, Q::Diversos, kDiversos},
    {V::Consignatario, 25, 98, M::MetodoC, Q::NaoDiversos},
    {V::Consignatario, 27, 103, M::Outro, Q::NaoDiversos},
    {V::TransporteRodoviario, 29, 39, M::Ambos, Q::ComDados},
    {V::Transporte, 27, 30, M::MetodoC, Q::SemDados},
    {V::Transporte, 28, 35, M::Outro, Q::SemDados},
    {V::Texto, 27, 92, M::Ambos, Q::Diversos, kDiversos},
    {V::Destino, 27, 92, M::MetodoC, Q::NaoDiversos},
    {V::Destino, 29, 96, M::Outro, Q::NaoDiversos},
    {V::HoraLacre, 28, 40, M::MetodoC},
    {V::NumeroLacre, 28, 96, M::MetodoC},
    {V::HoraLacre, 30, 47, M::Outro},
    {V::NumeroLacre, 30, 100, M::Outro},
    {V::Vias, 29, 80, M::MetodoC},
    {V::Vias, 31, 87, M::Outro},
    {V::CidadeData, 32, 25, M::MetodoC},
    {V::Dia, 32, 77, M::MetodoC},
    {V::Mes, 32, 95, M::MetodoC},
    {V::Ano, 32, 126, M::MetodoC},
    {V::Dia, 34, 94, M::Outro},
    {V::Mes, 34, 106, M::Outro},
    {V::Ano, 34, 135, M::Outro},
};

// Under any other method the series lies three columns after the number and the weight under
// the quantity, as the firm's form has them; the later text covers the earlier.
constexpr Posicao kGuiaCelmiraVarnesto[] = {
    {V::Notas, 24, 25},
    {V::Serie, 24, 55, M::MetodoC},
    {V::Serie, 24, 28, M::Outro},
    {V::Peso, 24, 71, M::MetodoC},
    {V::Peso, 24, 92, M::Outro},
    {V::Quantidade, 24, 92},
    {V::Graus, 24, 107},
    {V::PontoEmbarque, 26, 26, M::MetodoC},
    {V::Remetente, 26, 87, M::MetodoC},
    {V::Embarcador, 28, 87, M::MetodoC},
    {V::OrigemSif, 28, 27, M::MetodoC},
    {V::CidadeSelecionada, 28, 37, M::Ambos, Q::ComDados},
    {V::EmpresaSelecionada, 28, 103, M::Ambos, Q::ComDados},
    {V::Texto, 27, 26, M::Ambos, Q::Sempre, "CELMIRA"},
    {V::Texto, 27, 90, M::Ambos, Q::Diversos, kDiversos},
    {V::Consignatario, 27, 87, M::Ambos, Q::NaoDiversos},
    {V::Transporte, 29, 26, M::Ambos, Q::SemDados},
    {V::TransporteRodoviario, 29, 26, M::Ambos, Q::ComDados},
    {V::Texto, 29, 87, M::Ambos, Q::Diversos, kDiversos},
    {V::Destino, 29, 87, M::Ambos, Q::NaoDiversos},
    {V::HoraLacre, 30, 30, M::MetodoC},
    {V::HoraLacre, 30, 50, M::Outro},
    {V::NumeroLacre, 30, 87},
    {V::Vias, 31, 56, M::MetodoC},
    {V::Vias, 31, 60, M::Outro},
    {V::CidadeData, 34, 23, M::MetodoC},
    {V::Dia, 34, 70, M::MetodoC},
    {V::Mes, 34, 93, M::MetodoC},
    {V::Ano2, 34, 117, M::MetodoC},
    {V::Dia, 34, 75, M::Outro},
    {V::Mes, 34, 95, M::Outro},
    {V::Ano, 34, 120, M::Outro},
};

// With the company's data the inspection number and the company name share one place, as the
// firm's form has them; the name covers the number.
constexpr Posicao kWendrola[] = {
    {V::Notas, 38, 25},
    {V::Serie, 38, 83},
    {V::Graus, 38, 135},
    {V::PontoEmbarque, 41, 34},
    {V::Remetente, 41, 101},
    {V::Texto, 42, 103, M::Ambos, Q::Diversos, kDiversos},
    {V::Consignatario, 42, 103, M::Ambos, Q::NaoDiversos},
    {V::OrigemSif, 43, 41, M::Ambos, Q::SemDados},
    {V::Sif, 43, 41, M::Ambos, Q::ComDados, kSif},
    {V::EmpresaSelecionada, 43, 41, M::Ambos, Q::ComDados},
    {V::Embarcador, 43, 100},
    {V::Transporte, 44, 33, M::Ambos, Q::SemDados},
    {V::TransporteRodoviario, 44, 33, M::Ambos, Q::ComDados},
    {V::Texto, 44, 98, M::Ambos, Q::Diversos, kDiversos},
    {V::Destino, 44, 98, M::Ambos, Q::NaoDiversos},
    {V::HoraLacre, 45, 48},
    {V::NumeroLacre, 46, 30},
    {V::Vias, 47, 99},
    {V::CidadeData, 51, 68},
    {V::Dia, 51, 114},
    {V::Mes, 51, 125},
    {V::Ano, 51, 151},
};

// With the company's data its city lies next to the origin, as the firm's form has it.
constexpr Posicao kYastrene[] = {
    {V::Notas, 24, 25},
    {V::Serie, 24, 55},
    {V::Peso, 24, 71},
    {V::Quantidade, 24, 89},
    {V::Graus, 24, 107},
    {V::PontoEmbarque, 27, 28},
    {V::Remetente, 27, 88},
    {V::Sif, 28, 26, M::Ambos, Q::Sempre, "YASTRENE - S.I.F.: "},
    {V::Texto, 28, 90, M::Ambos, Q::Diversos, kDiversos},
    {V::Consignatario, 28, 90, M::Ambos, Q::NaoDiversos},
    {V::Embarcador, 29, 90},
    {V::OrigemInformada, 29, 36},
    {V::CidadeSelecionada, 29, 37, M::Ambos, Q::ComDados},
    {V::Sif, 29, 47, M::Ambos, Q::ComDados, kSif},
    {V::EmpresaSelecionada, 29, 103, M::Ambos, Q::ComDados},
    {V::Transporte, 30, 27, M::Ambos, Q::SemDados},
    {V::TransporteRodoviario, 30, 39, M::Ambos, Q::ComDados},
    {V::Texto, 30, 87, M::Ambos, Q::Diversos, kDiversos},
    {V::Destino, 30, 87, M::Ambos, Q::NaoDiversos},
    {V::HoraLacre, 31, 38},
    {V::NumeroLacre, 31, 89},
    {V::Vias, 32, 78},
    {V::CidadeData, 35, 28},
    {V::Dia, 35, 73},
    {V::Mes, 35, 96},
    {V::Ano, 35, 121},
};

// Decides the print font by the order of Valor, so it holds for CidadeData, Dia, Mes, Ano and
// Ano2.
bool linhaDaData(Valor valor)
{
    return valor >= Valor::CidadeData;
}

} // namespace

// Key of the deployment setting with the number that Sif entries print. The number typed in EdtSif
// is a separate one and goes into the origin text.
const char *const kNumeroSifInstalacao = "certificado/numero_sif";

} // namespace printing

using namespace printing;

// Builds the controls, the queries and the printer in code. Each gets the form as its owner, and
// the destructor deletes none of them. Nothing is read from the database here; that waits for
// FormShow.
TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(
    QWidget *owner, const DocumentoCertificado &documento)
    : TF_Print_Form(owner, QStringLiteral("F_Rel_Nota_Avulsa_Certificado_Inspecao")),
      m_documento(documento)
{
    setCaption(QStringLiteral("Parâmetros de Impressão do Certificado / Guia"));
    resize(538, 391);

    rgTipoDocumento = new ui::RadioGroup(this, QStringLiteral("rgTipoDocumento"),
                                         QStringLiteral("Tipo Documento"));
    rgTipoDocumento->setItems(
        {QStringLiteral("Guia Trânsito"), QStringLiteral("Certificado Sanitário")});
    // B_VisualizaClick compares these values, not the captions: "0" prints the guide, and the
    // other choice prints the certificate. The order must match the items above.
    rgTipoDocumento->setValues({QStringLiteral("0"), QStringLiteral("1")});
    rgTipoDocumento->setColumns(2);
    // Nothing is preselected, so the user has to choose the document; the print click stops with a
    // message while the value is empty.
    rgTipoDocumento->setItemIndex(-1);
    rgTipoDocumento->setGeometry(8, 48, 522, 58);

    // The buddy has to exist when the label is made, which is why the field is created before its
    // label throughout the constructor.
    const auto label = [this](const char *name, const QString &caption, QWidget *buddy, int x,
                              int y, int w) {
        auto *l = new ui::Label(this, QLatin1String(name), caption);
        l->setGeometry(x, y, w, 16);
        l->setBuddy(buddy);
        return l;
    };
    const auto edit = [this](const char *name, int x, int y, int w) {
        auto *e = new ui::Edit(this, QLatin1String(name));
        e->setGeometry(x, y, w, 21);
        return e;
    };

    edSerie = edit("edSerie", 8, 130, 60);
    // Stands until FormShow puts in the company's series; the degrees and the copies are replaced
    // in the same way.
    edSerie->setText(QStringLiteral("1"));
    lblSerie = label("lblSerie", QStringLiteral("Série"), edSerie, 8, 114, 60);
    edGrau1 = edit("edGrau1", 76, 130, 50);
    edGrau1->setText(QStringLiteral("0"));
    lblGraus = label("lblGraus", QStringLiteral("Graus"), edGrau1, 76, 114, 50);
    edGrau2 = edit("edGrau2", 130, 130, 80);
    // The unit printed after the number, so 0 and GRAUS come out as "0 GRAUS". FormShow leaves
    // this field alone.
    edGrau2->setText(QStringLiteral("GRAUS"));
    edVias = new ui::CalcEdit(this, QStringLiteral("edVias"));
    edVias->setDisplayFormat(QStringLiteral("0"));
    edVias->setValue(3);
    edVias->setGeometry(218, 130, 50, 21);
    lblVias = label("lblVias", QStringLiteral("Vias"), edVias, 218, 114, 50);
    AdrockDateTimeEdit3 = edit("AdrockDateTimeEdit3", 276, 130, 60);
    AdrockDateTimeEdit3->setEditMask(QStringLiteral("!90:00;1;_"));
    // The text has to keep the form hh:mm, because imprimeTotais parses it with that pattern.
    AdrockDateTimeEdit3->setText(QStringLiteral("00:00"));
    lblHoraLacre =
        label("lblHoraLacre", QStringLiteral("Hora Lacre"), AdrockDateTimeEdit3, 276, 114, 64);
    edNumeroLacre = edit("edNumeroLacre", 344, 130, 186);
    lblNumeroLacre =
        label("lblNumeroLacre", QStringLiteral("Número Lacre"), edNumeroLacre, 344, 114, 186);

    edtEstabelecimentoOrigem = edit("edtEstabelecimentoOrigem", 8, 174, 522);
    edtEstabelecimentoOrigem->setCharCase(ui::Edit::CharCase::Upper);
    lblEstabelecimentoOrigem =
        label("lblEstabelecimentoOrigem", QStringLiteral("Estabelecimento de Origem"),
              edtEstabelecimentoOrigem, 8, 158, 522);

    edMeioTransporte = edit("edMeioTransporte", 8, 218, 300);
    edMeioTransporte->setCharCase(ui::Edit::CharCase::Upper);
    lblMeioTransporte = label("lblMeioTransporte", QStringLiteral("Meio Transporte"),
                              edMeioTransporte, 8, 202, 300);
    edPlaca = edit("edPlaca", 316, 218, 100);
    edPlaca->setCharCase(ui::Edit::CharCase::Upper);
    lblPlaca = label("lblPlaca", QStringLiteral("Placa"), edPlaca, 316, 202, 100);
    EdtSif = edit("EdtSif", 424, 218, 106);
    LblSIF = label("LblSIF", QStringLiteral("SIF"), EdtSif, 424, 202, 106);

    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 262, 522, 121);
    lblObservacoes = label("lblObservacoes", QStringLiteral("Observações"), Memo1, 8, 246, 522);

    Q_Parametro_Impressao = new db::Query(this);
    Q_Parametro_Impressao->setObjectName(QStringLiteral("Q_Parametro_Impressao"));
    // The defaults for null columns, 1, 0 and 3, are the same as the values set in the fields
    // above, so keep the two in step.
    Q_Parametro_Impressao->setSql(QStringLiteral(
        R"sql(SELECT /*PRG 6005*/ COALESCE(P.SERIE_CERTIFICADO, 1) SERIE,
       COALESCE(P.GRAUS_CERTIFICADO, 0) GRAUS, COALESCE(P.VIAS_CERTIFICADO, 3) VIAS,
       P.INFORMAR_NUMERO_SIF
  FROM NORVA_VEN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC))sql"));
    Q_Verifica_Imprime_Dados = new db::Query(this);
    Q_Verifica_Imprime_Dados->setObjectName(QStringLiteral("Q_Verifica_Imprime_Dados"));
    Q_Verifica_Imprime_Dados->setSql(QStringLiteral(
        R"sql(SELECT P.IMPRIME_DADOS_CERTIFICADO, P.CODIGO_EMPRESA
  FROM NORVA_VEN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC))sql"));
    Q_Relatorio = new db::Query(this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setSql(resumo(false));
    // Serves as the holder of the second SQL: B_VisualizaClick copies its text into Q_Relatorio,
    // the query that the totals read.
    Q_RelatorioCelmira = new db::Query(this);
    Q_RelatorioCelmira->setObjectName(QStringLiteral("Q_RelatorioCelmira"));
    Q_RelatorioCelmira->setSql(resumo(true));

    RDprint1 = new dotmatrix::Printer(this);
    RDprint1->setObjectName(QStringLiteral("RDprint1"));
    RDprint1->setModel(dotmatrix::Printer::Model::Epson);
    RDprint1->setPort(QStringLiteral("LPT1"));
    // Starting values. aplicaGeometria sets the lines for each print, but columns, spacing and
    // pitch from here remain in force where the chosen geometry gives none.
    RDprint1->setLines(44);
    RDprint1->setColumns(142);
    RDprint1->setLineSpacing(LineSpacing::Seis);
    RDprint1->setPitch(Pitch::S17cpp);
    RDprint1->setTransliterateAccents(true);
    RDprint1->setUseSpooler(true);
    RDprint1->setPreview(false);
    // the dialog shows no printer set-up: its jobs go to the system's default queue
    RDprint1->setOutputQueue(QString());

    // Both buttons share one handler, which tells them apart by the sender: B_Visualiza turns the
    // preview on and B_Imprime turns it off.
    B_Visualiza->onClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Imprime->onClick = [this](QObject *sender) { B_VisualizaClick(sender); };
}

TF_Rel_Nota_Avulsa_Certificado_Inspecao::~TF_Rel_Nota_Avulsa_Certificado_Inspecao()
{
    // Compared first, so that destroying one dialog does not clear a pointer that already names
    // another.
    if (F_Rel_Nota_Avulsa_Certificado_Inspecao == this)
        F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;
}

// Fills the fields from the company's parameters, replacing what they held before. The base form's
// own work comes first.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow()
{
    TF_Print_Form::FormShow();
    const double empresa = m_documento.codigoEmpresa;
    // Closed first so that opening runs the query again with this company's code. It stays open
    // afterwards because imprimeTotais reads its flag at print time, whereas Q_Parametro_Impressao
    // is closed once the fields are filled.
    Q_Verifica_Imprime_Dados->close();
    Q_Verifica_Imprime_Dados->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
    Q_Verifica_Imprime_Dados->open();
    Q_Parametro_Impressao->close();
    Q_Parametro_Impressao->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
    Q_Parametro_Impressao->open();
    edSerie->setText(Q_Parametro_Impressao->fieldByName(QStringLiteral("SERIE")).asString());
    edGrau1->setText(Q_Parametro_Impressao->fieldByName(QStringLiteral("GRAUS")).asString());
    const db::Field &vias = Q_Parametro_Impressao->fieldByName(QStringLiteral("VIAS"));
    // A null count leaves the field empty instead of showing 0.
    edVias->setValue(vias.isNull() ? std::nullopt : std::optional<double>(vias.asFloat()));
    if (Q_Parametro_Impressao->fieldByName(QStringLiteral("INFORMAR_NUMERO_SIF")).asInteger() !=
        1) {
        // Emptied as well as hidden, since imprimeTotais appends this text to the origin without
        // looking at its visibility. The origin then ends in "- S.I.F " with no number.
        EdtSif->clear();
        EdtSif->setVisible(false);
        LblSIF->setVisible(false);
    } else {
        EdtSif->setVisible(true);
        LblSIF->setVisible(true);
        db::Query sif(this);
        sif.setSql(QStringLiteral("SELECT SIF FROM NORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
                                  "CAST(:CODIGO_EMPRESA AS NUMERIC)"));
        sif.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
        sif.open();
        // A company without a row leaves the field empty, so no field is read past the end of the
        // result.
        EdtSif->setText(sif.eof() ? QString() : sif.fieldByName(QStringLiteral("SIF")).asString());
    }
    Q_Parametro_Impressao->close();
}

// Handles a print from start to end: check the document type, load the summary, set the page, then
// open the printer, run the firm routine and close the printer. The geometry is applied while the
// printer is still closed, so keep that order when adding a step. Preview and print differ only in
// the preview flag.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick(QObject *sender)
{
    const QString tipo = rgTipoDocumento->value();
    if (tipo.isEmpty()) {
        ui::showInformation(QStringLiteral("Informe o tipo de Documento para imprimir!"));
        return;
    }
    const QString guia = configuracao("imprime_guia_transito");
    // This guide needs CODIGO_PRODUTO_SIF, which takes the place of DATA_EMISSAO in the summary.
    // The text goes into Q_Relatorio itself because that is the query the totals read, whichever
    // SQL it holds.
    if (guia == QLatin1String(kGuiaTulvio))
        Q_Relatorio->setSql(Q_RelatorioCelmira->sql().text());
    Q_Relatorio->close();
    Q_Relatorio->paramByName(QStringLiteral("NOTA_SAIDA"))
        .setAsFloat(m_documento.sequencialNotaSaida);
    Q_Relatorio->open();
    // The summary filters on SITUACAO 'I' and needs at least one item, so an invoice in another
    // state gets this message even when it has products.
    if (Q_Relatorio->eof())
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Não há produtos para imprimir!"));
    RDprint1->setPreview(sender == B_Visualiza);
    if (tipo == QLatin1String("0")) {
        RDprint1->setLines(44);
        RDprint1->setColumns(136);
        bool comestivel = false;
        // Other guides skip the query and keep false, which rules out the Sim rows of the geometry
        // table. A result other than 0 counts as edible.
        if (separaComestivel(guia)) {
            layout_comestivel = VerificaProdutoComestivelNaoComestivel();
            comestivel = layout_comestivel != 0;
        }
        aplicaGeometria(true, guia, comestivel);
        RDprint1->open();
        ExecutaImpressaoGuia();
        RDprint1->close();
    } else {
        // Certificates are not split by edibility, so the flag is passed as false and has no
        // effect on the choice of row.
        aplicaGeometria(false, configuracao("imprime_certificado_inspecao"), false);
        RDprint1->open();
        ExecutaImpressaoCertificado();
        RDprint1->close();
    }
}

// Copies the chosen row to the printer. The wendrola guide, for example, gets 64 lines, 160
// columns, spacing Oito and pitch S17cpp. The lines are set every time; the other three only where
// the row gives a value.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::aplicaGeometria(bool guia, const QString &valor,
                                                              bool comestivel)
{
    const Geometria &g = geometriaDe(guia, valor, comestivel);
    RDprint1->setLines(g.linhas);
    // A row with 0 keeps the present width: for a certificate that is the constructor's 142, or
    // whatever an earlier print from this dialog has set.
    if (const int colunas = guia ? g.colunasGuia : g.colunasCertificado)
        RDprint1->setColumns(colunas);
    if (g.lpp)
        RDprint1->setLineSpacing(*g.lpp);
    if (g.cpp)
        RDprint1->setPitch(*g.cpp);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaImpressaoCertificado()
{
    // This has to be the setting whose value chose the geometry in B_VisualizaClick; with another
    // one, the page and the routine could belong to different layouts.
    executaRotina(
        "imprime_certificado_inspecao",
        QStringLiteral("Não foi possível executar a impressão do(s) certificado(s) sanitário!"));
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaImpressaoGuia()
{
    executaRotina(
        "imprime_guia_transito",
        QStringLiteral("Não foi possível executar a impressão da(s) guia(s) de transito!"));
}

// Finds the routine by the configured layout name and hands it this form, through which it reaches
// the data and the printer. An unknown name shows the message and returns normally, so the caller
// still closes the printer it opened.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::executaRotina(const char *coluna, const QString &erro)
{
    const FirmRoutine rotina = findFirmRoutine(configuracao(coluna));
    if (!rotina) {
        ui::showError(erro);
        return;
    }
    rotina(*this);
}

// Refreshes the two Fim members on every call but decides ImprimeDiversos just once, while
// ChecouDiversos is false. The Ini members must be filled before that first call, and
// ChecouDiversos must be reset before another decision can be made. One flag governs both
// consignee and destination, and it is set when both differ from their Ini values.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaDiversos()
{
    Consignatario_Fim = Q_Relatorio->fieldByName(QStringLiteral("CONSIGNATARIO")).asString();
    Destino_Fim = Q_Relatorio->fieldByName(QStringLiteral("DESTINO")).asString();
    if (!ChecouDiversos)
        ImprimeDiversos = Consignatario_Ini != Consignatario_Fim && Destino_Ini != Destino_Fim;
    ChecouDiversos = true;
}

// Reads only the first row of the ordered result, that is the lowest value: products with 0 and 1
// give 0, and 1 comes back when no product has a lower value. A null COMESTIVEL counts as 0. Items
// without a product record drop out in the join, and an invoice left with none is refused.
int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel()
{
    db::Query q(this);
    q.setSql(QLatin1String(kComestivel));
    q.paramByName(QStringLiteral("NOTA_SAIDA")).setAsFloat(m_documento.notaSaida);
    q.open();
    if (q.eof())
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Não há produtos para imprimir!"));
    return q.fieldByName(QStringLiteral("COMESTIVEL")).asInteger();
}

// Turns line breaks into blanks one for one, so the text keeps its length and its columns: "A", a
// carriage return, a line feed and "B" become "A", two blanks and "B". The argument itself is not
// changed.
QString TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(const QString &linha)
{
    QString texto = linha;
    const int n = std::min<int>(int(linha.trimmed().size()), int(texto.size()));
    for (int i = 0; i < n; ++i)
        if (texto[i] == u'\r' || texto[i] == u'\n')
            texto[i] = u' ';
    return texto;
}

// Walks the table in order. An entry must pass the billing method and then its condition; its text
// is then built and printed at its line and column. The method, the company flag and the date are
// read once before the loop, so a whole block is printed under the same conditions. Summary values
// come from the current row of Q_Relatorio, which therefore has to be open.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::imprimeTotais(const TotaisCertificado &totais)
{
    const bool metodoC = configuracao("calculo_faturamento") == QLatin1String("METODO_C");
    // A company without a parameter row counts as one that does not print its data; testing eof
    // first keeps the field from being read without a row.
    const bool comDados =
        !Q_Verifica_Imprime_Dados->eof() &&
        Q_Verifica_Imprime_Dados->fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO"))
                .asInteger() == 1;
    // Inside this method the name hides the function that builds the SQL. A column the current SQL
    // lacks gives an empty text instead of an error, which matters because the two summaries
    // differ by one column.
    const auto resumo = [this](const char *campo) {
        const db::Field *f = Q_Relatorio->findField(QLatin1String(campo));
        return f ? f->asString() : QString();
    };
    // Today's date holds unless the table asks for the date of issue. If the summary has no
    // DATA_EMISSAO the date becomes null, and day and year then print as empty texts.
    QDate data = QDate::currentDate();
    if (totais.dataEmissao) {
        const db::Field *emissao = Q_Relatorio->findField(QStringLiteral("DATA_EMISSAO"));
        data = emissao ? emissao->asDateTime().date() : QDate();
    }
    // The literal starts with the dash, so origin ABC and number 123 give "ABC- S.I.F 123".
    const QString origemSif =
        resumo("ESTABELECIMENTO_ORIGEM") + QStringLiteral("- S.I.F ") + EdtSif->text();
    const QString numeroSif = shell::DeploymentSettings::value(QLatin1String(kNumeroSifInstalacao));

    for (const Posicao &p : totais.posicoes) {
        if ((p.modo == Modo::MetodoC && !metodoC) || (p.modo == Modo::Outro && metodoC))
            continue;
        if ((p.quando == Quando::ComDados && !comDados) ||
            (p.quando == Quando::SemDados && comDados) ||
            (p.quando == Quando::Diversos && !ImprimeDiversos) ||
            (p.quando == Quando::NaoDiversos && ImprimeDiversos))
            continue;
        QString texto;
        switch (p.valor) {
        case Valor::Notas:
            texto = resumo("NOTAS");
            break;
        case Valor::Serie:
            texto = edSerie->text();
            break;
        case Valor::Peso:
            // Taken from the member and not from PESO_TOTAL in the summary, so it prints what
            // Total_Peso holds at the moment of the call. Total_Quantidade below works the same
            // way.
            texto =
                AlinhaDireitaEspacos(text::formatFloat(QStringLiteral(",0.000"), Total_Peso), 15);
            break;
        case Valor::Quantidade:
            texto = AlinhaDireitaEspacos(
                text::formatFloat(QStringLiteral(",0.00"), Total_Quantidade), 10);
            break;
        case Valor::Graus:
            texto = edGrau1->text() + u' ' + edGrau2->text();
            break;
        case Valor::PontoEmbarque:
            texto = resumo("PONTO_EMBARQUE");
            break;
        case Valor::Remetente:
            texto = resumo("REMETENTE");
            break;
        case Valor::Embarcador:
            texto = resumo("EMBARCADOR");
            break;
        case Valor::OrigemSif:
            texto = origemSif;
            break;
        case Valor::OrigemInformada:
            texto = edtEstabelecimentoOrigem->text().isEmpty() ? origemSif
                                                               : edtEstabelecimentoOrigem->text();
            break;
        case Valor::CidadeSelecionada:
            texto = m_documento.cidade;
            break;
        case Valor::EmpresaSelecionada:
            texto = m_documento.nomeEmpresa;
            break;
        case Valor::Texto:
            texto = QString::fromUtf8(p.texto);
            break;
        case Valor::Consignatario:
            // Comes from the member that VerificaDiversos compares, while the destination is read
            // from the summary row.
            texto = Consignatario_Ini;
            break;
        case Valor::Sif:
            texto = QString::fromUtf8(p.texto) + numeroSif;
            break;
        case Valor::Transporte:
            texto = edMeioTransporte->text();
            break;
        case Valor::TransporteRodoviario:
            texto = QStringLiteral("Rodoviário - ") + edMeioTransporte->text();
            break;
        case Valor::Destino:
            texto = resumo("DESTINO");
            break;
        case Valor::HoraLacre:
            // The date is only a carrier for the time, day zero of the Delphi calendar, and the
            // long time format shapes the output. A text that does not parse gives midnight,
            // because QDateTime replaces an invalid time beside a valid date.
            texto = text::formatDateTime(
                text::formatSettings().longTimeFormat,
                QDateTime(QDate(1899, 12, 30),
                          QTime::fromString(AdrockDateTimeEdit3->text(), u"hh:mm")));
            break;
        case Valor::NumeroLacre:
            texto = edNumeroLacre->text();
            break;
        case Valor::Vias:
            // Two digits at least: 3 prints as 03, and an empty field as 00.
            texto = text::formatFloat(QStringLiteral("00"), edVias->valueOr(0));
            break;
        case Valor::CidadeData:
            // CIDADE is the city alone, without the state that PONTO_EMBARQUE adds; the comma
            // leads on to the day.
            texto = AlinhaDireitaEspacos(resumo("CIDADE"), 24) + u',';
            break;
        case Valor::Dia:
            texto = data.isValid() ? data.toString(u"dd") : QString();
            break;
        case Valor::Mes:
            texto = NomeMes(data.month());
            break;
        case Valor::Ano:
            texto = data.isValid() ? data.toString(u"yyyy") : QString();
            break;
        case Valor::Ano2:
            texto = data.isValid() ? data.toString(u"yy") : QString();
            break;
        }
        // Col shifts the whole block sideways: with Col at 2, an entry for column 23 prints at 25.
        // The line is not shifted.
        RDprint1->print(p.linha, p.coluna + Col, texto,
                        linhaDaData(p.valor) ? dotmatrix::normal : dotmatrix::comp17);
    }
}

// The braces build a TotaisCertificado whose span covers the whole table. Its dataEmissao stays
// false, so the date line shows today's date.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitario()
{
    imprimeTotais({kCertificado});
}

// Shares its table with the Wendrola guide, so a position moved for one document moves for the
// other as well.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitarioWendrola()
{
    imprimeTotais({kWendrola});
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoCelmira()
{
    imprimeTotais({kGuiaCelmira});
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoCelmiraVarnesto()
{
    imprimeTotais({kGuiaCelmiraVarnesto});
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoWendrola()
{
    imprimeTotais({kWendrola});
}

// The true asks for the invoice's date of issue on the date line. That needs the default summary
// SQL, since the one held by Q_RelatorioCelmira has no DATA_EMISSAO.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoYastrene()
{
    imprimeTotais({kYastrene, true});
}

namespace printing {

// Shows the dialog modally and returns after it closes. The unique_ptr then destroys it, even when
// an exception leaves showModal, and the destructor resets the global pointer.
void abreCertificadoInspecao(const DocumentoCertificado &documento)
{
    std::unique_ptr<TF_Rel_Nota_Avulsa_Certificado_Inspecao> dialogo(
        ui::createForm<TF_Rel_Nota_Avulsa_Certificado_Inspecao>(ui::activeOwner(), documento));
    F_Rel_Nota_Avulsa_Certificado_Inspecao = dialogo.get();
    dialogo->showModal();
}

} // namespace printing
