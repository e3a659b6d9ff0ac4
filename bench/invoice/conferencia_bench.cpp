// Showing the conference tab of the unified header (the tab change with the conference active:
// its divergences, the physical reception per material, whether the document has composed
// products, and their components with every composed row expanded), on a document of 300 items,
// 40 of them composed products of two components each; against the reception's master and detail
// statements with the same values sent by a bare libpq loop, as they are and prepared once, in
// the same run. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in
// a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/header/divergences/conferenciasql.h>

#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>

namespace {

constexpr double kDoc = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300 with 300 items: materials 1001 to 1260 plain, 1261 to 1300 composed products
// (each of two components, 2001 to 2080); a reception of the document with every product, its
// weight half a kilo short for one in three.
const char *kFill = R"SQL(
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (10, 1110, 'FORNECEDOR', '1', '12345678000195');
UPDATE norva_mat.fornecedor SET id_entidade = 1110 WHERE codigo_fornecedor = 10;
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
SELECT 1000 + m, 'Material ' || m, 'Material de corte ' || m, CASE WHEN m > 260 THEN 'CX' ELSE 'KG' END
  FROM generate_series(1, 300) m;
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
SELECT 2000 + m, 'Componente ' || m, 'Componente ' || m, 'KG' FROM generate_series(1, 80) m;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, romaneio_composicao)
SELECT m, 1000 + m, 0 FROM generate_series(1, 300) m;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, romaneio_composicao)
SELECT 300 + m, 2000 + m, 0 FROM generate_series(1, 80) m;
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material, quantidade)
SELECT k, 261 + (k - 1) / 2, 2000 + k, 2 FROM generate_series(1, 80) k;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'D', 'M', 1, 10, current_date, current_date, 45000, 45000, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       codigo_unidade_medida, quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total)
SELECT 300000 + i, 300, 1000 + i, 1, CASE WHEN i > 260 THEN 'CX' ELSE 'KG' END, 10, 10, 10, 15, 15, 150, 150
  FROM generate_series(1, 300) i;
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie,
       tipo_documento)
VALUES (1, 1, 1110, 300, '1', 'N');
INSERT INTO norva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto,
       quantidade, peso)
SELECT p, 1, p, 10, CASE WHEN p % 3 = 0 THEN 9.5 ELSE 10 END FROM generate_series(1, 380) p;
INSERT INTO norva_mat.nota_entrada_divergencia (id_nota_entrada_divergencia, sequencial_nota_entrada, descricao,
       valor_a, valor_b, tipo, situacao)
SELECT d, 300, 'Divergência ' || d, '1', '2', CASE WHEN d % 2 = 0 THEN 'O' ELSE 'A' END, 'P' FROM generate_series(1, 20) d;
ANALYZE;
)SQL";

/// The unified header on document 300 with the conference tab active.
struct Conferencia
{
    bench::UnifiedHeader h{*g_db, kDoc};

    Conferencia() { h.form->PageControl1->setActivePage(h.form->TabSheetConferencia); }
};

void BM_ShowConferenceTab(benchmark::State &state)
{
    Conferencia c;
    TF_Nota_Entrada_Detalhe_Novo &f = *c.h.form;
    for (auto _ : state)
        f.PageControl1Change(f.PageControl1);
    if (!f.view_RecepcaoFisica->isDetailVisible() ||
        f.Q_DivergenciaRecepcaoFisica->rowCount() != 300)
        state.SkipWithError("the reception does not list every material with its components");
    int expandidas = 0;
    for (int r = 0; r < f.view_RecepcaoFisica->displayedRecordCount(); ++r)
        expandidas +=
            f.view_RecepcaoFisica->isDetailExpanded(f.view_RecepcaoFisica->displayedRecordIndex(r));
    state.counters["master"] = double(f.Q_DivergenciaRecepcaoFisica->rowCount());
    state.counters["detail"] = double(f.Q_DivergenciaRecepcaoFisicaDet->rowCount());
    state.counters["expanded"] = double(expandidas);
}
BENCHMARK(BM_ShowConferenceTab)->Apply(bench::wholeRuns);

// The reception's master and detail statements with the document's key.
std::vector<bench::Statement> statementsOfOneShowing()
{
    const QString chave = QStringLiteral("p_sequencial_nota_entrada");
    return {bench::boundStatement(*g_db, header::conferenciasql::Q_DivergenciaRecepcaoFisica,
                                  {{chave, kDoc}}),
            bench::boundStatement(*g_db, header::conferenciasql::Q_DivergenciaRecepcaoFisicaDet,
                                  {{QStringLiteral("p_sequencial_nota"), kDoc}})};
}

void BM_BareMasterAndDetail(benchmark::State &state)
{
    const std::vector<bench::Statement> statements = statementsOfOneShowing();
    for (auto _ : state)
        bench::sendAll(g_bare, statements);
}
BENCHMARK(BM_BareMasterAndDetail)->Apply(bench::wholeRuns);

// The same, each text prepared once, as the layer keeps a statement it runs again.
void BM_BareMasterAndDetailPrepared(benchmark::State &state)
{
    bench::timeBarePrepared(state, g_bare, statementsOfOneShowing());
}
BENCHMARK(BM_BareMasterAndDetailPrepared)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}
