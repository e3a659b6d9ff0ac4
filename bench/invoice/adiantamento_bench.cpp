// Opening the header's advance-title picker ("Adiciona" of the payables) for a supplier family of
// four suppliers in a group of three companies with 500 open advance titles, each reaching its
// compensation, its refund and its refund title's open value: the picker created on the unified
// header, its list opened, asked whether it has rows and released; against the same statement
// with the same values read by a bare libpq loop, as it is and prepared once, in the same run. Run
// with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the
// template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/header/context/services/tituloadiantamento.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 (one item) of supplier 10, a branch of head office 11 with branches 12 and 13;
// company 1 is a branch of company 3, as company 2 is. 500 settled advances spread over the
// suppliers and companies, each with a due date taken in part, a compensation, and a refund title
// with a receipt; 500 more of another family, and 500 titles of origin "M" of the family.
const char *kFill = R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais)
VALUES (2, 'Frigorífico Dois', 'MS', 1), (3, 'Frigorífico Três', 'SP', 1);
INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (3, 1), (3, 2);
UPDATE norva_mat.fornecedor SET razao_social = 'FILIAL UM', cgc_matriz = '12345678000100' WHERE codigo_fornecedor = 10;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz, uf)
VALUES (11, 'MATRIZ', '12345678000100', NULL, 'MS'),
       (12, 'FILIAL DOIS', '12345678000276', '12345678000100', 'MS'),
       (13, 'FILIAL TRÊS', '12345678000357', '12345678000100', 'MS'),
       (20, 'OUTRA FAMÍLIA', '99888777000166', NULL, 'SP');
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (1001, 'Material');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, id_modelo_documento_efd)
VALUES (1, 1, 1, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 150, 150, 0, 1),
       (2, 1, 2, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 150, 150, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       valor_frete, desconto_nota, despesas_acessorias)
VALUES (1, 1, 1001, 1, 10, 10, 10, 15, 15, 150, 150, 0, 0, 0);
INSERT INTO norva_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, codigo_empresa, codigo_fornecedor, valor)
SELECT i, 1 + i % 3, 10 + i % 4, 1000 FROM generate_series(1, 500) i;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
       data_emissao, data_vencimento, valor, data_baixa, situacao_aprovacao, id_adiantamento_fornecedor)
SELECT i, 1 + i % 3, CASE WHEN i <= 500 THEN 10 + i % 4 WHEN i <= 1000 THEN 20 ELSE 10 END, 'AD-' || i,
       CASE WHEN i > 1000 THEN 'M' WHEN i % 5 = 0 THEN 'T' ELSE 'A' END,
       current_date - 40, current_date + i % 60, 1000, current_date - 39, 'A', CASE WHEN i <= 500 THEN i END
  FROM generate_series(1, 1500) i;
INSERT INTO norva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago)
SELECT 2, i, 100 FROM generate_series(1, 500) i;
INSERT INTO norva_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiantamento, sequencial_titulo_pagar,
       sequencial_titulo_adiantamento, valor_pago)
SELECT i, 1000 + i, i, 50 FROM generate_series(1, 500) i;
INSERT INTO norva_fin.titulo_receber (sequencial_titulo_receber, valor, id_adiantamento_fornecedor)
SELECT i, 200, i FROM generate_series(1, 500) i;
INSERT INTO norva_fin.recebimento_titulo (sequencial_recebimento_titulo, sequencial_titulo_receber, data, valor_liquido)
SELECT i, i, current_date - 10, 80 FROM generate_series(1, 500) i;
ANALYZE;
)SQL";

const QVariant kCgc = QStringLiteral("12345678000195");

/// The picker created on the header as "Adiciona" creates it, its list opened.
std::unique_ptr<header::TituloAdiantamentoServices> abre(bench::UnifiedHeader &h)
{
    std::unique_ptr<header::TituloAdiantamentoServices> picker(
        header::createTituloAdiantamento(*h.form));
    picker->abre(kCgc, 1.0);
    return picker;
}

void BM_AbreSeletorAdiantamentos(benchmark::State &state)
{
    bench::UnifiedHeader h(*g_db, 1);
    int linhas = 0;
    for (auto _ : state) {
        std::unique_ptr<header::TituloAdiantamentoServices> picker = abre(h);
        benchmark::DoNotOptimize(picker->temTitulos());
        linhas = F_Nota_Entrada_Detalhe_Titulo_Adiantamento->Q_Titulo_Adiantamento->rowCount();
    }
    if (linhas != 500)
        state.SkipWithError("the list has not the 500 advances");
    state.counters["rows"] = linhas;
}
BENCHMARK(BM_AbreSeletorAdiantamentos)->Apply(bench::wholeRuns);

/// The list's statement with its values, as the picker sends it.
bench::Statement statementOfTheList()
{
    bench::UnifiedHeader h(*g_db, 1);
    std::unique_ptr<header::TituloAdiantamentoServices> picker = abre(h);
    return bench::statementOf(*F_Nota_Entrada_Detalhe_Titulo_Adiantamento->Q_Titulo_Adiantamento);
}

void BM_BareListaAdiantamentos(benchmark::State &state)
{
    const bench::Statement s = statementOfTheList();
    size_t linhas = 0;
    for (auto _ : state)
        linhas = bench::readEveryCell(g_bare, s);
    state.counters["rows"] = double(linhas);
}
BENCHMARK(BM_BareListaAdiantamentos)->Apply(bench::wholeRuns);

// Prepared once, as the layer keeps a statement it runs again prepared.
void BM_BareListaAdiantamentosPrepared(benchmark::State &state)
{
    state.counters["rows"] = double(bench::timeBarePrepared(state, g_bare, {statementOfTheList()}));
}
BENCHMARK(BM_BareListaAdiantamentosPrepared)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}
