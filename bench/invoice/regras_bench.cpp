// The rule step of one material exit of the unified item editor with the automatic entry-tax
// rules on (the switch's configuration and category reads, the document's entity, the ICMS, IPI
// and PIS/COFINS lookups, the found rules written), over 30,000 rules per family spread over
// 1,000 categories, states and classifications, the document's own rule of each family among
// them; against the same statements with the same values read by a bare libpq loop, in the same
// run. Each lookup reads through its table's category index (the set-up prints the plans with
// --list). Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a
// clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <bench/support/benchsupport.h>

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemeditor.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemregrassql.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/uidata/dbedit.h>

#include <bench/support/replay.h>
#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 of company 1 (MS), supplier 10 (MS), category 1, the rules on since yesterday; its
// item 101; 30,000 rules per family, the ones of category 1, MS to MS, with ids only.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade,
       inicio_imposto_entrada_auto) VALUES (1, 1, 0, CAST(current_date - 1 AS timestamp));
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       devolucao, credita_icms)
VALUES (1, 'Compra', 0, 0, 1);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (10, 1110, 'FORNECEDOR', '1', '12345678000195') ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade, natureza_estabelecimento)
VALUES (10, 'FORNECEDOR', '12345678000195', 'MS', 1110, 2);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'Quilo')
    ON CONFLICT (codigo_unidade_medida) DO NOTHING;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES (1001, 'Material 1', 'KG');
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (1001, 1, 1);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       sequencial_categoria_entrada, situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada,
       valor_total, total_produtos, importada, id_modelo_documento_efd)
VALUES (1, 1, 100, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 100, 100, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       codigo_unidade_medida, quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total)
VALUES (101, 1, 1001, 1, 'KG', 10, 10, 10, 10, 10, 100, 100);
INSERT INTO norva_fis.parametro_imp_ent_icms (id_parametro_imp_ent_icms, sequencial_categoria_entrada, uf_origem,
       uf_destino, natureza_estabelecimento, enquadramento_estabelecimento, id_classificacao_fiscal, data_inicial)
SELECT g, 1 + g % 1000, CASE WHEN g % 3 = 0 THEN 'MS' ELSE 'SP' END, 'MS', g % 5, g % 3, g % 700,
       CASE WHEN g % 2 = 0 THEN CAST(current_date - g % 400 AS timestamp) END
  FROM generate_series(1, 30000) g;
INSERT INTO norva_fis.parametro_imp_ent_ipi (id_parametro_imp_ent_ipi, sequencial_categoria_entrada, id_entidade,
       id_classificacao_fiscal, data_inicial)
SELECT g, 1 + g % 1000, 1000 + g % 50, g % 700, CASE WHEN g % 2 = 0 THEN CAST(current_date - g % 400 AS timestamp) END
  FROM generate_series(1, 30000) g;
INSERT INTO norva_fis.parametro_imp_ent_piscofins (id_parametro_imp_ent_piscofins, sequencial_categoria_entrada,
       enquadramento_estabelecimento, id_entidade, id_classificacao_fiscal, data_inicial)
SELECT g, 1 + g % 1000, g % 3, 1000 + g % 50, g % 700, CASE WHEN g % 2 = 0 THEN CAST(current_date - g % 400 AS timestamp) END
  FROM generate_series(1, 30000) g;
ANALYZE norva_fis.parametro_imp_ent_icms, norva_fis.parametro_imp_ent_ipi, norva_fis.parametro_imp_ent_piscofins;
)SQL";

// The unified header on document 1 in edit as "&Altera" leaves it, its items open and the item
// editor's row, item 101, in edit, its material typed.
struct Header
{
    browse::NotaEntradaDataSet data{browse::Generation::Unified, nullptr};
    browse::NotaEntradaBrowseContext context{nullptr, data, {}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(browse::Generation::Unified, nullptr, context)};
    TF_Nota_Entrada_Detalhe_Novo *form = F_Nota_Entrada_Detalhe_Novo;
    db::Query &items = *form->Q_Item_Entrada;
    items::ItemEditor *item = nullptr;

    Header()
    {
        bench::listDocument(*g_db, data, 1.0);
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
        items.edit();
        item->DBEdit1->setText(QStringLiteral("1001"));
    }
    ~Header()
    {
        items.cancel();
        data.notaEntrada().cancel();
        delete form;
    }
    /// The rule step as the material's exit runs it.
    void regras()
    {
        if (!item->aplicaRegrasImpostoEntrada(item->DBEdit1))
            throw std::runtime_error("the rule step stopped: a rule is missing");
    }
};

/// Statements the layer ran while fn ran (one per Bind, kept prepared or not).
QList<QByteArray> statementsOf(const std::function<void()> &fn)
{
    tests::StatementTrace trace(*g_db);
    fn();
    return trace.statements();
}

void BM_RegrasImpostoEntrada(benchmark::State &state)
{
    Header h;
    // the first run parses every statement once
    const auto statements = statementsOf([&] { h.regras(); }).size();
    for (auto _ : state)
        h.regras();
    state.counters["statements"] = double(statements);
    state.counters["ICMS rule"] =
        h.items.fieldByName(QStringLiteral("ID_PARAMETRO_IMP_ENT_ICMS")).asFloat();
}
BENCHMARK(BM_RegrasImpostoEntrada)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What one run sent (traced after two runs, so that its statements are kept prepared), replayed
// bare.
void BM_ReplayRegrasImpostoEntrada(benchmark::State &state)
{
    Header h;
    h.regras();
    h.regras();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.regras(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayRegrasImpostoEntrada)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, kFill, g_db, g_bare, [] {
        Header h;
        const QList<QByteArray> texts = statementsOf([&] { h.regras(); });
        std::printf("%lld statements\n", static_cast<long long>(texts.size()));
        for (const QByteArray &t : texts)
            std::printf("%s\n", t.constData());
    });
}
