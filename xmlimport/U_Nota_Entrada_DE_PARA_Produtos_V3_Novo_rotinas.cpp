// The routines of the unified mapping form that its import save calls: the CFOP direction, the
// purchase-order checks and the save-time cost distribution.
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include "deparasql.h"
#include "distribuicaoimportacao.h"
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

using xmlimport::distribuicao::Distribuicao;
using xmlimport::distribuicao::LinhaMapeamento;
using xmlimport::distribuicao::Parcela;

namespace {

/// The session the form's queries use (the save's, inside its unit).
db::Database &sessao(const xmlimport::DeParaForm &form)
{
    return form.q_CategoriaEntrada->database();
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

bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExisteBOPedidoCartao(double nota)
{
    return sessao(*this)
               .value(QString::fromUtf8(header::returnssql::BoletimPedidoCartao),
                      {{QStringLiteral("sequencial_nota_entrada"), nota}})
               .toInt() == 1;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoOrdemCompra()
{
    distribuiCustoAutomatico();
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
