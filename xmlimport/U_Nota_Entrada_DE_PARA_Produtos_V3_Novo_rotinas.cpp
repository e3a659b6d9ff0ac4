// The routines of the unified mapping form that its import save calls: the CFOP direction, the
// purchase-order checks and the save-time cost distribution.
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include "deparasql.h"
#include "resolucaomaterial.h"
#include "rotinasv3novosql.h"

#include <invoice/browse/importcontext.h>
#include <invoice/header/returns/returnssql.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/camposnome.h>
#include <shell/error.h>
#include <shell/rounding.h>

#include <platform/db/field.h>
#include <platform/db/query.h>

using xmlimport::rotinasv3novosql::Rateio;

namespace {

/// The session the form's queries use (the save's, inside its unit).
db::Database &sessao(const xmlimport::DeParaForm &form)
{
    return form.q_CategoriaEntrada->database();
}

/// The fields of the mapping row a share is made from, looked up once per routine.
struct LinhaMapeamento
{
    explicit LinhaMapeamento(const db::Query &d)
        : idItem(d.fieldByName(QStringLiteral("id_item"))),
          produtoPara(d.fieldByName(QStringLiteral("ProdutoPara"))),
          almoxarifado(d.fieldByName(QStringLiteral("CodigoAlmoxarifado"))),
          aplicacaoDireta(d.fieldByName(QStringLiteral("AplicacaoDireta"))),
          produtoValor(d.fieldByName(QStringLiteral("ProdutoValor"))),
          produtoValorLiquido(d.fieldByName(QStringLiteral("ProdutoValorLiquido"))),
          desconto(d.fieldByName(QStringLiteral("DescontoItem"))),
          despesas(d.fieldByName(QStringLiteral("DespesasAcessorias"))),
          frete(d.fieldByName(QStringLiteral("ValorFrete"))),
          ipi(d.fieldByName(QStringLiteral("ValorIPI"))),
          stRetido(d.fieldByName(QStringLiteral("VALOR_ICMS_ST_RETIDO")))
    {}
    db::Field &idItem, &produtoPara, &almoxarifado, &aplicacaoDireta, &produtoValor,
        &produtoValorLiquido, &desconto, &despesas, &frete, &ipi, &stRetido;
};

/// What one share says besides the mapping row's item.
struct Parcela
{
    QVariant conta, descricaoConta, objeto, descricaoObjeto;
    double valor = 0;
};

/// The distribution table's fields, looked up once per routine.
class Distribuicao
{
public:
    explicit Distribuicao(db::Query &t)
        : m_t(t), m_conta(t.fieldByName(QStringLiteral("CodigoContaContabil"))),
          m_descricaoConta(t.fieldByName(QStringLiteral("ContaContabil"))),
          m_objeto(t.fieldByName(QStringLiteral("CodigoObjetoCusto"))),
          m_descricaoObjeto(t.fieldByName(QStringLiteral("ObjetoCusto"))),
          m_valor(t.fieldByName(QStringLiteral("Valor"))),
          m_produto(t.fieldByName(QStringLiteral("ProdutoPara"))),
          m_almoxarifado(t.fieldByName(QStringLiteral("CodigoAlmoxarifado"))),
          m_idItem(t.fieldByName(QStringLiteral("id_item")))
    {}

    /// One share of the item of the mapping row m (its current row), posted.
    void adiciona(const LinhaMapeamento &m, const Parcela &p)
    {
        m_t.append();
        m_valor.setValue(0.0);
        m_idItem.setValue(m.idItem.value());
        m_produto.setValue(m.produtoPara.value());
        m_almoxarifado.setValue(m.almoxarifado.value());
        m_conta.setValue(p.conta);
        m_descricaoConta.setValue(p.descricaoConta);
        m_objeto.setValue(p.objeto);
        m_descricaoObjeto.setValue(p.descricaoObjeto);
        m_valor.setValue(p.valor);
        m_t.post();
    }

private:
    db::Query &m_t;
    db::Field &m_conta, &m_descricaoConta, &m_objeto, &m_descricaoObjeto, &m_valor, &m_produto,
        &m_almoxarifado, &m_idItem;
};

/// A share's value: each of the item's values times the ratio, rounded on its own (halves to
/// even), so the shares of an item need not add up exactly to its value.
double valorDoRateio(double rateio, const LinhaMapeamento &m)
{
    auto parte = [rateio](const db::Field &f) { return shell::round2Par(rateio * f.asFloat()); };
    const double soma = parte(m.produtoValor) - parte(m.desconto) + parte(m.despesas) +
                        parte(m.frete) + parte(m.ipi) + parte(m.stRetido);
    // a sum of hundredths, without the binary remainder of the additions
    return shell::round2(soma);
}

/// The ratio query q (its text and orders bound) for the material of the mapping row m, one
/// share per commitment and cost object it gives; the query closed afterwards.
void rateiaMaterial(db::Query &q, double material, const LinhaMapeamento &m,
                    Distribuicao &distribuicao)
{
    q.close();
    q.paramByName(QStringLiteral("codigo_material")).setValue(material);
    q.open();
    const db::Field &conta = q.fieldByName(QStringLiteral("codigo_empenho"));
    const db::Field &descricaoConta = q.fieldByName(QStringLiteral("desc_empenho"));
    const db::Field &objeto = q.fieldByName(QStringLiteral("codigo_objeto_custo"));
    const db::Field &descricaoObjeto = q.fieldByName(QStringLiteral("desc_objeto_custo"));
    const db::Field &rateio = q.fieldByName(QStringLiteral("rateio"));
    for (q.first(); !q.eof(); q.next()) {
        Parcela p;
        p.conta = conta.value();
        p.descricaoConta = descricaoConta.value();
        if (objeto.asFloat() > 0)
            p.objeto = objeto.value();
        p.descricaoObjeto = descricaoObjeto.value();
        // no ratio when the orders' total is 0: shares of 0, which the save's check refuses
        p.valor = valorDoRateio(rateio.asFloat(), m);
        distribuicao.adiciona(m, p);
    }
    q.close();
}

} // namespace

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::VerificaCFOPOperacao()
{
    // the save asks for every row: each name looked up once per field set
    static items::CamposPorNome campos;
    verificaSentidoCFOP(campos.campo(*RxMemoryData, "CfopPara").asString());
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaSentidoCFOP(const QString &cfopPara)
{
    if (const std::optional<QString> erro = erroSentidoCFOP(cfopPara))
        throw shell::Error(nNF + QStringLiteral(" - ") + *erro);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaDadosCustoMedioUnitario(
    double SQ_NotaEntrada)
{
    TF_Nota_Entrada_Detalhe_Novo *cabecalho = F_Nota_Entrada_Detalhe_Novo;
    if (!geraCustoMedio || !cabecalho)
        return;
    db::Query &itens = *cabecalho->Q_Item_Entrada;
    itens.close();
    itens.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(SQ_NotaEntrada);
    itens.open();
    cabecalho->solicita_boletim_ocorrencia = 0;
    cabecalho->repostaItensPeloValorUnitario(this);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaOrdemCompraDireta()
{
    ordemCompraDireta = 0;
    const QStringList ordens = ordensListadas();
    if (ordens.isEmpty())
        return;
    db::Binds valores;
    const QString sql = xmlimport::deparasql::comOrdens(
        xmlimport::rotinasv3novosql::OrdemCompraDireta, ordens, valores);
    // the material completion asks for every row: inside an engine run the answer is read once
    db::Query &q = *Q_OrdemCompraDireta;
    if (q.sql().text() != sql) {
        q.close();
        q.sql().setText(sql);
    }
    const std::optional<QVariantMap> linha = leiturasMotor.primeiraLinha(q, valores);
    if (linha && linha->value(QStringLiteral("direta")).toInt() == 1)
        ordemCompraDireta = 1;
}

bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CategoriaExigeOrdemCompra(double categoria)
{
    const std::optional<QVariantMap> linha = sessao(*this).optionalRow(
        QString::fromUtf8(xmlimport::rotinasv3novosql::ObrigatorioOrdemCompra),
        {{QStringLiteral("sequencial_categoria_entrada"), categoria}});
    return linha && linha->value(QStringLiteral("obrigatorio_ordem_compra")).toInt() == 1;
}

bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExisteBOPedidoCartao(double nota)
{
    return sessao(*this)
               .value(QString::fromUtf8(header::returnssql::BoletimPedidoCartao),
                      {{QStringLiteral("sequencial_nota_entrada"), nota}})
               .toInt() == 1;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoOrdemCompra()
{
    RxMDistribuicaoCusto->setFiltered(false);
    // shares typed or built while mapping stay as they are
    const QStringList ordens = ordensListadas();
    if (!RxMDistribuicaoCusto->isEmpty() || ordens.isEmpty())
        return;
    const Rateio variante = ordemCompraDireta != 0 ? Rateio::OrdensDiretas : Rateio::ItensOrdem;
    // the orders do not change during the walk: text and their values once
    db::Binds valores;
    const QString sql = xmlimport::rotinasv3novosql::rateio(variante, ordens, valores);
    Q_RateioCusto->close();
    Q_RateioCusto->sql().setText(sql);
    Q_RateioCusto->setParamValues(valores);
    db::Query &d = *RxMemoryData;
    const LinhaMapeamento m(d);
    Distribuicao distribuicao(*RxMDistribuicaoCusto);
    const db::ControlsDisabled semControles(d);
    for (d.first(); !d.eof(); d.next()) {
        if (m.aplicacaoDireta.asInteger() != 1)
            continue;
        const std::optional<double> material = xmlimport::codigoMaterial(m.produtoPara.asString());
        if (material)
            rateiaMaterial(*Q_RateioCusto, *material, m, distribuicao);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoMultiCTe()
{
    if (!browse::importContext().ImportacaoMultiCTe)
        return;
    db::Query &d = *RxMemoryData;
    // the row made current shows its panel: the filter goes off after it
    d.first();
    RxMDistribuicaoCusto->setFiltered(false);
    // without an item there is nothing to carry the batch's account
    if (d.isEmpty())
        return;
    const LinhaMapeamento m(d);
    Parcela p;
    p.conta = MultiCte_CONTA;
    p.descricaoConta = MultiCte_DESCR_CONTA_CONTABIL_MC;
    if (MultiCte_OBJETO_CUSTO > 0)
        p.objeto = MultiCte_OBJETO_CUSTO;
    p.descricaoObjeto = MultiCte_DESCR_OBJETO_CUSTO_MC;
    p.valor = shell::round2Par(m.produtoValor.asFloat());
    Distribuicao(*RxMDistribuicaoCusto).adiciona(m, p);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoFrete()
{
    if (flagCategoria("FRETE") != 1)
        return;
    db::Query &categoria = *q_CategoriaEntrada;
    db::Query &d = *RxMemoryData;
    if (d.isEmpty())
        return;
    const LinhaMapeamento m(d);
    double soma = 0;
    {
        const db::ControlsDisabled semControles(d);
        for (d.first(); !d.eof(); d.next())
            soma += m.produtoValorLiquido.asFloat();
    }
    d.first();
    RxMDistribuicaoCusto->setFiltered(false);
    Parcela p;
    p.conta = categoria.fieldByName(QStringLiteral("EMPENHO_FRETE")).value();
    p.objeto = categoria.fieldByName(QStringLiteral("OBJETO_CUSTO_FRETE")).value();
    p.valor = shell::round2Par(soma);
    Distribuicao(*RxMDistribuicaoCusto).adiciona(m, p);
}
