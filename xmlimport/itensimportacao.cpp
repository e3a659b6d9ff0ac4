// The merge of the mapping rows into items and the item rows of an import.
#include "itensimportacao.h"
#include "deparaform.h"
#include "gravacaoimportacao.h"
#include "itensimportacaosql.h"
#include "leiturasmotor.h"
#include "resolucaomaterial.h"
#include "resolucaomaterialsql.h"
#include "verificacoesimportacao.h"

#include <platform/db/batch.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>
#include <shell/rounding.h>

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

namespace xmlimport {

// Derives the tax and value columns of one item row from the merged item and its situation rows,
// without touching the database. A situation that was not found counts as one that credits, for
// IPI, ICMS, PIS and COFINS alike; ICMS ST is the exception and needs its row. Rates are
// percentages. Columns a branch does not assign keep the initial values of ColunasItem.
ColunasItem colunasItem(const ItemImportado &item, const SituacoesItem &situacoes, bool cte,
                        double valorTotalNota)
{
    ColunasItem c;
    // Quantities: without a converted quantity (a return, a complement) the value is the unit.
    if (item.quantidadeConvertida > 0) {
        // The converted quantity is the one stored and priced: a value of 100 for 2 boxes
        // converted to 20 units gives quantity 20, conversion quantity 2 and a unit value of 5.
        c.quantidade = item.quantidadeConvertida;
        c.quantidadeConversao = item.produtoQtde;
        c.valorUnitario = item.produtoValor / item.quantidadeConvertida;
    } else {
        c.valorUnitario = item.produtoValor;
    }
    // Net of the item's discount, and the start of valorTotal below: 100 less 10 gives 90.
    c.valorMercadoria = item.produtoValor - item.descontoItem;

    // The standard base of an NF-e item, for an IPI, PIS or COFINS base of it that is 0.
    if (!cte)
        c.basePadrao = shell::round2Par(item.produtoValor) - shell::round2Par(item.descontoItem) +
                       shell::round2Par(item.despesas) + shell::round2Par(item.frete);
    // With value 100, discount 10, expenses 5 and freight 3 the standard base is 98: a stated base
    // of 0 becomes 98, a stated 80 stays 80. Each term is rounded before the sum. The CT-e
    // branches below don't call it, as they have bases of their own.
    auto ouPadrao = [&c](double base) { return base == 0 ? c.basePadrao : base; };

    // IPI: VALOR_IPI keeps the document's value, VALOR_IPI_NFE takes the recomputed one.
    double valorIpi = item.valorIpi;
    c.valorIpi = item.valorIpi;
    // Only a situation that was found and has a type other than 1 denies the credit. The base and
    // the NFE rate are then not assigned, so the recalculation below has no rate from here to work
    // with.
    if (situacoes.tipoTributacaoIpi && *situacoes.tipoTributacaoIpi != 1) {
        c.creditaIpi = 0;
    } else {
        c.creditaIpi = 1;
        c.aliquotaIpiNfe = item.aliquotaIpi;
        // A CT-e item takes the total of the whole invoice as its base, whatever base the item
        // has.
        c.baseIpi = cte ? valorTotalNota : ouPadrao(item.baseIpi);
    }
    c.ipi = item.aliquotaIpi;
    // A base of 98 at 5% gives 4.9 in `VALOR_IPI_NFE`, while `VALOR_IPI` still holds what the
    // document says. The two may differ.
    if (c.aliquotaIpiNfe > 0)
        valorIpi = c.baseIpi * c.aliquotaIpiNfe / 100;
    c.valorIpiNfe = valorIpi;
    // Adds the document's IPI, not the recomputed one: merchandise 90 and IPI 4.5 give 94.5.
    c.valorTotal = c.valorMercadoria + (c.valorIpi > 0 ? c.valorIpi : 0);

    // ICMS.
    if (!situacoes.icms || situacoes.icms->tipoTributacao == 1) {
        // The rate and value reach the row only when the situation credits; the base further down
        // is filled in either case.
        c.icms = item.aliquotaIcms;
        c.aliquotaIcmsNfe = item.aliquotaIcms;
        c.valorIcmsNfe = item.valorIcms;
        c.creditaIcms = 1;
    }
    c.creditaIcmsSt = situacoes.icms && situacoes.icms->substituicaoTributaria == 1 ? 1 : 0;
    // The ICMS base is the one the document states: an item it gives none (exempt, not taxed,
    // the Simples Nacional) has none, so the items' bases add up to the document's.
    c.baseIcms = cte ? valorTotalNota : item.baseIcms;

    // PIS and COFINS.
    const bool creditaPisCofins =
        !situacoes.pisCofins || (situacoes.pisCofins->tipoTributacao == 1 &&
                                 situacoes.pisCofins->tributadoAliquotaZero != 1);
    // Type 1 alone is not enough: a situation marked as taxed at rate zero gives no credit.
    if (creditaPisCofins) {
        c.aliquotaPis = item.aliquotaPis;
        c.aliquotaCofins = item.aliquotaCofins;
        c.valorPisNfe = item.valorPis;
        c.valorCofinsNfe = item.valorCofins;
        c.creditaPis = 1;
        c.creditaCofins = 1;
    }
    // The bases are filled with or without the credit, so the row may state a base and no rate.
    c.basePis = cte ? item.basePis : ouPadrao(item.basePis);
    c.baseCofins = cte ? item.baseCofins : ouPadrao(item.baseCofins);
    // A positive rate overrides the document's value by base times rate: 98 at 1.65% gives 1.617,
    // not rounded here. With no rate the value assigned above stays.
    if (c.aliquotaPis > 0)
        c.valorPisNfe = c.basePis * c.aliquotaPis / 100;
    if (c.aliquotaCofins > 0)
        c.valorCofinsNfe = c.baseCofins * c.aliquotaCofins / 100;
    return c;
}

// Presents the item to the shell's ICMS routine as if it were an invoice of its own: item value
// and invoice total are the same net amount, and the item's expenses stand for the invoice's too.
// Only the fields set here differ from the defaults of IcmsItemValues, and nothing is calculated
// yet.
shell::IcmsItemValues argumentosCalculaICMSItem(const ItemImportado &item,
                                                const RegraIcmsItem &regra)
{
    shell::IcmsItemValues v;
    const double mercadoria = item.produtoValor - item.descontoItem;
    v.aliquota = item.aliquotaIcms;
    v.reducao = item.reducaoIcms;
    v.base = item.baseIcms;
    v.descontoNota = 0;
    v.valorItem = mercadoria;
    v.totalNota = mercadoria;
    v.despesasNota = item.despesas;
    v.frete = item.frete;
    // IPI is handed over only when the material's rule puts it in the ICMS base; otherwise the
    // routine sees 0.
    v.ipi = regra.ipiNaBase ? item.valorIpi : 0;
    v.tipoTributacao = regra.tipoTributacao;
    v.ajustaRateio = 0;
    v.descontoItem = item.descontoItem;
    v.despesasItem = item.despesas;
    v.valorIcms = item.valorIcms;
    // 0 asks the routine to keep the base passed in v.base, which is how an import or a complement
    // retains the document's own.
    v.atualizaBase = regra.recalculaBase ? 1 : 0;
    v.calculaValor = 1;
    v.sequencialNota = regra.sequencialNota;
    v.sequencialItem = regra.sequencialItem;
    v.naoConsideraDesconto = 0;
    v.transferencia = regra.transferencia ? 1 : 0;
    v.percentualDiferido = 0;
    return v;
}

namespace {

// ---- The fields the two steps read and write, each looked up once per step ----

enum Campo {
    // The values index kNomes and the array in Campos, so they run from 0 without gaps, and
    // kCampos, kept last, is their count.
    ProdutoPara,
    DescricaoProdutoPara,
    SequencialNotaSaida,
    ProdutoQtde,
    QuantidadeConvertida,
    QuantidadeCompra,
    FatorConversao,
    ProdutoValor,
    DescontoItem,
    DespesasAcessorias,
    ValorFrete,
    CodigoAlmoxarifado,
    AplicacaoDireta,
    QtdeCxPc,
    UnidadeMedida,
    UnidadeMaterial,
    UnidadeEstoque,
    CfopPara,
    IcmsPara,
    IpiPara,
    CofinsPara,
    AliquotaIPI,
    AliquotaIcms,
    ReducaoIcms,
    AliquotaPis,
    AliquotaCofins,
    AliquotaIcmsST,
    BaseCalculoIcms,
    ValorIcms,
    BaseCalculoIcmsST,
    ValorIcmsST,
    BaseCalculoIPI,
    ValorIPI,
    BaseCalculoPIS,
    ValorPIS,
    BaseCalculoCofins,
    ValorCofins,
    BaseIcmsSTRetido,
    AliquotaIcmsSTRetido,
    AliquotaRedIcmsSTRetido,
    ValorIcmsSTRetido,
    FormatoIcmsSTRetido,
    IdRegraIcms,
    IdRegraIpi,
    IdRegraPisCofins,
    IdItem,
    ProdutoDescricao,
    ProdutoUnitario, // merged items only
    AgruparMaterial, // grid only
    kCampos
};

// The column name of each Campo, at the position of its enumerator.
constexpr const char *kNomes[] = {
    "ProdutoPara",
    "DescricaoProdutoPara",
    "SequencialNotaSaida",
    "ProdutoQtde",
    "QuantidadeConvertida",
    "QuantidadeCompra",
    "FatorConversao",
    "ProdutoValor",
    "DescontoItem",
    "DespesasAcessorias",
    "ValorFrete",
    "CodigoAlmoxarifado",
    "AplicacaoDireta",
    "QtdeCxPc",
    "UnidadeMedida",
    "UnidadeMaterial",
    "UnidadeEstoque",
    "CfopPara",
    "IcmsPara",
    "IpiPara",
    "CofinsPara",
    "AliquotaIPI",
    "AliquotaIcms",
    "ReducaoIcms",
    "AliquotaPis",
    "AliquotaCofins",
    "AliquotaIcmsST",
    "BaseCalculoIcms",
    "ValorIcms",
    "BaseCalculoIcmsST",
    "ValorIcmsST",
    "BaseCalculoIPI",
    "ValorIPI",
    "BaseCalculoPIS",
    "ValorPIS",
    "BaseCalculoCofins",
    "ValorCofins",
    "BASE_CALCULO_ICMS_ST_RETIDO",
    "ALIQUOTA_ICMS_ST_RETIDO",
    "ALIQUOTA_RED_ICMS_ST_RETIDO",
    "VALOR_ICMS_ST_RETIDO",
    "FORMATO_ICMS_ST_RETIDO",
    "id_parametro_imp_ent_ICMS",
    "id_parametro_imp_ent_IPI",
    "id_parametro_imp_ent_PISCOFINS",
    "id_item",
    "ProdutoDescricao",
    "ProdutoUnitario",
    "AgruparMaterial",
};
// Compares the counts only. Two names in the wrong order would still build and make every use of
// those fields read the other column, so a new field goes to the same place in both lists.
static_assert(std::size(kNomes) == kCampos);

/// The fields of a memory table by Campo; one the table does not declare is nullptr.
class Campos
{
public:
    // findField instead of fieldByName, because one list serves two tables that differ: the grid
    // need not declare ProdutoUnitario, nor the merged table AgruparMaterial.
    explicit Campos(db::Query &tabela)
    {
        for (int i = 0; i < kCampos; ++i)
            m_campos[i] = tabela.findField(QString::fromLatin1(kNomes[i]));
    }
    // A column the table lacks raises at its first use, not when the Campos is built.
    db::Field &operator[](Campo c) const
    {
        if (!m_campos[c])
            throw db::UsageError(QStringLiteral("Campo %1 não encontrado").arg(kNomes[c]));
        return *m_campos[c];
    }
    double num(Campo c) const { return (*this)[c].asFloat(); }
    QString texto(Campo c) const { return (*this)[c].asString(); }
    /// A text read as a number (a material code); 0 when empty or no number. A code of digits
    /// only, the usual, is read without the number parser (asked per row in every step).
    double textoComoNumero(Campo c) const
    {
        const QString t = texto(c);
        if (const std::optional<double> codigo = codigoMaterial(t))
            return *codigo;
        return t.trimmed().toDouble();
    }
    // Lets gravaItens ask for a rule column before reading it, as reading an absent one raises.
    bool tem(Campo c) const { return m_campos[c] != nullptr; }

private:
    // The fields belong to the table; a Campos must not outlive it.
    std::array<db::Field *, kCampos> m_campos{};
};

bool marcado(const db::Field &agrupar)
{
    return agrupaQuantidade(agrupar.asString());
}

// The values a merged item adds up over its rows.
constexpr Campo kSomados[] = {
    BaseCalculoIcmsST, ValorIcmsST,        BaseCalculoIPI, ValorIPI,         BaseCalculoPIS,
    BaseCalculoCofins, ValorPIS,           ValorCofins,    BaseCalculoIcms,  ValorIcms,
    DescontoItem,      DespesasAcessorias, ValorFrete,     BaseIcmsSTRetido, ValorIcmsSTRetido};
// The rates an NF-e item takes from each row, a CT-e item from its first.
constexpr Campo kAliquotas[] = {AliquotaIPI, AliquotaPis, AliquotaCofins, AliquotaIcms,
                                AliquotaIcmsST};
// Copied from the first row of an item.
constexpr Campo kDoPrimeiro[] = {IdItem,         ProdutoPara,      DescricaoProdutoPara,
                                 FatorConversao, QuantidadeCompra, AplicacaoDireta,
                                 QtdeCxPc,       ProdutoDescricao};
// A ticked row changes a unit only when it has one; an unticked row sets all three, even to empty.
constexpr Campo kUnidades[] = {UnidadeMedida, UnidadeMaterial, UnidadeEstoque};
// Taken from unticked rows only, the last one winning; an item made of ticked rows alone keeps
// empty codes.
constexpr Campo kCodigos[] = {CfopPara, IcmsPara, IpiPara, CofinsPara};
// Copied to the item only when taxes are automatic; gravaItens writes NULL otherwise.
constexpr Campo kRegras[] = {IdRegraIcms, IdRegraIpi, IdRegraPisCofins};

const QString kSemQuantidade =
    QStringLiteral("Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é "
                   "necessário que a quantidade esteja preenchida! Por Favor Verifique os itens!");

} // namespace

// A control-break merge: the grid is sorted, then each run of neighbouring rows with one key
// becomes one item. Money values add up over the run, quantities follow the tick of each row, and
// the rest comes from the first or the last row. Items are built in locals and written when the
// run ends, since the grid has moved on by then.
void agrupaItens(Gravacao &g)
{
    db::Query &grade = *g.form.RxMemoryData;
    db::Query &itens = *g.form.RxMemoryDataAux;
    // Sorting brings a material's rows together, which the merge needs because it compares
    // neighbours only. The second field matters too: a ticked row replaces the quantity summed so
    // far, so the result depends on where it stands in the run.
    if (auto *t = qobject_cast<db::MemoryTable *>(&grade))
        t->setSortFields(QStringLiteral("ProdutoPara; AgruparMaterial"));
    // Without this a second save attempt would add its items after those of the first.
    if (auto *t = qobject_cast<db::MemoryTable *>(&itens))
        t->emptyTable();
    const Campos de(grade);
    const Campos para(itens);
    const db::ControlsDisabled semGrade(grade), semItens(itens);
    const bool cte = g.tipoDocumento == QLatin1String("CTe");
    // Returns and complements may come without a converted quantity; colunasItem then uses the
    // value itself as the unit value.
    const bool exigeQuantidade = !g.devolucao && !g.complemento;
    const bool porNotaRemessa = g.politica.notaRemessaNaChave;
    // Material and remittance note. When the policy leaves the note out, its place holds a
    // constant 0, so rows of different notes compare equal.
    auto chave = [&de, porNotaRemessa] {
        return std::pair(de.textoComoNumero(ProdutoPara),
                         porNotaRemessa ? de.num(SequencialNotaSaida) : 0.0);
    };

    grade.first();
    while (!grade.eof()) {
        // The key of the run's first row, kept as a value because the grid moves while the run is
        // read.
        const auto item = chave();
        // Asked of the run's first row, and before the append, so a refusal leaves no half-filled
        // item. A ticked row may have quantity 0.
        if (exigeQuantidade && de.num(QuantidadeConvertida) == 0 && !marcado(de[AgruparMaterial]))
            throw shell::Error(kSemQuantidade);

        itens.append();
        for (Campo c : kDoPrimeiro)
            para[c].setValue(de[c].value());
        para[QuantidadeConvertida].setValue(de[QuantidadeConvertida].value());
        // The parameter ids are copied from the run's first row, before the loop below moves the
        // grid.
        if (g.impostoAutomatico)
            for (Campo c : kRegras)
                para[c].setValue(de[c].value());
        if (g.apontaNotaRemessa)
            para[SequencialNotaSaida].setValue(de[SequencialNotaSaida].value());

        // For a CT-e the rates are read here, from the first row, and stay. For an NF-e the loop
        // overwrites them at each row, so the last row's rates reach the item.
        std::array<double, std::size(kAliquotas)> aliquotas{};
        if (cte)
            for (size_t i = 0; i < std::size(kAliquotas); ++i)
                aliquotas[i] = de.num(kAliquotas[i]);
        std::array<double, std::size(kSomados)> somas{};
        std::array<QString, std::size(kUnidades)> unidades;
        std::array<QString, std::size(kCodigos)> codigos;
        double valor = 0, quantidade = 0, convertida = 0, reducao = 0;
        QVariant almoxarifado;
        // Read before the loop, because afterwards the grid stands on the next item's first row or
        // at its end.
        const QVariant retido = de[AliquotaIcmsSTRetido].value();
        const QVariant reducaoRetido = de[AliquotaRedIcmsSTRetido].value();
        const QVariant formatoRetido = de[FormatoIcmsSTRetido].value();

        do {
            valor += de.num(ProdutoValor);
            // Unticked rows of 2 and 3 followed by a ticked row of 10 give 10, not 15; one more
            // unticked row of 1 after it would give 11. The value above is added in both cases.
            if (marcado(de[AgruparMaterial])) {
                // A ticked row's quantity replaces what the item summed: it is not added.
                quantidade = de.num(ProdutoQtde);
                convertida = de.num(QuantidadeConvertida);
                // A ticked row without a warehouse leaves the one an earlier row gave; an unticked
                // row always sets its own, even when it is empty.
                if (de.num(CodigoAlmoxarifado) > 0) {
                    almoxarifado = de[CodigoAlmoxarifado].value();
                    g.ultimoAlmoxarifado = de.num(CodigoAlmoxarifado);
                }
                for (size_t i = 0; i < std::size(kUnidades); ++i)
                    if (const QString u = de.texto(kUnidades[i]); !u.isEmpty())
                        unidades[i] = u;
            } else {
                quantidade += de.num(ProdutoQtde);
                convertida += de.num(QuantidadeConvertida);
                almoxarifado = de[CodigoAlmoxarifado].value();
                // Also kept for the cost-object rows, so after the merge it holds the warehouse of
                // the last row that set one.
                g.ultimoAlmoxarifado = de.num(CodigoAlmoxarifado);
                for (size_t i = 0; i < std::size(kUnidades); ++i)
                    unidades[i] = de.texto(kUnidades[i]);
                for (size_t i = 0; i < std::size(kCodigos); ++i)
                    codigos[i] = de.texto(kCodigos[i]);
            }
            // An NF-e's rates are replaced, not averaged: rows at 18 and 12 give 12.
            if (!cte)
                for (size_t i = 0; i < std::size(kAliquotas); ++i)
                    aliquotas[i] = de.num(kAliquotas[i]);
            // Not among the rates above: the ICMS reduction comes from the last row for a CT-e as
            // well.
            reducao = de.num(ReducaoIcms);
            // Bases, taxes, discount, expenses and freight add up over ticked and unticked rows
            // alike.
            for (size_t i = 0; i < std::size(kSomados); ++i)
                somas[i] += de.num(kSomados[i]);
            // The grid moves before the test, so every pass of the outer loop consumes at least
            // one row. The end is tested first, as the key of a row past the end means nothing.
            grade.next();
        } while (!grade.eof() && chave() == item);

        para[ProdutoValor].setValue(valor);
        para[ProdutoQtde].setValue(quantidade);
        para[QuantidadeConvertida].setValue(convertida);
        // The price per document unit: 100 for 4 gives 25. Without a quantity it is 0 instead of a
        // division by zero.
        para[ProdutoUnitario].setValue(quantidade > 0 ? valor / quantidade : 0.0);
        // Still null when the run had only ticked rows without a warehouse.
        para[CodigoAlmoxarifado].setValue(almoxarifado);
        for (size_t i = 0; i < std::size(kUnidades); ++i)
            para[kUnidades[i]].setValue(unidades[i]);
        for (size_t i = 0; i < std::size(kCodigos); ++i)
            para[kCodigos[i]].setValue(codigos[i]);
        for (size_t i = 0; i < std::size(kAliquotas); ++i)
            para[kAliquotas[i]].setValue(aliquotas[i]);
        para[ReducaoIcms].setValue(reducao);
        for (size_t i = 0; i < std::size(kSomados); ++i)
            para[kSomados[i]].setValue(somas[i]);
        para[AliquotaIcmsSTRetido].setValue(retido);
        para[AliquotaRedIcmsSTRetido].setValue(reducaoRetido);
        // Without automatic taxes the format is derived, not copied: 1 when the item's summed ICMS
        // ST is positive, otherwise null.
        const double valorST = para.num(ValorIcmsST);
        if (g.impostoAutomatico)
            para[FormatoIcmsSTRetido].setValue(formatoRetido);
        else
            para[FormatoIcmsSTRetido].setValue(valorST > 0 ? QVariant(1.0) : QVariant());
        // A PIS or COFINS value the document left out follows from the rate and the base.
        if (para.num(ValorPIS) == 0 && para.num(AliquotaPis) > 0)
            para[ValorPIS].setValue(para.num(AliquotaPis) * para.num(BaseCalculoPIS) / 100);
        // The same for COFINS: a base of 200 at 7.6% gives 15.2. Both read the merged rates and
        // sums back from the item, so they must come after the loops that write them.
        if (para.num(ValorCofins) == 0 && para.num(AliquotaCofins) > 0)
            para[ValorCofins].setValue(para.num(AliquotaCofins) * para.num(BaseCalculoCofins) /
                                       100);
        itens.post();
    }
}

namespace {

// ---- The item rows ----

/// The parameters of the insert, in the order they are set.
enum Parametro {
    // Indexes kParametrosSql and the per-column arrays of InsercaoItem. The position also names
    // the array parameter of the batch statement: the first is A0.
    pSequencialItem,
    pNota,
    pMaterial,
    pAlmoxarifado,
    pQuantidade,
    pQuantidadeUnd,
    pQuantidadeConversao,
    pValorUnitario,
    pValorMercadoria,
    pValorTotal,
    pIpi,
    pIcms,
    pUnidadeMedida,
    pUnidadeEntrada,
    pReducaoIcms,
    pReducaoIcmsSt,
    pCreditaIpi,
    pCreditaIcms,
    pCreditaIcmsSt,
    pCreditaPis,
    pCreditaCofins,
    pValorIpi,
    pValorIpiNfe,
    pAliquotaIpiNfe,
    pBaseIpi,
    pValorUnitarioItem,
    pValorDescontoItem,
    pAplicacaoDireta,
    pCfop,
    pSituacaoIcms,
    pSituacaoIpi,
    pSituacaoPis,
    pSituacaoCofins,
    pBaseIcms,
    pAliquotaIcmsNfe,
    pValorIcmsNfe,
    pBaseIcmsSt,
    pAliquotaIcmsSt,
    pValorIcmsSt,
    pAliquotaPis,
    pAliquotaCofins,
    pPercentualPis,
    pPercentualCofins,
    pBasePis,
    pBaseCofins,
    pValorPisNfe,
    pValorCofinsNfe,
    pValorFrete,
    pDespesas,
    pImpostoAutomatico,
    pNotaSaida,
    pQuantidadeCaixa,
    pRegraIcms,
    pRegraIpi,
    pRegraPisCofins,
    pBaseRetido,
    pAliquotaRetido,
    pReducaoRetido,
    pValorRetido,
    pFormatoRetido,
    kParametros
};

// The bind names of `InsereItemNota`, in the order of Parametro; the batch statement uses the same
// names as columns of its unnested rows.
constexpr const char *kParametrosSql[] = {
    "SEQUENCIAL_ITEM_ENTRADA",
    "SEQUENCIAL_NOTA_ENTRADA",
    "CODIGO_MATERIAL",
    "CODIGO_ALMOXARIFADO",
    "QUANTIDADE",
    "QUANTIDADE_UND",
    "QUANTIDADE_CONVERSAO",
    "VALOR_UNITARIO",
    "VALOR_MERCADORIA",
    "VALOR_TOTAL",
    "IPI",
    "ICMS",
    "CODIGO_UNIDADE_MEDIDA",
    "UNIDADE_ENTRADA",
    "REDUCAO_ICMS",
    "ALIQUOTA_REDUCAO_ICMS_ST",
    "CREDITA_IPI",
    "CREDITA_ICMS",
    "CREDITA_ICMS_ST",
    "CREDITA_PIS",
    "CREDITA_COFINS",
    "VALOR_IPI",
    "VALOR_IPI_NFE",
    "ALIQUOTA_IPI_NFE",
    "BASE_CALCULO_IPI",
    "VALOR_UNITARIO_ITEM",
    "VALOR_DESCONTO_ITEM",
    "APLICACAO_DIRETA",
    "CODIGO_NATUREZA_OPERACAO",
    "CODIGO_SITUACAO_TRIBUTARIA",
    "SITUACAO_TRIBUTARIA_IPI",
    "SITUACAO_TRIBUTARIA_PIS",
    "SITUACAO_TRIBUTARIA_COFINS",
    "BASE_CALCULO_ICMS",
    "ALIQUOTA_ICMS_NFE",
    "VALOR_ICMS_NFE",
    "BASE_CALCULO_ICMS_ST",
    "ALIQUOTA_ICMS_ST",
    "VALOR_ICMS_ST",
    "ALIQUOTA_PIS",
    "ALIQUOTA_COFINS",
    "ALIQUOTA_PERCENTUAL_PIS",
    "ALIQUOTA_PERCENTUAL_COFINS",
    "BASE_CALCULO_PIS",
    "BASE_CALCULO_COFINS",
    "VALOR_PIS_NFE",
    "VALOR_COFINS_NFE",
    "VALOR_FRETE",
    "DESPESAS_ACESSORIAS",
    "IMPOSTO_AUTOMATICO",
    "SEQUENCIAL_NOTA_SAIDA",
    "QUANTIDADE_CAIXA",
    "ID_PARAMETRO_IMP_ENT_ICMS",
    "ID_PARAMETRO_IMP_ENT_IPI",
    "ID_PARAMETRO_IMP_ENT_PISCOFINS",
    "BASE_CALCULO_ICMS_ST_RETIDO",
    "ALIQUOTA_ICMS_ST_RETIDO",
    "ALIQUOTA_RED_ICMS_ST_RETIDO",
    "VALOR_ICMS_ST_RETIDO",
    "FORMATO_ICMS_ST_RETIDO",
};
// Only the counts are checked: a swapped pair would write one column's values into another without
// an error.
static_assert(std::size(kParametrosSql) == kParametros);

/// `Q_InsereItemNota`: prepared by the first run, run again for every item with new values. In
/// a batch (`emLote`) each run only keeps its values, and `envia` inserts every row kept in one
/// statement, in the order of the runs: the same statement over the arrays of the values.
class InsercaoItem
{
public:
    // emLote fixes for the object's whole life how the setters behave: values gathered as array
    // text, or parameters of a query prepared here.
    InsercaoItem(db::Database &database, bool emLote) : m_database(database), m_emLote(emLote)
    {
        if (m_emLote)
            return; // a query only when the rows are sent alone: a batch takes the text itself
        // The parameters are looked up once and their pointers reused for every row, so this query
        // must stay in place while rows are written.
        db::Query &q = m_query.emplace(database);
        q.setSql(QString::fromUtf8(itensimportacaosql::InsereItemNota));
        for (int i = 0; i < kParametros; ++i)
            m_parametros[i] = &q.paramByName(QString::fromLatin1(kParametrosSql[i]));
    }
    void numero(Parametro p, double valor)
    {
        if (m_emLote) {
            // the array's text written in place: its shortest digits that read back as the value
            // (a whole number's digits are the integer's, written without the double's search)
            std::string &numeros = separa(p);
            // Large enough for a double in fixed notation: the largest has 309 digits, and the
            // smallest fractions stay below 400 characters too.
            char digitos[400];
            std::to_chars_result fim;
            // Below 1e15 a whole double converts to an integer without loss, so 12.0 is written as
            // "12". Negative zero is kept out because an integer would drop its sign. Other
            // values, such as 12.5, take the fixed format, which never writes an exponent.
            if (std::trunc(valor) == valor && std::fabs(valor) < 1e15 &&
                !(valor == 0 && std::signbit(valor)))
                fim = std::to_chars(digitos, digitos + sizeof digitos, qint64(valor));
            else
                fim = std::to_chars(digitos, digitos + sizeof digitos, valor,
                                    std::chars_format::fixed);
            numeros.append(digitos, fim.ptr);
        } else {
            m_parametros[p]->setAsFloat(valor);
        }
    }
    /// A number, or NULL for a null value.
    void numero(Parametro p, const QVariant &valor)
    {
        if (m_emLote) {
            // NULL without quotes is a null element of an SQL array, so the column keeps its
            // position for this row.
            if (valor.isNull())
                separa(p).append("NULL");
            else
                numero(p, valor.toDouble());
        } else if (valor.isNull()) {
            // The type is given before clearing, since a null value says nothing of its own type.
            m_parametros[p]->setDataType(db::DataType::Float);
            m_parametros[p]->clear();
        } else {
            m_parametros[p]->setAsFloat(valor.toDouble());
        }
    }
    void texto(Parametro p, const QString &valor)
    {
        if (m_emLote) {
            // Kept as a list and turned into an array only in envia, as texts need quoting that
            // numbers don't.
            m_lote[p] << valor;
        } else {
            m_parametros[p]->setAsString(valor);
        }
    }
    void executa()
    {
        // Closes the row. In a batch each parameter must be set exactly once between two calls:
        // the separators depend on m_linhas, and a column skipped or set twice would shift its
        // later values against the other columns.
        if (!m_emLote)
            m_query->execSql();
        else
            ++m_linhas;
    }
    /// The rows kept, in one statement (nothing outside a batch or without rows): added to
    /// depois when given, else sent.
    void envia(db::Batch *depois)
    {
        // Rows sent one by one are already inserted by now, so calling this after them does
        // nothing.
        if (!m_emLote || m_linhas == 0)
            return;
        db::Binds valores;
        // textual picks the store a column's values were gathered in: the list for texts, the
        // ready array text for numbers.
        for (int i = 0; i < kParametros; ++i)
            valores.insert(nomeDoArray(i), textual(Parametro(i)) ? arrayDeTextos(m_lote[i])
                                                                 : arrayDeNumeros(m_numeros[i]));
        if (depois) {
            // Only queued: the rows exist in the database once the caller runs depois, and an
            // error of the insert shows up there.
            depois->add(textoLote(), valores);
            return;
        }
        // In a batch m_query has been empty until here; it is made for this one statement.
        db::Query &q = m_query.emplace(m_database);
        q.setSql(textoLote());
        q.setParamValues(valores);
        q.execSql();
    }

private:
    /// The insert over arrays, worked out once: its text does not change.
    static const QString &textoLote()
    {
        static const QString texto = montaTextoLote();
        return texto;
    }
    /// The insert over arrays: the columns of `InsereItemNota`, its values read from one position
    /// of the arrays (numbers numeric, texts varchar: the columns they fill are varchar).
    static QString montaTextoLote()
    {
        const QString sql = QString::fromUtf8(itensimportacaosql::InsereItemNota);
        // The text is cut at VALUES: what precedes it (the table and its columns) is kept, and the
        // list after it becomes the SELECT's expressions.
        const qsizetype values = sql.indexOf(QStringLiteral("VALUES"));
        QString valores = sql.mid(values + 6).trimmed();
        // Drops the outer parentheses, which relies on the insert ending with the closing one:
        // "(:IPI, :ICMS)" becomes ":IPI, :ICMS".
        valores = valores.mid(1, valores.size() - 2);
        // each parameter read from its array's column: ":NOME" becomes "K.NOME", in one pass
        QSet<QString> nomes;
        for (const char *nome : kParametrosSql)
            nomes.insert(QString::fromLatin1(nome));
        // The characters that may continue a parameter name; the first other one ends it.
        const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
        QString expressoes;
        expressoes.reserve(valores.size() + 2 * kParametros);
        // Moves on by one character, or by a whole ":NAME". Names are compared complete, so :ICMS
        // is never replaced inside a longer name that starts with it. A colon followed by anything
        // not in the list is copied unchanged, which lets a cast such as ::NUMERIC through.
        for (qsizetype i = 0; i < valores.size();) {
            qsizetype fim = i + 1;
            if (valores[i] == QLatin1Char(':'))
                while (fim < valores.size() && letra(valores[fim]))
                    ++fim;
            if (fim > i + 1 && nomes.contains(valores.mid(i + 1, fim - i - 1)))
                expressoes += QStringLiteral("K.") + valores.mid(i + 1, fim - i - 1);
            else
                expressoes += valores.mid(i, fim - i);
            i = fim;
        }
        QString arrays, colunas;
        // Arrays and column names are built in one loop because UNNEST matches them by position.
        for (int i = 0; i < kParametros; ++i) {
            const QString nome = QString::fromLatin1(kParametrosSql[i]);
            arrays += QStringLiteral("%1CAST(:%2 AS %3[])")
                          .arg(i == 0 ? QString() : QStringLiteral(", "), nomeDoArray(i),
                               textual(Parametro(i)) ? QStringLiteral("VARCHAR")
                                                     : QStringLiteral("NUMERIC"));
            // The trailing comma is meant: POSICAO follows as the last column.
            colunas += nome + QStringLiteral(", ");
        }
        // Gives "INSERT ... SELECT K.X, ... FROM UNNEST(CAST(:A0 AS NUMERIC[]), ...) WITH
        // ORDINALITY K(..., POSICAO) ORDER BY K.POSICAO". The ordinality numbers the array
        // positions, so the rows go in as they were gathered. UNNEST fills shorter arrays with
        // nulls rather than failing, so unequal lengths would go unnoticed here.
        return sql.left(values) + QStringLiteral("SELECT ") + expressoes +
               QStringLiteral("\n  FROM UNNEST(") + arrays +
               QStringLiteral(") WITH ORDINALITY K(") + colunas +
               QStringLiteral("POSICAO)\n ORDER BY K.POSICAO");
    }
    /// A number column's array: its values' texts between braces.
    static QString arrayDeNumeros(const std::string &numeros)
    {
        // Three rows may read "{1,2.5,NULL}"; the two extra characters reserved are the braces.
        QString array;
        array.reserve(qsizetype(numeros.size()) + 2);
        array.append(QLatin1Char('{'));
        array.append(QLatin1StringView(numeros.data(), qsizetype(numeros.size())));
        array.append(QLatin1Char('}'));
        return array;
    }
    /// The parameter of column i's array: short, as a batch matches each name of the text
    /// against the values by comparing them one by one.
    static QString nomeDoArray(int i) { return QStringLiteral("A") + QString::number(i); }
    // Must list exactly the parameters that gravaItens sets with texto. One missing here would be
    // sent from its empty number array, and one too many from an empty list of texts.
    static bool textual(Parametro p)
    {
        return p == pUnidadeMedida || p == pUnidadeEntrada || p == pCfop || p == pSituacaoIcms ||
               p == pSituacaoIpi || p == pSituacaoPis || p == pSituacaoCofins;
    }

    db::Database &m_database;
    // Filled by the constructor outside a batch, and by envia within one.
    std::optional<db::Query> m_query;
    bool m_emLote;
    // Set only outside a batch; in a batch these stay null and the setters don't use them.
    std::array<db::Param *, kParametros> m_parametros{};
    /// A number column's array text so far, its values apart (a text column's values in m_lote).
    std::string &separa(Parametro p)
    {
        std::string &numeros = m_numeros[p];
        // The comma goes before every value but the first row's. m_linhas grows only in executa,
        // so it is still 0 while the first row is being set.
        if (m_linhas > 0)
            numeros.push_back(',');
        return numeros;
    }

    // Of the two stores each column uses just one, chosen by textual.
    std::array<QStringList, kParametros> m_lote;
    std::array<std::string, kParametros> m_numeros;
    // Rows completed by executa, not the row being set.
    int m_linhas = 0;
};

/// The firm's situation rows of one save, each code read once (the tables do not change inside
/// the save). The codes of all the rows are asked ahead in the save's batch of reads (`pede`,
/// then `recebe` once it ran); a code not asked ahead is read alone.
class SituacoesDaGravacao
{
public:
    explicit SituacoesDaGravacao(db::Database &database) : m_database(database) {}

    /// Adds to lote the reads of the codes of a row not yet asked for.
    void pede(db::Batch &lote, const QString &icms, const QString &ipi, const QString &pisCofins)
    {
        // Codes are normalised before they serve as keys, so "40" and "040" are one ICMS read. de
        // applies the same rules; if they differed, the codes asked ahead would not be found and
        // each would be read alone.
        pedeUm(lote, m_ipi, m_pedidosIpi, itensimportacaosql::SituacaoIPI, "CODIGO_SITUACAO_IPI",
               codigoIpi(ipi));
        pedeUm(lote, m_icms, m_pedidosIcms, itensimportacaosql::SituacaoICMS,
               "CODIGO_SITUACAO_TRIBUTARIA", tresCaracteres(icms));
        pedeUm(lote, m_pisCofins, m_pedidosPisCofins, itensimportacaosql::SituacaoPisCofins,
               "CODIGO_SITUACAO_PIS_COFINS", pisCofins);
    }
    /// Keeps the answers of what pede asked, once lote ran.
    void recebe(const db::Batch &lote)
    {
        // Empties the lists of requests too, so another round of pede and recebe can follow with a
        // new batch.
        recebeUm(lote, m_ipi, m_pedidosIpi, leIpi);
        recebeUm(lote, m_icms, m_pedidosIcms, leIcms);
        recebeUm(lote, m_pisCofins, m_pedidosPisCofins, lePisCofins);
    }

    SituacoesItem de(const QString &icms, const QString &ipi, const QString &pisCofins)
    {
        // Each part stays empty when the code has no row, which colunasItem treats apart from a
        // row with type 0.
        SituacoesItem s;
        s.tipoTributacaoIpi = le(m_ipi, itensimportacaosql::SituacaoIPI, "CODIGO_SITUACAO_IPI",
                                 codigoIpi(ipi), leIpi);
        s.icms = le(m_icms, itensimportacaosql::SituacaoICMS, "CODIGO_SITUACAO_TRIBUTARIA",
                    tresCaracteres(icms), leIcms);
        s.pisCofins = le(m_pisCofins, itensimportacaosql::SituacaoPisCofins,
                         "CODIGO_SITUACAO_PIS_COFINS", pisCofins, lePisCofins);
        return s;
    }

private:
    /// The codes asked ahead and their statements' positions in the batch.
    using Pedidos = std::vector<std::pair<QString, int>>;

    // A null type reads as 0, which is not 1 and so gives no credit.
    static double leIpi(const QVariantMap &r)
    {
        return r.value(QStringLiteral("codigo_tipo_tributacao")).toDouble();
    }
    static SituacoesItem::Icms leIcms(const QVariantMap &r)
    {
        return {r.value(QStringLiteral("codigo_tipo_tributacao")).toDouble(),
                r.value(QStringLiteral("substituicao_tributaria")).toDouble()};
    }
    static SituacoesItem::PisCofins lePisCofins(const QVariantMap &r)
    {
        return {r.value(QStringLiteral("codigo_tipo_tributacao")).toDouble(),
                r.value(QStringLiteral("tributado_aliquota_zero")).toDouble()};
    }

    template <typename T>
    static void pedeUm(db::Batch &lote, const QHash<QString, std::optional<T>> &lidas,
                       Pedidos &pedidos, const char *sql, const char *parametro,
                       const QString &codigo)
    {
        // Skips a code already answered or already in this batch, so rows that share a situation
        // cost one statement.
        if (lidas.contains(codigo) ||
            std::any_of(pedidos.begin(), pedidos.end(),
                        [&codigo](const auto &p) { return p.first == codigo; }))
            return;
        pedidos.emplace_back(
            codigo, lote.add(QString::fromUtf8(sql), {{QString::fromLatin1(parametro), codigo}}));
    }

    template <typename T, typename Leitura>
    static void recebeUm(const db::Batch &lote, QHash<QString, std::optional<T>> &lidas,
                         Pedidos &pedidos, Leitura leitura)
    {
        for (const auto &[codigo, posicao] : pedidos) {
            // A code without a row is stored as an empty value. Its presence in the map records
            // that it was asked, and le does not ask again.
            std::optional<T> valor;
            if (const std::optional<QVariantMap> r = lote.optionalRow(posicao))
                valor = leitura(*r);
            lidas.insert(codigo, valor);
        }
        // The positions belong to this batch only; kept, they would be read against the answers of
        // the next one.
        pedidos.clear();
    }

    template <typename T, typename Leitura>
    std::optional<T> le(QHash<QString, std::optional<T>> &lidas, const char *sql,
                        const char *parametro, const QString &codigo, Leitura leitura)
    {
        // Found covers the empty answer as well. Otherwise the code is read on its own and
        // remembered the same way.
        const auto achada = lidas.constFind(codigo);
        if (achada != lidas.constEnd())
            return *achada;
        std::optional<T> valor;
        if (const std::optional<QVariantMap> r = m_database.optionalRow(
                QString::fromUtf8(sql), {{QString::fromLatin1(parametro), codigo}}))
            valor = leitura(*r);
        lidas.insert(codigo, valor);
        return valor;
    }

    db::Database &m_database;
    // In these maps a missing key means not asked yet, and a key with an empty value means asked
    // and not found.
    QHash<QString, std::optional<double>> m_ipi;
    QHash<QString, std::optional<SituacoesItem::Icms>> m_icms;
    QHash<QString, std::optional<SituacoesItem::PisCofins>> m_pisCofins;
    Pedidos m_pedidosIpi, m_pedidosIcms, m_pedidosPisCofins;
};

// The company country for which the ICMS calculation is also told whether the invoice is in the
// national currency.
constexpr int kPaisImpostoIncluso = 5860;

/// What the ICMS calculation under automatic rules reads of the database, once per save.
class CalculoIcmsDaGravacao
{
public:
    // Reads the category and the company settings that hold for every item. The invoice's key is
    // copied here, so the header row must be written before this object is built.
    explicit CalculoIcmsDaGravacao(Gravacao &g) : m_database(g.database), m_nota(g.nota.toDouble())
    {
        const std::optional<QVariantMap> categoria =
            m_database.optionalRow(QString::fromUtf8(itensimportacaosql::CategoriaIcms),
                                   {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), g.categoria}});
        // True only for a stored 1; a category that is not found, or a null column, gives false.
        auto chave = [&categoria](const char *nome) {
            return categoria && categoria->value(QString::fromLatin1(nome)).toDouble() == 1;
        };
        m_categoriaTransferencia =
            chave("nota_transferencia_icms") || chave("possui_regime_especial");
        // An import or complement keeps the document's base unless it is 0.
        m_recalculaBase = !chave("importacao") && !chave("nota_complemento");

        const std::optional<QVariantMap> config =
            m_database.optionalRow(QString::fromUtf8(itensimportacaosql::PaisEMoeda));
        const QVariant pais =
            config ? config->value(QStringLiteral("codigo_pais_empresa")) : QVariant();
        m_contexto.codigoPaisEmpresa = pais.isNull() ? 0 : pais.toInt();
        // The invoice's currency is asked for this country only. Reaching this branch means config
        // has a row, since the country came from it, so it can be read below without a test.
        if (m_contexto.codigoPaisEmpresa == kPaisImpostoIncluso) {
            const std::optional<QVariantMap> nota =
                m_database.optionalRow(QString::fromUtf8(shell::icmssql::IndiceNota),
                                       {{QStringLiteral("p_sequencial_nota_entrada"), m_nota}});
            const QVariant indice =
                nota ? nota->value(QStringLiteral("codigo_indice")) : QVariant();
            const QVariant moeda = config->value(QStringLiteral("moeda_nacional"));
            // A missing currency on either side counts as not national, rather than two nulls
            // passing as equal.
            m_contexto.notaEmMoedaNacional =
                !indice.isNull() && !moeda.isNull() && indice.toDouble() == moeda.toDouble();
        }
    }

    /// The item's ICMS base and value from the shell's routine.
    void calcula(ItemImportado &item, double material, double chaveItem,
                 const SituacoesItem &situacoes, const QString &situacaoIcms)
    {
        // A situation that was not found is calculated as type 1, in line with colunasItem, which
        // credits it.
        RegraIcmsItem regra;
        regra.tipoTributacao = situacoes.icms ? situacoes.icms->tipoTributacao : 1;
        regra.ipiNaBase = ipiNaBase(material);
        // Needs both the category's flag and the situation 090; "90" matches too, as the code is
        // padded first.
        regra.transferencia =
            m_categoriaTransferencia && tresCaracteres(situacaoIcms) == QLatin1String("090");
        regra.recalculaBase = m_recalculaBase;
        regra.sequencialNota = m_nota;
        regra.sequencialItem = chaveItem;
        shell::IcmsItemValues v = argumentosCalculaICMSItem(item, regra);
        CalculaICMSItem(v, m_contexto);
        // Only the base and the value come back into the item; rates stay as read. colunasItem
        // takes both from here, so this must run before it.
        item.baseIcms = v.base;
        item.valorIcms = v.valorIcms;
    }

private:
    bool ipiNaBase(double material)
    {
        // Each material is read once per save, however many items share it.
        const auto lido = m_ipiNaBase.constFind(material);
        if (lido != m_ipiNaBase.constEnd())
            return *lido;
        const std::optional<QVariantMap> r =
            m_database.optionalRow(QString::fromUtf8(itensimportacaosql::IpiNaBaseIcms),
                                   {{QStringLiteral("CODIGO_MATERIAL"), material}});
        // A material without a row counts as not having IPI in the base, and that answer is kept
        // as well.
        const bool destaca =
            r && r->value(QStringLiteral("destaca_ipi_base_calculo_icms")).toDouble() == 1;
        m_ipiNaBase.insert(material, destaca);
        return destaca;
    }

    db::Database &m_database;
    double m_nota;
    bool m_categoriaTransferencia = false;
    bool m_recalculaBase = true;
    shell::IcmsItemContext m_contexto;
    QHash<double, bool> m_ipiNaBase;
};

// A copy of the current row's numbers, so calcula can change the base and value without editing
// the merged table.
ItemImportado leItem(const Campos &c)
{
    ItemImportado i;
    i.produtoValor = c.num(ProdutoValor);
    i.descontoItem = c.num(DescontoItem);
    i.despesas = c.num(DespesasAcessorias);
    i.frete = c.num(ValorFrete);
    i.produtoQtde = c.num(ProdutoQtde);
    i.quantidadeConvertida = c.num(QuantidadeConvertida);
    i.aliquotaIpi = c.num(AliquotaIPI);
    i.aliquotaIcms = c.num(AliquotaIcms);
    i.reducaoIcms = c.num(ReducaoIcms);
    i.aliquotaPis = c.num(AliquotaPis);
    i.aliquotaCofins = c.num(AliquotaCofins);
    i.baseIcms = c.num(BaseCalculoIcms);
    i.valorIcms = c.num(ValorIcms);
    i.baseIpi = c.num(BaseCalculoIPI);
    i.valorIpi = c.num(ValorIPI);
    i.basePis = c.num(BaseCalculoPIS);
    i.valorPis = c.num(ValorPIS);
    i.baseCofins = c.num(BaseCalculoCofins);
    i.valorCofins = c.num(ValorCofins);
    return i;
}

/// What the rows need of the database, asked in one round trip before them: the stock rows of
/// every (warehouse, material) pair, the keys, each distinct unit and each distinct situation.
/// Reads only (and the keys drawn): a refusal the answers lead to is met at its row, as before.
struct LeiturasDosItens
{
    /// The pairs that have their stock row; a pair without one is asked again by the check,
    /// which refuses it with its message.
    std::set<std::pair<double, double>> almoxarifadosAceitos;
    /// The units registered; one not among them is asked again by its check, which refuses it.
    QSet<QString> unidadesAceitas;
    /// n keys of "NORVA_MAT.SQ_ITEM_ENTRADA", ascending as n draws one by one give them.
    std::vector<double> chaves;
};

/// Adds to lote the reads of the merged items in itens; the function returned, called once lote
/// ran, fills l from their answers.
std::function<void()> pedeLeiturasDosItens(db::Batch &lote, const Campos &c, db::Query &itens,
                                           SituacoesDaGravacao &situacoes, LeiturasDosItens &l)
{
    // A set, so items that share warehouse and material ask for their stock row once.
    std::set<std::pair<double, double>> pares;
    QStringList unidades;
    for (itens.first(); !itens.eof(); itens.next()) {
        pares.insert({c.num(CodigoAlmoxarifado), c.textoComoNumero(ProdutoPara)});
        // Kept as the item spells it, because gravaItens looks it up in that form; only the bound
        // value is upper-cased. Two spellings of one unit are therefore asked separately.
        if (const QString unidade = c.texto(UnidadeMaterial); !unidades.contains(unidade))
            unidades << unidade;
    }
    const int n = itens.rowCount();
    // With no items nothing is added to lote, and the function returned does nothing, so the
    // caller needs no special case.
    if (n <= 0)
        return [] {};
    QStringList almoxarifados, materiais;
    // Two parallel lists: the pairs (1, 10) and (1, 12) become "1", "1" and "10", "12", the same
    // position in both forming a pair. The shortest exact digits keep the codes from being rounded
    // on the way.
    for (const auto &[almoxarifado, material] : pares) {
        almoxarifados << QString::number(almoxarifado, 'g', QLocale::FloatingPointShortest);
        materiais << QString::number(material, 'g', QLocale::FloatingPointShortest);
    }
    const int estoques = lote.add(QString::fromUtf8(resolucaomaterialsql::EstoquesAlmoxarifados),
                                  {{QStringLiteral("ALMOXARIFADOS"), arrayDeTextos(almoxarifados)},
                                   {QStringLiteral("MATERIAIS"), arrayDeTextos(materiais)}});
    // Draws one key per merged item in a single statement.
    const int chaves = lote.add(QString::fromUtf8(itensimportacaosql::ChavesItens),
                                {{QStringLiteral("QUANTOS"), n}});
    std::vector<int> posicoesUnidades;
    for (const QString &unidade : unidades)
        posicoesUnidades.push_back(
            lote.add(QString::fromUtf8(resolucaomaterialsql::UnidadeCadastrada),
                     {{QStringLiteral("unidade"), unidade.toUpper()}}));
    // A second pass, which puts the situations after the other reads; pede drops the repeated
    // codes itself.
    for (itens.first(); !itens.eof(); itens.next())
        situacoes.pede(lote, c.texto(IcmsPara), c.texto(IpiPara), c.texto(CofinsPara));

    // Keeps lote, situacoes and l by reference, so all three must still exist when the function is
    // called; the positions and the units are copies.
    return [&lote, &situacoes, &l, estoques, chaves, n, unidades = std::move(unidades),
            posicoesUnidades = std::move(posicoesUnidades)] {
        for (const QVariantMap &r : lote.rows(estoques))
            l.almoxarifadosAceitos.insert(
                {r.value(QStringLiteral("codigo_almoxarifado")).toDouble(),
                 r.value(QStringLiteral("codigo_material")).toDouble()});
        l.chaves.reserve(size_t(n));
        for (const QVariant &chave : lote.column(chaves))
            l.chaves.push_back(chave.toDouble());
        // Sorted because the items take the keys from the front, so the item order and the key
        // order agree.
        std::sort(l.chaves.begin(), l.chaves.end());
        // A unit without a row is just not added; its check at the item decides what follows.
        for (qsizetype i = 0; i < unidades.size(); ++i)
            if (lote.optionalRow(posicoesUnidades[size_t(i)]))
                l.unidadesAceitas.insert(unidades[i]);
        situacoes.recebe(lote);
    };
}

} // namespace

/// The merged items' reads asked ahead of their rows, and the situations they read.
struct LeiturasItens
{
    // Tied to both the database and the merged table, which must live as long as the reads are
    // used.
    LeiturasItens(db::Database &database, db::Query &itens) : situacoes(database), campos(itens) {}
    SituacoesDaGravacao situacoes;
    LeiturasDosItens lidas;
    /// The merged items' fields, for the rows after the reads.
    const Campos campos;
};

std::function<void()> pedeLeiturasItens(Gravacao &g, db::Batch &lote)
{
    db::Query &itens = *g.form.RxMemoryDataAux;
    // Shared with the function returned, which outlives this call: the inner function refers to
    // the situations and reads stored in it.
    auto leituras = std::make_shared<LeiturasItens>(g.database, itens);
    const Campos &c = leituras->campos;
    const db::ControlsDisabled semItens(itens);
    const std::function<void()> recebe =
        pedeLeiturasDosItens(lote, c, itens, leituras->situacoes, leituras->lidas);
    // g and lote are held by reference, so both must still be alive when the caller invokes this
    // after the run.
    return [&g, leituras, recebe] {
        recebe();
        // Published only after the answers are in, so gravaItens finds either complete reads or
        // none.
        g.leiturasItens = leituras;
    };
}

// For each merged item, in order: takes a key, checks the warehouse and the unit, reads the
// situations, recalculates ICMS when taxes are automatic, derives the columns and sets the row.
// The reads come from the step before or are asked here. NF-e rows are gathered and go out in one
// insert at the end, so a refusal halfway has written none of them.
void gravaItens(Gravacao &g, db::Batch *depois)
{
    db::Query &itens = *g.form.RxMemoryDataAux;
    const db::ControlsDisabled semItens(itens);
    const ErrorSink sink = g.form.sink();
    const bool cte = g.tipoDocumento == QLatin1String("CTe");
    // A CT-e item's hook runs after its row: its rows go one by one.
    InsercaoItem insere(g.database, !cte);
    // Made only under automatic taxes, as building it already queries the database.
    std::optional<CalculoIcmsDaGravacao> calculoIcms;
    if (g.impostoAutomatico)
        calculoIcms.emplace(g);

    // What the checks accepted, the keys and the situations, asked once per save (a refusal
    // ends it), unless the step before asked them with its own statements.
    if (!g.leiturasItens) {
        // The same function the earlier step uses, here with a batch of its own: ask, run, then
        // keep.
        db::Batch lote(g.database);
        const std::function<void()> recebe = pedeLeiturasItens(g, lote);
        lote.run();
        recebe();
    }
    // Moving empties the member, so a later call asks again instead of reusing stale keys; the
    // local pointer keeps the reads alive for the loop.
    const std::shared_ptr<LeiturasItens> leituras = std::move(g.leiturasItens);
    const Campos &c = leituras->campos;
    SituacoesDaGravacao &situacoes = leituras->situacoes;
    LeiturasDosItens &lidas = leituras->lidas;

    std::set<std::pair<double, double>> &almoxarifadosAceitos = lidas.almoxarifadosAceitos;
    QSet<QString> &unidadesAceitas = lidas.unidadesAceitas;
    const std::vector<double> &chaves = lidas.chaves;
    std::size_t proxima = 0;

    for (itens.first(); !itens.eof(); itens.next()) {
        // Keys asked ahead are used first, one per item; should they run out, the rest are drawn
        // one by one from the same sequence.
        const double chave = proxima < chaves.size()
                                 ? chaves[proxima++]
                                 : ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_ITEM_ENTRADA"));
        const double material = c.textoComoNumero(ProdutoPara);
        const double almoxarifado = c.num(CodigoAlmoxarifado);
        // A pair missing from the reads is not refused yet: the check asks again and gives the
        // message, or accepts it, and an accepted pair is remembered for the items that follow.
        if (!almoxarifadosAceitos.contains({almoxarifado, material})) {
            // Shown: the box, then the save ends silently; raised in the batch by the check.
            if (!almoxarifadoPermitido(g.database, sink, almoxarifado, material))
                throw db::Abort();
            almoxarifadosAceitos.insert({almoxarifado, material});
        }
        const QString unidade = c.texto(UnidadeMaterial);
        if (!unidadesAceitas.contains(unidade)) {
            validaUnidadeMedida(g.database, sink, unidade);
            // Reached only when the check did not refuse, so a later item with this unit skips it.
            unidadesAceitas.insert(unidade);
        }

        ItemImportado item = leItem(c);
        const QString icms = c.texto(IcmsPara), ipi = c.texto(IpiPara),
                      pisCofins = c.texto(CofinsPara);
        const SituacoesItem s = situacoes.de(icms, ipi, pisCofins);
        // Comes before colunasItem, which copies the ICMS base and value calculated here into the
        // columns.
        if (calculoIcms)
            calculoIcms->calcula(item, material, chave, s, icms);
        const ColunasItem col = colunasItem(item, s, cte, g.valorTotalNota);

        // Every parameter is set here once per row, without conditions around the calls, because a
        // batch pairs the columns by position.
        insere.numero(pSequencialItem, chave);
        insere.numero(pNota, g.nota);
        insere.numero(pMaterial, material);
        // Passed as a variant to keep a null warehouse null; the plain number read above would
        // turn it into a value.
        insere.numero(pAlmoxarifado, c[CodigoAlmoxarifado].value());
        insere.numero(pQuantidade, col.quantidade);
        // Both quantity columns take the converted quantity; the document's own goes to the
        // conversion column next.
        insere.numero(pQuantidadeUnd, col.quantidade);
        insere.numero(pQuantidadeConversao, col.quantidadeConversao);
        insere.numero(pValorUnitario, col.valorUnitario);
        insere.numero(pValorMercadoria, col.valorMercadoria);
        insere.numero(pValorTotal, col.valorTotal);
        insere.numero(pIpi, col.ipi);
        insere.numero(pIcms, col.icms);
        insere.texto(pUnidadeMedida, unidade);
        insere.texto(pUnidadeEntrada, c.texto(UnidadeEstoque));
        insere.numero(pReducaoIcms, item.reducaoIcms);
        // The ST reduction repeats the item's ICMS reduction, the only one the item carries.
        insere.numero(pReducaoIcmsSt, item.reducaoIcms);
        insere.numero(pCreditaIpi, col.creditaIpi);
        insere.numero(pCreditaIcms, col.creditaIcms);
        insere.numero(pCreditaIcmsSt, col.creditaIcmsSt);
        insere.numero(pCreditaPis, col.creditaPis);
        insere.numero(pCreditaCofins, col.creditaCofins);
        insere.numero(pValorIpi, col.valorIpi);
        insere.numero(pValorIpiNfe, col.valorIpiNfe);
        insere.numero(pAliquotaIpiNfe, col.aliquotaIpiNfe);
        insere.numero(pBaseIpi, col.baseIpi);
        insere.numero(pValorUnitarioItem, c.num(ProdutoUnitario));
        insere.numero(pValorDescontoItem, item.descontoItem);
        insere.numero(pAplicacaoDireta, c[AplicacaoDireta].value());
        insere.texto(pCfop, c.texto(CfopPara).trimmed());
        insere.texto(pSituacaoIcms, icms);
        insere.texto(pSituacaoIpi, ipi);
        // The mapping has one code for PIS and COFINS, and it fills both columns.
        insere.texto(pSituacaoPis, pisCofins);
        insere.texto(pSituacaoCofins, pisCofins);
        insere.numero(pBaseIcms, col.baseIcms);
        insere.numero(pAliquotaIcmsNfe, col.aliquotaIcmsNfe);
        insere.numero(pValorIcmsNfe, col.valorIcmsNfe);
        insere.numero(pBaseIcmsSt, c.num(BaseCalculoIcmsST));
        insere.numero(pAliquotaIcmsSt, c.num(AliquotaIcmsST));
        insere.numero(pValorIcmsSt, c.num(ValorIcmsST));
        insere.numero(pAliquotaPis, col.aliquotaPis);
        insere.numero(pAliquotaCofins, col.aliquotaCofins);
        insere.numero(pPercentualPis, col.aliquotaPis);
        insere.numero(pPercentualCofins, col.aliquotaCofins);
        insere.numero(pBasePis, col.basePis);
        insere.numero(pBaseCofins, col.baseCofins);
        insere.numero(pValorPisNfe, col.valorPisNfe);
        insere.numero(pValorCofinsNfe, col.valorCofinsNfe);
        insere.numero(pValorFrete, item.frete);
        insere.numero(pDespesas, item.despesas);
        insere.numero(pImpostoAutomatico, g.impostoAutomatico ? 1.0 : 0.0);
        // 0, not NULL, when remittance notes are not tracked.
        insere.numero(pNotaSaida, g.apontaNotaRemessa ? c.num(SequencialNotaSaida) : 0.0);
        insere.numero(pQuantidadeCaixa, c[QtdeCxPc].value());
        // NULL unless taxes are automatic. The column is tested with tem first, since reading one
        // the table does not declare raises.
        for (auto [p, campo] :
             {std::pair(pRegraIcms, IdRegraIcms), std::pair(pRegraIpi, IdRegraIpi),
              std::pair(pRegraPisCofins, IdRegraPisCofins)})
            insere.numero(p, g.impostoAutomatico && c.tem(campo) ? c[campo].value() : QVariant());
        insere.numero(pBaseRetido, c.num(BaseIcmsSTRetido));
        insere.numero(pAliquotaRetido, c.num(AliquotaIcmsSTRetido));
        insere.numero(pReducaoRetido, c.num(AliquotaRedIcmsSTRetido));
        insere.numero(pValorRetido, c.num(ValorIcmsSTRetido));
        insere.numero(pFormatoRetido, c[FormatoIcmsSTRetido].value());
        insere.executa();

        // Follows executa, which for a CT-e has already inserted the row, so the learned component
        // describes an item that exists. It takes the derived rates, not those of the document.
        if (cte)
            g.form.gravaParametrosCte({c.texto(ProdutoDescricao), material, unidade, icms,
                                       col.aliquotaIcmsNfe, ipi, col.aliquotaIpiNfe, pisCofins,
                                       col.aliquotaPis, col.aliquotaCofins});
        // Only ever switched on: one item with a credit is enough for the whole invoice, and later
        // items without one leave it set.
        if (col.creditaAlgum())
            g.geraCustoMedio = true;
    }
    // Sends or queues the gathered NF-e rows. With depois given, they are not in the database when
    // this function returns, so whoever reads them must run the batch first.
    insere.envia(depois);
}

} // namespace xmlimport
