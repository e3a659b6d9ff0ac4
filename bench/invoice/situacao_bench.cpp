// One application of an item's three tax situations by the unified item editor, every base and
// value flag set, on a stored item of a document of 100 items with a discount and expenses to
// apportion, a stated ICMS, a supplier's court order and a situation just changed (so every
// statement of the run is sent: the situation rows, the category's base rule, the configuration's
// country, the apportionment's difference and the largest item, the order and the company's
// deductions), with the one nested run its written ICMS value brings about (the value edit's
// change); against the same statements with the same values read by a bare libpq loop,
// prepared once as the layer keeps them, in the same run. The run's statements are counted from
// libpq's trace (--list prints their texts). Run with the libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <bench/support/benchsupport.h>

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemeditor.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemsituacaosql.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <shell/U_NORVA_Texto.h>

#include <bench/support/replay.h>
#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 of company 1 (which takes the stated ICMS out of the PIS base), supplier 10 (with
// the court order), category 1 (special regime): products 10000, discount 50.01, expenses 20.01
// (each item's share 0.50 and 0.20, the cent left over going to the largest item); its 100 items
// of 100.00 each, ICMS "000" at 12 %, IPI "00" at 5 %, PIS/COFINS "50", a stated ICMS.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade) VALUES (1, 1, 0);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais, deduz_icms_pis, deduz_icms_cofins,
       deduz_fecp_base_pis, deduz_fecp_base_cofins)
VALUES (1, 'Frigorífico Um', 'MS', 1, 1, 0, 0, 0);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       devolucao, credita_icms, possui_regime_especial)
VALUES (1, 'Compra', 0, 0, 1, 1);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, liminar_excluir_icms_base_pis)
VALUES (10, 'FORNECEDOR', '12345678000195', 'MS', 1);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'Quilo')
    ON CONFLICT (codigo_unidade_medida) DO NOTHING;
DELETE FROM norva_fis.situacao_tributaria;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('000', 'Tributada', 1, 0, 0, 0), ('020', 'Com redução', 1, 1, 0, 0);
DELETE FROM norva_fis.situacao_tributaria_ipi;
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('00', 'Entrada com crédito', 'E', 1);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins;
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, incide_custo_medio, possui_excecao_base_pis_cofins)
VALUES ('50', 'Com crédito', 'E', 1, 1, 0);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida)
SELECT 1000 + m, 'Material ' || m, 'KG' FROM generate_series(1, 100) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 100) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       sequencial_categoria_entrada, situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada,
       valor_total, total_produtos, valor_servico, descontos, despesas_acessorias, frete, importada,
       id_modelo_documento_efd)
VALUES (1, 1, 100, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 9969.98, 10000, 0, 50.01, 20.01, 0, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       codigo_unidade_medida, quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total, valor_desconto_item, percentual_desconto_item, valor_frete, valor_icms_st,
       codigo_natureza_operacao, codigo_situacao_tributaria, situacao_tributaria_ipi,
       situacao_tributaria_pis, icms, reducao_icms, base_calculo_icms, valor_icms_nfe, icms_diferido, ipi, valor_ipi,
       destaca_ipi_base_calculo_icms, aliquota_percentual_pis, aliquota_percentual_cofins, aliquota_iss,
       valor_icms_destacado_nfe, despesas_acessorias, desconto_nota, nao_considera_desconto, valor_icms_st_retido)
SELECT 100 + i, 1, 1000 + i, 1, 'KG', 10, 10, 10, 10, 10, 100, 100, 0, 0, 0, 0, 1102, '000', '00', '50', 12, 0,
       100, 12, 0, 5, 5, 0, 1.65, 7.6, 2, 12, 0.2, 0.5, 0, 0
  FROM generate_series(1, 100) i;
ANALYZE norva_mat.item_entrada, norva_mat.nota_entrada, norva_fis.situacao_tributaria;
)SQL";

// The unified header on document 1 in edit as "&Altera" leaves it, its items open and the item
// editor's row, the first item, in edit, the category read as the editor's showing reads it.
struct Header
{
    browse::NotaEntradaDataSet data{browse::Generation::Unified, nullptr};
    browse::NotaEntradaBrowseContext context{nullptr, data, {}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(browse::Generation::Unified, nullptr, context)};
    TF_Nota_Entrada_Detalhe_Novo *form = F_Nota_Entrada_Detalhe_Novo;
    db::Query &items = *form->Q_Item_Entrada;
    items::ItemEditor *item = nullptr;
    const header::AtualizaSituacao todas{true, true, true, true, true,
                                         true, true, true, true, true};

    Header()
    {
        const QDate today = g_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                                .toDateTime()
                                .date();
        data.empresa().open();
        data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        data.setListParameters(1, browse::SituationFlags::all(), today.addDays(-10), today);
        data.notaEntrada().open();
        if (!data.notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0))
            throw std::runtime_error("document not listed");
        form->MainTable = &data.notaEntrada();
        data.notaEntrada().edit();
        form->reabreItens();
        if (form->subForms() && form->subForms()->item())
            item = dynamic_cast<items::ItemEditor *>(form->subForms()->item()->editor());
        if (!item || !items.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 101.0))
            throw std::runtime_error("the header has no item editor or no item 101");
        item->MainTable = &items;
        item->Q_Categoria->close();
        item->Q_Categoria->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
            .setValue(1.0);
        item->Q_Categoria->open();
        item->executaVerificaSituacao = true;
        item->vImpostoEntradaAutomatico = false;
        items.edit();
    }
    ~Header()
    {
        items.cancel();
        data.notaEntrada().cancel();
        delete form;
    }
    /// The freight typed (so the bases and values change), the ICMS situation just changed to
    /// "000", then applied with every flag.
    void aplica(double frete)
    {
        items.fieldByName(QStringLiteral("VALOR_FRETE")).setAsFloat(frete);
        item->sit_trib_Old = QStringLiteral("020");
        item->sit_trib_New = QStringLiteral("000");
        item->verifica_situacao(QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("50"),
                                false, todas);
        item->chamadas.clear();
    }
};

/// Statements the layer ran while fn ran (one per Bind, kept prepared or not).
QList<QByteArray> statementsOf(const std::function<void()> &fn)
{
    tests::StatementTrace trace(*g_db);
    fn();
    return trace.statements();
}

void BM_VerificaSituacao(benchmark::State &state)
{
    Header h;
    // the first run parses every statement once
    bool up = false;
    const auto statements = statementsOf([&] { h.aplica(10); }).size();
    for (auto _ : state)
        h.aplica((up = !up) ? 0 : 10);
    state.counters["statements"] = double(statements);
    state.counters["ICMS base"] =
        h.items.fieldByName(QStringLiteral("BASE_CALCULO_ICMS")).asFloat();
    state.counters["PIS base"] = h.items.fieldByName(QStringLiteral("BASE_CALCULO_PIS")).asFloat();
}
BENCHMARK(BM_VerificaSituacao)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What one run sent (traced after two runs, so that its statements are kept prepared), replayed
// bare: the three situations and the CFOP's nature, the category's base rule, the apportionment's
// difference and the largest item, the supplier's order, the company's deductions, in the order
// the run and the run its ICMS value nests sent them.
void BM_ReplayVerificaSituacao(benchmark::State &state)
{
    Header h;
    h.aplica(10);
    h.aplica(0);
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.aplica(10); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayVerificaSituacao)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, kFill, g_db, g_bare, [] {
        Header h;
        const QList<QByteArray> texts = statementsOf([&] { h.aplica(10); });
        std::printf("%lld statements\n", static_cast<long long>(texts.size()));
        for (const QByteArray &t : texts)
            std::printf("%s\n", t.constData());
    });
}
